// Spawning: the deterministic slot pattern that fills the track ahead of the camera, and the
// one fuel can per level offered when the player runs low on energy.
#include <algorithm>
#include <cmath>

#include "base/maths.h"
#include "hazards/hazards.h"
#include "hazards/kinds.h"
#include "platform/platform.h"
#include "run/run.h"

namespace {

// Flyers are the dragon and both saucers; kindOf is not needed for this.
bool isFlyer(const THazard& s) { return s.kind == Zok || s.kind == Ufo; }

// Pushes a low rock at x right until it clears every other low rock by 400 px; every move goes
// strictly right, so the loop ends.
float spaceLowRock(const THazard& self, float x) {
    // Example: a rock at 1000, 128 wide, makes a candidate at 1200 overlap (1200 < 1528 and 1000 <
    // 1728), so the candidate moves to 1528. 528 is the candidate's 128 plus the 400 gap.
    bool moved = true;
    while (moved) {
        moved = false;
        for (const THazard& r : hazards) {
            if (&r == &self || r.alive == 0 || r.kind != LowRock) continue;
            if (x < r.x + r.w + 400 && r.x < x + 528) {
                x = r.x + r.w + 400;
                moved = true;
            }
        }
    }
    return x;
}

// The twin lands 128 px plus rnd(0, 100) right of the first. It is dropped if its right edge is
// not at least 400 px before the level end, or if it would break the 400 px rock gap or the 300 px
// pit gap. first is excluded from the rock check so the pair can stand close together.
void spawnTwinRock(const THazard& first, float x, int c, int b) {
    float x2 = x + 128 + rnd(0, 100);
    if (!((c + 1) * levelLength - 400 > x2 + 128)) return;
    for (const THazard& r : hazards) {
        if (&r == &first || r.alive == 0 || r.kind != LowRock) continue;
        if (r.x + r.w + 400 > x2 && x2 + 528 > r.x) return;
    }
    for (const THazard& p : hazards) {
        if (p.alive == 0 || p.kind != Pit) continue;
        if (p.x + p.w + 300 > x2 && x2 + 128 > p.x) return;
    }
    THazard* t = takeHazardSlot();
    if (!t) return;
    t->kind = LowRock;
    t->x = x2;
    takeKindSize(*t);
    t->y = groundTop(*t);
    t->jumpState = JumpNotYet;
    t->routeKey = b;
    t->rockHits = 0;
    t->alive = 1;
}

// The base width is 90 to 144 px × 1.4, and grows with the level up to × 1.45 from level 4 on.
// hashB(b, 4) % 55 = 0 at level 1 gives 126 px. A pit within 256 px of the last accepted pit, or
// with a low rock inside it or in the 300 px after it, stays with alive 0. Only accepted pits move
// lastPitEnd.
void makePit(THazard& h, int i, int c, int b) {
    h.y = 612;
    h.w = (1 + (hashA(i, 17) % 1001) * std::min(c, 3) * 0.00015f) * (hashB(b, 4) % 55 + 90) * 1.4f;
    h.alive = h.x >= lastPitEnd + 256 ? 1 : 0;
    if (h.alive) {
        for (const THazard& r : hazards) {
            if (&r == &h || r.alive == 0 || r.kind != LowRock) continue;
            if (r.x < h.x + h.w + 300 && h.x < r.x + r.w) {
                h.alive = 0;
                break;
            }
        }
    }
    if (h.alive) lastPitEnd = h.x + h.w;
}

// The rock starts at least 300 px past the last pit's end and is then spaced from the other rocks.
// A twin follows when rnd(1, 4) returns 1.
void makeLowRock(THazard& h, int c, int b) {
    takeKindSize(h);
    float x = std::max(h.x, lastPitEnd + 300);
    x = spaceLowRock(h, x);
    h.x = x;
    h.y = groundTop(h);
    if (rnd(1, 4) == 1) spawnTwinRock(h, x, c, b);
}

// Phase and height come from the slot hash; the flight wave comes from rnd. Unlike flyerAhead, the
// check below needs the other flyer strictly left of h.
void makeZok(THazard& h, int b) {
    takeKindSize(h);
    h.phase = static_cast<float>(hashB(b, 6) % 360);
    h.baseY = static_cast<float>(hashB(b, 5) % 12 + 62);
    // Behind another flyer less than a screen ahead, the dragon flies 200 px higher.
    for (const THazard& s : hazards) {
        if (&s == &h || s.alive == 0 || !isFlyer(s)) continue;
        if (cameraX < s.x + s.w && s.x < h.x && h.x - (s.x + s.w) < canvasWidth) {
            h.baseY -= 200;
            break;
        }
    }
    h.flightPhase = static_cast<float>(rnd(0, 359));
    h.flightRate = static_cast<float>(rnd(38, 65));
    h.flightAmplitude = static_cast<float>(rnd(32, 48));
    h.y = zokFlightY(h);
    h.drops = 0;
    h.dropDelay = 0;
}

// The width is 89 px scaled by 1 + rnd(0, 10) / 100. y puts the bottom 12 px below the ground,
// matching moveGloop at phase 0.
void makeGloop(THazard& h) {
    h.slimeHits = 0;
    h.slimeKnockbackVelocity = 0;
    h.slimeImpactTime = 0;
    h.w = (1 + rnd(0, 10) * 0.01f) * 89;
    h.drawW = h.w;
    h.drawH = 1.3146068f * h.w;
    h.y = groundY(h.x + h.w / 2) + 12 - h.drawH;
    h.phase = 0;
}

// Each tall rock draws whether it needs one or two hits.
void makeTallRock(THazard& h) {
    h.rockHits = 0;
    h.tallRockRequiredHits = rnd(1, 2);
    takeKindSize(h);
    h.y = groundTop(h);
}

// The flight rate grows with the level: at level 1 it is 0.5 × rnd(45, 85), and from level 5 it is
// 1.0 ×. y uses the same clamp as moveUfo's plain branch, so the first frame matches the next
// step.
void makeUfo(THazard& h, int c, int b) {
    takeKindSize(h);
    h.phase = static_cast<float>(hashB(b, 10) % 360);
    h.baseY = static_cast<float>(hashB(b, 9) % 40 + 115);
    h.flightLift = flyerAhead(h);
    h.flightPhase = static_cast<float>(rnd(0, 359));
    h.flightRate = (std::min(c, 4) * 0.125f + 0.5f) * rnd(45, 85);
    h.flightAmplitude = static_cast<float>(rnd(135, 190));
    double wave = h.baseY + (1 + maths::sin(h.flightPhase * degToRad)) * h.flightAmplitude;
    double top = std::min(wave, static_cast<double>(612 - h.drawH)) + dipOffset(h.x + h.w / 2);
    h.y = static_cast<float>(std::max(top, 66.0) - h.flightLift);
}

// The slot's x is ignored: group 2 starts at 5700 into the level and group 3 at 6050. 62.5 is half
// the boulder's 125 px width.
void makeMasso(THazard& h, int c, int f, int b) {
    h.kind = Masso;
    takeKindSize(h);
    h.routeKey = b;
    h.taraTouched = 0;
    h.taraEntered = 0;
    h.fuelTutorial = 0;
    h.rockHits = 0;
    h.phase = 0;
    h.jumpState = JumpNotYet;
    h.rollSpeed = 112;
    h.bounceHeight = 0;
    h.bounceVelocity = 0;
    h.bounceDelay = 0.65f;
    // Boulders start at the top of the raised stretch, not at the slot.
    h.x = static_cast<float>(c * levelLength + 5700 + (f - 2) * 350);
    h.y = massoY(h.x + 62.5f, 0);
}

void makeTara(THazard& h, int b) {
    h.kind = Tara;
    takeKindSize(h);
    h.routeKey = b;
    h.taraTouched = 0;
    h.taraEntered = 0;
    h.fuelTutorial = 0;
    h.jumpState = JumpNotYet;
    h.phase = 0;
    h.y = groundTop(h);
}

void makeGhost(THazard& h) {
    h.kind = SpaceGhost;
    takeKindSize(h);
    h.phase = 0;
    h.ghostHits = 0;
    h.ghostHurt = 0;
    h.y = groundTop(h);
}

// The first 200 slots take their kind from (f + 2g) % 6, for example f = 4, g = 3 gives 4; later
// slots use a hash. The overrides are checked in a set order: boulder groups, then the pit-to-rock
// swap, then Tara groups, then ghost slots.
void spawnMainHazard(int i, int c, int b, int f, int g, bool ghostSlot) {
    THazard* hp = takeHazardSlot();
    if (!hp) return;
    THazard& h = *hp;
    h.alive = 1;
    h.extraUfo = 0;
    h.x = nextSpawnX;
    h.drops = 0;
    h.dropDelay = 0;
    h.airHits = 0;
    h.kind = static_cast<HazardKind>(i >= 200 ? hashA(i, 3) % 6 : (f + 2 * g) % 6);  // Pit to Ufo

    // Checked before the pit swap and the Tara test, so groups 2 and 3 at place 0 are always
    // boulders.
    if ((f == 2 || f == 3) && g == 0) {
        makeMasso(h, c, f, b);
        return;
    }
    // No pits on or near the raised stretch.
    float u = h.x - static_cast<float>(c * levelLength);
    if (h.kind == Pit && u >= 4700 && u < 7200) h.kind = LowRock;
    if ((f == 1 || f == 8) && g == 0) {
        makeTara(h, b);
        return;
    }
    h.taraTouched = 0;
    h.taraEntered = 0;
    h.fuelTutorial = 0;
    h.routeKey = b;
    h.jumpState = JumpNotYet;
    // A ghost slot ignores the kind drawn above.
    if (ghostSlot) {
        makeGhost(h);
        return;
    }
    switch (h.kind) {
    case Pit: makePit(h, i, c, b); break;
    case LowRock: makeLowRock(h, c, b); break;
    case Zok: makeZok(h, b); break;
    case Gloop: makeGloop(h); break;
    case TallRock: makeTallRock(h); break;
    case Ufo: makeUfo(h, c, b); break;
    case Masso:
    case Tara:
    case Fuel:
    case SpaceGhost:
    case Pickup: break;  // never drawn for a slot here
    }
}

// The ovnix appears 120 px past the slot, with baseY from 299 to 324. Its y uses the same formula
// as moveUfo's ovnix branch; 75 is half its 150 px width.
void spawnOvnix(int i) {
    THazard* hp = takeHazardSlot();
    if (!hp) return;
    THazard& h = *hp;
    h.kind = Ufo;
    h.extraUfo = 1;
    h.alive = 1;
    takeKindSize(h);
    h.x = nextSpawnX + 120;
    h.phase = static_cast<float>(hashA(i, 8) % 360);
    h.baseY = static_cast<float>(hashA(i, 7) % 26 + 299);
    h.flightLift = flyerAhead(h);
    h.flightPhase = static_cast<float>(rnd(0, 359));
    h.flightRate = static_cast<float>(rnd(40, 75));
    h.flightAmplitude = static_cast<float>(rnd(18, 45));
    h.y = static_cast<float>(h.baseY - h.flightLift + dipOffset(h.x + 75) +
                             h.flightAmplitude * maths::sin(h.flightPhase * degToRad));
    h.drops = 0;
    h.dropDelay = 0;
    h.jumpState = JumpNotYet;
    h.airHits = 0;
}

}  // namespace

