// Score, extra lives, point popups, and the base sequence with its bonus count-up and the
// advance to the next level.
#include <algorithm>
#include <bit>
#include <cstdint>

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

namespace {

constexpr float baseSequenceSeconds = 7.281818f;
static_assert(std::bit_cast<uint32_t>(baseSequenceSeconds) == 0x40E904A7u);

}  // namespace

void reachBase() {
    baseTimer = baseSequenceSeconds;
    // The bonus grows with the height above the ground: 100 standing, 5000 from about 194.27 px.
    float height = groundY(cameraX + playerX) - playerY;
    float share = std::min(std::max(height, 0.0f) * 0.005147535f, 1.0f);
    int bonus = static_cast<int>(share * 4900.0f + 0.5f) + 100;
    maxMud += 5;
    baseBonus = bonus;
    baseBonusLeft = bonus;
    // No music during the base sequence: base.wav has the stage.
    stopLevelMusic();
    superMusicOn = 0;
    playSound(baseSound);
    jumpRequest = 0;
    for (TPoop& poop : poops) poop.alive = 0;
    for (TEnemyShot& shot : enemyShots) shot.alive = 0;
}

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
