// The player's vertical motion, pits, damage and deaths.
#include "run_fixture.h"

namespace {

struct JumpTrace {
    float peak;    // highest point above the take-off height
    int peakStep;  // step at which it was reached
    int landStep;  // step at which the player stood again
};

// A jump from flat ground at height g, integrated until it lands.
JumpTrace jumpFrom(float g) {
    playerY = g;
    playerVY = 0;
    jumpRequest = 1;
    JumpTrace t{0, 0, 0};
    for (int step = 1; step <= 200; step++) {
        playerVerticalMotion(g, testInput);
        if (g - playerY > t.peak) {
            t.peak = g - playerY;
            t.peakStep = step;
        }
        if (!airborne) {
            t.landStep = step;
            break;
        }
    }
    return t;
}

}  // namespace

TEST_F(RunTest, JumpHeightsAndDurations) {
    const struct {
        bool left;
        float peak, tolerance;
        int peakStep, landStep;
    } cases[] = {
        {false, 194.27f, 0.01f, 34, 69},
        {true, 135.0f, 1.0f, 27, 55},
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.left);
        resetTestRun();
        hold(KeyLeft, c.left);
        JumpTrace t = jumpFrom(612);
        EXPECT_NEAR(t.peak, c.peak, c.tolerance);
        EXPECT_EQ(t.peakStep, c.peakStep);
        EXPECT_EQ(t.landStep, c.landStep);
        EXPECT_EQ(playerY, 612);
        EXPECT_EQ(gravity, 1198.2249f);  // landing restores the normal gravity
    }
}

TEST_F(RunTest, LowJumpKeepsItsGravityUntilLanding) {
    hold(KeyLeft);
    playerY = 612;
    jumpRequest = 1;
    playerVerticalMotion(612, testInput);
    hold(KeyLeft, false);
    for (int i = 0; i < 20; i++) playerVerticalMotion(612, testInput);
    EXPECT_EQ(gravity, 1198.2249f * 1.09375f);
    EXPECT_EQ(airborne, 1);
}

TEST_F(RunTest, UpInTheAirIsDroppedNotBuffered) {
    playerY = 612;
    jumpRequest = 1;
    playerVerticalMotion(612, testInput);
    for (int i = 0; i < 60; i++) playerVerticalMotion(612, testInput);
    jumpRequest = 1;  // late in the jump
    playerVerticalMotion(612, testInput);
    EXPECT_EQ(jumpRequest, 0);
    while (airborne) playerVerticalMotion(612, testInput);
    for (int i = 0; i < 5; i++) playerVerticalMotion(612, testInput);
    EXPECT_EQ(playerY, 612);
    EXPECT_EQ(playerVY, 0);
}

TEST_F(RunTest, SnapOntoTheGroundOnlyWithinNinePixels) {
    playerY = 604;  // 8 above
    playerVerticalMotion(612, testInput);
    EXPECT_EQ(playerY, 612);
    playerY = 602;  // 10 above: it falls
    playerVerticalMotion(612, testInput);
    EXPECT_GT(playerVY, 0);
}

TEST_F(RunTest, RunningOntoAPitDropsThePlayerIn) {
    cameraX = 1000;
    THazard& pit = placeHazard(3, Pit, 1200, 612, 150);
    overPit = 1;  // the player's world x 1256 is inside the pit's inner span
    playerY = 612;
    jumpRequest = 1;  // no take-off over a pit
    bool entered = false;
    int steps = 0;
    while (!entered && steps < 30) {
        entered = playerVerticalMotion(612, testInput);
        steps++;
    }
    ASSERT_TRUE(entered);
    EXPECT_EQ(airborne, 0);
    EXPECT_EQ(inPit, 1);
    EXPECT_EQ(pitGroundY, 612);
    EXPECT_EQ(pitLeft, pit.x - cameraX);
    EXPECT_EQ(pitRight, pit.x - cameraX + pit.w);
    EXPECT_EQ(playerX, 275);
}

