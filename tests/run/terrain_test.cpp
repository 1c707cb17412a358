// Ground profile, spawn slots and the scrolling camera.
#include <bit>
#include <cmath>

#include "base/maths.h"
#include "run_fixture.h"

TEST(Terrain, ProfileAtTheRampPoints) {
    struct Case {
        float u;
        float dip;
    };
    const Case cases[] = {
        {0, 0},       {4899, 0},    {4900, 0},   {5300, -65}, {5700, -130},
        {5950, -130}, {6200, -130}, {6650, -65}, {7100, 0},   {14999, 0},
    };
    for (int lvl = 0; lvl < 3; lvl++) {
        for (const Case& c : cases) {
            float x = lvl * 15000.0f + c.u;
            SCOPED_TRACE(x);
            EXPECT_NEAR(dipOffset(x), c.dip, 1e-3);
            // The ripple adds at most 4 px either way.
            EXPECT_NEAR(groundY(x), 612 + c.dip, 4.0);
        }
    }
    // The new-game standing height.
    EXPECT_FLOAT_EQ(groundY(256), 613.52277f);
}

TEST(Terrain, RampsJoinWithoutSteps) {
    for (float u : {4900.0f, 5700.0f, 6200.0f, 7100.0f}) EXPECT_NEAR(dipOffset(u - 0.01f), dipOffset(u), 0.01) << u;
}

TEST(Terrain, FlatAndPlateauBands) {
    for (float x = 0; x < 4800; x += 7.3f) {
        EXPECT_GE(groundY(x), 608);
        EXPECT_LE(groundY(x), 616);
    }
    for (float x = 5700; x < 6200; x += 3.1f) {
        EXPECT_GE(groundY(x), 478);
        EXPECT_LE(groundY(x), 486);
    }
}

TEST(Terrain, QuickGroundTestAgreesWithGroundY) {
    for (float x = -16000; x < 95000; x += 3.7f) {
        float g = groundY(x);
        for (float y : {g - 4.5f, std::nextafter(g, 0.0f), g, std::nextafter(g, 1e9f), g + 4.5f, 470.0f, 480.0f, 500.0f,
                        607.5f, 612.0f, 616.5f, 700.0f})
            ASSERT_EQ(atOrBelowGround(x, y), y >= g) << x << " " << y;
    }
}

// groundY takes the C library's sines when they cannot change the result: the bits must be those
// of the game's own sines, which every system computes alike.
TEST(Terrain, GroundYHasTheBitsOfTheGamesOwnSines) {
    auto reference = [](float x) {
        float c = dipOffset(x) + 612.0f;  // the profile, exactly
        float a1 = 0.7f * x;
        float a2 = 0.24333334f * x + 35.0f;
        return static_cast<float>(c + 2.5 * maths::sin(a1 * degToRad) + 1.5 * maths::sin(a2 * degToRad));
    };
    // Whole and odd fractional positions over several levels, both ramps, and far along the track.
    for (float x = -16000; x < 95000; x += 0.37f)
        ASSERT_EQ(std::bit_cast<uint32_t>(groundY(x)), std::bit_cast<uint32_t>(reference(x))) << x;
    for (float x : {0.0f, -0.0f, 1e6f, 3.3e7f, -4.1e7f, 1e9f})
        EXPECT_EQ(std::bit_cast<uint32_t>(groundY(x)), std::bit_cast<uint32_t>(reference(x))) << x;
}

TEST(Terrain, NegativeXWrapsWithFloor) {
    EXPECT_FLOAT_EQ(dipOffset(-1), 0);        // u = 14999
    EXPECT_FLOAT_EQ(dipOffset(-9000), -130);  // u = 6000
    EXPECT_NEAR(dipOffset(-15000 + 5300), -65, 1e-3);
    EXPECT_NEAR(groundY(-9000), 482, 4.0);
}

