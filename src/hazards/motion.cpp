// Hazard motion: one pass per normal step moves every hazard, lets the flyers drop their loads,
// culls what has scrolled out behind the camera and finds out whether the player is over a pit.
#include <algorithm>
#include <cmath>

#include "assets/assets.h"
#include "base/maths.h"
#include "hazards/hazards.h"
#include "platform/platform.h"
#include "run/run.h"

namespace {

// One fixed step; the per-step increments below assume it.
constexpr float dt = stepDt;

// The dragon moves a fixed distance left and forward in phase per step. y is always recomputed
// from zokFlightY, and drawH is reset each step to its row's height.
void moveZok(THazard& h) {
    h.phase += 2.5000002f;
    h.x -= 2.3333335f;
    h.flightPhase += h.flightRate * dt;
    h.y = zokFlightY(h);
    h.drawH = 294;
    if (h.dropDelay > 0) h.dropDelay -= dt;
    float dx = h.x + 0.55f * h.w - cameraX;  // screen x of the drop point
    if (h.drops == 0) {
        // drops goes 0, 1, 2 and advances only when dropPoop returns true, so a refused drop is
        // tried again next step. The second drop waits 0.25 s after the first.
        if (-20 < dx && dx < 1326 && dropPoop(h)) {
            h.drops = 1;
            h.dropDelay = 0.25f;
        }
    } else if (h.drops == 1 && h.dropDelay <= 0) {
        // The second poop is aimed: released where the running player will be when it lands.
        float p = std::max(playerY - 315.22f - h.y, 0.0f);
        // tf is the positive root of 325 t² + 40 t = p: the fall time for p px starting at 40 px/s
        // under 650 px/s². p = 0 gives 0; p = 100 gives (√131600 − 40) / 650 ≈ 0.50 s.
        float tf = static_cast<float>((maths::sqrt(static_cast<double>(p * 1300 + 1600)) - 40) / 650);
        if (playerX + 8 + tf * runSpeed >= dx + 20 && playerX - 20 < dx + 20 && dropPoop(h)) h.drops = 2;
    }
}

// s = |sin(phase)| runs the hop; q is nonzero only while s < 0.25. At s = 0 the slime is 1.38 w
// wide and 0.68 × 1.3146 w tall; at s = 1 it is 0.82 w wide and 1.22 × 1.3146 w tall.
void moveGloop(THazard& h) {
    h.phase += 5.0000005f;
    h.x -= 1;
    float s = static_cast<float>(std::fabs(maths::sin(h.phase * degToRad)));
    float q = std::max(1 - 4 * s, 0.0f);  // squash, only near the bottom of a hop
    h.drawW = (0.38f * q + 1 - 0.18f * s * s) * h.w;
    h.drawH = (1 + 0.22f * s * s - 0.32f * q) * 1.3146068f * h.w;
    // A hit pushes it right; the push loses 14.166667 px/s each step until it reaches 0.
    if (h.slimeKnockbackVelocity > 0) {
        h.x += h.slimeKnockbackVelocity * dt;
        h.slimeKnockbackVelocity = std::max(h.slimeKnockbackVelocity - 14.166667f, 0.0f);
    }
    float lift = 0;
    if (h.slimeImpactTime > 0) {
        // One wobble bump over the 0.32 s after a hit.
        float k = static_cast<float>(maths::sin((1 - 3.125f * h.slimeImpactTime) * 180 * degToRad));
        h.drawH *= 1 + 0.18f * k;
        h.drawW *= 1 - 0.24f * k;
        lift = 18 * k;
        h.slimeImpactTime = std::max(h.slimeImpactTime - dt, 0.0f);
    }
    // Its bottom sits 12 px below the ground at s = 0 and on the ground at s = 1, less the wobble
    // lift.
    h.y = groundY(h.x + h.w / 2) + 12 * (1 - s) - lift - h.drawH;
}

// sx is the screen x before this step moves it. The speed grows with the level up to level 5:
// level 1 gives 123 × 0.023333 ≈ 2.87 px per step, and level 5 or above gives ≈ 3.62.
void moveUfo(THazard& h, float sx) {
    h.flightPhase += h.flightRate * dt;
    h.phase += 2.25f;
    float v = (115 + 8 * std::min(level, 5)) * 0.023333333f;
    double sine = maths::sin(h.flightPhase * degToRad);
    if (h.extraUfo == 1) {
        if (sx <= canvasWidth) h.x -= v;  // the ovnix waits off screen
        h.y = static_cast<float>(dipOffset(h.x + h.w / 2) + h.flightAmplitude * sine + h.baseY - h.flightLift);
        if (h.dropDelay > 0) h.dropDelay -= dt;
        float dx = h.x + h.w / 2 - cameraX;
        // The ovnix fires once, when its centre is under 1346 px on screen, the player is not past
        // it, and fireEnemyShot succeeds. drops stays 1 afterwards, so this branch never fires
        // again.
        if (h.drops == 0 && dx < 1346 && playerX - 10 < dx && h.dropDelay <= 0 && fireEnemyShot(h)) {
            h.drops = 1;
            h.dropDelay = 0.45f;
        }
    } else {
        h.x -= v;
        // The wave's top is capped at 612 − drawH, then shifted by the dip and kept at 66 or lower
        // on screen. flightLift is subtracted after that clamp, so a lifted saucer can go above
        // 66.
        double low = std::min(h.baseY + h.flightAmplitude * (1 + sine), static_cast<double>(612 - h.drawH));
        h.y = static_cast<float>(std::max(low + dipOffset(h.x + h.w / 2), 66.0) - h.flightLift);
    }
}

// It rolls only once its left edge is under 1416 px on screen; before that only y is refreshed.
// Each step the slope adds 9.8 × s to the speed, which is then clamped to 91–336 px/s.
void moveMasso(THazard& h, float sx) {
    if (sx < 1416) {
        float s = dipSlope(h.x + h.w / 2);
        h.rollSpeed = std::max(std::min(h.rollSpeed + 9.8f * s, 336.0f), 91.0f);
        h.x -= h.rollSpeed * dt;
        // Turns like a wheel of radius 64 along the slope.
        h.phase =
            static_cast<float>(h.phase - maths::sqrt(static_cast<double>(s * s + 1)) * 0.895246875 * h.rollSpeed * dt);
        // Wraps the turning angle into [0, 360) for the profile lookup in massoY.
        h.phase -= std::floor(h.phase / 360) * 360;
        // While airborne, the vertical speed loses 8 px/s each step. On landing, the next wait is
        // drawn from rnd(85, 155) / 100 seconds.
        if (h.bounceHeight > 0 || h.bounceVelocity > 0) {
            h.bounceVelocity -= 8;
            h.bounceHeight += h.bounceVelocity * dt;
            if (h.bounceHeight <= 0) {
                h.bounceHeight = 0;
                h.bounceVelocity = 0;
                h.bounceDelay = rnd(85, 155) * 0.01f;
            }
        } else {
            // due is taken before the subtraction, so the jump starts on the step the wait drops
            // to dt or less. The positive velocity then routes the next step into the airborne
            // branch.
            bool due = h.bounceDelay <= dt;
            h.bounceDelay -= dt;
            if (due) h.bounceVelocity = static_cast<float>(rnd(74, 84));
        }
    }
    h.y = massoY(h.x + h.w / 2, h.phase) - h.bounceHeight;
}

// The pickup falls toward its resting height, gaining 7 px/s per step up to 240 px/s, and never
// passes it. It then bobs ±6 px around baseY.
void movePickup(THazard& h) {
    h.phase += 3.0000002f;
    float rest = groundY(h.x + h.w / 2) + 2 - h.drawH;
    if (h.baseY < rest) {
        h.bounceVelocity = std::min(h.bounceVelocity + 7.0000005f, 240.0f);
        h.baseY = std::min(rest, h.baseY + h.bounceVelocity * dt);
    } else {
        h.bounceVelocity = 0;
        h.baseY = rest;
    }
    h.y = static_cast<float>(h.baseY + 6 * maths::sin(h.phase * degToRad));
}

}  // namespace

