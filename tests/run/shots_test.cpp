// Firing, ammunition, shot flight and hits, pickups and super mode.
#include "hazards/hazards.h"
#include "run_fixture.h"

namespace {

int countShots(int kind) {
    int n = 0;
    for (const TShot& s : shots) n += s.alive && s.kind == kind;
    return n;
}

// One fire attempt with Space held and the cooldown run out.
void attempt() {
    fireCooldown = 0;
    fireControl(testInput);
}

}  // namespace

TEST_F(RunTest, BulletCostsFourMud) {
    hold(KeySpace);
    mud = 10;
    attempt();
    EXPECT_EQ(mud, 6);
    EXPECT_EQ(countShots(0), 1);
    const TShot& b = shots[0];
    EXPECT_EQ(b.x, playerX + 102);
    EXPECT_EQ(b.y, playerY - 81);
    EXPECT_EQ(b.vx, 868);
    mud = 3.9f;
    attempt();
    EXPECT_EQ(mud, 3.9f);
    EXPECT_EQ(countShots(0), 1);
}

TEST_F(RunTest, CooldownByFirePower) {
    hold(KeySpace);
    for (int fp = 0; fp <= 4; fp++) {
        firePower = fp;
        attempt();
        EXPECT_EQ(fireCooldown, 0.46f / (fp * 0.25f + 1)) << fp;
    }
    EXPECT_NEAR(fireCooldown, 0.23, 1e-6);
    // Held Space waits for the cooldown.
    float m = mud;
    fireControl(testInput);
    EXPECT_EQ(mud, m);
}

TEST_F(RunTest, SideShotPattern) {
    // Which of six attempts bring a side shot (fireCycle runs 1, 2, 0, 1, 2, 0).
    const struct {
        int firePower, rocketsOn;
        const char* pattern;
        int kind;
    } cases[] = {
        {0, 0, "..x..x", 1}, {1, 0, ".xx.xx", 1}, {2, 0, "xxxxxx", 1}, {4, 0, "xxxxxx", 1}, {4, 1, "..x..x", 2},
    };
    for (auto c : cases) {
        resetTestRun();
        hold(KeySpace);
        firePower = c.firePower;
        rocketsOn = c.rocketsOn;
        mud = 0;  // side shots are free
        for (int i = 0; i < 6; i++) {
            for (TShot& s : shots) s = TShot();
            attempt();
            EXPECT_EQ(countShots(c.kind) == 1, c.pattern[i] == 'x') << c.firePower << " " << i;
        }
        EXPECT_EQ(mud, 0);
    }
    resetTestRun();
    hold(KeySpace);
    firePower = 2;
    attempt();
    const TShot& s = shots[1];
    EXPECT_EQ(s.kind, 1);
    EXPECT_EQ(s.x, playerX + 14);
    EXPECT_EQ(s.y, playerY - 144);
    EXPECT_EQ(s.vx, 346.5f);
    EXPECT_EQ(s.vy, -600.2f);
}

TEST_F(RunTest, FullShotPoolStillSpendsMud) {
    for (TShot& s : shots) s.alive = 1;
    hold(KeySpace);
    mud = 10;
    attempt();
    EXPECT_EQ(mud, 6);
    EXPECT_EQ(fireCycle, 1);
    EXPECT_EQ(fireCooldown, 0.46f);
    // A puff still showing keeps its slot busy too.
    for (TShot& s : shots) s = TShot();
    for (TShot& s : shots) s.exploLife = 0.1f;
    attempt();
    EXPECT_EQ(countShots(0), 0);
}

TEST_F(RunTest, MudRefillsWhileSpaceIsUp) {
    mud = 50;
    noMudSoundTime = 9999;
    fireControl(testInput);
    EXPECT_EQ(mud, 50.2f);
    EXPECT_EQ(noMudSoundTime, 0);
    mud = 84.9f;
    fireControl(testInput);
    EXPECT_EQ(mud, 85);
}

