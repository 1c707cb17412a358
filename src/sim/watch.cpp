#include "sim/watch.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "base/texts.h"
#include "platform/platform.h"
#include "render/render.h"
#include "run/state.h"
#include "shell/shell.h"
#include "sim/driver.h"
#include "sim/replay.h"

namespace {

constexpr int maxPassesPerFrame = 64;  // beyond this the watch falls behind rather than freezing
constexpr int maxWallStepMs = 100;     // a stalled frame (a window drag) is not caught up

struct Viewer {
    int speed = 1;
    bool paused = false;
    bool ended = false;  // the replay has played through (or stopped at an unreadable line)
};

// The pass quits the game (Escape, the close button): the recording ended there. It is not
// played, so the last picture stays up.
bool quits(const ReplayFrame& frame) {
    for (const ReplayEvent& e : frame.events)
        if (e.key < 0 || (e.key == KeyEscape && e.down)) return true;
    return false;
}

void showViewer(const Viewer& viewer) {
    if (viewer.ended) {
        boardNote = {textFor(Text::replayEnded), textFor(Text::replayEndedHint)};
    } else if (viewer.paused) {
        boardNote = {textFor(Text::replayPaused), textFor(Text::replayPausedHint)};
    } else {
        boardNote = {std::string(textFor(Text::replayWord)) + " " + std::to_string(viewer.speed) + "X",
                     textFor(Text::replayPlayingHint)};
    }
}

// Milliseconds from a to b on a clock that may wrap.
int since(int a, int b) { return static_cast<int>(static_cast<unsigned>(b) - static_cast<unsigned>(a)); }

// Reads the whole file once: a damaged replay is refused before the window opens.
bool checkReplay(const std::string& path, std::string& error) {
    ReplayReader reader;
    int seed = 0, start = 0;
    if (openReplay(path, reader, seed, start, error)) {
        ReplayFrame frame;
        ReplayStep step;
        while ((step = nextReplayFrame(reader, frame, error)) == ReplayStep::Frame) {
        }
        if (step == ReplayStep::End) error.clear();
    }
    closeReplay(reader);
    return error.empty();
}

}  // namespace

int watchReplay(const std::string& path, int pauseAt) {
    std::string error;
    ReplayReader reader;
    int seed = 0, start = 0;
    if (!checkReplay(path, error) || !openReplay(path, reader, seed, start, error)) {
        std::fprintf(stderr, "fangorama: %s\n", error.c_str());
        return 2;
    }
    if (!startUp(Backend::Desktop, seed)) {
        const std::string& why = platformError();
        std::fprintf(stderr, "fangorama: cannot open a display%s%s\n", why.empty() ? "" : ": ", why.c_str());
        closeReplay(reader);
        platformShutdown();
        return 1;
    }
    // From here on the game's clock and keys are the replay's, as in simStart.
    platformSetPlayback(true);
    headlessSetTime(start);
    frameLoop.lastTime = start;

    Viewer viewer;
    ReplayFrame next;
    bool haveNext = nextReplayFrame(reader, next, error) == ReplayStep::Frame;
    int lastTime = start;
    double owed = 0;  // replay milliseconds due and not yet played
    int passes = 0;
    int wallBefore = systemClockMillis();
    int status = 0;
    bool reported = false;
    while (true) {
        if (viewerClose() || viewerKeyHit(KeyEscape) || viewerKeyHit('Q')) break;
        int pauseKeys = viewerKeyHit(KeySpace) + viewerKeyHit(KeyPause) + viewerKeyHit(KeyEnter);
        if (pauseKeys % 2 != 0 && !viewer.ended) viewer.paused = !viewer.paused;
        for (int speed : {1, 2, 4})
            if (viewerKeyHit('0' + speed)) viewer.speed = speed;
        if (viewerKeyHit(KeyM)) toggleMute();
        if (viewerKeyHit(KeyF11) && !toggleFullScreen()) {
            frameLoop.displayLost = true;
            status = 1;
            break;
        }

        int wallNow = systemClockMillis();
        int wallStep = since(wallBefore, wallNow);
        wallBefore = wallNow;
        if (wallStep < 0 || wallStep > maxWallStepMs) wallStep = maxWallStepMs;
        if (!viewer.paused && !viewer.ended) owed += static_cast<double>(wallStep) * viewer.speed;
        showViewer(viewer);
        viewerPauseSound(viewer.paused || viewer.ended);

        // Every pass now due, only the last one drawn: the undrawn ones advance exactly what
        // drawing keeps, as the runner's undrawn passes do.
        bool played = false;
        for (int budget = maxPassesPerFrame; !viewer.paused && !viewer.ended && budget > 0; budget--) {
            if (!haveNext || quits(next)) {
                viewer.ended = true;
                break;
            }
            int gap = std::max(since(lastTime, next.time), 0);
            if (passes > 0 && gap > owed) break;
            owed -= gap;
            ReplayFrame frame = std::move(next);
            ReplayStep step = nextReplayFrame(reader, next, error);
            haveNext = step == ReplayStep::Frame;
            if (step == ReplayStep::Failed) std::fprintf(stderr, "fangorama: %s\n", error.c_str());
            bool nextDue = haveNext && !quits(next) && budget > 1 && passes != pauseAt &&
                           std::max(since(frame.time, next.time), 0) <= owed;
            headlessSetDrawing(!nextDue);
            // A recording holds no pause keys (its clock holds the pause); older files' are
            // passed over, as the runner does.
            for (const ReplayEvent& e : frame.events) {
                if (isPauseKey(e.key)) continue;
                if (e.key < 0)
                    headlessCloseWindow();
                else if (e.key < keyCodeCount)
                    headlessGameKey(e.key, e.down);  // the game's keys, whatever the player's bindings
            }
            headlessSetTime(frame.time);
            lastTime = frame.time;
            bool going = framePass();
            headlessSetDrawing(true);
            played = true;
            if (!going) {
                // The display could not be reopened after a mode switch in the replay.
                status = frameLoop.displayLost ? 1 : status;
                viewer.ended = true;
                break;
            }
            if (passes++ == pauseAt) {
                viewer.paused = true;
                std::printf("paused at pass %d\n", pauseAt);
                std::fflush(stdout);
            }
        }
        owed = std::min(owed, static_cast<double>(maxWallStepMs) * viewer.speed);  // fallen behind: no rush
        if (viewer.ended && !reported) {
            std::printf("%s\n", runValuesJson(passes, seed, false, "").c_str());
            std::fflush(stdout);
            reported = true;
            showViewer(viewer);
        }
        if (frameLoop.displayLost) break;
        // Nothing played this time round: the same moment drawn again, with the viewer's note.
        // Drawing again changes nothing once a pass has placed the scenery.
        if (!played && passes > 0) {
            if (titleScreen == 1)
                drawTitle();
            else
                drawFrame();
        }
    }
    closeReplay(reader);
    boardNote = BoardNote{};
    if (!frameLoop.displayLost) quitSequence();
    platformSetPlayback(false);
    platformShutdown();
    if (frameLoop.displayLost) {
        std::fprintf(stderr, "fangorama: the display could not be reopened after a mode switch\n");
        status = 1;
    }
    return status;
}
