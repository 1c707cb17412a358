#include "sim/autoplay.h"

#include <cstring>

#include <algorithm>

#include "hazards/hazards.h"
#include "run/run.h"
#include "run/state.h"
#include "sim/planner.h"

namespace {

bool shootable(const THazard& h) {
    switch (h.kind) {
    case Zok:
    case Ufo:
    case Gloop:
    case TallRock:
    case Masso: return true;
    case SpaceGhost: return h.ghostHits <= 6;
    default: return false;
    }
}

// True for what the player must jump over when it comes close.
bool mustJump(const THazard& h) {
    switch (h.kind) {
    case Pit:
    case LowRock:
    case Gloop:
    case TallRock:
    case Masso: return true;
    case SpaceGhost: return h.ghostHits <= 6;
    default: return false;
    }
}

}  // namespace

bool autoplayScreenKeys(Autoplayer& ap, AutoplayKeys& keys) {
    if (ap.enterWait > 0) ap.enterWait--;

    // Title and game over: press Enter (a press needs a release between).
    if (titleScreen || gameOver) {
        if (ap.enterWait == 0) {
            keys.enter = true;
            ap.enterWait = 45;
        }
        return true;
    }
    // After a death: let go of Space, then press it once the panel allows a continue.
    if (dying) {
        if (deathTimer <= 0 && lives >= 1 && !ap.continueSpace) {
            keys.space = true;
            ap.continueSpace = true;
        } else {
            ap.continueSpace = false;
        }
        ap.pushing = false;
        return true;
    }
    ap.continueSpace = false;
    return false;
}

namespace {

AutoplayKeys basicDecide(Autoplayer& ap) {
    AutoplayKeys keys;
    if (autoplayScreenKeys(ap, keys)) return keys;
    if (baseTimer > 0 || inPit) return keys;

    float px = cameraX + playerX;
    // Speed over the ground decides how early a jump must start.
    float speed = runSpeed;
    bool onGround = !airborne && playerVY == 0;
    bool wantJump = false, wantFire = false, pitBelowJump = false;
    for (const THazard& h : hazards) {
        if (!h.alive) continue;
        float front = px + 81;
        if (mustJump(h)) {
            // A rolling boulder comes at us: the gap closes at both speeds.
            float closing = speed + (h.kind == Masso ? h.rollSpeed : 0.0f);
            float lead = closing * ap.jumpLead + 20;  // start a little before the edge
            float nearEdge = h.kind == Pit ? h.x + 8 - (px + 30) : h.x - front;
            if (nearEdge > 0 && nearEdge < lead) wantJump = true;
            if (h.kind == Pit && px > h.x - 120 && px < h.x + h.w) pitBelowJump = true;
        }
        if (shootable(h) && mud >= 4) {
            float sx = h.x - cameraX;
            if (sx + h.w > playerX && sx < 1300) wantFire = true;
        }
    }
    for (const TPoop& p : poops) {
        if (!p.alive || !p.landed) continue;
        float d = p.x - (px + 81);
        if (d > 0 && d < speed * 0.15f + 10) wantJump = true;
    }
    keys.up = wantJump && onGround && !ap.upHeld;
    ap.upHeld = keys.up;
    keys.space = wantFire && (ap.frame % 4 != 0);
    // Push ahead while crossing a pit so the jump carries far enough; otherwise stay back a bit.
    if (airborne && pitBelowJump) {
        keys.right = true;
    } else if (playerX < 300) {
        keys.right = (ap.frame / 20) % 3 == 0;
    }
    return keys;
}

// What hurts on contact (a touched base, fuel or pickup helps instead).
bool harmful(const THazard& h) {
    switch (h.kind) {
    case LowRock:
    case Zok:
    case Gloop:
    case TallRock:
    case Ufo:
    case Masso: return true;
    case SpaceGhost: return h.ghostHits <= 6;
    default: return false;
    }
}

constexpr float pushSpeed = 4.4333334f / stepDt;  // Right moves the rider ahead on the screen
constexpr float horizon = 1.5f;                   // seconds looked ahead
constexpr int stride = 2;                         // logic steps between two looks

// The path the rider would take: on the ground, or jumping now; pushing ahead or not. Returns
// the time of the first harm met (a hit or a pit), or a large value when the path is clear up
// to the horizon (for a jump: up to a safe landing and a little beyond).
float firstHarm(bool jump, bool push) {
    const float speed = std::max(runSpeed, 120.0f);
    const float px = cameraX + playerX;
    float y = playerY, vy = jump ? -692.3077f : 0.0f;
    float screenX = playerX;
    bool inAir = jump || airborne;
    if (!jump) vy = playerVY;
    bool landed = !inAir;
    float landedFor = 0;
    const float dt = stepDt * stride;
    for (float t = dt; t <= horizon; t += dt) {
        if (push) screenX = std::min(screenX + pushSpeed * dt, 612.0f);
        float worldX = px + speed * t + (screenX - playerX);
        float ground = groundY(worldX);
        bool overPit = false;
        for (const THazard& h : hazards)
            if (h.alive && h.kind == Pit && worldX > h.x + 8 && worldX < h.x + h.w - 8) overPit = true;
        if (inAir) {
            vy += standingGravity * dt;
            y += vy * dt;
            if (y >= ground && vy >= 0 && !overPit) {
                y = ground;
                inAir = false;
                landed = true;
            }
            if (y > ground + 40) return t;  // down a pit
        } else {
            if (overPit) return t;
            y = ground;
        }
        if (landed) {
            landedFor += dt;
            if (jump && landedFor > 0.25f) return 1e9f;
        }
        float boxX = screenX - 81 + speed * t, boxY = y - 110;
        for (const THazard& h : hazards) {
            if (!h.alive || !harmful(h) || superTimer > t) continue;
            float shift = h.kind == Masso ? h.rollSpeed * t : 0.0f;
            float sx = h.x - cameraX - shift;
            if (sx > boxX + 162 + 200 || sx + h.w + 200 < boxX) continue;
            if (hazardHit(h, boxX + shift, boxY, 162, 108)) return t;
        }
        for (const TPoop& p : poops) {
            if (!p.alive || !p.landed || superTimer > t) continue;
            float sx = p.x - cameraX;
            if (sx > boxX + 20 && sx < boxX + 162 - 20 && boxY + 108 > p.y - 20) return t;
        }
    }
    return 1e9f;
}

}  // namespace