// Only the first level's Taras (x < levelLength) in slots 5 to 9 count.
bool isTutorialTara(const THazard& h) { return h.routeKey >= 5 && h.routeKey <= 9 && h.x < levelLength; }

// A saucer counts when any part of its span overlaps the visible strip from cameraX to cameraX +
// canvasWidth.
SaucersOnScreen saucersOnScreen() {
    SaucersOnScreen seen;
    for (const THazard& h : hazards) {
        if (h.alive == 0 || h.kind != Ufo) continue;
        if (!(h.x + h.w > cameraX && h.x < cameraX + canvasWidth)) continue;
        if (h.extraUfo == 0)
            seen.ufo = true;
        else
            seen.ovnix = true;
    }
    return seen;
}

// Central difference over 20 px: dip offsets of 10 at x − 10 and 30 at x + 10 give a slope of 1.
float dipSlope(float x) { return (dipOffset(x + 10) - dipOffset(x - 10)) * 0.05f; }

// The dragon's top is kept at −10 or lower on screen, or −90 when baseY is negative. That happens
// for the raised dragons from makeZok, whose baseY of 62–73 drops to −138 to −127.
float zokFlightY(const THazard& h) {
    float a = h.baseY + dipOffset(h.x + h.w / 2);
    float top = h.baseY < 0 ? -90.0f : -10.0f;
    return static_cast<float>(std::max(a, top) + h.flightAmplitude * maths::sin(h.flightPhase * degToRad));
}

