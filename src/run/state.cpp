#include "run/state.h"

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

int titleScreen = 1;
int dying = 0;
float deathTimer = 0;
int spaceReleased = 0;
int gameOver = 0;
float baseTimer = 0;
int baseBonus = 0;
int baseBonusLeft = 0;
int skipKeyCount = 0;
int jumpRequest = 0;

float cameraX = 0;
float playerX = 256;
float speedFactor = 1;
float runSpeed = 245;
float runDistance = 0;
int runSoundTime = 0;
int level = 1;
int spawnIndex = 0;
float nextSpawnX = 1079;

float playerY = 613.52277f;
float playerVY = 0;
float gravity = 1198.2249f;
int airborne = 0;
int energy = 5;
int maxEnergy = 5;
int lives = 3;
float invulnTimer = 0;
int inPit = 0;
float pitGroundY = 0;
float pitLeft = 0;
float pitRight = 0;
float taraOkTimer = 0;
int overPit = 0;

float mud = 85;
float maxMud = 85;
float fireCooldown = 0;
int fireCycle = 0;
int firePower = 0;
int rocketsOn = 0;
int dropGuaranteed = 0;
int noMudSoundTime = 0;
float superTimer = 0;
float superEndTimer = 0;
THazard* thrownPickup = nullptr;
float thrownFromX = 0;
float thrownToX = 0;
float thrownFromY = 0;
float thrownTime = 0;

int score = 0;
int hiScore = 0;
int nextLifeScore = 20000;
float oneUpTimer = 0;
float energyUpTimer = 0;

float lastPitEnd = -10000;
int lastFuelLevel = 0;
