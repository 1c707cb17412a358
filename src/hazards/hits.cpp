// Hit shapes and what follows a hit: shots against hazards, the player touching them, and the
// bonuses for jumping over or running past them.
#include <algorithm>

#include "audio/audio.h"
#include "hazards/hazards.h"
#include "hazards/kinds.h"
#include "hazards/shapes.h"
#include "platform/platform.h"
#include "run/run.h"

namespace {

// Every span is open: touching an edge is not a hit.
bool overlaps(float a0, float a1, float b0, float b1, float rx, float ry, float rw, float rh) {
    // Rectangle (rx, ry, rw, rh) against a0..a1 by b0..b1. For example, rx + rw == a0 is a miss.
    return rx < a1 && rx + rw > a0 && ry < b1 && ry + rh > b0;
}

// Strips are offsets from the hazard's top-left at screen x sx and y; one overlapping strip is
// enough.
bool hitsOutline(const HitOutline& outline, float sx, float y, float rx, float ry, float rw, float rh) {
    for (int k = 0; k < outline.count; ++k) {
        const HitStrip& s = outline.strips[k];
        if (overlaps(sx + s.left, sx + s.right, y + s.top, y + s.bottom, rx, ry, rw, rh)) return true;
    }
    return false;
}

// The bounding box first: a miss costs four comparisons.
bool hitsBoxedOutline(const HitOutline& outline, float sx, float y, float bw, float bh, float rx, float ry, float rw,
                      float rh) {
    return overlaps(sx, sx + bw, y, y + bh, rx, ry, rw, rh) && hitsOutline(outline, sx, y, rx, ry, rw, rh);
}

// When the given sound is null, the general enemy death sound plays instead.
void playWithFallback(Sound* sound) { playSound(sound ? sound : morteNemiciSound); }

void dropPickupMaybe(const THazard& h) {
    if (rocketsOn) return;
    // Never while rockets are on; otherwise a drop is certain when dropGuaranteed is set, and
    // otherwise it has one chance in three (rnd(0, 2) == 0).
    if (dropGuaranteed || rnd(0, 2) == 0) spawnPickup(h.x + h.w / 2, h.y + h.drawH / 2);
}

// Destroys h with its points, the flyers' and gloop's pickup drop and its sound.
void kill(THazard& h) {
    const HazardInfo& k = kindOf(h);
    if (h.kind == Ufo) spawnBlood(h.x + h.w / 2, h.y + 12, 3, 3);
    // The points and the pickup are placed from h's position, so both come before the slot is
    // freed.
    addScore(k.points, h.x + h.w / 2, h.y - 20);
    if (k.dropsPickup) dropPickupMaybe(h);
    freeHazard(h);
    if (k.endSound) playSound(*k.endSound);
}

// Two fragments knocked off a rock that holds.
void chips(const THazard& h) {
    // Each fragment picks one of the three rock kinds at random.
    spawnDebris(h.x + 12, h.y + 10, -95, -175, DebrisRock + rnd(0, 2));
    spawnDebris(h.x + 24, h.y + 16, 75, -135, DebrisRock + rnd(0, 2));
}

void shootFlyer(const TShot& shot, THazard& h) {
    // A missile sets airHits to 3 and kills at once. Other shots need three hits, and the first
    // two only clang.
    if (shot.kind == Missile) {
        h.airHits = 3;
    } else {
        h.airHits += 1;
        if (h.airHits <= 2) {
            playSound(rockSound);
            return;
        }
    }
    if (h.kind == Zok) zokBurst(h);
    kill(h);
}

void shootGloop(const TShot& shot, THazard& h) {
    // A powered shot counts double, capped at 3: from 0, a powered shot gives 2 and a second gives
    // 3, which kills. gloopBurst runs before the check, so the slime matches the new count.
    h.slimeHits = std::min(h.slimeHits + (shot.powered ? 2 : 1), 3);
    gloopBurst(h);
    if (h.slimeHits <= 2) {
        h.slimeKnockbackVelocity = 340;
        h.slimeImpactTime = 0.32f;
        playSound(spaltSound);
    } else {
        kill(h);
    }
}

void shootTallRock(const TShot& shot, THazard& h) {
    h.rockHits += 1;
    // A powered shot breaks any tall rock at once, whatever tallRockRequiredHits is.
    if (shot.powered) {
        blastAt(h.x + h.w / 2, h.y - 30 + h.drawH / 2);
        rockBurst(h);
        kill(h);
        return;
    }
    // With 2 required, the first plain shot chips and the second breaks and kills; with 1, the
    // first plain shot turns it into a low rock.
    if (h.rockHits < h.tallRockRequiredHits) {
        playSound(rockSound);
        chips(h);
        return;
    }
    rockBurst(h);
    if (h.tallRockRequiredHits == 2) {
        kill(h);
        return;
    }
    // A one-hit rock breaks down to a low rock centred where it stood.
    addScore(100, h.x + h.w / 2, h.y - 20);
    playWithFallback(esplosioneSound);
    h.kind = LowRock;
    // Shifts x by half the width difference so the centre stays put. The rock then takes the low
    // rock's size, sits on the ground and can be jumped again.
    h.x += (h.w - kindOf(h).w) / 2;
    takeKindSize(h);
    h.y = groundTop(h);
    h.jumpState = JumpNotYet;
}

void shootGhost(const TShot& shot, THazard& h) {
    h.ghostHurt = 0.18f;
    // A powered shot counts double, capped at 7: from 5, one powered shot reaches 7.
    h.ghostHits = std::min(h.ghostHits + (shot.powered ? 2 : 1), 7);
    spawnBlood(h.x + 0.58f * h.w, h.y + 0.44f * h.drawH, 0, 1);
    // At 7, hazardHit stops matching the ghost (ghostHits <= 6), so later shots pass through it.
    if (h.ghostHits < 7) {
        playSound(rockSound);
        return;
    }
    // Destroyed, but the slot stays taken until the ghost scrolls out.
    ghostBurst(h);
    dropPickupMaybe(h);
    playWithFallback(spaceDeadSound);
}

int contactDamage(const THazard& h) {
    int damage = kindOf(h).touchDamage;
    // A touchDamage of zero or less costs the whole of the current energy.
    return damage > 0 ? damage : energy;  // the dragon and the saucers: always fatal
}

// The plain jump over a pit, a low rock or a gloop.
void plainJump(THazard& h, float px) {
    // Scored and Spoiled are final for this hazard.
    if (h.jumpState == JumpScored || h.jumpState == JumpSpoiled) return;
    float left = h.x;
    float right = h.x + h.w;
    // Feet at or above this height count as clearing it. For a gloop, the span is its drawn width
    // centred in its box; for a pit, the height is the ground line at its middle less one.
    float clearance = h.y + 1;
    if (h.kind == Gloop) {
        left = h.x + (h.w - h.drawW) / 2;
        right = left + h.drawW;
    } else if (h.kind == Pit) {
        clearance = groundY(h.x + h.w / 2) - 1;
    }
    // The same three zones as the poop's walk. Once the back edge is past the right side, a
    // JumpOver scores 150.
    if (px - 81 >= right) {
        if (h.jumpState == JumpOver && !gameOver) {
            addScore(150, px, playerY - 217);
            h.jumpState = JumpScored;
        } else {
            h.jumpState = JumpSpoiled;
        }
    } else if (px + 81 > left) {
        // One step in the overlap on the ground, or below clearance, spoils the jump for good.
        h.jumpState = airborne && playerY <= clearance ? JumpOver : JumpSpoiled;
    } else if (h.jumpState == JumpOver) {
        // Walking back before the left edge drops an unfinished JumpOver.
        h.jumpState = JumpNotYet;
    }
}

void passBonus(THazard& h, float px) {
    // No jump is needed: getting the back edge past the right side while alive scores 600 for a
    // tall rock, or 1500 otherwise, once.
    if (h.jumpState != JumpScored && px - 81 >= h.x + h.w && !dying && !gameOver) {
        addScore(h.kind == TallRock ? 600 : 1500, px, playerY - 217);
        h.jumpState = JumpScored;
    }
}

// The state only changes while the player's centre px is under the saucer. Being airborne with
// playerY no lower than the saucer's top marks JumpOver; otherwise it spoils. Clearing its right
// side after a JumpOver pays 5000.
void ufoJump(THazard& h, float px) {
    if (h.jumpState != JumpNotYet && h.jumpState != JumpOver) return;
    if (px - 81 >= h.x + h.w) {
        if (h.jumpState == JumpOver) {
            addScore(5000, px, playerY - 217);
            playSound(bonusSound);
            h.jumpState = JumpScored;
        } else {
            h.jumpState = JumpSpoiled;
        }
    } else if (px + 81 > h.x) {
        bool under = h.x <= px && px <= h.x + h.w;
        if (airborne && h.y >= playerY) {
            if (under) h.jumpState = JumpOver;
        } else if (under) {
            h.jumpState = JumpSpoiled;
        }
    } else if (h.jumpState == JumpOver) {
        h.jumpState = JumpNotYet;
    }
}

void taraJump(THazard& h, float px) {
    // Only a tara that has entered and was never touched can give the bonus.
    if (h.taraEntered != 1 || h.taraTouched != 0 || (h.jumpState != JumpNotYet && h.jumpState != JumpOver)) return;
    // In super mode the margin grows 1.2 times, from 81 to 97.2.
    float m = superTimer > 0 ? 97.2f : 81.0f;
    if (px - m >= h.x + h.w) {
        if (h.jumpState == JumpOver) {
            addScore(666, px, playerY - 217);
            playSound(bonusSound);
            h.jumpState = JumpScored;
        } else {
            h.jumpState = JumpSpoiled;
        }
    } else if (px + m > h.x) {
        // Any airborne step in the overlap marks JumpOver. Staying on the ground never spoils, so
        // a later jump still counts.
        if (airborne) h.jumpState = JumpOver;
    } else if (h.jumpState == JumpOver) {
        h.jumpState = JumpNotYet;
    }
}

}  // namespace

