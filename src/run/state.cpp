#include "run/state.h"

#include <algorithm>
#include <iterator>

#include "run/run.h"

TPointPopup pointPopups[pointPopupCount];
TPoop poops[poopCount];
TSlime slimes[slimeCount];
TDragonBit dragonBits[dragonBitCount];
TBloodParticle bloodParticles[bloodParticleCount];
THazard hazards[hazardCount];
TEnemyShot enemyShots[enemyShotCount];
TShot shots[shotCount];

float blastX[blastCount];
float blastY[blastCount];
float blastLife[blastCount];

// resetRun gives every value below its new-game value (start-up calls it too).
int titleScreen = 1;
int dying;
float deathTimer;
int spaceReleased;
int gameOver;
float baseTimer;
int baseBonus;
int baseBonusLeft;
int skipKeyCount;
int jumpRequest;

float cameraX;
float playerX;
float speedFactor;
float runSpeed;
float runDistance;
int runSoundTime;
int level;
int spawnIndex;
float nextSpawnX;

float playerY;
float playerVY;
float gravity;
int airborne;
int energy;
int maxEnergy;
int lives;
float invulnTimer;
int inPit;
float pitGroundY;
float pitLeft;
float pitRight;
float taraOkTimer;
int overPit;

float mud;
float maxMud;
float fireCooldown;
int fireCycle;
int firePower;
int rocketsOn;
int dropGuaranteed;
int noMudSoundTime;
float superTimer;
float superEndTimer;
THazard* thrownPickup;
float thrownFromX;
float thrownToX;
float thrownFromY;
float thrownTime;

int score;
int hiScore;
int nextLifeScore;
float oneUpTimer;
float energyUpTimer;

float lastPitEnd;
int lastFuelLevel;

namespace {

template <typename T, int N>
void refill(T (&pool)[N]) {
    for (T& element : pool) element = T{};
}

}  // namespace

void clearPools() {
    refill(pointPopups);
    refill(poops);
    refill(slimes);
    refill(dragonBits);
    refill(bloodParticles);
    refill(hazards);
    refill(enemyShots);
    refill(shots);
}

THazard* takeHazardSlot() {
    for (THazard& h : hazards) {
        if (h.alive != 0) continue;
        h = THazard();
        return &h;
    }
    return nullptr;
}

void freeHazard(THazard& h) { h.alive = 0; }

void resetRun() {
    clearPools();
    std::fill(std::begin(blastX), std::end(blastX), 0.0f);
    std::fill(std::begin(blastY), std::end(blastY), 0.0f);
    std::fill(std::begin(blastLife), std::end(blastLife), 0.0f);

    dying = 0;
    deathTimer = 0;
    spaceReleased = 0;
    gameOver = 0;
    baseTimer = 0;
    baseBonus = 0;
    baseBonusLeft = 0;
    skipKeyCount = 0;
    jumpRequest = 0;

    cameraX = 0;
    playerX = playerStartX;
    speedFactor = 1;
    runSpeed = baseRunSpeed;
    runDistance = 0;
    runSoundTime = 0;
    level = 1;
    spawnIndex = 0;
    nextSpawnX = spawnSlotX(0);

    playerY = playerStartY;
    playerVY = 0;
    gravity = standingGravity;
    airborne = 0;
    energy = 5;
    maxEnergy = 5;
    lives = 3;
    invulnTimer = 0;
    inPit = 0;
    pitGroundY = 0;
    pitLeft = 0;
    pitRight = 0;
    taraOkTimer = 0;
    overPit = 0;

    mud = 85;
    maxMud = 85;
    fireCooldown = 0;
    fireCycle = 0;
    firePower = 0;
    rocketsOn = 0;
    dropGuaranteed = 0;
    noMudSoundTime = 0;
    superTimer = 0;
    superEndTimer = 0;
    thrownPickup = nullptr;
    thrownFromX = 0;
    thrownToX = 0;
    thrownFromY = 0;
    thrownTime = 0;

    score = 0;
    nextLifeScore = 20000;
    oneUpTimer = 0;
    energyUpTimer = 0;

    lastPitEnd = -10000;
    lastFuelLevel = 0;
}
