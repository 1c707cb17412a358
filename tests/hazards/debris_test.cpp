// Slimes and debris pieces: landing, pits, settling, culls. No images are loaded here, so
// slimes have their default sizes and pieces have no size at all.
#include <cmath>

#include "hazard_fixture.h"

namespace {

using DebrisTest = HazardTest;

int bloodAlive() {
    int n = 0;
    for (const TBloodParticle& b : bloodParticles) n += b.life > 0;
    return n;
}

// A piece about to touch down at x 3000 on this step.
TDragonBit& pieceAboutToLand(int kind, float angle, float target) {
    TDragonBit& d = dragonBits[0];
    d = TDragonBit();
    d.alive = 1;
    d.kind = kind;
    d.x = 3000;
    d.y = groundY(3000) + (kind <= 2 ? 20 : 3) - 0.5f;
    d.vy = 100;
    d.angle = angle;
    d.targetAngle = target;
    return d;
}

TEST_F(DebrisTest, TouchdownTurnsTheNearerWay) {
    struct Case {
        float angle, target, expect;
    };
    const Case cases[] = {
        {-170, 183, -177}, {170, -183, 177}, {10, 190, 190},  // exactly half a turn: kept
        {0, 5, 5},         {720, 3, 723},
    };
    for (const Case& c : cases) {
        resetHazardWorld();
        TDragonBit& d = pieceAboutToLand(3, c.angle, c.target);  // a rock fragment with no spin
        updateDragonBits(stepDt);
        ASSERT_EQ(d.landed, 2) << c.angle << " -> " << c.target;
        EXPECT_EQ(d.targetAngle, c.expect) << c.angle << " -> " << c.target;
        EXPECT_EQ(d.settleStartAngle, c.angle);
    }
}

TEST_F(DebrisTest, PiecesSettleIntoTheGround) {
    struct Case {
        const char* name;
        int kind;
        float offset;
    };
    const Case cases[] = {
        {"dragon part", 1, 20},
        {"rock fragment", 4, 3},
        {"tara part", 8, 3},
        {"ghost arm", 13, 3},
    };
    for (const Case& c : cases) {
        resetHazardWorld();
        TDragonBit& d = pieceAboutToLand(c.kind, 0, 0);
        updateDragonBits(stepDt);
        ASSERT_EQ(d.landed, 2) << c.name;
        EXPECT_EQ(d.targetY, groundY(3000) + c.offset + 25) << c.name;

        // 0.35 s of easing, then the 0.22 s thud of at most 5 px, then rest.
        int settling = 0, thud = 0;
        float highest = d.targetY;
        while (d.landed == 2 && settling < 100) {
            updateDragonBits(stepDt);
            settling++;
        }
        while (d.landed == 3 && thud < 100) {
            updateDragonBits(stepDt);
            highest = std::min(highest, d.y);
            thud++;
        }
        EXPECT_EQ(settling, 21) << c.name;
        EXPECT_EQ(thud, 14) << c.name;
        EXPECT_GE(highest, d.targetY - 5) << c.name;
        EXPECT_LT(highest, d.targetY - 4.5f) << c.name;
        EXPECT_EQ(d.landed, 1) << c.name;
        EXPECT_EQ(d.y, d.targetY) << c.name;
        EXPECT_EQ(d.angle, 0) << c.name;
    }
}

TEST_F(DebrisTest, PitsSwallowDebris) {
    placeHazard(0, Pit, 2900, 612, 200, 0);
    TDragonBit& d = pieceAboutToLand(6, 0, 0);
    spawnSlime(3000, 590, 0, 100, 0, false);  // over the pit
    spawnSlime(2800, 590, 0, 100, 0, false);  // beside it
    TSlime& over = slimes[0];
    TSlime& beside = slimes[1];
    over.spin = beside.spin = 0;
    over.angle = beside.angle = 90;  // on its side: half height 13.5
    float lastPieceY = 0, lastSlimeTop = 0;
    for (int k = 0; k < 200 && (d.alive || over.alive); k++) {
        if (d.alive) lastPieceY = d.y;
        if (over.alive) lastSlimeTop = over.y - 13.5f;
        updateDragonBits(stepDt);
        updateSlimes(stepDt);
    }
    EXPECT_EQ(d.alive, 0);
    EXPECT_EQ(over.alive, 0);
    EXPECT_LE(lastPieceY, 768);
    EXPECT_LE(lastSlimeTop, 768);
    EXPECT_EQ(beside.landed, 1);
    EXPECT_FLOAT_EQ(beside.y, groundY(beside.x) + 3 - 13.5f);
    EXPECT_EQ(beside.angle, 90);
}

// Something that has sunk below the ground line inside a pit keeps falling when its sideways
// speed carries it past the pit's edge: it is not put back on the ground there.
TEST_F(DebrisTest, NothingClimbsOutOfAPit) {
    for (float vx : {250.0f, -250.0f}) {
        resetHazardWorld();
        placeHazard(0, Pit, 2900, 612, 200, 0);
        float start = vx > 0 ? 3080.0f : 2920.0f;  // near the edge it drifts towards
        TDragonBit& d = pieceAboutToLand(6, 0, 0);
        d.x = start;
        d.vx = vx;
        spawnSlime(start, 590, vx, 100, 0, false);
        TSlime& s = slimes[0];
        s.x = start;
        s.spin = 0;
        bool pastEdge = false;
        for (int k = 0; k < 200 && (d.alive || s.alive); k++) {
            updateDragonBits(stepDt);
            updateSlimes(stepDt);
            ASSERT_EQ(d.landed, 0) << vx << " step " << k;
            ASSERT_EQ(s.landed, 0) << vx << " step " << k;
            pastEdge = pastEdge || d.x < 2900 || d.x > 3100;
        }
        EXPECT_TRUE(pastEdge) << vx;
        EXPECT_EQ(d.alive, 0) << vx;
        EXPECT_EQ(s.alive, 0) << vx;
    }
}

TEST_F(DebrisTest, Culls) {
    cameraX = 5000;
    // Pieces go 100 px behind the camera (no image: no width), slimes once their right edge
    // leaves the screen (slime1 is 27 wide: half width 13.5 unturned).
    TDragonBit& kept = dragonBits[0];
    kept = {4900, 600, 0, 0, 1, 1, 6};
    TDragonBit& gone = dragonBits[1];
    gone = {4899.5f, 600, 0, 0, 1, 1, 6};
    TSlime& slimeKept = slimes[0];
    slimeKept = {5000 - 13.5f, 600, 0, 0, 1, 1, 0, 0, 0, 1};
    TSlime& slimeGone = slimes[1];
    slimeGone = {5000 - 14, 600, 0, 0, 1, 1, 0, 0, 0, 1};
    updateDragonBits(stepDt);
    updateSlimes(stepDt);
    EXPECT_EQ(kept.alive, 1);
    EXPECT_EQ(gone.alive, 0);
    EXPECT_EQ(slimeKept.alive, 1);
    EXPECT_EQ(slimeGone.alive, 0);
}

TEST_F(DebrisTest, SpawnedPoses) {
    for (int k = 0; k < 40; k++) {
        resetHazardWorld();
        seedRnd(k);
        spawnDebris(100, 200, -50, -300, 3);
        spawnDebris(100, 200, 50, -300, 7);
        const TDragonBit& rock = dragonBits[0];
        const TDragonBit& part = dragonBits[1];
        for (const TDragonBit* d : {&rock, &part}) {
            float t = d->targetAngle;
            EXPECT_TRUE((t >= -5 && t <= 5) || (t >= 175 && t <= 185)) << t;
            EXPECT_EQ(d->x, 100);  // no image, no size
            EXPECT_EQ(d->landed, 0);
        }
        EXPECT_GE(std::fabs(rock.spin), 150);
        EXPECT_LE(std::fabs(rock.spin), 360);
        EXPECT_EQ(part.spin, 0);
        EXPECT_LE(std::fabs(part.angle - part.targetAngle), 12);

        spawnSlime(100, 200, 0, 0, 1, true);
        const TSlime& s = slimes[0];
        EXPECT_GE(s.zoom, 1.0f);
        EXPECT_LE(s.zoom, 1.5f);
        EXPECT_FLOAT_EQ(s.x, 100 + 32 * s.zoom / 2);  // slime2 is 32 x 31
        EXPECT_FLOAT_EQ(s.y, 200 + 31 * s.zoom / 2);
    }
}

TEST_F(DebrisTest, GloopBurstBySlimeHits) {
    struct Case {
        int hits, blobs;
    };
    for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{2, 1}, Case{3, 7}}) {
        resetHazardWorld();
        THazard& g = placeHazard(0, Gloop, 1000, 480, 90, 118);
        g.slimeHits = c.hits;
        gloopBurst(g);
        EXPECT_EQ(aliveSlimes(), c.blobs) << c.hits;
        EXPECT_EQ(bloodAlive(), 65) << c.hits;
    }
}

TEST_F(DebrisTest, FullPoolsDropNewPieces) {
    for (TDragonBit& d : dragonBits) d.alive = 1;
    THazard& t = placeHazard(0, Tara, 1000, 470, 58, 145);
    taraBurst(t);
    EXPECT_EQ(t.alive, 0);  // points and removal still happen
    EXPECT_EQ(score, 69);
}

}  // namespace
