#pragma once
// Shared fixture of the run tests: every run global at its new-game value, every pool empty,
// no key held and the clock at 0 in the step's input.
#include <gtest/gtest.h>

#include "audio/audio.h"
#include "logic/logic.h"
#include "place_hazard.h"
#include "platform/platform.h"
#include "run/run.h"

// A new game's run state, plus what a new game leaves alone: no high score, no music, play
// (not the title).
inline void resetTestRun() {
    resetRun();
    programState = {.titleScreen = 0, .hiScore = 0};
    musicChannel = 0;
    musicIndex = 0;
    superMusicOn = 0;
}

// The input the tests hand to the logic step and its pieces.
inline StepInput testInput;

class RunTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetTestRun();
        testInput = StepInput();
        seedRnd(1234);
    }

    // Left, Right or Space held (or let go) in the steps that follow.
    static void hold(int key, bool down = true) {
        if (key == KeyLeft) testInput.left = down;
        if (key == KeyRight) testInput.right = down;
        if (key == KeySpace) testInput.fire = down;
    }
};