TEST_F(RunTest, PlayerHitCases) {
    const struct {
        int energy, lives, damage;
        int energyAfter, livesAfter, dying;
        float invuln;
    } cases[] = {
        {5, 3, 2, 3, 3, 0, 1.0f},
        {1, 3, 3, 0, 2, 1, 0.0f},
        {2, 1, 5, 0, 0, 1, 0.0f},
    };
    for (auto c : cases) {
        resetTestRun();
        energy = c.energy;
        lives = c.lives;
        playerVY = -300;  // an upward jump is cut off by a death
        hazards[5].jumpState = 1;
        poops[7].jumpState = 1;
        score = 500;
        playerHit(c.damage);
        EXPECT_EQ(energy, c.energyAfter);
        EXPECT_EQ(lives, c.livesAfter);
        EXPECT_EQ(dying, c.dying);
        EXPECT_EQ(invulnTimer, c.invuln);
        EXPECT_EQ(hazards[5].jumpState, -1);
        EXPECT_EQ(poops[7].jumpState, -1);
        EXPECT_EQ(airborne, 0);
        if (c.dying) {
            EXPECT_EQ(deathTimer, 0.9f);
            EXPECT_EQ(playerVY, 0);
            EXPECT_EQ(dropGuaranteed, 1);
            EXPECT_EQ(hiScore, 500);
            EXPECT_EQ(gameOver, 0);  // the body must land first
        }
    }
}

TEST_F(RunTest, ProtectionIgnoresASecondHit) {
    playerHit(2);
    tryPlayerHit(2);
    EXPECT_EQ(energy, 3);
    invulnTimer = 0;
    tryPlayerHit(2);
    EXPECT_EQ(energy, 1);
}

TEST_F(RunTest, LostLifeThrowsBackOneFireUpFromFirePowerTwo) {
    for (int fp = 0; fp <= 4; fp++) {
        resetTestRun();
        firePower = fp;
        rocketsOn = fp == 4;
        energy = 1;
        cameraX = 3000;
        playerHit(1);
        int pickups = 0;
        for (const THazard& h : hazards) pickups += h.alive && h.kind == Pickup;
        EXPECT_EQ(pickups, fp > 1 ? 1 : 0) << fp;
        EXPECT_EQ(thrownPickup != nullptr, fp > 1) << fp;
        EXPECT_EQ(firePower, 0);
        EXPECT_EQ(rocketsOn, 0);
    }
    // Not with the last life.
    resetTestRun();
    firePower = 3;
    lives = 1;
    energy = 1;
    playerHit(1);
    EXPECT_EQ(thrownPickup, nullptr);
}

TEST_F(RunTest, DeathInSuperModeEndsIt) {
    superTimer = 4;
    superEndTimer = 0.5f;
    superMusicOn = 1;
    energy = 1;
    playerHit(5);
    EXPECT_EQ(superTimer, 0);
    EXPECT_EQ(superEndTimer, 0);
    EXPECT_EQ(superMusicOn, 0);
}

TEST_F(RunTest, ContactBoxGrowsInSuperMode) {
    playerX = 300;
    playerY = 600;
    PlayerBox b = playerContactBox();
    EXPECT_EQ(b.x, 219);
    EXPECT_EQ(b.y, 490);
    EXPECT_EQ(b.w, 162);
    EXPECT_EQ(b.h, 108);
    superTimer = 1;
    b = playerContactBox();
    EXPECT_FLOAT_EQ(b.x, 202.8f);
    EXPECT_EQ(b.y, 468);
    EXPECT_FLOAT_EQ(b.w, 194.4f);
    EXPECT_FLOAT_EQ(b.h, 129.6f);
    // Same feet point: the bottom stays 2 px above the feet in both.
    EXPECT_FLOAT_EQ(b.y + b.h, 597.6f);
}

TEST_F(RunTest, BelowScreenGuard) {
    // Unprotected: a hit of 5, fatal at full energy of 5.
    playerY = 680;
    EXPECT_TRUE(belowScreenGuard(612));
    EXPECT_EQ(dying, 1);

    // Protected: thrown back up from the ground.
    resetTestRun();
    playerY = 680;
    invulnTimer = 0.5f;
    EXPECT_FALSE(belowScreenGuard(612));
    EXPECT_EQ(energy, 5);
    EXPECT_EQ(playerY, 612);
    EXPECT_EQ(playerVY, -450);

    // Surviving the hit: thrown up too.
    resetTestRun();
    playerY = 680;
    maxEnergy = energy = 8;
    EXPECT_FALSE(belowScreenGuard(612));
    EXPECT_EQ(energy, 3);
    EXPECT_EQ(playerVY, -450);
}