int zokFrame(const THazard& h) { return static_cast<int>(h.phase * 0.041666668f) % 2; }

bool hazardHit(const THazard& h, float rx, float ry, float rw, float rh) {
    float sx = h.x - cameraX;
    const HazardInfo& k = kindOf(h);
    if (k.outline) {
        // The dragon's box is its kind's whole size; the other outlines' is the hazard's own.
        int frame = h.kind == Zok ? zokFrame(h) : 0;
        float bw = h.kind == Zok ? k.drawW : h.drawW;
        float bh = h.kind == Zok ? k.drawH : h.drawH;
        return hitsBoxedOutline(k.outline(frame), sx, h.y, bw, bh, rx, ry, rw, rh);
    }
    switch (h.kind) {
    case Gloop: {
        float left = sx + (h.w - h.drawW) / 2;
        return overlaps(left + 6, left + h.drawW - 8, h.y + 6, h.y + h.drawH - 4, rx, ry, rw, rh);
    }
    case Masso: {
        float cx = sx + h.w / 2;
        float cy = h.y + h.drawH / 2;
        // Clamping gives the rectangle's point nearest the centre; a squared distance under 4096
        // means it lies within 64 px.
        float qx = std::clamp(cx, rx, rx + rw) - cx;
        float qy = std::clamp(cy, ry, ry + rh) - cy;
        return qx * qx + qy * qy < 4096;
    }
    case Tara: return h.taraEntered == 1 && overlaps(sx + 8, sx + h.w - 8, h.y + 13, h.y + h.drawH, rx, ry, rw, rh);
    case Fuel: return overlaps(sx + 5, sx + h.w - 5, h.y + 5, h.y + h.drawH - 5, rx, ry, rw, rh);
    case SpaceGhost:
        // Only the right part of the box hits, and only until the seventh hit.
        return h.ghostHits <= 6 && overlaps(sx + 0.46f * h.w, sx + 0.92f * h.w, h.y + 0.03f * h.drawH,
                                            h.y + 0.98f * h.drawH, rx, ry, rw, rh);
    case Pickup: return overlaps(sx + 4, sx + h.w - 4, h.y + 4, h.y + h.drawH - 4, rx, ry, rw, rh);
    case Pit: return false;  // pits are never hit
    case LowRock:
    case Zok:
    case TallRock:
    case Ufo: return false;  // traced outlines, above
    }
    return false;
}

