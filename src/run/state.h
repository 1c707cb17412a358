#pragma once
// The run globals: every value of a game in progress, the eight object pools and the blast slots.
// One instance each, defined in run/state.cpp. resetRun gives every one of them its new-game
// value except the few marked "survives a new game". Records are plain fields that start zeroed;
// a pool slot is free when its alive field is 0 (popups and blood: life <= 0; shots: also only
// once their puff has ended).

struct THazard;

// One logic step in seconds, as a 32-bit float.
constexpr float stepDt = 0.016666668f;

// Track length of one level: level n's base stands at x = n * levelLength.
constexpr int levelLength = 15000;
// Spawn slots per level: slot i lies in level i / slotsPerLevel + 1 (see spawnSlotX).
constexpr int slotsPerLevel = 50;
// The run speed at the start of a level, in px/s, before it grows with the distance run.
constexpr float baseRunSpeed = 245;
// Gravity while running and jumping normally (a hurt jump and super mode change it for a while).
constexpr float standingGravity = 1198.2249f;
// Where a game starts: the player's screen x and the ground height there, groundY(256).
constexpr float playerStartX = 256;
constexpr float playerStartY = 613.52277f;

// The jump bonus of an obstacle or a landed poop (jumpState): 0 not yet jumped, 1 the player is
// in the air over it, 2 the bonus is taken, -1 spoiled (touched, hit, or passed on the ground).
enum : int {
    JumpSpoiled = -1,
    JumpNotYet = 0,
    JumpOver = 1,
    JumpScored = 2,
};

// Every run value at its new-game value, every pool and blast slot empty. Values marked
// "survives a new game" are left alone.
void resetRun();
// Empties the eight object pools (not the blast slots).
void clearPools();
// Where every hazard is born: the first free slot of the pool, cleared to a new hazard's values
// (still not alive); nullptr when the pool is full. freeHazard lets a slot go.
THazard* takeHazardSlot();
void freeHazard(THazard& h);

struct TPointPopup {
    float x = 0, y = 0, life = 0;
    int value = 0;
};

struct TPoop {
    float x = 0, y = 0, fallSpeed = 0;
    int alive = 0, landed = 0, jumpState = 0;
};

struct TSlime {
    float x = 0, y = 0, vx = 0, vy = 0;
    int alive = 0, landed = 0, kind = 0;
    float angle = 0, spin = 0, zoom = 0;
    int inPit = 0;  // 1 once it has sunk below the ground line over a pit: it only falls from then on
};

struct TDragonBit {
    float x = 0, y = 0, vx = 0, vy = 0;
    int alive = 0, landed = 0, kind = 0;
    float angle = 0, spin = 0, targetAngle = 0, targetY = 0, settleTimer = 0, settleStartAngle = 0, settleStartY = 0;
    int inPit = 0;  // as for slimes
};

struct TBloodParticle {
    float x = 0, y = 0, vx = 0, vy = 0, life = 0, size = 0;
    int slimeColor = 0;
};

struct THazard {
    float x = 0;
    float w = 0;
    int kind = 0;
    float y = 0;
    int alive = 0;
    float phase = 0;
    float baseY = 0;
    float flightPhase = 0;
    float flightRate = 0;
    float flightAmplitude = 0;
    float flightLift = 0;
    float drawW = 0;
    float drawH = 0;
    int routeKey = 0;
    int drops = 0;
    float dropDelay = 0;
    int jumpState = 0;
    float rollSpeed = 0;
    float bounceHeight = 0;
    float bounceVelocity = 0;
    float bounceDelay = 0;
    int taraTouched = 0;
    int taraEntered = 0;
    int fuelTutorial = 0;
    int slimeHits = 0;
    float slimeKnockbackVelocity = 0;
    float slimeImpactTime = 0;
    int rockHits = 0;
    int tallRockRequiredHits = 0;
    int extraUfo = 0;
    int ghostHits = 0;
    int airHits = 0;
    int rocketPickup = 0;
    float ghostHurt = 0;
};

