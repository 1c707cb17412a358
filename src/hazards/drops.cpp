// What the flyers drop: the dragon's poop, which lands and can be jumped, and the ovnix's one
// shot straight down.
#include "audio/audio.h"
#include "hazards/hazards.h"
#include "platform/platform.h"
#include "run/run.h"

namespace {

// The player's box for drops: fixed size, it does not grow in super mode.
bool touchesPlayer(float left, float top, float width, float height) {
    // A screen-space box 162 px wide, centred on playerX, reaching 110 px up from playerY; the
    // edges are open, so just touching is not a hit.
    return left < playerX + 81 && left + width > playerX - 81 && top < playerY && top + height > playerY - 110;
}

// The ends are open: a point exactly on a pit's edge is over ground.
bool overPitColumn(float x) {
    for (const THazard& p : hazards)
        if (p.alive && p.kind == Pit && p.x < x && x < p.x + p.w) return true;
    return false;
}

// Tracks the player across a landed poop 40 px wide. Once the player's back edge (px - 81) is past
// p.x + 40, a JumpOver scores 100 once and any other state spoils. While the player overlaps it,
// being airborne with feet at or above p.y + 1 marks JumpOver and anything else spoils. Stepping
// back before it drops an unfinished JumpOver.
void poopJumpOver(TPoop& p) {
    float px = cameraX + playerX;
    if (px - 81 >= p.x + 40) {
        if (p.jumpState == JumpOver && !gameOver) {
            addScore(100, px, playerY - 217);
            p.jumpState = JumpScored;
        } else {
            p.jumpState = JumpSpoiled;
        }
    } else if (px + 81 > p.x) {
        p.jumpState = airborne && playerY <= p.y + 1 ? JumpOver : JumpSpoiled;
    } else if (p.jumpState == JumpOver) {
        p.jumpState = JumpNotYet;
    }
}

}  // namespace

bool dropPoop(THazard& h) {
    // Takes the first free slot. When every slot is in use it returns false and plays no sound.
    for (TPoop& p : poops) {
        if (p.alive) continue;
        p.fallSpeed = 40;
        p.alive = 1;
        p.landed = 0;
        p.jumpState = JumpNotYet;
        p.x = h.x + 0.55f * h.w;
        p.y = h.y + 0.88f * h.drawH;
        playSound(suonoCaccaSound);
        return true;
    }
    return false;
}

bool fireEnemyShot(THazard& h) {
    for (TEnemyShot& s : enemyShots) {
        if (s.alive) continue;
        s.alive = 1;
        s.x = h.x + h.w / 2;
        s.y = h.y + h.drawH - 8;
        return true;
    }
    return false;
}

void updatePoops(float dt) {
    for (TPoop& p : poops) {
        if (!p.alive) continue;
        if (cameraX - 100 > p.x + 40) {
            p.alive = 0;
            continue;
        }
        // Gravity of 650 px/s² is added to a start speed of 40 px/s downward.
        if (p.landed == 0) {
            p.fallSpeed += 650 * dt;
            p.y += p.fallSpeed * dt;
            float g = groundY(p.x + 20);
            // It lands once the ground under its middle column (x + 20) is within 49 px below its
            // top, and then rests at g - 25: with g = 482 that is y = 457.
            if (g <= p.y + 49) {
                if (overPitColumn(p.x + 20)) {
                    // Falls on into the pit until it leaves the screen.
                    if (p.y > canvasHeight) {
                        p.alive = 0;
                        continue;
                    }
                } else {
                    p.landed = 1;
                    p.y = g - 25;
                }
            }
        }
        float sx = p.x - cameraX;
        // A landed poop uses a 32 x 31 box and a falling one a narrower, taller 17 x 45 box, both
        // offset from its top-left.
        bool touched = p.landed ? touchesPlayer(sx + 4, p.y + 4, 32, 31) : touchesPlayer(sx + 11.5f, p.y + 4, 17, 45);
        if (touched) {
            p.jumpState = JumpSpoiled;
            if (superTimer > 0) {
                p.alive = 0;  // squashed harmlessly
                playSound(spaltSound);
            } else if (invulnTimer <= 0 && !dying && !gameOver) {
                p.alive = 0;
                playSound(spaltSound);
                playerHit(1);
            }
            if (!p.alive) continue;
        }
        // Tracking only starts after landing and stops for good once the state is Scored or
        // Spoiled.
        if (p.landed && (p.jumpState == JumpNotYet || p.jumpState == JumpOver)) poopJumpOver(p);
    }
}

void updateEnemyShots(float dt) {
    for (TEnemyShot& s : enemyShots) {
        if (!s.alive) continue;
        s.y += 520 * dt;
        // Removed once it is 20 px behind the camera or its bottom (y + 16) reaches the ground
        // line.
        if (s.x < cameraX - 20 || groundY(s.x) <= s.y + 16) {
            s.alive = 0;
            continue;
        }
        float sx = s.x - cameraX;
        // A 10 x 16 box centred on the shot's x.
        if (touchesPlayer(sx - 5, s.y, 10, 16)) {
            s.alive = 0;
            // The shot is used up on any touch; it costs 2 only outside super mode,
            // invulnerability, dying and game over.
            if (superTimer <= 0 && invulnTimer <= 0 && !dying && !gameOver) playerHit(2);
            // Once the player is dying the loop stops, so no second shot can land a hit in the
            // same step.
            if (dying) return;  // the rest of the shots wait for the next step
        }
    }
}
