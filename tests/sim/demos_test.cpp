// The title's demos: each shipped demo still plays to the score and level written beside it
// (data/demos/scores.txt; tools/demos/make-demos.sh makes them again when the rules change),
// and a press during a demo brings the title back at the next pass, the record untouched.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "run/state.h"
#include "shell/shell.h"
#include "sim/attract.h"
#include "sim/driver.h"
#include "sim/replay.h"
#include "storage/options.h"
#include "storage/storage.h"

namespace {

const std::string demoDir = std::string(FANGORAMA_SOURCE_DIR) + "/data/demos/";

struct ScratchDir {
    std::string path = makeTempDir(testing::TempDir(), "fangorama-demos");
    ScratchDir() { appDirOverride = path; }
    ~ScratchDir() {
        appDirOverride.clear();
        std::error_code error;
        std::filesystem::remove_all(path, error);
    }
};

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

int fakeNow = 0;
int fakeClock() { return fakeNow; }

}  // namespace

TEST(Demos, StillGiveTheirRecordedScores) {
    std::istringstream scores(readText(demoDir + "scores.txt"));
    std::string name;
    int wantScore = 0, wantLevel = 0, demos = 0;
    while (scores >> name >> wantScore >> wantLevel) {
        ScratchDir dir;
        Replay replay;
        std::string error;
        ASSERT_TRUE(loadReplay(demoDir + name, replay, error)) << name << ": " << error;
        SimDriver sim;
        ASSERT_TRUE(simPlayReplay(sim, replay, nullptr, nullptr, nullptr)) << name;
        EXPECT_EQ(score, wantScore) << name << " no longer plays the run it was made from";
        EXPECT_EQ(level, wantLevel) << name;
        EXPECT_GT(score, 0) << name << " should show a game played";
        demos++;
    }
    EXPECT_GE(demos, 2) << "data/demos/scores.txt lists the demos";
}

TEST(Demos, APressDuringADemoBringsTheTitleBackAtTheNextPass) {
    ScratchDir dir;
    std::string text = readText(demoDir + "demo3.replay");
    ASSERT_FALSE(text.empty());
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const FgEmbeddedEntry table[] = {{"demo3.replay", bytes, bytes + text.size()}, {nullptr, nullptr, nullptr}};
    ASSERT_TRUE(startUp(Backend::Headless, 5));
    hiScore = 40;
    fakeNow = 1000;
    attractStartUp(table, fakeClock);
    ASSERT_EQ(attractDemoCount(), 1);
    bool going = true;

    // Idle on the title, short of the time: the game's own passes.
    fakeNow += attractIdleMs - 1;
    EXPECT_FALSE(attractPass(going));
    EXPECT_TRUE(framePass());
    // A key on the title starts the wait again.
    headlessKey(KeyUp, true);
    EXPECT_FALSE(attractPass(going));
    headlessKey(KeyUp, false);
    fakeNow += attractIdleMs - 1;
    EXPECT_FALSE(attractPass(going));
    EXPECT_FALSE(attractShowing());

    // Idle long enough: the demo plays, its game starts from the title as the replay's does.
    fakeNow += 1;
    for (int pass = 0; pass < 600; pass++) {
        fakeNow += 17;
        ASSERT_TRUE(attractPass(going)) << pass;
        ASSERT_TRUE(going);
    }
    EXPECT_TRUE(attractShowing());
    EXPECT_EQ(titleScreen, 0);
    EXPECT_GT(score, 40) << "the demo should have scored past the record";

    // Any press: the very next pass is the title's, with the player's record as it was.
    headlessViewerKey(KeySpace);
    EXPECT_FALSE(attractPass(going));
    EXPECT_FALSE(attractShowing());
    EXPECT_FALSE(platformPlayback());
    EXPECT_EQ(titleScreen, 1);
    EXPECT_EQ(hiScore, 40);
    EXPECT_TRUE(framePass());
    EXPECT_EQ(titleScreen, 1);
    saveHiScoreBeforeExit();
    int kept = -1;
    std::string why;
    EXPECT_FALSE(readStoredHiScore(dir.path, kept, why) && kept > 40) << "a demo's score became the record";
    platformShutdown();
}

// A demo plays the game's keys as recorded, whatever keys the player chose (jump on W here, so
// the Up of the recording means nothing as a key of the player's); and the settings screen open
// over the title is no idle title: no demo starts beneath it.
TEST(Demos, PlayAsRecordedWithThePlayersOwnKeysAndNeverUnderTheSettings) {
    ScratchDir dir;
    PlayerOptions options;
    options.keys[0] = 'W';
    std::ofstream(dir.path + "/options", std::ios::binary) << formatOptions(options);
    std::string text = readText(demoDir + "demo3.replay");
    ASSERT_FALSE(text.empty());
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const FgEmbeddedEntry table[] = {{"demo3.replay", bytes, bytes + text.size()}, {nullptr, nullptr, nullptr}};
    ASSERT_TRUE(startUp(Backend::Headless, 5));
    ASSERT_EQ(gameKeyOf(KeyUp), 0) << "the player's jump should be on W";
    headlessSetDrawing(false);
    fakeNow = 1000;
    attractStartUp(table, fakeClock);
    bool going = true;

    openSettings();
    ASSERT_TRUE(framePass());
    fakeNow += 3 * attractIdleMs;
    EXPECT_FALSE(attractPass(going));
    EXPECT_FALSE(attractShowing());
    closeSettings();

    fakeNow += attractIdleMs;
    int best = 0;
    for (int pass = 0; pass < 10000; pass++) {
        fakeNow += 17;
        bool demoPass = attractPass(going);
        if (!demoPass && pass > 0) break;
        ASSERT_TRUE(going);
        best = std::max(best, score);
    }
    EXPECT_FALSE(attractShowing());
    EXPECT_EQ(best, 915) << "demo3 should score as data/demos/scores.txt says";
    headlessSetDrawing(true);
    platformShutdown();
}
