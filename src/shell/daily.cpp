// The day's run: D on the title (or a pad's Y) plays the day's seed, the same for every player
// and computed offline from the UTC date. The run restarts exactly as start-up leaves it with
// that seed and Enter is pressed for it, so a recording begun there replays with the runner from
// its seed alone. Its best is kept beside the record.
#include "base/daily.h"

#include <algorithm>
#include <string>

#include "audio/audio.h"
#include "base/texts.h"
#include "platform/platform.h"
#include "render/render.h"
#include "run/run.h"
#include "run/state.h"
#include "shell/shell.h"
#include "storage/daily_best.h"
#include "storage/storage.h"

DailyRun dailyRun;

namespace {

std::string dailyFolder() { return recordFolder(); }

void keepBest() {
    if (score <= dailyRun.best && !dailyRun.unsaved) return;
    if (score > dailyRun.best) dailyRun.best = score;
    dailyRun.unsaved = !saveDailyBest(dailyFolder(), {dailyRun.date, dailyRun.best});
}

std::string bestLine(int best) { return std::string(textFor(Text::dailyBestLabel)) + " " + std::to_string(best); }

void showNote() {
    if (titleScreen == 1) {
        std::string best = dailyRun.best > 0 ? bestLine(dailyRun.best) : "";
        boardNote = {textFor(Text::dailyTitleHint), best};
    } else if (dailyRun.on) {
        boardNote = {textFor(Text::dailyRunMark), bestLine(std::max(dailyRun.best, score))};
    } else {
        boardNote = BoardNote{};
    }
}

}  // namespace

void dailyRunStartUp() {
    dailyRun = DailyRun{};
    dailyRun.date = utcDateOf(unixTimeSeconds());
    dailyRun.best = loadDailyBest(dailyFolder(), dailyRun.date);
    showNote();
}

bool dailyRunKeys() {
    if (dailyRun.enterHeld) {
        headlessKey(KeyEnter, false);
        dailyRun.enterHeld = false;
    }
    // Read on the title only (not under the settings screen): elsewhere D stays unread, as it
    // always was.
    if (titleScreen != 1 || settingsOpen() || !keyHit(KeyD)) return false;
    // The date of this start: a title left up past midnight plays the new day.
    CivilDate today = utcDateOf(unixTimeSeconds());
    if (today.year != dailyRun.date.year || today.month != dailyRun.date.month || today.day != dailyRun.date.day) {
        dailyRun.date = today;
        dailyRun.best = loadDailyBest(dailyFolder(), today);
    }
    dailyRun.seed = dailySeed(today);
    dailyRun.on = true;
    dailyRun.overSeen = false;
    restartRun(dailyRun.seed);
    // Pressed as the player would: the pass about to run starts the game from the title.
    headlessKey(KeyEnter, true);
    dailyRun.enterHeld = true;
    return true;
}

void dailyRunAfterPass() {
    if (dailyRun.on) {
        if (gameOver == 1 && !dailyRun.overSeen) {
            dailyRun.overSeen = true;
            keepBest();
        } else if (gameOver == 0 && dailyRun.overSeen) {
            // Enter after the game over: a plain game from here on.
            dailyRun.on = false;
        }
    }
    showNote();
}

void dailyRunQuit() {
    if (dailyRun.on && !dailyRun.overSeen) keepBest();
}