TEST_F(RunTest, EmptyGunSoundEvery700ms) {
    hold(KeySpace);
    mud = 3.9f;
    testInput.now = 1000;
    fireControl(testInput);
    EXPECT_EQ(noMudSoundTime, 1700);
    testInput.now = 1699;
    fireControl(testInput);
    EXPECT_EQ(noMudSoundTime, 1700);
    testInput.now = 1700;
    fireControl(testInput);
    EXPECT_EQ(noMudSoundTime, 2400);
    // One step with Space up: it may sound again at once.
    hold(KeySpace, false);
    fireControl(testInput);
    EXPECT_EQ(noMudSoundTime, 0);
    EXPECT_FLOAT_EQ(mud, 4.1f);
}

TEST_F(RunTest, BulletRangeAndPuff) {
    shots[0] = TShot();
    shots[0].alive = 1;
    shots[0].x = 100;
    shots[0].y = 300;
    shots[0].vx = 868;
    cameraX = 500;
    int steps = 0;
    while (shots[0].alive && steps < 100) {
        updateShots();
        steps++;
    }
    EXPECT_EQ(steps, 28);
    EXPECT_EQ(shots[0].travelled, 400);
    EXPECT_FLOAT_EQ(shots[0].x, 500);
    EXPECT_EQ(shots[0].exploLife, 0.3f);
    EXPECT_FLOAT_EQ(shots[0].exploX, 500 + 500 + 5);  // no bullet image here: 10 by 5
    EXPECT_EQ(shots[0].exploY, 300 - 10 + 2.5f);
    EXPECT_EQ(shots[0].exploVX, 434);
    updateShots();
    EXPECT_FLOAT_EQ(shots[0].exploLife, 0.3f - stepDt);
    EXPECT_EQ(shots[0].exploY, 291.5f);

    // Leaving the screen first: no puff.
    shots[1] = TShot();
    shots[1].alive = 1;
    shots[1].x = 1380;
    shots[1].vx = 868;
    updateShots();
    EXPECT_EQ(shots[1].alive, 0);
    EXPECT_EQ(shots[1].exploLife, 0);
}

TEST_F(RunTest, ShotsPassPitsLowRocksAndPickups) {
    cameraX = 1000;
    placeHazard(0, Pit, 1500, 612, 200);
    placeHazard(1, LowRock, 1500, 551, 128, 69);
    placeHazard(2, Pickup, 1500, 560, 48, 48);
    placeHazard(3, TallRock, 1700, 472, 91, 140);
    hazards[3].tallRockRequiredHits = 2;
    shots[0] = TShot();
    shots[0].alive = 1;
    shots[0].x = 480;
    shots[0].y = 560;
    shots[0].vx = 868;
    int steps = 0;
    while (shots[0].alive && steps < 30) {
        updateShots();
        steps++;
    }
    EXPECT_EQ(shots[0].alive, 0);
    EXPECT_EQ(shots[0].exploLife, 0);  // used up on the tall rock, no puff
    EXPECT_EQ(hazards[3].rockHits, 1);
    EXPECT_EQ(hazards[0].alive + hazards[1].alive + hazards[2].alive, 3);
}

TEST_F(RunTest, SpawnedPickupKind) {
    dropGuaranteed = 1;
    firePower = 2;
    spawnPickup(1000, 300);
    const THazard& p = hazards[0];
    EXPECT_EQ(p.alive, 1);
    EXPECT_EQ(p.kind, Pickup);
    EXPECT_EQ(p.rocketPickup, 0);
    EXPECT_EQ(p.w, p.drawW);
    EXPECT_EQ(p.x, 1000 - p.drawW / 2);
    EXPECT_EQ(p.y, 300 - p.drawH / 2);
    EXPECT_EQ(p.jumpState, -1);
    EXPECT_EQ(dropGuaranteed, 0);
    // At full fire power a rocket, never below resting on the ground.
    firePower = 4;
    spawnPickup(1000, 700);
    EXPECT_EQ(hazards[1].rocketPickup, 1);
    EXPECT_EQ(hazards[1].y, groundY(1000) + 2 - hazards[1].drawH);
}

