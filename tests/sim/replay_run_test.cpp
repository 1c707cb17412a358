// Replays through the real frame loop: a recorded run played back gives the same run values and
// the same pictures, every time.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "shell/shell.h"
#include "sim/autoplay.h"
#include "sim/driver.h"
#include "sim/replay.h"
#include "sim/scratch_app_dir.h"

namespace {

constexpr int snapshotPass = 1500;
const int probes[][2] = {{10, 10}, {320, 240}, {512, 600}, {700, 300}, {1000, 650}, {150, 500}};

struct RunResult {
    std::string json;
    std::vector<uint32_t> pixels;
};

std::vector<uint32_t> probePixels() {
    std::vector<uint32_t> out;
    for (const auto& p : probes) out.push_back(canvasPixel(p[0], p[1]));
    return out;
}

// The automated player with key noise for `passes` passes at an uneven frame rate, recorded;
// the picture of the snapshot pass is probed.
RunResult recordRun(Replay& replay, int passes) {
    ScratchAppDir dir("replay");
    SimDriver sim;
    EXPECT_TRUE(simStart(sim, 424242, 7000, /*record=*/true));
    Autoplayer player;
    KeyNoise noise = makeKeyNoise(5, 60);
    const int pattern[] = {16, 17, 17, 33, 5, 16};
    int clock = 7000;
    RunResult result;
    for (int i = 0; i < passes && !sim.ended; i++) {
        std::vector<ReplayEvent> events = keyTransitions(sim, autoplayDecide(player));
        bool held[256];
        std::copy(std::begin(sim.held), std::end(sim.held), held);
        for (const ReplayEvent& e : events) held[e.key] = e.down;
        addKeyNoise(noise, held, events);
        clock += pattern[i % 6];
        headlessSetDrawing(i == snapshotPass);
        simStep(sim, clock, events);
        if (i == snapshotPass) result.pixels = probePixels();
    }
    headlessSetDrawing(true);
    simStep(sim, clock + 16, {{KeyEscape, true}});
    EXPECT_TRUE(sim.ended);
    result.json = runValuesJson(sim.frames, 424242, sim.ended, "");
    replay = sim.record;
    return result;
}

// drawEvery > 0 also draws every drawEvery-th pass: drawing must not change the run.
RunResult replayRun(const Replay& replay, int drawEvery = 0) {
    ScratchAppDir dir("replay");
    SimDriver sim;
    RunResult result;
    static int every = 0;
    every = drawEvery;
    auto draw = [](int pass, void*) { return pass == snapshotPass || (every > 0 && pass % every == 0); };
    auto after = [](int pass, void* context) {
        if (pass == snapshotPass) static_cast<RunResult*>(context)->pixels = probePixels();
    };
    EXPECT_TRUE(simPlayReplay(sim, replay, draw, after, &result));
    result.json = runValuesJson(sim.frames, replay.seed, sim.ended, "");
    return result;
}

}  // namespace

TEST(ReplayRun, SameFileSameRunAndSamePictures) {
    Replay recorded;
    RunResult original = recordRun(recorded, 3000);
    ASSERT_EQ(original.pixels.size(), std::size(probes));

    // Through the text form, as a file would carry it.
    Replay parsed;
    std::string error;
    ASSERT_TRUE(parseReplay(formatReplay(recorded), parsed, error)) << error;

    RunResult first = replayRun(parsed);
    RunResult second = replayRun(parsed);
    EXPECT_EQ(first.json, original.json);
    EXPECT_EQ(second.json, original.json);
    EXPECT_EQ(first.pixels, original.pixels);
    EXPECT_EQ(second.pixels, original.pixels);
    // Drawn or skipped, a pass moves the run (and the buildings) the same way.
    RunResult drawn = replayRun(parsed, 10);
    EXPECT_EQ(drawn.json, original.json);
    EXPECT_EQ(drawn.pixels, original.pixels);
    // The run went somewhere: the player left the title and moved along the track.
    EXPECT_NE(original.json.find("\"titleScreen\":0"), std::string::npos) << original.json;
}
