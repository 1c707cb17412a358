#pragma once
// Shared fixture of the run tests: every run global at its new-game value, every pool empty,
// no key held and the virtual clock at 0.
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

class RunTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetTestRun();
        flushKeys();
        headlessSetTime(0);
        seedRnd(1234);
    }
    void TearDown() override { flushKeys(); }

    static void hold(int key, bool down = true) { headlessKey(key, down); }
};
