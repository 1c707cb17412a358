// Hazard motion: heights, the flyers' drops, waiting off screen, the cull and the pit flag.
#include <cmath>

#include "base/maths.h"
#include "hazard_fixture.h"

namespace {

using MotionTest = HazardTest;

int alivePoops() {
    int n = 0;
    for (const TPoop& p : poops) n += p.alive;
    return n;
}

TEST_F(MotionTest, HeightFunctions) {
    // A round boulder on flat ground: box top at 487, lowest point on the ground line.
    EXPECT_FLOAT_EQ(massoY(1000, 0), 487);
    EXPECT_FLOAT_EQ(massoY(1000, 123.4f), 487);
    EXPECT_FLOAT_EQ(massoY(5900, 0), 487 - 130);  // on the plateau
    EXPECT_EQ(dipSlope(1000), 0);
    EXPECT_LT(dipSlope(5300), 0);  // rising ramp: the ground climbs to the right
    EXPECT_GT(dipSlope(6650), 0);

    // The outline is read between whole degrees.
    massoProfile[10] = 60;
    massoProfile[11] = 70;
    EXPECT_FLOAT_EQ(massoY(1000, 10.5f), 612 - 61 - 65);
    EXPECT_FLOAT_EQ(massoY(1000, 370.5f), 612 - 61 - 65);
    EXPECT_FLOAT_EQ(massoY(1000, -349.5f), 612 - 61 - 65);

    // The dragon's top is held at -10, or -90 when it flies raised behind another flyer.
    THazard z;
    z.w = 448;
    z.x = 5900 - 224;  // centre over the plateau: dipOffset -130
    z.baseY = 70;
    z.flightAmplitude = 40;
    z.flightPhase = 0;
    EXPECT_FLOAT_EQ(zokFlightY(z), -10);
    z.baseY = -130;
    EXPECT_FLOAT_EQ(zokFlightY(z), -90);
    z.x = 1000;
    z.baseY = 70;
    z.flightPhase = 90;
    EXPECT_FLOAT_EQ(zokFlightY(z), 110);
}

TEST_F(MotionTest, CullAndPitFlag) {
    cameraX = 1000;
    placeHazard(0, LowRock, 1000 - 100 - 128, 543, 128, 69);     // right edge exactly 100 px behind
    placeHazard(1, LowRock, 1000 - 100.5f - 128, 543, 128, 69);  // half a pixel further
    THazard& pit = placeHazard(2, Pit, 1256 - 8, 612, 200, 0);   // player world x 1256 = pit.x + 8
    updateHazards();
    EXPECT_EQ(hazards[0].alive, 1);
    EXPECT_EQ(hazards[1].alive, 0);
    EXPECT_EQ(overPit, 0);
    pit.x -= 0.5f;
    updateHazards();
    EXPECT_EQ(overPit, 1);
    pit.x = 1256 - 200 + 8;  // the player at its right inner edge
    updateHazards();
    EXPECT_EQ(overPit, 0);
}

TEST_F(MotionTest, ZokDropsTwoPoops) {
    THazard& z = placeHazard(0, Zok, 1326 - 0.55f * 448 + 2.5f, 62, 448, 294);  // drop point 2.5 px right of 1326
    z.baseY = 62;
    z.flightRate = 50;
    z.flightAmplitude = 40;
    updateHazards();
    EXPECT_EQ(alivePoops(), 0);  // moved to 1326.17: not yet on screen
    updateHazards();
    EXPECT_EQ(alivePoops(), 1);  // entered the screen
    EXPECT_EQ(z.drops, 1);
    EXPECT_EQ(poops[0].x, z.x + 0.55f * 448);

    // The second one waits until it is aimed at the running player.
    int steps = 0;
    while (z.drops == 1 && steps < 600) {
        updateHazards();
        steps++;
    }
    EXPECT_EQ(z.drops, 2);
    EXPECT_GE(steps, 15);  // no sooner than 0.25 s
    float dx = z.x + 0.55f * 448 - cameraX;
    EXPECT_LT(playerX - 20, dx + 20);
    float fall = std::max(playerY - 315.22f - z.y, 0.0f);
    float tf = static_cast<float>((std::sqrt(fall * 1300 + 1600) - 40) / 650);
    EXPECT_GE(playerX + 8 + tf * runSpeed, dx + 20);
    for (int k = 0; k < 300; k++) updateHazards();
    EXPECT_EQ(alivePoops(), 2);  // no third
}

TEST_F(MotionTest, OvnixWaitsOffScreenAndFiresOnce) {
    THazard& o = placeHazard(0, Ufo, 2000, 300, 150, 132);
    o.extraUfo = 1;
    o.baseY = 300;
    THazard& u = placeHazard(1, Ufo, 2000, 300, 144, 110);
    u.baseY = 150;
    updateHazards();
    EXPECT_EQ(o.x, 2000);  // the ovnix waits
    EXPECT_LT(u.x, 2000);  // the plain saucer flies in from wherever it is
    o.x = 1366;
    updateHazards();
    EXPECT_LT(o.x, 1366);
    int fired = 0;
    for (int k = 0; k < 600; k++) {
        updateHazards();
        for (TEnemyShot& s : enemyShots) {
            fired += s.alive;
            s.alive = 0;
        }
    }
    EXPECT_EQ(fired, 1);
}

TEST_F(MotionTest, GloopHopsLeftAndIsKnockedBack) {
    THazard& g = placeHazard(0, Gloop, 3000, 400, 89, 117);
    for (int k = 0; k < 60; k++) updateHazards();
    EXPECT_NEAR(g.x, 3000 - 60, 0.01f);
    EXPECT_NEAR(g.y + g.drawH, groundY(g.x + 89 / 2.0f) + 12 * (1 - std::fabs(std::sin(g.phase * degToRad))), 0.01f);

    THazard& k = placeHazard(1, Gloop, g.x, 400, 89, 117);
    k.slimeKnockbackVelocity = 340;
    for (int s = 0; s < 60; s++) updateHazards();
    EXPECT_EQ(k.slimeKnockbackVelocity, 0);
    EXPECT_NEAR(k.x - g.x, 70.8f, 0.1f);  // about 71 px gained over 0.4 s
}

TEST_F(MotionTest, BoulderWaitsThenRolls) {
    THazard& m = placeHazard(0, Masso, 1416, 0, 125, 128);
    m.rollSpeed = 112;
    m.bounceDelay = 0.65f;
    updateHazards();
    EXPECT_EQ(m.x, 1416);
    EXPECT_FLOAT_EQ(m.y, massoY(1416 + 62.5f, 0));
    m.x = 1415;
    updateHazards();
    EXPECT_LT(m.x, 1415);
    EXPECT_GT(m.phase, 300);  // rolling left turns it backward, wrapped into 0..360
    // Hops follow: one starts within 0.65 s and lands again.
    float highest = 0;
    for (int k = 0; k < 60; k++) {
        updateHazards();
        highest = std::max(highest, m.bounceHeight);
    }
    EXPECT_GT(highest, 5);
    EXPECT_LT(highest, 8);
}

TEST_F(MotionTest, WhichSaucersAreOnScreen) {
    const float camera = 5000;
    struct Case {
        const char* what;
        float x;
        int extraUfo, alive;
        HazardKind kind;
        bool ufo, ovnix;
    } cases[] = {
        {"ufo in view", camera + 600, 0, 1, Ufo, true, false},
        {"ovnix in view", camera + 600, 1, 1, Ufo, false, true},
        {"ovnix of another number", camera + 600, 7, 1, Ufo, false, true},
        {"right edge touching the left of the screen", camera - 144, 0, 1, Ufo, false, false},
        {"one pixel in from the left", camera - 143, 0, 1, Ufo, true, false},
        {"left edge on the right of the screen", camera + 1366, 0, 1, Ufo, false, false},
        {"one pixel in from the right", camera + 1365, 0, 1, Ufo, true, false},
        {"destroyed", camera + 600, 0, 0, Ufo, false, false},
        {"another kind", camera + 600, 0, 1, Zok, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetHazardWorld();
        cameraX = camera;
        THazard& h = placeHazard(7, c.kind, c.x, 100, 144, 110);
        h.alive = c.alive;
        h.extraUfo = c.extraUfo;
        SaucersOnScreen seen = saucersOnScreen();
        EXPECT_EQ(seen.ufo, c.ufo);
        EXPECT_EQ(seen.ovnix, c.ovnix);
    }
    // Two of each type anywhere in the pool count once each.
    resetHazardWorld();
    cameraX = camera;
    placeHazard(0, Ufo, camera + 300, 100, 144, 110);
    placeHazard(39, Ufo, camera + 900, 100, 150, 132).extraUfo = 1;
    SaucersOnScreen seen = saucersOnScreen();
    EXPECT_TRUE(seen.ufo && seen.ovnix);
}

TEST_F(MotionTest, TaraLeavesAtFullEnergy) {
    struct Case {
        const char* name;
        int routeKey;
        float x;
        int energy;
        bool stays;
    };
    const Case cases[] = {
        {"full energy", 42, 1365, 5, false},
        {"tutorial tara stays", 9, 1365, 5, true},
        {"tutorial slot of a later level", 9, 15000 + 1365, 5, false},
        {"energy to give", 42, 1365, 4, true},
    };
    for (const Case& c : cases) {
        resetHazardWorld();
        energy = c.energy;
        cameraX = c.x - 1365;
        THazard& t = placeHazard(0, Tara, c.x + 1, 470, 58, 145);
        t.routeKey = c.routeKey;
        updateHazards();
        EXPECT_EQ(t.taraEntered, 0) << c.name;  // still off screen
        t.x = c.x;
        updateHazards();
        EXPECT_EQ(t.alive, c.stays ? 1 : 0) << c.name;
    }
}

TEST_F(MotionTest, PickupFallsThenBobs) {
    THazard& p = placeHazard(0, Pickup, 2000, 300, 64, 59);
    p.baseY = 300;
    float rest = groundY(2032) + 2 - 59;
    updateHazards();
    EXPECT_FLOAT_EQ(p.bounceVelocity, 7.0000005f);
    for (int k = 0; k < 120; k++) updateHazards();
    EXPECT_EQ(p.baseY, rest);
    EXPECT_EQ(p.bounceVelocity, 0);
    EXPECT_NEAR(p.y, rest, 6.0f);
}

}  // namespace