// Gives 200 when another living flyer still reaches past the camera's left edge, starts at or left
// of h, and ends less than a screen width before h; otherwise 0.
float flyerAhead(const THazard& h) {
    for (const THazard& s : hazards) {
        if (&s == &h || s.alive == 0 || !isFlyer(s)) continue;
        if (cameraX < s.x + s.w && s.x <= h.x && h.x - (s.x + s.w) < canvasWidth) return 200;
    }
    return 0;
}

// Within a group, b % 5 takes each value 0 to 4 once, so g does too. A group therefore gets e main
// hazards: two at level 2, and all five from level 5 on.
void spawnNext() {
    int i = spawnIndex;
    int c = i / slotsPerLevel;              // level number minus 1
    int b = i % slotsPerLevel;              // slot within the level
    int f = b / 5;                          // group of five
    int e = std::min(c + 1, 5);             // slots used per group in this level
    int g = (hashB(f, 2) % 5 + b % 5) % 5;  // the slot's place in its group's rotation
    bool ghostSlot = i >= 150 && (b == 14 || b == 37);

    if (ghostSlot || g < e) spawnMainHazard(i, c, b, f, g, ghostSlot);
    // Independent of the main hazard: an ovnix appears at slot 26 of level 3, and from slot 200 on
    // at every slot where b % 12 is 6.
    if ((c == 2 && b == 26) || (i >= 200 && b % 12 == 6)) spawnOvnix(i);

    // Always advances, which the spawnAhead loop relies on to finish.
    spawnIndex += 1;
    nextSpawnX = spawnSlotX(spawnIndex);
}