struct TEnemyShot {
    float x = 0, y = 0;
    int alive = 0;
};

// Shot kinds (TShot::kind).
enum : int {
    MudShot = 0,   // thrown straight ahead, 400 px of range
    SideShot = 1,  // thrown up and ahead
    Missile = 2,   // the side shot once rockets are on
};

struct TShot {
    int powered = 0;
    float travelled = 0, exploLife = 0, exploX = 0, exploY = 0, exploVX = 0;
    float x = 0, y = 0, vx = 0, vy = 0;
    int alive = 0, kind = 0;
};

// Hazard kinds (THazard::kind).
enum : int {
    Pit = 0,
    LowRock = 1,
    Zok = 2,
    Gloop = 3,
    TallRock = 4,
    Ufo = 5,
    Masso = 6,
    Tara = 7,
    Fuel = 8,
    SpaceGhost = 9,
    Pickup = 10,
    hazardKindCount,  // a new kind goes before this, with its row in hazards/kinds.cpp
};

// Pool sizes: hard limits, never resized.
constexpr int pointPopupCount = 64;
constexpr int poopCount = 64;
constexpr int slimeCount = 192;
constexpr int dragonBitCount = 192;
constexpr int bloodParticleCount = 1024;
constexpr int hazardCount = 40;
constexpr int enemyShotCount = 48;
constexpr int shotCount = 64;
constexpr int blastCount = 32;

extern TPointPopup pointPopups[pointPopupCount];
extern TPoop poops[poopCount];
extern TSlime slimes[slimeCount];
extern TDragonBit dragonBits[dragonBitCount];
extern TBloodParticle bloodParticles[bloodParticleCount];
extern THazard hazards[hazardCount];
extern TEnemyShot enemyShots[enemyShotCount];
extern TShot shots[shotCount];

extern float blastX[blastCount];
extern float blastY[blastCount];
extern float blastLife[blastCount];

// Game flow.
extern int titleScreen;  // survives a new game: 1 at start-up, 0 once Enter is pressed
extern int dying;
extern float deathTimer;
extern int spaceReleased;
extern int gameOver;
extern float baseTimer;
extern int baseBonus;
extern int baseBonusLeft;
extern int skipKeyCount;
extern int jumpRequest;

// Track and camera.
extern float cameraX;
extern float playerX;
extern float speedFactor;
extern float runSpeed;
extern float runDistance;
extern int runSoundTime;
extern int level;
extern int spawnIndex;
extern float nextSpawnX;

// Player.
extern float playerY;
extern float playerVY;
extern float gravity;
extern int airborne;
extern int energy;
extern int maxEnergy;
extern int lives;
extern float invulnTimer;
extern int inPit;
extern float pitGroundY;  // pitGroundY, pitLeft, pitRight: set on falling into a pit, read while inPit
extern float pitLeft;
extern float pitRight;
extern float taraOkTimer;
extern int overPit;  // set by the hazard update pass before being read: the player stands over a pit's inner span

// Shots, ammunition and power-ups.
extern float mud;
extern float maxMud;
extern float fireCooldown;
extern int fireCycle;
extern int firePower;
extern int rocketsOn;
extern int dropGuaranteed;
extern int noMudSoundTime;
extern float superTimer;
extern float superEndTimer;
extern THazard* thrownPickup;  // nullptr: no pickup in flight
// The flight of a thrown pickup: set by throwPickup, read only while thrownPickup is set.
extern float thrownFromX;
extern float thrownToX;
extern float thrownFromY;
extern float thrownTime;

// Scoring and progress.
extern int score;
extern int hiScore;  // survives a new game: loaded at start-up, raised as the score passes it
extern int nextLifeScore;
extern float oneUpTimer;
extern float energyUpTimer;

// Spawning.
extern float lastPitEnd;
extern int lastFuelLevel;
