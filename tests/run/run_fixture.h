#pragma once
// Shared fixture of the run tests: every run global at its new-game value, every pool empty,
// no key held and the virtual clock at 0.
#include <gtest/gtest.h>

#include "audio/audio.h"
#include "platform/platform.h"
#include "run/run.h"

inline void resetRun() {
    for (float& t : blastLife) t = 0;
    for (int i = 0; i < blastCount; i++) blastX[i] = blastY[i] = 0;
    for (TPointPopup& p : pointPopups) p = TPointPopup();
    for (TPoop& p : poops) p = TPoop();
    for (TSlime& s : slimes) s = TSlime();
    for (TDragonBit& d : dragonBits) d = TDragonBit();
    for (TBloodParticle& b : bloodParticles) b = TBloodParticle();
    for (THazard& h : hazards) h = THazard();
    for (TEnemyShot& e : enemyShots) e = TEnemyShot();
    for (TShot& s : shots) s = TShot();

    thrownPickup = nullptr;
    thrownFromX = thrownToX = thrownFromY = thrownTime = 0;
    musicChannel = 0;
    musicIndex = 0;
    superMusicOn = 0;
    airborne = 0;
    cameraX = 0;
    playerX = 256;
    playerY = 613.52277f;
    playerVY = 0;
    gravity = 1198.2249f;
    level = 1;
    spawnIndex = 0;
    nextSpawnX = 1079;
    baseTimer = 0;
    baseBonus = baseBonusLeft = 0;
    maxMud = 85;
    skipKeyCount = 0;
    lastFuelLevel = 0;
    lastPitEnd = -10000;
    fireCooldown = invulnTimer = 0;
    fireCycle = 0;
    runDistance = 0;
    speedFactor = 1;
    runSoundTime = 0;
    runSpeed = 245;
    score = 0;
    hiScore = 0;
    lives = 3;
    gameOver = 0;
    jumpRequest = 0;
    nextLifeScore = 20000;
    oneUpTimer = 0;
    maxEnergy = 5;
    energyUpTimer = taraOkTimer = 0;
    inPit = 0;
    pitGroundY = pitLeft = pitRight = 0;
    mud = 85;
    noMudSoundTime = 0;
    energy = 5;
    dying = 0;
    deathTimer = 0;
    spaceReleased = 0;
    superTimer = superEndTimer = 0;
    firePower = rocketsOn = dropGuaranteed = 0;
    overPit = 0;
    titleScreen = 0;
}

class RunTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetRun();
        flushKeys();
        headlessSetTime(0);
        seedRnd(1234);
    }
    void TearDown() override { flushKeys(); }

    static void hold(int key, bool down = true) { headlessKey(key, down); }

    // A hazard of the given kind in pool slot i, alive, with its box in world coordinates.
    static THazard& place(int i, int kind, float x, float w, float y = 0, float h = 0) {
        THazard& hz = hazards[i];
        hz = THazard();
        hz.alive = 1;
        hz.kind = kind;
        hz.x = x;
        hz.w = w;
        hz.drawW = w;
        hz.y = y;
        hz.drawH = h;
        return hz;
    }
};