TEST(Terrain, SpawnSlots) {
    const struct {
        int slot;
        float x;
    } cases[] = {{0, 1079}, {1, 1327}, {49, 14059}, {50, 16079}, {200, 61153}};
    for (auto c : cases) EXPECT_EQ(spawnSlotX(c.slot), c.x) << c.slot;
    // The first four levels share the jitter; the last slot stays short of 14186.
    for (int k = 0; k < 50; k++) {
        EXPECT_EQ(spawnSlotX(k) + 45000, spawnSlotX(150 + k));
        EXPECT_LT(spawnSlotX(k), 14186);
    }
}

TEST_F(RunTest, HoldingLeftHalvesTheSpeedAndReleasingRestoresIt) {
    hold(KeyLeft);
    for (int i = 0; i < 30; i++) scrollStep(testInput);
    EXPECT_NEAR(speedFactor, 0.5f, 1e-6);
    float camera = cameraX;
    scrollStep(testInput);
    EXPECT_EQ(speedFactor, 0.5f);
    EXPECT_EQ(runSpeed, (245 + camera * 0.005f) * 0.5f);
    EXPECT_EQ(playerX, 128);  // clamped at the left limit
    hold(KeyLeft, false);
    for (int i = 0; i < 28; i++) scrollStep(testInput);
    EXPECT_LT(speedFactor, 1);
    scrollStep(testInput);
    scrollStep(testInput);
    EXPECT_NEAR(speedFactor, 1, 1e-6);
}

TEST_F(RunTest, LeftWinsOverRight) {
    hold(KeyLeft);
    hold(KeyRight);
    scrollStep(testInput);
    EXPECT_FLOAT_EQ(playerX, 256 - 4.4333334f);
    EXPECT_FLOAT_EQ(cameraX, 245 * (1 - stepDt) * stepDt);
}

TEST_F(RunTest, BaseSpeedGrowsAcrossTheLevel) {
    cameraX = 15000 + 10000;  // 10000 into level 2
    level = 2;
    scrollStep(testInput);
    EXPECT_EQ(runSpeed, 245 + 50);
    cameraX = 15000 + 40000;
    scrollStep(testInput);
    EXPECT_EQ(runSpeed, 245 + 135);
}

TEST_F(RunTest, RunPointsAtTheRightLimit) {
    // The boosted speed gives about 5.7 px this step.
    cameraX = 156;
    playerX = 612;
    runDistance = 29.9f;
    hold(KeyRight);
    scrollStep(testInput);
    EXPECT_NEAR(runSpeed * stepDt, 5.7, 0.01);
    EXPECT_EQ(score, 1);
    EXPECT_NEAR(runDistance, 5.6, 0.01);

    // No points with Left down, or left of the limit.
    resetTestRun();
    playerX = 612;
    runDistance = 29.9f;
    hold(KeyLeft);
    scrollStep(testInput);
    EXPECT_EQ(score, 0);
    EXPECT_EQ(runDistance, 29.9f);
    hold(KeyLeft, false);
    hold(KeyRight, false);
    playerX = 500;
    scrollStep(testInput);
    EXPECT_EQ(score, 0);
}

TEST_F(RunTest, RunningSoundAtMostEvery500ms) {
    playerX = 612;
    testInput.now = 1000;
    playerY = groundY(cameraX + playerX);
    scrollStep(testInput);
    EXPECT_EQ(runSoundTime, 1500);
    testInput.now = 1499;
    playerY = groundY(cameraX + playerX);
    scrollStep(testInput);
    EXPECT_EQ(runSoundTime, 1500);
    testInput.now = 1500;
    playerY = groundY(cameraX + playerX);
    scrollStep(testInput);
    EXPECT_EQ(runSoundTime, 2000);
    // In the air: no running sound.
    testInput.now = 3000;
    playerVY = -100;
    scrollStep(testInput);
    EXPECT_EQ(runSoundTime, 2000);
}