TEST_F(RunTest, FourthFireUpTurnsPickupsIntoRocketsAndTheFirstRocketRemovesThem) {
    THazard& taken = placeHazard(0, Pickup, 1000, 560, 48, 48);
    placeHazard(1, Pickup, 2000, 560, 48, 48);
    placeHazard(2, Pickup, 3000, 560, 48, 48);
    firePower = 3;
    energy = 4;
    collectPickup(taken);
    EXPECT_EQ(firePower, 4);
    EXPECT_EQ(energy, 5);
    EXPECT_EQ(taken.alive, 0);
    EXPECT_EQ(hazards[1].rocketPickup, 1);
    EXPECT_EQ(hazards[2].rocketPickup, 1);
    EXPECT_EQ(rocketsOn, 0);

    collectPickup(hazards[1]);
    EXPECT_EQ(rocketsOn, 1);
    EXPECT_EQ(energy, 5);  // never above the maximum
    EXPECT_EQ(hazards[1].alive, 0);
    EXPECT_EQ(hazards[2].alive, 0);
}

TEST_F(RunTest, FireUpsBelowFullPowerLeaveOtherPickups) {
    THazard& taken = placeHazard(0, Pickup, 1000, 560, 48, 48);
    taken.rocketPickup = 1;  // a rocket below full power counts as a fire-up
    placeHazard(1, Pickup, 2000, 560, 48, 48);
    firePower = 1;
    collectPickup(taken);
    EXPECT_EQ(firePower, 2);
    EXPECT_EQ(rocketsOn, 0);
    EXPECT_EQ(taken.alive, 0);
    EXPECT_EQ(hazards[1].alive, 1);
    EXPECT_EQ(hazards[1].rocketPickup, 0);
}

TEST_F(RunTest, ThrownPickupLandsClearOfPits) {
    cameraX = 744;  // the player's world x is 1000
    playerY = groundY(1000);
    // Listed so that the second pit is only met after the push past the first.
    placeHazard(0, Pit, 1680, 612, 220);
    placeHazard(1, Pit, 1450, 612, 200);
    placeHazard(2, Pit, 3000, 612, 200);
    throwPickup();
    ASSERT_NE(thrownPickup, nullptr);
    THazard& p = *thrownPickup;
    EXPECT_EQ(&p, &hazards[3]);
    float w = p.drawW;
    EXPECT_EQ(thrownFromX, 1000 - w / 2);
    EXPECT_EQ(thrownToX, 1680 + 220 + 12);
    EXPECT_EQ(thrownFromY, std::min(playerY - 80, groundY(1000) - p.drawH));

    int steps = 0;
    while (thrownPickup && steps < 100) {
        updateThrownPickup(stepDt);
        steps++;
    }
    EXPECT_LE(steps, 54);  // done within the 0.9 s of the death sequence
    EXPECT_EQ(p.x, thrownToX);
    EXPECT_FLOAT_EQ(p.y, groundY(thrownToX + w / 2) + 2 - p.drawH);
    EXPECT_EQ(p.baseY, p.y);
}

TEST_F(RunTest, ThrowWithAFullHazardPool) {
    for (THazard& h : hazards) h.alive = 1;
    thrownPickup = &hazards[0];
    throwPickup();
    EXPECT_EQ(thrownPickup, nullptr);
}

TEST_F(RunTest, SuperModeStartsAndRunsOut) {
    superEndTimer = 0.4f;
    startSuperMode();
    EXPECT_EQ(superTimer, 7);
    EXPECT_EQ(superEndTimer, 0);
    nextSpawnX = 1e9f;
    int steps = 0;
    while (superTimer > 0 && steps < 1000) {
        logicStep(testInput);
        steps++;
    }
    EXPECT_NEAR(steps, 420, 1);
    EXPECT_FLOAT_EQ(superEndTimer, 1 - stepDt);  // set, then decayed in the same step
}
