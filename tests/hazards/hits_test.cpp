// Hit shapes, the outcomes of shots and touches, and the jump-over and pass bonuses.
#include <iterator>
#include <vector>

#include "hazard_fixture.h"
#include "hazards/kinds.h"

namespace {

using HitTest = HazardTest;

// Each row places a hazard at world (1500, 400). With the camera at 1000 its screen left is 500,
// so the probe box starts at 500 + rx and 400 + ry. Rows come in pairs half a pixel apart: a box
// that only touches an edge misses, and one that overlaps it by half a pixel hits, so overlap is
// strict on every side.
TEST_F(HitTest, ShapeEdges) {
    // World x 1500 becomes screen x 500, which is why every probe below adds 500 to rx.
    cameraX = 1000;  // shapes are tested on the screen: sx = x - 1000
    struct Case {
        const char* name;
        HazardKind kind;
        float w, h;
        float rx, ry, rw, rh;  // relative to the hazard's screen top-left
        // The expected result of hazardHit for the probe box.
        bool hit;
    };
    const Case cases[] = {
        // The low rock's bottom strip spans the whole 128 px width.
        {"low rock, touching the left edge", LowRock, 128, 69, -10, 60, 10, 2, false},
        {"low rock, half a pixel inside", LowRock, 128, 69, -9.5f, 60, 10, 2, true},
        {"low rock, touching the right edge", LowRock, 128, 69, 128, 60, 10, 2, false},
        {"low rock, box corner outside the outline", LowRock, 128, 69, 0, 0, 5, 5, false},
        {"low rock, touching the top of its peak", LowRock, 128, 69, 50, -5, 2, 5, false},
        {"low rock, into its peak", LowRock, 128, 69, 50, -5, 2, 5.5f, true},
        {"tall rock, below its outline", TallRock, 91, 140, 40, 137, 10, 2, false},
        {"tall rock, bottom strip", TallRock, 91, 140, 40, 135, 10, 1, true},
        {"saucer, dome corner", Ufo, 144, 110, 0, 0, 20, 20, false},
        {"saucer, rim", Ufo, 144, 110, 3.5f, 60, 2, 2, true},
        {"fuel, 5 px inset", Fuel, 55, 64, 0, 0, 5, 5, false},
        {"fuel, inside the inset", Fuel, 55, 64, 0, 0, 5.5f, 5.5f, true},
        {"pickup, 4 px inset", Pickup, 64, 59, 60, 55, 10, 10, false},
        {"pit, never", Pit, 200, 0, 0, -10, 200, 200, false},
    };
    // Every row passes slot 0 to placeHazard with its own size, so only that row's kind and box
    // are tested.
    for (const Case& c : cases) {
        THazard& h = placeHazard(0, c.kind, 1500, 400, c.w, c.h);
        // Only x shifts by the camera, so the probe's y is the hazard's y plus ry.
        EXPECT_EQ(hazardHit(h, 500 + c.rx, 400 + c.ry, c.rw, c.rh), c.hit) << c.name;
    }
}

TEST_F(HitTest, ShapesThatDependOnState) {
    // The camera is at 0 here, so screen and world x agree. A 150 x 132 saucer at y 100: its
    // horizontal middle is x 75.
    THazard& ovnix = placeHazard(0, Ufo, 0, 100, 150, 132);
    ovnix.extraUfo = 1;
    // 14 px below the top, a point the plain saucer's outline lacks and the extra one's adds.
    EXPECT_TRUE(hazardHit(ovnix, 75, 114, 1, 1));  // the ovnix's antenna
    ovnix.extraUfo = 0;
    // Clearing extraUfo switches back to the plain outline, so a point 3 px below the box top
    // misses.
    EXPECT_FALSE(hazardHit(ovnix, 75, 103, 1, 1));  // above the plain saucer's dome

    // The gloop's box follows its drawn width, centred on its hop width.
    THazard& gloop = placeHazard(1, Gloop, 0, 100, 100, 131);
    // 80 centred on the hop width of 100 leaves (100 - 80) / 2 = 10 each side. A probe from 14 to
    // 16 only touches the hit box, 14.5 to 16.5 overlaps it, and one starting at 82 lies on its
    // right edge.
    gloop.drawW = 80;  // drawn from 10 to 90, hit from 16 to 82
    EXPECT_FALSE(hazardHit(gloop, 14, 150, 2, 2));
    EXPECT_TRUE(hazardHit(gloop, 14.5f, 150, 2, 2));
    EXPECT_FALSE(hazardHit(gloop, 82, 150, 2, 2));

    THazard& tara = placeHazard(2, Tara, 0, 100, 58, 145);
    EXPECT_FALSE(hazardHit(tara, 20, 150, 5, 5));  // not yet on screen
    // Until taraEntered is set the tara has no hit shape at all, whatever the box.
    tara.taraEntered = 1;
    EXPECT_TRUE(hazardHit(tara, 20, 150, 5, 5));
    EXPECT_FALSE(hazardHit(tara, 20, 108, 5, 5));  // the top 13 px do not count

    THazard& ghost = placeHazard(3, SpaceGhost, 0, 100, 120, 180);
    EXPECT_FALSE(hazardHit(ghost, 50, 200, 5, 5));  // its left side is empty
    EXPECT_TRUE(hazardHit(ghost, 60, 200, 5, 5));
    // Seven is the destroyed count: the powered ghost hits in ShotAndContactOutcomes stop at 7,
    // and from then on nothing hits it.
    ghost.ghostHits = 7;
    EXPECT_FALSE(hazardHit(ghost, 60, 200, 5, 5));  // destroyed
}

// The zok's mask is picked by frame from its phase: the rows show phase 0 and 48 on frame 0 and
// phase 30 on frame 1, whose wing tip covers (370, 14).
TEST_F(HitTest, ZokMaskFollowsItsWings) {
    // The same 448 x 294 box that the drop tests give a zok.
    THazard& zok = placeHazard(0, Zok, 0, 50, 448, 294);
    struct Case {
        float phase, dx, dy;
        bool hit;
    };
    const Case cases[] = {
        {0, 180, 150, false},                       // the gap between body and wing
        {0, 100, 150, true},  {0, 370, 14, false},  // wing tip of the other frame
        {30, 370, 14, true},                        // phase 30: frame 1
        {48, 370, 14, false},                       // phase 48: frame 0 again
        {0, 448, 200, false},                       // outside the box
    };
    for (const Case& c : cases) {
        zok.phase = c.phase;
        // The zok's top is y 50, so each probe adds 50 to dy; x is already relative because the
        // zok is at 0 with the camera at 0.
        EXPECT_EQ(hazardHit(zok, c.dx, 50 + c.dy, 1, 1), c.hit) << c.phase << " " << c.dx << "," << c.dy;
    }
}

// The fixture fills massoProfile with 64, so the boulder is a circle of radius 64 about the box
// centre (0 + 125 / 2, 100 + 128 / 2). The test compares the squared distance from that centre to
// the nearest point of the probe box with 64 squared, 4096.
TEST_F(HitTest, BoulderCircle) {
    THazard& m = placeHazard(0, Masso, 0, 100, 125, 128);      // centre (62.5, 164)
    // The nearest corner is 45 px off on each axis: 45² + 45² = 4050, below 4096.
    EXPECT_TRUE(hazardHit(m, 62.5f + 45, 164 + 45, 10, 10));   // 4050 < 4096
    // 46² + 45² = 2116 + 2025 = 4141, above 4096.
    EXPECT_FALSE(hazardHit(m, 62.5f + 46, 164 + 45, 10, 10));  // 4141
    // The centre lies inside this box, so the distance is zero.
    EXPECT_TRUE(hazardHit(m, 0, 0, 200, 300));                 // a box around it
    // The box runs from -11.5 to -1.5, and -1.5 is exactly 64 left of the centre: 64² equals 4096,
    // which is not below it, so touching misses.
    EXPECT_FALSE(hazardHit(m, 62.5f - 64 - 10, 164, 10, 1));   // touching from the left
}

// One row per rule of the shot and contact tables.
struct OutcomeCase {
    // The defaults describe a plain shot at an unhurt hazard with full energy that changes
    // nothing; each row overrides only what its rule needs.
    const char* name = "";
    bool contact = false;  // contactOutcome, else shotOutcome
    HazardKind kind = Pit;
    int extraUfo = 0;
    int shotKind = 0;  // 2: rocket
    int powered = 0;
    int hitsBefore = 0;  // airHits, slimeHits, rockHits, ghostHits or taraTouched by kind
    // Copied into tallRockRequiredHits for every row, whatever its kind.
    int requiredHits = 1;
    float super = 0, invuln = 0;
    // Matches the default energyAfter, so rows that leave energy alone need not set it.
    int energyBefore = 5;
    // Expected:
    int alive = 1;
    HazardKind kindAfter = Pit;  // Pit: unchanged
    int hitsAfter = -1;          // -1: not checked
    int scoreAfter = 0;
    int energyAfter = 5;
    // The three counts are of live debris pieces, slimes and blasts after the outcome, starting
    // from an empty world.
    int debris = 0;  // pieces thrown
    int slimes = 0;
    int blasts = 0;
};

// Returns a reference to the counter the test both seeds before the outcome and reads after it.
// Pit, Tara, Fuel and Pickup share taraTouched, and the return after the switch covers a value
// that no case names.
int& hitCounter(THazard& h) {
    switch (h.kind) {
    case Zok:
    case Ufo: return h.airHits;
    case Gloop: return h.slimeHits;
    case TallRock:
    case LowRock:
    case Masso: return h.rockHits;
    case SpaceGhost: return h.ghostHits;
    case Pit:
    case Tara:
    case Fuel:
    case Pickup: return h.taraTouched;
    }
    return h.taraTouched;
}

// Builds the whole table first, then resets the world and runs one shotOutcome or contactOutcome
// per row.
TEST_F(HitTest, ShotAndContactOutcomes) {
    std::vector<OutcomeCase> cases;
    // The two helpers set the contact flag, so the rows below need not.
    auto shot = [&](OutcomeCase c) {
        c.contact = false;
        cases.push_back(c);
    };
    auto touch = [&](OutcomeCase c) {
        c.contact = true;
        cases.push_back(c);
    };
    // clang-format off
    shot({.name = "zok, first plain hit", .kind = Zok, .hitsAfter = 1});
    // With two hits already, the third plain hit kills; hitsAfter stays -1, so the counter is not
    // checked.
    shot({.name = "zok, third plain hit", .kind = Zok, .hitsBefore = 2, .alive = 0, .scoreAfter = 500, .debris = 4});
    // A rocket kills at once and leaves the counter at the kill count of 3.
    shot({.name = "zok, rocket", .kind = Zok, .shotKind = 2, .alive = 0, .hitsAfter = 3, .scoreAfter = 500, .debris = 4});
    shot({.name = "saucer, second plain hit", .kind = Ufo, .hitsBefore = 1, .hitsAfter = 2});
    shot({.name = "saucer, third plain hit", .kind = Ufo, .hitsBefore = 2, .alive = 0, .scoreAfter = 700});
    shot({.name = "ovnix, rocket", .kind = Ufo, .extraUfo = 1, .shotKind = 2, .alive = 0, .scoreAfter = 700});
    shot({.name = "gloop, plain hit", .kind = Gloop, .hitsAfter = 1, .slimes = 1});
    shot({.name = "gloop, powered hit", .kind = Gloop, .powered = 1, .hitsAfter = 2, .slimes = 1});
    // Seven slimes on the kill, the same count gloopBurst throws at three slime hits.
    shot({.name = "gloop, third plain hit", .kind = Gloop, .hitsBefore = 2, .alive = 0, .hitsAfter = 3, .scoreAfter = 300, .slimes = 7});
    // A powered hit adds two from zero but ends at 3, not 4, from two.
    shot({.name = "gloop, powered after powered", .kind = Gloop, .powered = 1, .hitsBefore = 2, .alive = 0, .hitsAfter = 3, .scoreAfter = 300, .slimes = 7});
    shot({.name = "tall rock of 2, first plain hit", .kind = TallRock, .requiredHits = 2, .hitsAfter = 1, .debris = 2});
    shot({.name = "tall rock of 2, second plain hit", .kind = TallRock, .hitsBefore = 1, .requiredHits = 2, .alive = 0, .scoreAfter = 100, .debris = 6});
    // A tall rock that needs one hit is not removed: it turns into a low rock and still scores
    // 100.
    shot({.name = "tall rock of 1, plain hit: low rock", .kind = TallRock, .kindAfter = LowRock, .scoreAfter = 100, .debris = 6});
    // A powered hit destroys a tall rock whatever its required hits, and adds one blast.
    shot({.name = "tall rock of 2, powered hit", .kind = TallRock, .powered = 1, .requiredHits = 2, .alive = 0, .scoreAfter = 100, .debris = 6, .blasts = 1});
    // A rocket counts as a plain hit against a tall rock, unlike against the zok.
    shot({.name = "tall rock of 2, missile is a plain hit", .kind = TallRock, .shotKind = 2, .requiredHits = 2, .hitsAfter = 1, .debris = 2});
    shot({.name = "boulder, second hit", .kind = Masso, .hitsBefore = 1, .hitsAfter = 2, .debris = 2});
    shot({.name = "boulder, third hit", .kind = Masso, .hitsBefore = 2, .alive = 0, .scoreAfter = 250, .debris = 6});
    shot({.name = "tara", .kind = Tara, .alive = 0, .scoreAfter = 69, .debris = 5});
    shot({.name = "fuel", .kind = Fuel, .alive = 0});
    shot({.name = "ghost, plain hit", .kind = SpaceGhost, .hitsBefore = 3, .hitsAfter = 4});
    // Powered hits at 5 or 6 both end at 7, the destroyed count, and throw five pieces.
    shot({.name = "ghost, powered hit at 5", .kind = SpaceGhost, .powered = 1, .hitsBefore = 5, .hitsAfter = 7, .debris = 5});
    shot({.name = "ghost, powered hit at 6", .kind = SpaceGhost, .powered = 1, .hitsBefore = 6, .hitsAfter = 7, .debris = 5});

    // A pickup adds one energy, from 3 to 4.
    touch({.name = "pickup", .kind = Pickup, .energyBefore = 3, .alive = 0, .energyAfter = 4});
    // Touching a ghost drains all energy, but the ghost stays.
    touch({.name = "ghost", .kind = SpaceGhost, .energyAfter = 0});
    touch({.name = "ghost in super mode", .kind = SpaceGhost, .super = 3});
    touch({.name = "ghost while protected", .kind = SpaceGhost, .invuln = 0.5f});
    // The first touch refills from 2 to the default 5; the second row leaves energy at 2, so only
    // one touch refills.
    touch({.name = "tara, first touch", .kind = Tara, .energyBefore = 2, .hitsAfter = 1});
    touch({.name = "tara, second touch", .kind = Tara, .hitsBefore = 1, .energyBefore = 2, .hitsAfter = 1, .energyAfter = 2});
    touch({.name = "tara in super mode", .kind = Tara, .super = 3, .energyBefore = 1, .hitsAfter = 1});
    touch({.name = "fuel", .kind = Fuel, .alive = 0});
    // Costs from 5: a low rock takes 2, tall rocks and boulders 3, and gloops, zoks and saucers
    // all of it.
    touch({.name = "low rock", .kind = LowRock, .alive = 0, .energyAfter = 3, .debris = 6});
    touch({.name = "tall rock", .kind = TallRock, .alive = 0, .energyAfter = 2, .debris = 6});
    touch({.name = "boulder", .kind = Masso, .alive = 0, .energyAfter = 2, .debris = 6});
    touch({.name = "gloop", .kind = Gloop, .alive = 0, .energyAfter = 0});
    touch({.name = "zok", .kind = Zok, .energyBefore = 4, .alive = 0, .energyAfter = 0});
    touch({.name = "saucer", .kind = Ufo, .alive = 0, .energyAfter = 0});
    // While invulnTimer runs, a touch changes nothing at all.
    touch({.name = "low rock while protected", .kind = LowRock, .invuln = 0.5f});
    touch({.name = "zok while protected", .kind = Zok, .invuln = 0.5f});
    // In super mode a touch destroys and scores as a kill would, without any energy cost.
    touch({.name = "low rock in super mode", .kind = LowRock, .super = 3, .alive = 0, .scoreAfter = 100, .debris = 6});
    touch({.name = "tall rock in super mode", .kind = TallRock, .super = 3, .alive = 0, .scoreAfter = 100, .debris = 6});
    touch({.name = "boulder in super mode", .kind = Masso, .super = 3, .alive = 0, .scoreAfter = 250, .debris = 6});
    touch({.name = "zok in super mode", .kind = Zok, .super = 3, .alive = 0, .scoreAfter = 500, .debris = 4});
    touch({.name = "unhurt gloop in super mode", .kind = Gloop, .super = 3, .alive = 0, .scoreAfter = 300});
    // Two earlier hits make the gloop throw one slime when squashed; an unhurt one throws none.
    touch({.name = "gloop hit twice, super mode", .kind = Gloop, .hitsBefore = 2, .super = 3, .alive = 0, .scoreAfter = 300, .slimes = 1});
    touch({.name = "saucer in super mode", .kind = Ufo, .super = 3, .alive = 0, .scoreAfter = 700});
    // clang-format on

    for (const OutcomeCase& c : cases) {
        resetHazardWorld();
        // With rockets on, a kill drops no pickup, so the debris and slime counts stay exact.
        rocketsOn = 1;  // no pickup drops: they would take pool slots and draw random numbers
        superTimer = c.super;
        invulnTimer = c.invuln;
        energy = c.energyBefore;
        // Every row uses the same 100 x 120 box at (1000, 300), whatever the kind.
        THazard& h = placeHazard(0, c.kind, 1000, 300, 100, 120);
        h.extraUfo = c.extraUfo;
        h.tallRockRequiredHits = c.requiredHits;
        // Set for every kind so that a tara counts as on screen.
        h.taraEntered = 1;
        hitCounter(h) = c.hitsBefore;
        // The shot starts alive so the test can check that shotOutcome uses it up.
        TShot s;
        s.alive = 1;
        s.kind = c.shotKind;
        s.powered = c.powered;

        if (c.contact)
            contactOutcome(h);
        else
            shotOutcome(s, h);

        EXPECT_EQ(h.alive, c.alive) << c.name;
        // kindAfter Pit stands for no change, so the kind must still be the row's own.
        EXPECT_EQ(h.kind, c.kindAfter == Pit ? c.kind : c.kindAfter) << c.name;
        // When the kind changed, hitCounter would read a different field, so the check is skipped.
        if (c.hitsAfter >= 0 && h.kind == c.kind) {
            EXPECT_EQ(hitCounter(h), c.hitsAfter) << c.name;
        }
        EXPECT_EQ(score, c.scoreAfter) << c.name;
        EXPECT_EQ(energy, c.energyAfter) << c.name;
        EXPECT_EQ(aliveDebris(), c.debris) << c.name;
        EXPECT_EQ(aliveSlimes(), c.slimes) << c.name;
        int blasts = 0;
        // A blast counts while its blastLife is above zero.
        for (float life : blastLife) blasts += life > 0;
        EXPECT_EQ(blasts, c.blasts) << c.name;
        // After any touch jumpState is -1, so no jump bonus can follow contact; after a shot the
        // shot is gone.
        if (c.contact) {
            EXPECT_EQ(h.jumpState, -1) << c.name;
        } else {
            EXPECT_EQ(s.alive, 0) << c.name;
        }
    }
}

// Every kind once: a box over its whole picture, one plain shot, one touch. The table has a row
// per kind, so a kind added without deciding these does not build.
TEST_F(HitTest, EveryKindsHitShotAndTouch) {
    struct Row {
        HazardKind kind;
        bool hit;         // a box over the whole hazard hits it
        bool shotAlive;   // alive after one plain shot (shots pass pits, low rocks and pickups)
        bool touchAlive;  // alive after a touch
        int touchEnergy;  // the player's energy after a touch, from 4
    };
    // Rows must stay in kind order: the static_assert fixes their count and the check in the loop
    // their order.
    constexpr Row rows[] = {
        {.kind = Pit, .hit = false, .shotAlive = true, .touchAlive = true, .touchEnergy = 4},
        {.kind = LowRock, .hit = true, .shotAlive = true, .touchAlive = false, .touchEnergy = 2},
        {.kind = Zok, .hit = true, .shotAlive = true, .touchAlive = false, .touchEnergy = 0},
        {.kind = Gloop, .hit = true, .shotAlive = true, .touchAlive = false, .touchEnergy = 0},
        {.kind = TallRock, .hit = true, .shotAlive = true, .touchAlive = false, .touchEnergy = 1},
        {.kind = Ufo, .hit = true, .shotAlive = true, .touchAlive = false, .touchEnergy = 0},
        {.kind = Masso, .hit = true, .shotAlive = true, .touchAlive = false, .touchEnergy = 1},
        {.kind = Tara, .hit = true, .shotAlive = false, .touchAlive = true, .touchEnergy = 5},
        {.kind = Fuel, .hit = true, .shotAlive = false, .touchAlive = false, .touchEnergy = 4},
        {.kind = SpaceGhost, .hit = true, .shotAlive = true, .touchAlive = true, .touchEnergy = 0},
        {.kind = Pickup, .hit = true, .shotAlive = true, .touchAlive = false, .touchEnergy = 5},
    };
    static_assert(std::size(rows) == hazardKindCount, "a row for every hazard kind");
    for (int i = 0; i < hazardKindCount; i++) {
        const Row& row = rows[i];
        ASSERT_EQ(kindIndex(row.kind), i) << "rows in kind order";
        const char* name = kindName(row.kind);
        for (bool touch : {false, true}) {
            resetHazardWorld();
            rocketsOn = 1;  // no pickup drops
            energy = 4;
            const HazardInfo& info = kindInfo(row.kind);
            // Kinds whose info gives no width or drawn height get 100 x 120 instead.
            float w = info.w > 0 ? info.w : 100, h = info.drawH > 0 ? info.drawH : 120;
            THazard& hz = placeHazard(0, row.kind, 1000, 300, w, h);
            hz.taraEntered = 1;
            // Two required hits keep a tall rock alive after one plain shot, as its row expects.
            hz.tallRockRequiredHits = 2;
            if (!touch) {
                // The probe is 10 px larger than the hazard on every side, so any hit shape inside
                // the box is hit.
                EXPECT_EQ(hazardHit(hz, 1000 - cameraX - 10, 290, w + 20, h + 20), row.hit) << name;
                TShot s;
                s.alive = 1;
                shotOutcome(s, hz);
                EXPECT_EQ(hz.alive != 0, row.shotAlive) << name << ", shot";
            } else {
                contactOutcome(hz);
                EXPECT_EQ(hz.alive != 0, row.touchAlive) << name << ", touch";
                // From 4, the costs match the outcome table: low rock 2, tall rock and boulder 3;
                // tara and pickup raise energy to 5.
                EXPECT_EQ(energy, row.touchEnergy) << name << ", touch";
            }
        }
    }
}

TEST_F(HitTest, OutcomeSideEffects) {
    // A non-fatal gloop hit pushes it back and wobbles it.
    THazard& gloop = placeHazard(0, Gloop, 1000, 300, 90, 118);
    TShot s;
    s.alive = 1;
    shotOutcome(s, gloop);
    // A knockback of 340 and a wobble of 0.32 s follow the first plain hit.
    EXPECT_EQ(gloop.slimeKnockbackVelocity, 340);
    EXPECT_FLOAT_EQ(gloop.slimeImpactTime, 0.32f);

    // A one-hit tall rock breaks down to a low rock centred where it stood.
    THazard& rock = placeHazard(1, TallRock, 2000, 485, 91, 140);
    rock.tallRockRequiredHits = 1;
    s.alive = 1;
    shotOutcome(s, rock);
    // (91 - 128) / 2 = -18.5, so x becomes 1981.5 and the centre stays at 2045.5.
    EXPECT_EQ(rock.x, 2000 + (91 - 128) / 2.0f);
    EXPECT_EQ(rock.w, 128);
    EXPECT_EQ(rock.drawH, 69);
    // The new low rock sits on the ground under its own centre, x + 64, lifted 61 px.
    EXPECT_EQ(rock.y, groundY(rock.x + 64) - 61);
    // The new rock starts ready, so it can be jumped for a bonus again.
    EXPECT_EQ(rock.jumpState, 0);

    // The first touch of a tara lights the refill sign.
    THazard& tara = placeHazard(2, Tara, 3000, 470, 58, 145);
    contactOutcome(tara);
    EXPECT_EQ(taraOkTimer, 6);

    // A fuel can starts super mode.
    THazard& fuel = placeHazard(3, Fuel, 4000, 550, 55, 64);
    contactOutcome(fuel);
    // Super mode from a fuel can lasts 7.
    EXPECT_EQ(superTimer, 7);
}

// rocketsOn turns drops off; dropGuaranteed forces one and is used up; rocks never drop.
TEST_F(HitTest, KillDropsAPickup) {
    struct Case {
        const char* name;
        HazardKind kind;
        int rockets, guaranteed;
        bool drop;
    };
    const Case cases[] = {
        {"guaranteed drop", Zok, 0, 1, true},
        {"no drops with rockets on", Ufo, 1, 1, false},
        {"rocks never drop", Masso, 0, 1, false},
    };
    for (const Case& c : cases) {
        resetHazardWorld();
        rocketsOn = c.rockets;
        dropGuaranteed = c.guaranteed;
        THazard& h = placeHazard(0, c.kind, 1000, 300, 100, 120);
        // Both counters at 2 let one plain shot kill a zok, a saucer or a boulder.
        h.airHits = 2;
        h.rockHits = 2;
        TShot s;
        s.alive = 1;
        shotOutcome(s, h);
        EXPECT_EQ(h.alive, 0) << c.name;
        // The dropped pickup takes the next pool slot, 1.
        EXPECT_EQ(hazards[1].alive == 1 && hazards[1].kind == Pickup, c.drop) << c.name;
        if (c.drop) {
            // It is centred on the dead hazard's centre: 1000 + 100 / 2 = 1050.
            EXPECT_EQ(hazards[1].x + hazards[1].w / 2, 1050) << c.name;
            EXPECT_EQ(dropGuaranteed, 0) << c.name;
        }
    }
    // Otherwise one kill in three drops one.
    int drops = 0;
    // Over 300 seeds, one in three expects about 100 drops; 70 to 130 allows for chance.
    for (int k = 0; k < 300; k++) {
        resetHazardWorld();
        seedRnd(k);
        THazard& h = placeHazard(0, Gloop, 1000, 300, 100, 120);
        h.slimeHits = 2;
        TShot s;
        shotOutcome(s, h);
        for (const THazard& p : hazards) drops += p.alive && p.kind == Pickup;
    }
    EXPECT_GT(drops, 70);
    EXPECT_LT(drops, 130);

    // The destroyed ghost drops too, but scores nothing.
    resetHazardWorld();
    dropGuaranteed = 1;
    THazard& ghost = placeHazard(0, SpaceGhost, 1000, 400, 120, 180);
    // One plain hit takes the count from 6 to 7, destroying the ghost; it stays alive, drops a
    // pickup and scores nothing.
    ghost.ghostHits = 6;
    TShot s;
    shotOutcome(s, ghost);
    EXPECT_EQ(ghost.alive, 1);
    EXPECT_EQ(hazards[1].kind, Pickup);
    EXPECT_EQ(score, 0);
}

// A run past one hazard: each step puts the player at a world x, in the air or not, with its
// feet at a height, and calls jumpOver.
struct JumpStep {
    // World x of the player; with the camera at 0 this is playerX.
    float px;
    bool air;
    float feet;
    int jumpState;  // expected after the step
};

// jumpState runs 0 (ready), 1 (jump under way over the hazard), 2 (bonus paid), -1 (spoiled, pays
// nothing).
struct JumpCase {
    const char* name;
    HazardKind kind;
    float x, y, w;
    std::vector<JumpStep> steps;
    int score;
    // Set before the first step; -1 makes the hazard count as already touched.
    int startState = 0;
    bool hurtInAir = false;  // playerHit(1) after the second step
    // Sets dying for the whole run, not just the last step.
    bool dyingAtEnd = false;
    float super = 0;
};

// "past" puts the player's left box edge at 1000, so past + w is the first x clear of a hazard w
// wide. A pit jump pays 150 and a boulder 1500; a tall rock pays 600 on foot, and a saucer 5000
// only when jumped with the feet below its top. Super mode widens a tara's reach from 81 to 97.
TEST_F(HitTest, JumpOverAndPassBonuses) {
    // Hazards from x 1000; the player's box reaches 81 px each side of px.
    const float past = 1000 + 81;  // px - 81 at the hazard's left edge
    // clang-format off
    const std::vector<JumpCase> cases = {
        {"pit cleared", Pit, 1000, 612, 150,
         {{900, false, 613, 0}, {1000, true, 500, 1}, {past + 150, true, 550, 2}}, 150},
        {"pit walked over", Pit, 1000, 612, 150,
         {{1000, false, 613, -1}, {past + 150, false, 613, -1}}, 0},
        {"jump backed off before the pit", Pit, 1000, 612, 150,
         {{1000, true, 500, 1}, {1000 - 81, true, 500, 0}}, 0},
        {"low rock cleared at y + 1", LowRock, 1000, 550, 128,
         {{1000, true, 551, 1}, {past + 128, true, 551, 2}}, 150},
        {"low rock grazed at y + 2", LowRock, 1000, 550, 128,
         {{1000, true, 552, -1}, {past + 128, true, 500, -1}}, 0},
        {"jump spoiled by a hit", LowRock, 1000, 550, 128,
         {{1000, true, 500, 1}, {1050, true, 500, -1}, {past + 128, true, 500, -1}}, 0, 0, true},
        {"tall rock passed", TallRock, 1000, 480, 91, {{past + 90, false, 613, 0}, {past + 91, false, 613, 2}}, 600},
        {"touched boulder still pays", Masso, 1000, 480, 125, {{past + 125, false, 613, 2}}, 1500, -1},
        {"no pass bonus while dying", TallRock, 1000, 480, 91, {{past + 91, false, 613, 0}}, 0, 0, false, true},
        {"saucer jumped from below", Ufo, 1000, 560, 144,
         {{1050, true, 550, 1}, {past + 144, true, 550, 2}}, 5000},
        {"saucer above the feet", Ufo, 1000, 300, 144,
         {{1050, true, 550, -1}, {past + 144, true, 550, -1}}, 0},
        {"saucer, near but not under", Ufo, 1000, 300, 144, {{950, false, 613, 0}}, 0},
        {"tara jumped", Tara, 1000, 470, 58, {{1000, true, 400, 1}, {past + 58, true, 500, 2}}, 666},
        {"tara reached on foot", Tara, 1000, 470, 58, {{1000, false, 613, 0}, {past + 58, false, 613, -1}}, 0},
        {"tara, wider reach in super mode", Tara, 1000, 470, 58,
         {{1000 - 97, true, 400, 1}, {1000 + 58 + 97, true, 400, 1}, {1000 + 58 + 98, true, 400, 2}}, 666,
         0, false, false, 3},
        {"gloop span follows its drawn width", Gloop, 1000, 500, 100,
         {{1010 - 81, true, 400, 0}, {1010 - 80, true, 400, 1}, {1090 + 81, true, 400, 2}}, 150},
    };
    // clang-format on
    for (const JumpCase& c : cases) {
        resetHazardWorld();
        // Every hazard is 100 high; only x, y and width vary per case.
        THazard& h = placeHazard(0, c.kind, c.x, c.y, c.w, 100);
        if (c.kind == Gloop) h.drawW = 80;  // spans 1010..1090
        h.taraEntered = 1;
        h.jumpState = c.startState;
        superTimer = c.super;
        // Stays set through every step of the case, which blocks the pass bonus.
        dying = c.dyingAtEnd ? 1 : 0;
        int k = 0;
        for (const JumpStep& s : c.steps) {
            playerX = s.px;  // camera at 0
            airborne = s.air ? 1 : 0;
            playerY = s.feet;
            // On the second step the player is hurt instead of the jump being checked, and the -1
            // it expects shows that the hit spoils the pending jump.
            if (c.hurtInAir && k == 1)
                playerHit(1);
            else
                jumpOver(h);
            EXPECT_EQ(h.jumpState, s.jumpState) << c.name << ", step " << k;
            k++;
        }
        // The total covers every step, so a bonus paid twice or not at all shows here.
        EXPECT_EQ(score, c.score) << c.name;
    }
}

}  // namespace
