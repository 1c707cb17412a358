// Score, extra lives, point popups, and the base sequence with its bonus count-up and the
// advance to the next level.
#include <algorithm>

#include "audio/audio.h"
#include "platform/platform.h"
#include "run/run.h"

void checkExtraLives() {
    // One life (and one sound) per 20000 points passed, however many at once.
    while (score >= nextLifeScore) {
        oneUpTimer = 1.2f;
        lives += 1;
        playSound(bonusSound);
        nextLifeScore += 20000;
    }
}

void addScore(int points, float x, float y) {
    score += points;
    checkExtraLives();
    for (TPointPopup& p : pointPopups) {
        if (p.life > 0.0f) continue;
        p.value = points;
        p.x = x;
        p.y = y;
        p.life = 1.25f;
        return;
    }
}

void updatePointPopups() {
    for (TPointPopup& p : pointPopups) {
        if (p.life <= 0.0f) continue;
        p.y += -0.58333337f;  // 35 px per second upward
        p.life -= stepDt;
    }
}

namespace {

void standOnGround(float g) {
    playerY = g;
    playerVY = 0.0f;
    airborne = 0;
    gravity = standingGravity;
}

}  // namespace

void baseStep() {
    baseTimer = std::max(baseTimer - stepDt, 0.0f);
    jumpRequest = 0;

    // The player settles onto the ground; pits do not count here.
    float g = groundY(cameraX + playerX);
    if (playerY >= g && playerVY >= 0.0f) {
        standOnGround(g);
    } else {
        playerVY += gravity * stepDt;
        playerY += playerVY * stepDt;
        if (playerY >= g && playerVY >= 0.0f) standOnGround(g);
    }

    // The bonus drains linearly into the score and is empty for the last 0.6 s.
    float target = static_cast<float>(baseBonus) * 0.14965987f * std::max(baseTimer - 0.6f, 0.0f);
    int left = std::min(baseBonusLeft, static_cast<int>(target));
    score += baseBonusLeft - left;
    baseBonusLeft = left;
    checkExtraLives();
    hiScore = std::max(hiScore, score);
    if (baseTimer > 0.0f) return;

    // Level advance.
    musicIndex = level % 4;
    level += 1;
    if (superTimer <= 0.0f) {
        startLevelMusic();
    } else {
        startSuperMusic();  // restarts super.ogg when it is loaded, else leaves the music alone
    }
    if (level % 2 == 1) {
        energyUpTimer = 2.0f;
        maxEnergy += 1;
        energy += 1;
        playSound(bonusSound);
    }
}
