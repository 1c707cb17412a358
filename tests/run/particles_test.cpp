// Blood sprays and blasts.
#include "run_fixture.h"

namespace {

// Counts the slots whose life is above zero; any slot at zero or below is free, so the difference
// before and after a spray is how many particles it emitted.
int aliveParticles() {
    int n = 0;
    for (const TBloodParticle& p : bloodParticles) n += p.life > 0;
    return n;
}

}  // namespace

// The expected figures show 65 particles per unit of count for colours 0 and 3 and 48 for colour
// 2, cut to the free slots: 1000 busy leave 24, 990 leave 34 and 1024 leave none.
TEST_F(RunTest, SprayLimits) {
    const struct {
        int busy, color, count, emitted;
    } cases[] = {
        {0, 0, 1, 65},    {0, 3, 3, 195},  {0, 2, 3, 144},  {0, 0, 4, 260},
        {1000, 0, 1, 24}, {1024, 0, 1, 0}, {990, 2, 1, 34},
    };
    for (auto c : cases) {
        resetTestRun();
        // Busy particles spread through the pool so the free ones are interleaved.
        for (int i = 0; i < c.busy; i++) bloodParticles[(i * 7) % 1024].life = 5;
        ASSERT_EQ(aliveParticles(), c.busy);
        spawnBlood(1000, 500, c.color, c.count);
        EXPECT_EQ(aliveParticles() - c.busy, c.emitted) << c.busy << " " << c.count;
    }
}

// On an empty pool a count-1 spray fills slots 0 to 64, each within 24 px across and 16 px up or
// down of (1000, 500).
TEST_F(RunTest, SprayValuesInRange) {
    spawnBlood(1000, 500, 1, 1);
    for (int i = 0; i < 65; i++) {
        const TBloodParticle& p = bloodParticles[i];
        EXPECT_GE(p.x, 976);
        EXPECT_LE(p.x, 1024);
        EXPECT_GE(p.y, 484);
        EXPECT_LE(p.y, 516);
        EXPECT_GE(p.vy, -520);
        EXPECT_LE(p.vy, 140);
        EXPECT_GE(p.life, 0.35f);
        EXPECT_LE(p.life, 0.75f);
        EXPECT_EQ(p.size, static_cast<int>(p.size));
        EXPECT_EQ(p.slimeColor, 1);
    }
}

// Particle 1 gains 1160 per second of fall speed before it moves, so its y grows by 1160*dt*dt;
// its x moving exactly 1 px at 60 per second means one step is 1/60 s.
TEST_F(RunTest, ParticleBelowTheGroundDiesInItsFirstUpdate) {
    bloodParticles[0] = {1000, 700, 0, -100, 0.5f, 5, 0};
    bloodParticles[1] = {1000, 300, 60, 0, 0.5f, 5, 0};
    updateBlood(stepDt);
    EXPECT_EQ(bloodParticles[0].life, 0);
    EXPECT_FLOAT_EQ(bloodParticles[1].life, 0.5f - stepDt);
    EXPECT_FLOAT_EQ(bloodParticles[1].vy, 1160 * stepDt);
    EXPECT_FLOAT_EQ(bloodParticles[1].y, 300 + 1160 * stepDt * stepDt);
    EXPECT_FLOAT_EQ(bloodParticles[1].x, 1001);
}

// With the base sequence running, logicStep leaves particles untouched.
TEST_F(RunTest, ParticlesFreezeInTheBaseSequence) {
    bloodParticles[0] = {1000, 300, 60, 0, 0.5f, 5, 0};
    baseTimer = 3;
    logicStep(testInput);
    EXPECT_EQ(bloodParticles[0].x, 1000);
    EXPECT_EQ(bloodParticles[0].life, 0.5f);
}

// Slot 4 is freed after the pool is full, so the next blast must land there with a fresh life of
// 0.45.
TEST_F(RunTest, BlastsTakeTheFirstFreeSlotAndTheThirtyThirdIsDropped) {
    for (int i = 0; i < blastCount; i++) blastAt(i * 10.0f, 5);
    for (int i = 0; i < blastCount; i++) EXPECT_EQ(blastX[i], i * 10.0f);
    blastAt(999, 999);
    for (int i = 0; i < blastCount; i++) EXPECT_NE(blastX[i], 999);
    blastLife[4] = 0;
    blastAt(777, 888);
    EXPECT_EQ(blastX[4], 777);
    EXPECT_EQ(blastY[4], 888);
    EXPECT_EQ(blastLife[4], 0.45f);
}
