// The slot pattern, the spacing of pits and low rocks, the flyers' lift and the fuel can.
#include <set>
#include <vector>

#include "hazard_fixture.h"

namespace {

// Drives the spawner one slot at a time by setting the global spawn cursor by hand, so each test
// can put any slot at any world x on a pool it has prepared.
class SpawnTest : public HazardTest {
protected:
    // Spawns slot i into whatever the pool holds now.
    static void spawnSlot(int i, float x) {
        // The spawner reads the cursor from these two globals, so both must be set before
        // spawnNext runs; afterwards spawnIndex has moved on (slot 3 leaves it at 4).
        spawnIndex = i;
        nextSpawnX = x;
        spawnNext();
    }
    // Without an x, the slot is spawned at spawnSlotX(i), its own place on the track.
    static void spawnSlot(int i) { spawnSlot(i, spawnSlotX(i)); }

    // The first slot from `from` on whose main hazard is of the given kind, spawned alone.
    static int findSlot(HazardKind kind, int from) {
        // Tries at most 200 slots and returns -1 if none fits. The world is reset before each try
        // so hazards[0] is that slot's main hazard. extraUfo must be 0, so an ovnix never counts
        // as a plain Ufo.
        for (int i = from; i < from + 200; i++) {
            resetHazardWorld();
            spawnSlot(i);
            if (hazards[0].alive && hazards[0].kind == kind && hazards[0].extraUfo == 0) return i;
        }
        return -1;
    }
};

TEST_F(SpawnTest, LevelOneMainHazardsBySlot) {
    // Fifty calls from the fixture's start leave the cursor at 50, so each call consumes exactly
    // one slot and advances nextSpawnX to that slot's position.
    for (int i = 0; i < 50; i++) spawnNext();
    EXPECT_EQ(spawnIndex, 50);
    EXPECT_EQ(nextSpawnX, spawnSlotX(50));

    struct Slot {
        int routeKey;
        HazardKind kind;
    };
    const std::vector<Slot> expected = {{3, Pit},  {9, Tara}, {12, Masso},   {17, Masso}, {24, TallRock},
                                        {28, Ufo}, {34, Pit}, {37, LowRock}, {42, Tara},  {49, Gloop}};
    std::vector<Slot> got;
    int twins = 0;
    for (const THazard& h : hazards) {
        if (!h.alive) continue;
        // A second slot-37 low rock right after the first is the optional twin: it is counted, not
        // matched.
        if (h.routeKey == 37 && h.kind == LowRock && !got.empty() && got.back().routeKey == 37) {
            twins++;  // the possible twin rock
            continue;
        }
        got.push_back({h.routeKey, h.kind});
        EXPECT_EQ(h.extraUfo, 0);
        // Boulders are the exception to the slot position: slot 12 sits at 5700 and slot 17 at
        // 6050; every other main hazard sits at spawnSlotX(routeKey).
        float x = h.kind == Masso ? (h.routeKey == 12 ? 5700.0f : 6050.0f) : spawnSlotX(h.routeKey);
        EXPECT_EQ(h.x, x) << "slot " << h.routeKey;
    }
    ASSERT_EQ(got.size(), expected.size());
    // Compared in pool order, which the expected list assumes follows spawn order.
    for (size_t k = 0; k < expected.size(); k++) {
        EXPECT_EQ(got[k].routeKey, expected[k].routeKey);
        EXPECT_EQ(got[k].kind, expected[k].kind) << "slot " << expected[k].routeKey;
    }
    EXPECT_LE(twins, 1);
}

TEST_F(SpawnTest, OvnixAndGhostSlotsOfLaterLevels) {
    struct Case {
        int level;
        std::set<int> ovnix, ghosts;
    };
    // Sets hold slot offsets 0..49 within the level, not absolute slot numbers.
    const Case cases[] = {
        {3, {26}, {}},
        {4, {}, {14, 37}},
        {5, {6, 18, 30, 42}, {14, 37}},
        {7, {6, 18, 30, 42}, {14, 37}},
    };
    for (const Case& c : cases) {
        std::set<int> ovnix, ghosts;
        for (int b = 0; b < 50; b++) {
            resetHazardWorld();  // an empty pool for every slot
            // Level L's slots are numbered from (L-1)*50: level 3, offset 26 is slot 126.
            int i = (c.level - 1) * 50 + b;
            spawnSlot(i);
            for (const THazard& h : hazards) {
                if (!h.alive) continue;
                if (h.kind == Ufo && h.extraUfo == 1) {
                    ovnix.insert(b);
                    // An ovnix stands 120 px right of its slot, 150 wide and 132 tall, whichever
                    // level it is in.
                    EXPECT_EQ(h.x, spawnSlotX(i) + 120);
                    EXPECT_EQ(h.w, 150);
                    EXPECT_EQ(h.drawH, 132);
                }
                if (h.kind == SpaceGhost) ghosts.insert(b);
            }
        }
        EXPECT_EQ(ovnix, c.ovnix) << "level " << c.level;
        EXPECT_EQ(ghosts, c.ghosts) << "level " << c.level;
    }
}

TEST_F(SpawnTest, PitSpacing) {
    // Slot 3 holds a pit in every level; learn its width first.
    spawnSlot(3, 2000);
    // Later cases place the rock relative to this width, so it is read from a real spawn rather
    // than assumed.
    const float w = hazards[0].w;
    EXPECT_GE(w, 126.0f);
    EXPECT_LE(w, 201.6f);

    struct Case {
        const char* name;
        float lastEnd;
        float rockX;  // a low rock already on the track; 0: none
        bool created;
    };
    // Two rules are checked. A pit needs 256 px after lastPitEnd (255.5 fails). A 128-wide low
    // rock blocks it if the rock overlaps the pit or starts less than 300 px after the pit's end.
    // One at 2000-128 ends exactly at the pit's start and is allowed.
    const Case cases[] = {
        {"256 px after the last pit", 2000 - 256, 0, true},
        {"less than 256 px after it", 2000 - 255.5f, 0, false},
        {"low rock 299 px after its end", -10000, 2000 + w + 299, false},
        {"low rock 300 px after its end", -10000, 2000 + w + 300, true},
        {"low rock just behind it", -10000, 2000 - 128, true},
        {"low rock overlapping its start", -10000, 2000 - 127, false},
    };
    for (const Case& c : cases) {
        resetHazardWorld();
        lastPitEnd = c.lastEnd;
        int slot = 0;
        // With a rock in slot 0, the pit can only land in slot 1.
        if (c.rockX != 0) placeHazard(slot++, LowRock, c.rockX, 543, 128, 69);
        spawnSlot(3, 2000);
        const THazard& pit = hazards[slot];
        EXPECT_EQ(pit.alive, c.created ? 1 : 0) << c.name;
        // lastPitEnd moves to the new pit's right edge only when a pit is made.
        EXPECT_EQ(lastPitEnd, c.created ? 2000 + w : c.lastEnd) << c.name;
        EXPECT_EQ(spawnIndex, 4) << c.name;  // the slot is consumed either way
    }
}

TEST_F(SpawnTest, LowRockSpacing) {
    const float x = 11000;  // slot 37 holds a low rock
    struct Case {
        const char* name;
        float lastEnd;
        std::vector<float> rocks;  // low rocks already on the track, in pool order
        float expectX;
    };
    // Rocks keep 528 px between starts, that is 400 px after a 128-wide rock, and 300 px after
    // lastPitEnd. In the last case the pool gives x+600 first, which does not block x. Then x-200
    // pushes the rock to x+328, now within 528 of x+600, so a second pass moves it to x+1128.
    const std::vector<Case> cases = {
        {"free ground", -10000, {}, x},
        {"300 px after the last pit", x - 100, {}, x + 200},
        {"400 px after a rock behind it", -10000, {x - 200}, x - 200 + 528},
        {"a rock far enough behind", -10000, {x - 528}, x},
        {"a rock ahead within 528 px", -10000, {x + 527}, x + 527 + 528},
        // The first rock in the pool only blocks after the push past the second: the pass repeats.
        {"two rocks, pool order reversed", -10000, {x + 600, x - 200}, x + 600 + 528},
    };
    for (const Case& c : cases) {
        resetHazardWorld();
        lastPitEnd = c.lastEnd;
        int slot = 0;
        for (float rx : c.rocks) placeHazard(slot++, LowRock, rx, 543, 128, 69);
        spawnSlot(37, x);
        const THazard& rock = hazards[slot];
        ASSERT_EQ(rock.alive, 1) << c.name;
        EXPECT_EQ(rock.kind, LowRock) << c.name;
        EXPECT_EQ(rock.x, c.expectX) << c.name;
        // The rock's top is 61 px above the ground at its centre (x+64), so its 69 px picture
        // reaches 8 px below the ground line.
        EXPECT_EQ(rock.y, groundY(c.expectX + 64) - 61) << c.name;
        EXPECT_EQ(rock.drawH, 69) << c.name;
    }
}

TEST_F(SpawnTest, TwinRockSometimesFollows) {
    int twins = 0;
    // With a one-in-four chance, 200 seeds should give about 50 twins; the 25..75 bounds allow for
    // the spread.
    for (int seed = 1; seed <= 200; seed++) {
        resetHazardWorld();
        seedRnd(seed);
        spawnSlot(37, 11000);
        if (!hazards[1].alive) continue;
        twins++;
        EXPECT_EQ(hazards[1].kind, LowRock);
        EXPECT_EQ(hazards[1].routeKey, 37);
        // A twin starts 0 to 100 px after the first rock's right edge at 11128.
        EXPECT_GE(hazards[1].x, 11000 + 128);
        EXPECT_LE(hazards[1].x, 11000 + 228);
    }
    EXPECT_GT(twins, 25);  // one in four
    EXPECT_LT(twins, 75);

    // Never within 300 px after a pit's end: this pit ends at 10950, and every twin would start
    // before 11250.
    for (int seed = 1; seed <= 50; seed++) {
        resetHazardWorld();
        seedRnd(seed);
        // The pit occupies slot 0, so the main rock lands in slot 1 and a twin would be slot 2.
        placeHazard(0, Pit, 10900, 612, 50, 0);
        spawnSlot(37, 11000);
        EXPECT_EQ(hazards[1].alive, 1);
        EXPECT_EQ(hazards[2].alive, 0) << "seed " << seed;
    }
}

// A pit slot placed from 4700 up to but not including 7200 becomes a low rock at the same x. The
// same band holds 15000 px further on for slot 53.
TEST_F(SpawnTest, NoPitsOnOrNearTheRaisedStretch) {
    struct Case {
        int slot;
        float x;
        HazardKind kind;
    };
    const Case cases[] = {
        {3, 4699, Pit},
        {3, 4700, LowRock},
        {3, 7199, LowRock},
        {3, 7200, Pit},
        {53, 15000 + 4699, Pit},
        {53, 15000 + 4700, LowRock},
        {53, 15000 + 7199.5f, LowRock},
    };
    for (const Case& c : cases) {
        resetHazardWorld();
        spawnSlot(c.slot, c.x);
        EXPECT_EQ(hazards[0].kind, c.kind) << "slot " << c.slot << " at " << c.x;
        EXPECT_EQ(hazards[0].x, c.x);
    }
}

TEST_F(SpawnTest, FlyersBehindAnotherFlyRaised) {
    // The dragon is searched from slot 50 onward and the saucer from slot 0.
    const int zokSlot = findSlot(Zok, 50);
    const int ufoSlot = findSlot(Ufo, 0);
    ASSERT_GE(zokSlot, 0);
    ASSERT_GE(ufoSlot, 0);

    for (int slot : {zokSlot, ufoSlot}) {
        resetHazardWorld();
        spawnSlot(slot);
        // A copy of the lone spawn is the baseline: with no flyer ahead there is no lift.
        const THazard alone = hazards[0];
        EXPECT_EQ(alone.flightLift, 0);

        struct Case {
            const char* name;
            float aheadX;  // left edge of a saucer ahead of the new flyer (144 wide)
            float camera;
            bool raised;
        };
        const float x = alone.x;
        // The saucer's right edge is x-1365 in the first case and x-1366 in the second, so 1365 px
        // is the largest gap that still raises. In the third its right edge equals cameraX, which
        // counts as off screen.
        const Case cases[] = {
            {"screen width minus one ahead", x - 144 - 1365, x - 1400, true},
            {"a full screen width ahead", x - 144 - 1366, x - 1400, false},
            {"already left the screen", x - 1000, x - 1000 + 144, false},
        };
        for (const Case& c : cases) {
            resetHazardWorld();
            cameraX = c.camera;
            placeHazard(0, Ufo, c.aheadX, 200, 144, 110);
            spawnSlot(slot);
            const THazard& h = hazards[1];
            // A dragon shows its lift as a baseY 200 lower. A saucer keeps its height and stores
            // the lift in flightLift.
            if (h.kind == Zok) {
                EXPECT_EQ(h.baseY, alone.baseY - (c.raised ? 200 : 0)) << c.name;
            } else {
                EXPECT_EQ(h.flightLift, c.raised ? 200 : 0) << c.name;
            }
        }
    }
}

TEST_F(SpawnTest, FullPoolConsumesTheSlot) {
    // Every slot is taken by a far-off rock, so slot 3 finds no room. The cursor still advances
    // and no rock is overwritten.
    for (int k = 0; k < hazardCount; k++) placeHazard(k, LowRock, 100000 + k * 1000, 543, 128, 69);
    spawnSlot(3);
    EXPECT_EQ(spawnIndex, 4);
    EXPECT_EQ(nextSpawnX, spawnSlotX(4));
    for (const THazard& h : hazards) EXPECT_EQ(h.kind, LowRock);
}

TEST_F(SpawnTest, FuelConditions) {
    struct Case {
        const char* name;
        int level, energy, lastFuel;
        float playerWorldX;
        float blockerX;  // a low rock on the track; 0: none
        HazardKind blockerKind;
        float expectX;  // 0: no fuel
    };
    // Fuel appears 400 px ahead of the player. It needs level 1's player at 7500 or more, energy 1
    // to 3, and lastFuelLevel not equal to the level; at 14500 none comes. A low rock within about
    // 90 px pushes it to 9640, 112 px past the rock's end at 9528. Flyers never push it.
    const Case cases[] = {
        {"second half, low energy", 1, 2, 0, 7500, 0, LowRock, 7900},
        {"first half", 1, 2, 0, 7499, 0, LowRock, 0},
        {"energy 1", 1, 1, 0, 9000, 0, LowRock, 9400},
        {"energy 3", 1, 3, 0, 9000, 0, LowRock, 9400},
        {"energy 4", 1, 4, 0, 9000, 0, LowRock, 0},
        {"energy 0", 1, 0, 0, 9000, 0, LowRock, 0},
        {"already one this level", 2, 2, 2, 24000, 0, LowRock, 0},
        {"one in the last level only", 2, 2, 1, 24000, 0, LowRock, 24400},
        {"too near the base", 1, 2, 0, 14500, 0, LowRock, 0},
        {"slides past a rock", 1, 2, 0, 9000, 9400, LowRock, 9640},
        {"rock ending 90 px before it", 1, 2, 0, 9000, 9400 - 128 - 90, LowRock, 9400},
        {"rock 145 px after it", 1, 2, 0, 9000, 9545, LowRock, 9400},
        {"flyers do not block", 1, 2, 0, 9000, 9400, Ufo, 9400},
    };
    for (const Case& c : cases) {
        resetHazardWorld();
        level = c.level;
        energy = c.energy;
        lastFuelLevel = c.lastFuel;
        // The player's world x is cameraX + playerX, so the camera is set to put the player at
        // playerWorldX.
        cameraX = c.playerWorldX - playerX;
        int slot = 0;
        if (c.blockerX != 0) placeHazard(slot++, c.blockerKind, c.blockerX, 543, 128, 69);
        spawnFuel();
        const THazard& f = hazards[slot];
        if (c.expectX == 0) {
            EXPECT_EQ(f.alive, 0) << c.name;
            EXPECT_EQ(lastFuelLevel, c.lastFuel) << c.name;
            continue;
        }
        ASSERT_EQ(f.alive, 1) << c.name;
        EXPECT_EQ(f.kind, Fuel) << c.name;
        EXPECT_EQ(f.x, c.expectX) << c.name;
        // The can's top is 62 px above the ground at its centre, 27.5 px in from its left edge.
        EXPECT_EQ(f.y, groundY(c.expectX + 27.5f) - 62) << c.name;
        EXPECT_EQ(f.jumpState, -1) << c.name;
        EXPECT_EQ(f.taraEntered, 1) << c.name;
        // A created can records the current level, which blocks a second can in the same level.
        EXPECT_EQ(lastFuelLevel, c.level) << c.name;
    }
}

// A dead slot keeps what its last hazard went through; every way a hazard is born must start
// from a clean slot, whatever kind held it before.
TEST_F(SpawnTest, BornIntoUsedSlotsWithNothingLeftOver) {
    // Every field that a birth must reset starts nonzero here.
    THazard used;
    used.kind = Gloop;
    used.slimeHits = 2;
    used.ghostHits = 5;
    used.ghostHurt = 0.1f;
    used.airHits = 2;
    used.rockHits = 1;
    used.tallRockRequiredHits = 2;
    used.drops = 1;
    used.dropDelay = 0.2f;
    used.taraTouched = 1;
    used.fuelTutorial = 1;
    used.extraUfo = 1;
    used.rocketPickup = 1;
    used.slimeImpactTime = 0.3f;
    used.bounceVelocity = -50;
    used.rollSpeed = 112;

    struct Birth {
        const char* name;
        void (*born)();
    };
    const Birth births[] = {
        {"a dragon", [] { spawnSlot(findSlot(Zok, 0)); }},
        {"a gloop", [] { spawnSlot(findSlot(Gloop, 0)); }},
        {"a low rock", [] { spawnSlot(findSlot(LowRock, 0)); }},
        {"a tall rock", [] { spawnSlot(findSlot(TallRock, 0)); }},
        {"a saucer", [] { spawnSlot(findSlot(Ufo, 0)); }},
        {"a pickup", [] { spawnPickup(5000, 400); }},
        {"a thrown pickup", [] { throwPickup(); }},
        {"a fuel can",
         [] {
             // Energy 2 with the player at 9000 meets the conditions from FuelConditions, so a can
             // is made.
             energy = 2;
             cameraX = 9000 - playerX;
             spawnFuel();
         }},
    };
    for (const Birth& b : births) {
        resetHazardWorld();
        b.born();  // finds the slot's number on a clean pool first
        ASSERT_EQ(hazards[0].alive, 1) << b.name;
        const HazardKind kind = hazards[0].kind;
        resetHazardWorld();
        // Every slot gets the leftovers, so whichever slot the birth takes holds them.
        for (THazard& h : hazards) h = used;
        b.born();
        const THazard& h = hazards[0];
        ASSERT_EQ(h.alive, 1) << b.name;
        EXPECT_EQ(h.kind, kind) << b.name;
        EXPECT_EQ(h.slimeHits, 0) << b.name;
        EXPECT_EQ(h.ghostHits, 0) << b.name;
        EXPECT_EQ(h.ghostHurt, 0) << b.name;
        EXPECT_EQ(h.airHits, 0) << b.name;
        EXPECT_EQ(h.rockHits, 0) << b.name;
        EXPECT_EQ(h.drops, 0) << b.name;
        EXPECT_EQ(h.taraTouched, 0) << b.name;
        EXPECT_EQ(h.fuelTutorial, 0) << b.name;
        EXPECT_EQ(h.extraUfo, 0) << b.name;
        EXPECT_EQ(h.rocketPickup, 0) << b.name;
        EXPECT_EQ(h.slimeImpactTime, 0) << b.name;
        // A tall rock sets its own required hits when born, so only other kinds must have zero.
        if (kind != TallRock) {
            EXPECT_EQ(h.tallRockRequiredHits, 0) << b.name;
        }
    }
}

}  // namespace