// The slope's angle in degrees is taken off the rolling angle, and the profile is read linearly
// between whole degrees: a = 10.25 mixes entries 10 and 11 at 0.75 and 0.25. j wraps 359 to 0, so
// massoProfile needs 360 entries.
float massoY(float cx, float angle) {
    float s = dipSlope(cx);
    float a = static_cast<float>(angle - maths::atan(static_cast<double>(s)) / degToRad);
    a -= std::floor(a / 360) * 360;
    int i = static_cast<int>(a) % 360;
    int j = (i + 1) % 360;
    float t = a - std::floor(a);
    float r = (1 - t) * massoProfile[i] + t * massoProfile[j];
    return static_cast<float>(612 + dipOffset(cx) - 61 - r * maths::sqrt(static_cast<double>(s * s + 1)));
}

// overPit is cleared first and set again only by a live pit under the player, with an 8 px margin
// on each side. A Tara freed on entry skips both the cull and the pit check through continue.
void updateHazards() {
    overPit = 0;
    for (THazard& h : hazards) {
        if (h.alive == 0) continue;
        float sx = h.x - cameraX;
        switch (h.kind) {
        case Zok: moveZok(h); break;
        case Gloop: moveGloop(h); break;
        case Ufo: moveUfo(h, sx); break;
        case Masso: moveMasso(h, sx); break;
        case Tara:
            if (h.taraEntered == 0 && sx < canvasWidth) {
                h.taraEntered = 1;
                // At full energy a Tara has nothing to give: it leaves unseen (not the tutorial one).
                if (energy >= maxEnergy && !isTutorialTara(h)) {
                    freeHazard(h);
                    continue;
                }
            }
            h.phase += 0.10000001f;
            break;
        case SpaceGhost:
            if (h.ghostHits <= 6) h.phase += 0.10000001f;
            if (h.ghostHurt > 0) h.ghostHurt = std::max(h.ghostHurt - dt, 0.0f);
            break;
        case Pickup: movePickup(h); break;
        case Pit:
        case LowRock:
        case TallRock:
        case Fuel: break;  // they stand still
        }
        // Culled once its right edge is more than 100 px left of the camera. The pit check that
        // follows reads alive, so a culled pit is not counted.
        if (h.x + h.w < cameraX - 100) freeHazard(h);
        if (h.alive && h.kind == Pit) {
            float px = cameraX + playerX;
            if (px > h.x + 8 && px < h.x + h.w - 8) overPit = 1;
        }
    }
}
