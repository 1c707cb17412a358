// The player character: vertical motion and jumps, pits, damage and deaths, the death sequence.
#include <algorithm>
#include <cmath>

#include "audio/audio.h"
#include "platform/platform.h"
#include "run/run.h"

namespace {

constexpr float gravityStep = 19.970415f;  // standingGravity * stepDt, per step

}  // namespace

PlayerBox playerContactBox() {
    // Super mode scales the box by 1.2 about the same feet point.
    if (superTimer > 0.0f) return {playerX - 97.2f, playerY - 132.0f, 194.4f, 129.6f};
    return {playerX - 81.0f, playerY - 110.0f, 162.0f, 108.0f};
}

void restoreMusicAfterSuper() {
    if (baseTimer > 0.0f) {
        // No music during a base sequence; the level advance starts the next track.
        stopLevelMusic();
        superMusicOn = 0;
    } else if (superMusicOn) {
        superMusicOn = 0;
        startLevelMusic();
    } else if (!musicChannel) {
        startLevelMusic();
    }
}

void playerHit(int damage) {
    energy = std::max(energy - damage, 0);
    airborne = 0;
    // A jump under way when hurt earns nothing.
    for (THazard& h : hazards)
        if (h.jumpState == JumpOver) h.jumpState = JumpSpoiled;
    for (TPoop& p : poops)
        if (p.jumpState == JumpOver) p.jumpState = JumpSpoiled;
    if (energy > 0) {
        invulnTimer = 1.0f;
        return;
    }

    lives -= 1;
    if (superTimer > 0.0f) {
        superTimer = 0.0f;
        superEndTimer = 0.0f;
        restoreMusicAfterSuper();
    }
    if (lives > 0 && firePower > 1) throwPickup();
    firePower = 0;
    rocketsOn = 0;
    dropGuaranteed = 1;
    dying = 1;
    rumble(1.0f, 0.7f, 450);  // a pad with motors feels the lost life
    deathTimer = 0.9f;
    spaceReleased = 0;
    jumpRequest = 0;
    playerVY = inPit ? 0.0f : std::max(playerVY, 0.0f);
    spawnBlood(cameraX + playerX, playerY - 45.0f, 0, 1);
    spawnBlood(cameraX + playerX, playerY - 110.0f, 3, 1);
    playSound(esplosioneSound);
    playSound(mortePlayerSound);
    playSound(noFangoSound);
    // A body in a pit never lands, so the death sequence could not end the game itself.
    if (lives <= 0 && inPit) gameOver = 1;
    hiScore = std::max(hiScore, score);
}

void tryPlayerHit(int damage) {
    if (invulnTimer <= 0.0f && !dying && !gameOver) playerHit(damage);
}

void deathStep() {
    deathTimer = std::max(deathTimer - stepDt, 0.0f);
    updateThrownPickup(stepDt);
    updateBlood(stepDt);
    if (inPit) return;  // a body in a pit stays where it is

    float g = groundY(cameraX + playerX);
    playerVY += gravityStep;
    playerY = std::min(playerY + playerVY * stepDt, g);
    if (playerY < g) {
        // No continue while the body is still falling.
        deathTimer = std::max(deathTimer, stepDt);
        return;
    }
    playerVY = 0.0f;
    if (lives <= 0) gameOver = 1;
}

void pitFallStep() {
    jumpRequest = 0;
    playerVY += gravityStep;
    playerY += playerVY * stepDt;
    if (playerY >= pitGroundY + 179.0f) {
        invulnTimer = 0.0f;
        if (!gameOver) playerHit(maxEnergy);
    }
}

bool playerVerticalMotion(float g, const StepInput& in) {
    bool snapped = false;
    if (playerVY == 0.0f && !overPit && std::fabs(playerY - g) <= 9.0f) {
        playerY = g;
        snapped = true;
    }

    // A jump request is taken now or dropped; it is never kept for later.
    if (jumpRequest) {
        if (!overPit && (snapped || std::fabs(playerY - g) <= 0.5f)) {
            playerVY = -692.3077f;
            gravity = standingGravity;
            if (in.left) {  // a lower, shorter jump
                playerVY *= 0.875f;
                gravity *= 1.09375f;
            }
            airborne = 1;
            playSound(saltoSound);
        }
        jumpRequest = 0;
    }

    float before = playerY;
    playerVY += gravity * stepDt;
    playerY += playerVY * stepDt;

    if (playerY >= g && playerVY >= 0.0f && before <= g + 9.0f && !overPit) {
        playerY = g;
        playerVY = 0.0f;
        airborne = 0;
        gravity = standingGravity;
        return false;
    }
    if (overPit && playerVY > 0.0f && playerY > g + 2.0f) {
        float px = cameraX + playerX;
        for (THazard& h : hazards) {
            if (!h.alive || h.kind != Pit) continue;
            if (!(px > h.x + 8.0f && px < h.x + h.w - 8.0f)) continue;
            inPit = 1;
            pitGroundY = g;
            pitLeft = h.x - cameraX;
            pitRight = pitLeft + h.w;
            playerX = (pitLeft + pitRight) / 2.0f;  // the player drops down the pit's middle
            return true;
        }
    }
    return false;
}

bool belowScreenGuard(float g) {
    if (playerY <= 677.0f) return false;
    if (invulnTimer <= 0.0f && !gameOver) {
        playerHit(5);
        if (dying) return true;
    }
    // Thrown back up from the ground.
    playerY = g;
    playerVY = -450.0f;
    return false;
}
