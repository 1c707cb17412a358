// Game flow: a new game, a base reached, the level skip, and the continue after a death.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <iterator>

#include "audio/audio.h"
#include "platform/platform.h"
#include "render/render.h"
#include "run/run.h"
#include "run/state.h"
#include "shell/shell.h"

namespace {

constexpr float baseSequenceSeconds = 7.281818f;
static_assert(std::bit_cast<uint32_t>(baseSequenceSeconds) == 0x40E904A7u);

constexpr int levelLength = 15000;
constexpr float startGravity = 1198.2249f;

template <typename T, int N>
void refill(T (&pool)[N]) {
    for (T& element : pool) element = T{};
}

void stopMusic() {
    if (musicChannel) stopChannel(musicChannel);
    musicChannel = 0;
}

}  // namespace

void newGame() {
    std::fill(std::begin(blastLife), std::end(blastLife), 0.0f);
    thrownPickup = nullptr;
    stopMusic();
    musicIndex = 0;
    superMusicOn = 0;
    airborne = 0;
    refill(pointPopups);
    cameraX = 0;
    playerX = 256;
    playerY = 613.52277f;  // groundY(256)
    playerVY = 0;
    gravity = startGravity;
    // The front building's placement: the draws are taken in this order.
    palazzoX = static_cast<float>(rnd(900, 2600) + 1366);
    palazzoLastCameraX = cameraX;
    palazzoTintChannel = rnd(0, 2);
    palazzoTintValue = rnd(195, 235);
    palazzoIndex = rnd(0, 1);
    palazzoDrop = rnd(0, 100);
    palazzoMirror = rnd(0, 1);
    sceneryReady = 0;
    level = 1;
    spawnIndex = 0;
    baseTimer = 0;
    baseBonusLeft = 0;
    baseBonus = 0;
    maxMud = 85;
    skipKeyCount = 0;
    fuelTutorialShown = 0;
    lastFuelLevel = 0;
    lastPitEnd = -10000;
    nextSpawnX = 1079;  // spawnSlotX(0)
    fireCooldown = 0;
    invulnTimer = 0;
    fireCycle = 0;
    runDistance = 0;
    speedFactor = 1.0f;
    runSoundTime = 0;
    runSpeed = 245;
    score = 0;
    lives = 3;
    gameOver = 0;
    jumpRequest = 0;
    nextLifeScore = 20000;
    oneUpTimer = 0;
    maxEnergy = 5;
    energyUpTimer = 0;
    taraOkTimer = 0;
    inPit = 0;
    mud = 85;
    noMudSoundTime = 0;
    energy = 5;
    dying = 0;
    deathTimer = 0;
    spaceReleased = 0;
    superTimer = 0;
    superEndTimer = 0;
    firePower = 0;
    rocketsOn = 0;
    dropGuaranteed = 0;
    refill(hazards);
    refill(enemyShots);
    refill(poops);
    refill(slimes);
    refill(bloodParticles);
    refill(dragonBits);
    refill(shots);
}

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
    stopMusic();
    superMusicOn = 0;
    playSound(baseSound);
    jumpRequest = 0;
    for (TPoop& poop : poops) poop.alive = 0;
    for (TEnemyShot& shot : enemyShots) shot.alive = 0;
}

void skipToLevelEnd() {
    spawnIndex = level * 50;
    // The player stands exactly at the current level's base.
    cameraX = static_cast<float>(level * levelLength) - playerX;
    nextSpawnX = spawnSlotX(level * 50);
    lastPitEnd = -10000;
    runDistance = 0;
    jumpRequest = 0;
    refill(hazards);
    refill(shots);
    refill(slimes);
    refill(dragonBits);
    refill(bloodParticles);
    refill(pointPopups);
    reachBase();
}

void continueAfterDeath() {
    if (lives <= 0) {
        newGame();
        resumeLevelMusic();
        return;
    }
    inPit = 0;
    energy = maxEnergy;
    noMudSoundTime = 0;
    dying = 0;
    invulnTimer = 2;
    mud = maxMud;
    taraOkTimer = 0;

    playerY = groundY(cameraX + playerX);
    playerVY = 0;
    gravity = startGravity;
    airborne = 0;
    jumpRequest = 0;

    fireCooldown = 0.25f;
    fireCycle = 0;
    firePower = 0;
    rocketsOn = 0;

    // The pit that killed the player goes, so the run does not restart inside it; a pit whose
    // left edge is exactly at the player stays.
    float worldX = cameraX + playerX;
    for (THazard& h : hazards)
        if (h.alive != 0 && h.kind == Pit && h.x < worldX && worldX < h.x + h.w) h.alive = 0;
}
