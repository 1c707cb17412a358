// The shapes of a logic step and the order inside it.
#include "run_fixture.h"

namespace {

struct Snapshot {
    float camera, shotX, popupY, popupLife, hazardX, fireCooldown, invuln;
};

Snapshot snap() {
    return {cameraX, shots[0].x, pointPopups[0].y, pointPopups[0].life, hazards[0].x, fireCooldown, invulnTimer};
}

void expectFrozen(const Snapshot& a, const Snapshot& b) {
    EXPECT_EQ(a.camera, b.camera);
    EXPECT_EQ(a.shotX, b.shotX);
    EXPECT_EQ(a.popupY, b.popupY);
    EXPECT_EQ(a.popupLife, b.popupLife);
    EXPECT_EQ(a.hazardX, b.hazardX);
    EXPECT_EQ(a.fireCooldown, b.fireCooldown);
    EXPECT_EQ(a.invuln, b.invuln);
}

}  // namespace

class StepTest : public RunTest {
protected:
    void SetUp() override {
        RunTest::SetUp();
        // Something of everything that moves in a normal step.
        cameraX = 2000;
        shots[0] = TShot();
        shots[0].alive = 1;
        shots[0].x = 400;
        shots[0].y = 300;
        shots[0].vx = 868;
        pointPopups[0] = {2500, 300, 1.0f, 100};
        placeHazard(0, Zok, 3000, 80, 448, 294);
        fireCooldown = 0.3f;
        invulnTimer = 0.5f;
        bloodParticles[0] = {2300, 100, 50, 0, 0.5f, 5, 0};
        blastLife[0] = 0.2f;
        oneUpTimer = 1;
    }
};

TEST_F(StepTest, DeathStepMovesOnlyTimersBodyAndBlood) {
    dying = 1;
    deathTimer = 0.9f;
    playerY = 400;  // the body falls from up here
    superTimer = 3;
    Snapshot before = snap();
    logicStep(testInput);
    expectFrozen(before, snap());
    EXPECT_EQ(superTimer, 3);  // the super clock stops while dying
    EXPECT_FLOAT_EQ(blastLife[0], 0.2f - stepDt);
    EXPECT_FLOAT_EQ(oneUpTimer, 1 - stepDt);
    EXPECT_FLOAT_EQ(deathTimer, 0.9f - stepDt);
    EXPECT_NE(bloodParticles[0].x, 2300);
    EXPECT_GT(playerY, 400);
}

TEST_F(StepTest, FallingBodyHoldsTheDeathTimer) {
    dying = 1;
    deathTimer = 0.9f;
    lives = 0;
    playerY = 100;
    float g = groundY(cameraX + playerX);
    int steps = 0;
    while (playerY < g && steps < 600) {
        logicStep(testInput);
        steps++;
        if (playerY < g) {
            EXPECT_GE(deathTimer, stepDt);
            EXPECT_EQ(gameOver, 0);
        }
    }
    EXPECT_EQ(playerY, g);
    EXPECT_EQ(playerVY, 0);
    EXPECT_EQ(gameOver, 1);  // the last life's body has landed
}

TEST_F(StepTest, BodyInAPitStaysPut) {
    dying = 1;
    inPit = 1;
    playerY = 700;
    playerVY = 30;
    logicStep(testInput);
    EXPECT_EQ(playerY, 700);
    EXPECT_EQ(playerVY, 30);
}

TEST_F(StepTest, PitFallEndsInADeathAndGameOverWithTheLastLife) {
    inPit = 1;
    pitGroundY = 612;
    playerX = 275;
    playerY = 612;
    lives = 1;
    superTimer = 2;
    Snapshot before = snap();
    logicStep(testInput);
    expectFrozen(before, snap());  // the world waits while the player falls
    EXPECT_FLOAT_EQ(superTimer, 2 - stepDt);
    int steps = 1;
    while (!dying && steps < 200) {
        logicStep(testInput);
        steps++;
    }
    EXPECT_EQ(dying, 1);
    EXPECT_EQ(gameOver, 1);  // set by the hit itself, in the same step
    EXPECT_EQ(lives, 0);
    EXPECT_EQ(playerX, 275);
    EXPECT_GE(playerY, 612 + 179);
}

TEST_F(StepTest, PitFallTakesALifeEvenWhenProtected) {
    inPit = 1;
    pitGroundY = 612;
    playerY = 795;
    invulnTimer = 0.8f;
    logicStep(testInput);
    EXPECT_EQ(dying, 1);
    EXPECT_EQ(lives, 2);
    EXPECT_EQ(gameOver, 0);
}

TEST_F(StepTest, SuperModeRunningOutInTheBaseSequenceOnlyStopsTheMusic) {
    baseTimer = 5;
    baseBonus = baseBonusLeft = 100;
    superTimer = stepDt / 2;
    superMusicOn = 1;
    Snapshot before = snap();
    logicStep(testInput);
    expectFrozen(before, snap());
    EXPECT_EQ(superTimer, 0);
    EXPECT_EQ(superEndTimer, 1);
    EXPECT_EQ(superMusicOn, 0);
    EXPECT_EQ(musicChannel, 0);
    EXPECT_EQ(level, 1);
}