AutoplayKeys autoplayDecide(Autoplayer& ap) {
    ap.frame++;
    if (ap.style == AutoplayStyle::Basic) return basicDecide(ap);
    if (ap.style == AutoplayStyle::Planner) return plannerDecide(ap);
    AutoplayKeys keys;
    if (autoplayScreenKeys(ap, keys)) return keys;
    if (baseTimer > 0 || inPit) return keys;

    bool onGround = !airborne && playerVY == 0;
    if (onGround) {
        ap.pushing = false;
        float harm = firstHarm(false, false);
        if (harm < horizon && !ap.upHeld) {
            // Jump at the first moment a jump clears everything; pushing ahead carries further.
            bool pushClear = firstHarm(true, true) > horizon;
            bool plainClear = !pushClear && firstHarm(true, false) > horizon;
            if (pushClear || plainClear || harm < 0.1f) {
                keys.up = true;
                ap.pushing = pushClear || (!plainClear && harm < 0.1f);
            }
        }
        // Nothing near: drift back to the left of the screen to see further ahead (held back, the
        // rider moves back over the track: never onto what was just jumped).
        bool behind = false;
        for (const THazard& h : hazards)
            if (h.alive && (harmful(h) || h.kind == Pit) && h.x + h.w > cameraX + playerX - 400 &&
                h.x < cameraX + playerX + 200)
                behind = true;
        if (!keys.up && harm > horizon && playerX > 320 && !behind) keys.left = true;
    }
    ap.upHeld = keys.up;
    keys.right = ap.pushing && airborne;
    if (keys.up) keys.right = ap.pushing;

    // Mud at what can be shot, kept for when it is in reach.
    bool wantFire = false;
    for (const THazard& h : hazards) {
        if (!h.alive || !shootable(h) || mud < 4) continue;
        float sx = h.x - cameraX;
        if (sx + h.w > playerX && sx < playerX + 700) wantFire = true;
    }
    keys.space = wantFire && (ap.frame % 4 != 0);
    return keys;
}

bool autoplayStyleNamed(const char* name, AutoplayStyle& style) {
    static const struct {
        const char* name;
        AutoplayStyle style;
    } styles[] = {{"basic", AutoplayStyle::Basic}, {"lookahead", AutoplayStyle::LookAhead},
                  {"planner", AutoplayStyle::Planner}};
    for (const auto& s : styles) {
        if (std::strcmp(name, s.name) == 0) {
            style = s.style;
            return true;
        }
    }
    return false;
}
