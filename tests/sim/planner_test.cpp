// The planning player plays ahead on the game itself, so it must leave no trace: a recorded
// planner run on a late level plays back to the same run values and the same sounds, and a
// play-ahead starts, stops and changes no sound.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "audio/audio.h"
#include "platform/platform.h"
#include "run/state.h"
#include "shell/shell.h"
#include "sim/autoplay.h"
#include "sim/driver.h"
#include "sim/replay.h"
#include "sim/scratch_app_dir.h"

namespace {

constexpr int firstPlannedLevel = 6;
constexpr int plannedPasses = 1500;

struct PlannerRun {
    std::string json;
    std::string sounds;
    int upPresses = 0;
    int livesLost = 0;
};

// Level skips up to level 6 (four presses of I end a level; the test asks for them), then the
// planner plays with key noise at an uneven frame rate, recorded with its sounds.
PlannerRun recordPlannerRun(Replay& replay) {
    ScratchAppDir dir("planner");
    PlannerRun run;
    freeAudio();  // an earlier test's sounds stop before the log starts
    recordSoundEvents(&run.sounds);
    SimDriver sim;
    EXPECT_TRUE(simStart(sim, 31, 5000, /*record=*/true));
    headlessSetDrawing(false);
    Autoplayer player;
    player.style = AutoplayStyle::Planner;
    KeyNoise noise = makeKeyNoise(31, 30);
    noise.levelSkip = false;
    const int pattern[] = {16, 17, 17, 33, 5, 16};
    int clock = 5000;
    int planned = 0;
    for (int i = 0; planned < plannedPasses && i < 20000 && !sim.ended; i++) {
        std::vector<ReplayEvent> events = keyTransitions(sim, autoplayDecide(player));
        bool skipping = !titleScreen && level < firstPlannedLevel;
        if (skipping && baseTimer <= 0 && !dying) events.push_back({KeyI, i % 2 == 0});
        if (!skipping && sim.held[KeyI]) events.push_back({KeyI, false});
        bool held[keyCodeCount];
        std::copy(std::begin(sim.held), std::end(sim.held), held);
        for (const ReplayEvent& e : events) held[e.key] = e.down;
        if (!skipping) addKeyNoise(noise, held, events);
        for (const ReplayEvent& e : events) run.upPresses += e.key == KeyUp && e.down && !skipping;
        int livesBefore = lives;
        clock += pattern[i % 6];
        simStep(sim, clock, events);
        run.livesLost += lives < livesBefore;
        if (!skipping) planned++;
    }
    EXPECT_EQ(planned, plannedPasses);
    simStep(sim, clock + 16, {{KeyEscape, true}});
    EXPECT_TRUE(sim.ended);
    recordSoundEvents(nullptr);
    headlessSetDrawing(true);
    run.json = runValuesJson(sim.frames, 31, sim.ended, "");
    replay = sim.record;
    return run;
}

PlannerRun replayRun(const Replay& replay) {
    ScratchAppDir dir("planner");
    PlannerRun run;
    freeAudio();  // an earlier test's sounds stop before the log starts
    recordSoundEvents(&run.sounds);
    SimDriver sim;
    EXPECT_TRUE(simPlayReplay(sim, replay, nullptr, nullptr, nullptr));
    recordSoundEvents(nullptr);
    run.json = runValuesJson(sim.frames, replay.seed, sim.ended, "");
    return run;
}

}  // namespace

TEST(Planner, LeavesNoTraceOnALateLevel) {
    Replay replay;
    PlannerRun recorded = recordPlannerRun(replay);
    EXPECT_NE(recorded.json.find("\"level\":6,"), std::string::npos) << recorded.json;
    EXPECT_GT(recorded.upPresses, 3) << "the planner should have jumped";
    EXPECT_EQ(recorded.livesLost, 0) << recorded.json;
    PlannerRun replayed = replayRun(replay);
    EXPECT_EQ(replayed.json, recorded.json);
    EXPECT_EQ(replayed.sounds, recorded.sounds);
}

TEST(Planner, PlayAheadPlaysNothing) {
    ScratchAppDir dir("play-ahead");
    std::string sounds;
    freeAudio();
    recordSoundEvents(&sounds);
    SimDriver sim;
    ASSERT_TRUE(simStart(sim, 1, 5000));
    const std::string before = sounds;
    const Channel intro = introChannel;

    setPlayAhead(true);
    playSound(fireSound);
    startLevelMusic();
    EXPECT_EQ(musicChannel, 0);  // the state still changes, with no channel started
    resumeLevelMusic(true);      // stops the intro in the state only
    EXPECT_EQ(introChannel, 0);
    setPlayAhead(false);

    EXPECT_EQ(sounds, before);
    EXPECT_TRUE(channelPlaying(intro));
    introChannel = intro;
    playSound(fireSound);
    EXPECT_NE(sounds, before);
    recordSoundEvents(nullptr);
}
