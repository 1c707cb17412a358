// Keys of the player's own: the platform turns the physical key into the game's key before
// anything records it, so a run played with the jump moved to W records Up, replays to the same
// run where the keys are the defaults, and matches the same presses made on the default keys.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "scratch_app_dir.h"
#include "shell/shell.h"
#include "sim/driver.h"
#include "sim/replay.h"
#include "storage/options.h"

namespace {

std::string scratchName() { return "fangorama-bindings-test-" + std::to_string(getpid()); }

// A short run: Enter on the title, then jumps and throws on the keys given, pushing ahead now
// and then. The options file holds optionsText.
std::string play(const std::string& optionsText, int jumpKey, int throwKey, Replay& recorded) {
    ScratchAppDir dir(scratchName());
    if (!optionsText.empty()) std::ofstream(dir.path + "/options", std::ios::binary) << optionsText;
    SimDriver sim;
    EXPECT_TRUE(simStart(sim, 4242, 1000, /*record=*/true));
    headlessSetDrawing(false);
    int clock = 1000;
    for (int i = 0; i < 1800 && !sim.ended; i++) {
        std::vector<ReplayEvent> events;
        if (i == 1) events.push_back({KeyEnter, true});
        if (i == 2) events.push_back({KeyEnter, false});
        if (i > 30 && i % 50 == 0) events.push_back({jumpKey, true});
        if (i > 30 && i % 50 == 8) events.push_back({jumpKey, false});
        if (i > 30 && i % 35 == 0) events.push_back({throwKey, true});
        if (i > 30 && i % 35 == 4) events.push_back({throwKey, false});
        if (i % 200 == 100) events.push_back({KeyRight, true});
        if (i % 200 == 160) events.push_back({KeyRight, false});
        clock += 17;
        simStep(sim, clock, events);
    }
    recorded = sim.record;
    headlessSetDrawing(true);
    return runValuesJson(sim.frames, 4242, sim.ended, "");
}

std::string replayed(const Replay& recorded) {
    ScratchAppDir dir(scratchName());
    Replay parsed;
    std::string error;
    EXPECT_TRUE(parseReplay(formatReplay(recorded), parsed, error)) << error;
    SimDriver sim;
    EXPECT_TRUE(simPlayReplay(sim, parsed, nullptr, nullptr, nullptr));
    return runValuesJson(sim.frames, parsed.seed, sim.ended, "");
}

}  // namespace

TEST(BindingsReplay, AReboundJumpRecordsTheGamesKeyAndReplaysTheSameRun) {
    Replay rebound, plain, stale;
    std::string withW = play("key.jump=87\nkey.throw=70\n", 'W', 'F', rebound);
    std::string withUp = play("", KeyUp, KeySpace, plain);
    EXPECT_NE(withW.find("\"titleScreen\":0"), std::string::npos) << withW;
    EXPECT_EQ(withW, withUp);
    // The recording holds Up and Space, never W or F: byte for byte the default keys' recording.
    EXPECT_EQ(formatReplay(rebound), formatReplay(plain));
    EXPECT_EQ(replayed(rebound), withW);
    // Up and Space no longer jump or throw once moved: the same presses on them make another run.
    std::string staleKeys = play("key.jump=87\nkey.throw=70\n", KeyUp, KeySpace, stale);
    EXPECT_NE(staleKeys, withW);
}