// At most one can per level, offered only while energy is 1 to 3 and the player is within the last
// 7500 px of the level. It is placed 400 px ahead, no further than camera + 1296 and 180 px before
// the level end.
void spawnFuel() {
    if (level == lastFuelLevel || energy < 1 || energy > 3) return;
    float px = cameraX + playerX;
    if (px < static_cast<float>(level * levelLength - 7500)) return;  // second half of the level only
    float limit = std::min(cameraX + 1296, static_cast<float>(level * levelLength - 180));
    float x = px + 400;
    if (x > limit) return;
    // Slide right past anything on the ground that the can would overlap.
    bool clear = false;
    while (!clear) {
        clear = true;
        for (const THazard& s : hazards) {
            if (s.alive == 0 || isFlyer(s)) continue;
            // The can needs ground hazards clear from x − 90 to x + 145. Each overlap moves it 40
            // px right and restarts the scan.
            if (s.x < x + 145 && s.x + s.w > x - 90) {
                x += 40;
                if (x > limit) return;
                clear = false;
                break;
            }
        }
    }
    THazard* hp = takeHazardSlot();
    if (!hp) return;
    THazard& h = *hp;
    h.x = x;
    h.kind = Fuel;
    takeKindSize(h);
    h.alive = 1;
    h.phase = 0;
    h.y = groundTop(h);
    h.jumpState = JumpSpoiled;
    h.taraEntered = 1;
    h.fuelTutorial = 0;
    // Set only once a can is placed, so a failed attempt is retried on the next step.
    lastFuelLevel = level;
}
