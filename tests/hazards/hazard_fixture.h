#pragma once
// Shared fixture of the hazard tests: every global and pool the hazards read or write at its
// new-game value, a flat boulder outline and a fixed random seed.
#include <gtest/gtest.h>

#include "assets/assets.h"
#include "hazards/hazards.h"
#include "platform/platform.h"
#include "run/run.h"

inline void resetHazardWorld() {
    for (THazard& h : hazards) h = THazard();
    for (TPoop& p : poops) p = TPoop();
    for (TEnemyShot& s : enemyShots) s = TEnemyShot();
    for (TSlime& s : slimes) s = TSlime();
    for (TDragonBit& d : dragonBits) d = TDragonBit();
    for (TBloodParticle& b : bloodParticles) b = TBloodParticle();
    for (TPointPopup& p : pointPopups) p = TPointPopup();
    for (TShot& s : shots) s = TShot();
    for (int i = 0; i < blastCount; i++) blastX[i] = blastY[i] = blastLife[i] = 0;
    for (float& r : massoProfile) r = 64;

    cameraX = 0;
    playerX = 256;
    playerY = 613.52277f;
    playerVY = 0;
    runSpeed = 245;
    level = 1;
    spawnIndex = 0;
    nextSpawnX = 1079;
    lastPitEnd = -10000;
    lastFuelLevel = 0;
    overPit = 0;
    airborne = 0;
    energy = 5;
    maxEnergy = 5;
    lives = 3;
    invulnTimer = 0;
    superTimer = 0;
    superEndTimer = 0;
    dying = 0;
    deathTimer = 0;
    gameOver = 0;
    inPit = 0;
    taraOkTimer = 0;
    score = 0;
    hiScore = 0;
    nextLifeScore = 20000;
    firePower = 0;
    rocketsOn = 0;
    dropGuaranteed = 0;
    thrownPickup = nullptr;
}

class HazardTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetHazardWorld();
        seedRnd(4321);
    }

    // An alive hazard of the given kind in pool slot i; sizes as drawn.
    static THazard& place(int i, int kind, float x, float y, float w, float h) {
        THazard& hz = hazards[i];
        hz = THazard();
        hz.alive = 1;
        hz.kind = kind;
        hz.x = x;
        hz.y = y;
        hz.w = w;
        hz.drawW = w;
        hz.drawH = h;
        return hz;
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
