// Recordings of what the platform adds around the game's rules: a run with pauses (the window
// lost the focus) and a run played with a gamepad both replay to the same run values.
#include <SDL.h>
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
#include "virtual_pad.h"

namespace {

std::string replayed(const Replay& recorded) {
    ScratchAppDir dir("pause-pad");
    Replay parsed;
    std::string error;
    EXPECT_TRUE(parseReplay(formatReplay(recorded), parsed, error)) << error;
    SimDriver sim;
    EXPECT_TRUE(simPlayReplay(sim, parsed, nullptr, nullptr, nullptr));
    return runValuesJson(sim.frames, parsed.seed, sim.ended, "");
}

}  // namespace

// The automated player, with the window losing the focus on the title, in play and during a
// death: the paused passes are recorded with a clock that stands still.
TEST(PauseReplay, RunWithPausesReplaysToTheSameValues) {
    struct Away {
        int from, to;  // passes without the focus
    } aways[] = {{30, 150}, {900, 1200}, {2000, 2010}};
    Replay recorded;
    std::string original;
    {
        ScratchAppDir dir("pause-pad");
        SimDriver sim;
        ASSERT_TRUE(simStart(sim, 31337, 1000, /*record=*/true));
        headlessSetDrawing(false);
        Autoplayer player;
        int clock = 1000;
        bool focused = true;
        for (int i = 0; i < 2600 && !sim.ended; i++) {
            std::vector<ReplayEvent> events;
            for (const Away& a : aways) {
                if (i == a.from) events.push_back({simFocusLost, true});
                if (i == a.to) events.push_back({simFocusGained, true});
                if (i == a.from || i == a.to) focused = i == a.to;
            }
            if (focused) {
                for (const ReplayEvent& e : keyTransitions(sim, autoplayDecide(player))) events.push_back(e);
            }
            clock += 17;
            simStep(sim, clock, events);
        }
        simStep(sim, clock + 17, {{KeyEscape, true}});
        original = runValuesJson(sim.frames, 31337, sim.ended, "");
        recorded = sim.record;
    }
    // The clock the game read stood still while away and went on from there.
    for (const Away& a : aways) {
        int last = recorded.frames[a.from - 1].time;
        for (int i = a.from; i < a.to; i++) ASSERT_EQ(recorded.frames[i].time, last) << "pass " << i;
        EXPECT_EQ(recorded.frames[a.to].time, last + 17);
    }
    EXPECT_NE(original.find("\"titleScreen\":0"), std::string::npos) << original;
    EXPECT_EQ(replayed(recorded), original);
}

// A session played with a virtual pad, recorded as the game records (events taken in once per
// pass): the replay holds key events only and gives the same run.
TEST(PadReplay, PadSessionReplaysToTheSameValues) {
    ScratchAppDir dir("pause-pad");
    ASSERT_TRUE(startUp(Backend::Headless, 2024)) << platformError();
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    headlessSetDrawing(false);
    int index = attachVirtualPad();
    ASSERT_GE(index, 0) << SDL_GetError();
    SDL_Joystick* pad = SDL_JoystickOpen(index);
    ASSERT_NE(pad, nullptr) << SDL_GetError();

    static std::vector<ReplayEvent> passEvents;
    passEvents.clear();
    platformSetFrameInput(true, [](int key, bool down) { passEvents.push_back({key, down}); });
    Replay recorded;
    recorded.seed = 2024;
    recorded.start = 0;
    // What the pad does before each pass: Start on the title, then the stick pushes ahead, A
    // jumps, X throws, B continues after a death, now and then a brushed Back.
    auto drive = [&](int i) {
        auto button = [&](SDL_GameControllerButton b, bool down) {
            SDL_JoystickSetVirtualButton(pad, b, down ? SDL_PRESSED : SDL_RELEASED);
        };
        button(SDL_CONTROLLER_BUTTON_START, i == 2);
        button(SDL_CONTROLLER_BUTTON_A, i % 45 < 3);
        button(SDL_CONTROLLER_BUTTON_X, i % 20 < 6);
        button(SDL_CONTROLLER_BUTTON_B, i % 70 == 35);
        button(SDL_CONTROLLER_BUTTON_BACK, i % 300 < 20);
        SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX,
                                   static_cast<Sint16>(i % 240 < 120 ? 26000 : (i % 240 < 200 ? 0 : -30000)));
    };
    bool pressedSomething = false;
    int clock = 0;
    for (int i = 0; i < 1500; i++) {
        drive(i);
        clock += i % 3 == 0 ? 16 : 17;
        headlessSetTime(clock);
        passEvents.clear();
        platformBeginFrame();
        recorded.frames.push_back({milliSecs(), passEvents});
        pressedSomething = pressedSomething || !passEvents.empty();
        ASSERT_TRUE(framePass()) << "pass " << i;
    }
    platformSetFrameInput(false, nullptr);
    std::string original = runValuesJson(static_cast<int>(recorded.frames.size()), 2024, false, "");
    SDL_JoystickClose(pad);
    SDL_JoystickDetachVirtual(index);
    platformShutdown();
    ASSERT_TRUE(platformInit(Backend::Headless));

    EXPECT_TRUE(pressedSomething);
    for (const ReplayFrame& f : recorded.frames)
        for (const ReplayEvent& e : f.events) EXPECT_NE(e.key, KeyEscape) << "a brushed Back quit";
    EXPECT_NE(original.find("\"titleScreen\":0"), std::string::npos) << original;
    EXPECT_EQ(replayed(recorded), original);
}