TEST_F(StepTest, NormalStepMovesTheWorld) {
    superEndTimer = 0.5f;
    jumpRequest = 1;
    logicStep(testInput);
    EXPECT_GT(cameraX, 2000);
    EXPECT_FLOAT_EQ(fireCooldown, 0.3f - stepDt);
    EXPECT_FLOAT_EQ(invulnTimer, 0.5f - stepDt);
    EXPECT_FLOAT_EQ(superEndTimer, 0.5f - stepDt);
    EXPECT_FLOAT_EQ(pointPopups[0].y, 300 - 0.58333337f);
    EXPECT_FLOAT_EQ(pointPopups[0].life, 1 - stepDt);
    EXPECT_EQ(airborne, 1);
    EXPECT_EQ(jumpRequest, 0);
    EXPECT_FLOAT_EQ(shots[0].x, 400 + 868 * stepDt);
}

TEST_F(StepTest, ProtectionAndCooldownRunBelowZeroUnclamped) {
    fireCooldown = 0.01f;
    invulnTimer = 0.01f;
    logicStep(testInput);
    EXPECT_FLOAT_EQ(fireCooldown, 0.01f - stepDt);
    EXPECT_FLOAT_EQ(invulnTimer, 0.01f - stepDt);
}

TEST_F(RunTest, LevelSkipSpawnsEveryDueSlotInOneStep) {
    cameraX = 15000 - playerX;
    spawnIndex = 50;
    nextSpawnX = spawnSlotX(50);
    lastPitEnd = -10000;
    playerY = groundY(cameraX + playerX);
    logicStep(testInput);
    EXPECT_GE(nextSpawnX, cameraX + 1716);
    EXPECT_GT(spawnIndex, 51);
}

TEST_F(RunTest, BaseTestRunsAfterTheUpdates) {
    // Reached this step: the base sequence starts, but this step was still a normal one.
    cameraX = 15000 - playerX - 1;
    nextSpawnX = 1e9f;
    playerY = groundY(cameraX + playerX);
    pointPopups[0] = {15000, 300, 1.0f, 100};
    logicStep(testInput);
    EXPECT_GT(baseTimer, 7.2f);
    EXPECT_EQ(baseBonus, 100);
    EXPECT_FLOAT_EQ(pointPopups[0].life, 1 - stepDt);
    float camera = cameraX;
    logicStep(testInput);
    EXPECT_EQ(cameraX, camera);  // now a base step
}

TEST_F(RunTest, HiScoreFollowsTheScore) {
    nextSpawnX = 1e9f;
    score = 1234;
    hiScore = 1000;
    logicStep(testInput);
    EXPECT_EQ(hiScore, 1234);
}

TEST_F(RunTest, DeathDuringContactSkipsTheRestOfTheStep) {
    cameraX = 3000;
    nextSpawnX = 1e9f;
    energy = 2;  // a low rock costs 2: fatal
    playerY = groundY(cameraX + playerX);
    // A low rock right under the player after this step's scroll.
    float x = cameraX + 4 + playerX - 64;
    placeHazard(0, LowRock, x, groundY(x + 64) - 61, 128, 69);
    pointPopups[0] = {3300, 300, 1.0f, 100};
    poops[0].alive = 1;
    poops[0].x = 3900;
    poops[0].y = 100;
    poops[0].fallSpeed = 40;
    logicStep(testInput);
    EXPECT_EQ(dying, 1);
    EXPECT_EQ(hazards[0].alive, 0);
    EXPECT_EQ(pointPopups[0].life, 1.0f);  // no popup update
    EXPECT_EQ(poops[0].y, 100);            // no poop update
}

TEST_F(RunTest, TouchingFuelStartsSuperModeAndPickupsAreCollected) {
    cameraX = 3000;
    nextSpawnX = 1e9f;
    playerY = groundY(cameraX + playerX);
    float px = cameraX + 4 + playerX;
    THazard& fuel = placeHazard(0, Fuel, px - 27, playerY - 62, 55, 64);
    fuel.taraEntered = 1;
    THazard& pickup = placeHazard(1, Pickup, px + 20, playerY - 50, 48, 48);
    pickup.baseY = pickup.y;
    logicStep(testInput);
    EXPECT_EQ(fuel.alive, 0);
    EXPECT_GT(superTimer, 6.9f);
    EXPECT_EQ(pickup.alive, 0);
    EXPECT_EQ(firePower, 1);
}

TEST_F(RunTest, JumpingAPitScores) {
    // Run right and jump over a pit ahead; the bonus is paid once the player is past it.
    hold(KeyRight);
    nextSpawnX = 1e9f;
    cameraX = 3000;
    playerY = groundY(cameraX + playerX);
    placeHazard(0, Pit, cameraX + playerX + 120, 612, 150);
    jumpRequest = 1;
    for (int i = 0; i < 80 && !dying && !inPit; i++) logicStep(testInput);
    EXPECT_EQ(inPit, 0);
    EXPECT_EQ(hazards[0].jumpState, 2);
    EXPECT_EQ(score, 150);
}