void shotOutcome(TShot& shot, THazard& h) {
    // The rumble needs alive before and dead after. A ghost's seventh hit leaves it alive, so it
    // gives no rumble.
    bool wasAlive = h.alive != 0;
    switch (h.kind) {
    case Zok:
    case Ufo: shootFlyer(shot, h); break;
    case Gloop: shootGloop(shot, h); break;
    case TallRock: shootTallRock(shot, h); break;
    case Masso:
        h.rockHits += 1;
        if (h.rockHits > 2) {
            rockBurst(h);
            kill(h);
        } else {
            playSound(rockSound);
            chips(h);
        }
        break;
    case Tara: taraBurst(h); break;
    case Fuel:
        spawnBlood(h.x + h.w / 2, h.y + h.drawH / 2, 2, 1);
        playSound(esplosioneSound);
        freeHazard(h);
        break;
    case SpaceGhost: shootGhost(shot, h); break;
    case Pit:
    case LowRock:
    case Pickup: break;  // shots pass them (see updateShots)
    }
    if (wasAlive && !h.alive) rumble(0.35f, 0.5f, 150);  // lighter than a lost life
    // The shot ends even against kinds that nothing happens to here.
    shot.alive = 0;
}

void contactOutcome(THazard& h) {
    h.jumpState = JumpSpoiled;  // a touch spoils any bonus
    switch (h.kind) {
    case Pickup: collectPickup(h); return;
    case SpaceGhost:
        // In super mode or while invulnerable, touching the ghost does nothing; otherwise it costs
        // all the energy.
        if (superTimer > 0 || invulnTimer > 0) return;
        if (!dying && !gameOver) playerHit(energy);
        return;
    case Tara:
        // Only the first touch refills energy and starts the 6 s timer; later touches do nothing.
        if (h.taraTouched == 0) {
            h.taraTouched = 1;
            taraOkTimer = 6;
            energy = maxEnergy;
            playSound(taraOkSound);
        }
        return;
    case Fuel:
        startSuperMode();
        freeHazard(h);
        return;
    case LowRock:
    case Zok:
    case Gloop:
    case TallRock:
    case Ufo:
    case Masso: break;
    case Pit: return;
    }

    bool rock = h.kind == LowRock || h.kind == TallRock || h.kind == Masso;
    if (superTimer > 0) {
        // The super player destroys what it runs into.
        if (rock)
            rockBurst(h);
        else if (h.kind == Zok)
            zokBurst(h);
        else if (h.kind == Gloop)
            gloopBurst(h);
        // In super mode the hazard goes through kill, so its points and pickup chance still apply.
        kill(h);
        return;
    }
    // An invulnerable player leaves the hazard in place, but its bonus is already spoiled.
    if (invulnTimer > 0) return;
    // The damage is read before freeHazard, while h still holds its kind.
    int damage = contactDamage(h);
    if (rock) {
        rockBurst(h);
        playSound(esplosioneSound);
    }
    // Outside super mode the touched hazard is removed without points.
    freeHazard(h);
    if (!gameOver) playerHit(damage);
}

void jumpOver(THazard& h) {
    float px = cameraX + playerX;
    switch (h.kind) {
    case Pit:
    case LowRock:
    case Gloop: plainJump(h, px); break;
    case TallRock:
    case Masso: passBonus(h, px); break;
    case Ufo: ufoJump(h, px); break;
    case Tara: taraJump(h, px); break;
    case Zok:
    case Fuel:
    case SpaceGhost:
    case Pickup: break;  // no bonus for the dragon, fuel, ghost or pickups
    }
}
