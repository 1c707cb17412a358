#include "sim/autoplay.h"

#include <algorithm>
#include <cstring>

#include "hazards/hazards.h"
#include "run/run.h"
#include "run/state.h"
#include "sim/planner.h"

namespace {

// True for what the player must jump over when it comes close.
bool mustJump(const THazard& h) {
    switch (h.kind) {
    case Pit:
    case LowRock:
    case Gloop:
    case TallRock:
    case Masso: return true;
    case SpaceGhost: return h.ghostHits <= 6;
    case Zok:
    case Ufo:
    case Tara:
    case Fuel:
    case Pickup: return false;
    }
    return false;
}

}  // namespace

// What a throw of mud can destroy (a ghost only while it has few hits left).
bool shootable(const THazard& h) {
    switch (h.kind) {
    case Zok:
    case Ufo:
    case Gloop:
    case TallRock:
    case Masso: return true;
    case SpaceGhost: return h.ghostHits <= 6;
    case Pit:
    case LowRock:
    case Tara:
    case Fuel:
    case Pickup: return false;
    }
    return false;
}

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

}  // namespace

AutoplayKeys autoplayDecide(Autoplayer& ap) {
    ap.frame++;
    if (ap.style == AutoplayStyle::Planner) return plannerDecide(ap);
    return basicDecide(ap);
}

bool autoplayStyleNamed(const char* name, AutoplayStyle& style) {
    static const struct {
        const char* name;
        AutoplayStyle style;
    } styles[] = {{"basic", AutoplayStyle::Basic}, {"planner", AutoplayStyle::Planner}};
    for (const auto& s : styles) {
        if (std::strcmp(name, s.name) == 0) {
            style = s.style;
            return true;
        }
    }
    return false;
}
