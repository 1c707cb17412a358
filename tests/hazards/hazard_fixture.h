#pragma once
// Shared fixture of the hazard tests: every global and pool the hazards read or write at its
// new-game value, a flat boulder outline and a fixed random seed.
#include <gtest/gtest.h>

#include "assets/assets.h"
#include "hazards/hazards.h"
#include "place_hazard.h"
#include "platform/platform.h"
#include "run/run.h"

inline void resetHazardWorld() {
    resetRun();
    programState.hiScore = 0;
    for (float& r : massoProfile) r = 64;
}

class HazardTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetHazardWorld();
        seedRnd(4321);
    }

    static int aliveCount() {
        int n = 0;
        for (const THazard& h : hazards) n += h.alive;
        return n;
    }
    static int aliveDebris() {
        int n = 0;
        for (const TDragonBit& d : dragonBits) n += d.alive;
        return n;
    }
    static int aliveSlimes() {
        int n = 0;
        for (const TSlime& s : slimes) n += s.alive;
        return n;
    }
};
