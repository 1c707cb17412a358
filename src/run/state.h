#pragma once
// The run's state: every value of a game in progress, the eight object pools and the blast slots
// in one record (runState), and the few values that live for the whole program in another
// (programState); each value keeps its name as a reference to its field. Pool records are plain
// fields that start zeroed; a pool slot is free when its alive field is 0 (popups and blood:
// life <= 0; shots: also only once their puff has ended).

struct THazard;

// One logic step in seconds, as a 32-bit float.
constexpr float stepDt = 0.016666668f;

// Track length of one level: level n's base stands at x = n * levelLength.
constexpr int levelLength = 15000;
// Spawn slots per level: slot i lies in level i / slotsPerLevel + 1 (see spawnSlotX).
constexpr int slotsPerLevel = 50;
// lastPitEnd before any pit: far enough behind that the first pit may come at once.
constexpr float noPitEnd = -10000;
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

// A fresh run: runState at its new-game values, every pool and blast slot empty. programState
// is left alone.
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

// Hazard kinds (THazard::kind). A switch over a kind has no default, so that the build lists
// every switch a new kind must join; a new kind also needs its row in hazards/kinds.cpp.
enum class HazardKind : int {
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
    Pickup = 10,  // the last kind: a new kind goes before it
};
using enum HazardKind;
constexpr int hazardKindCount = static_cast<int>(Pickup) + 1;
constexpr int kindIndex(HazardKind kind) { return static_cast<int>(kind); }

struct THazard {
    float x = 0;
    float w = 0;
    HazardKind kind = Pit;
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

float spawnSlotX(int i);  // the track x of spawn slot i (terrain.cpp)

// Every value of one run, each at its new-game value: resetRun assigns a fresh record. The pools
// start empty (see the records above).
struct RunState {
    TPointPopup pointPopups[pointPopupCount]{};
    TPoop poops[poopCount]{};
    TSlime slimes[slimeCount]{};
    TDragonBit dragonBits[dragonBitCount]{};
    TBloodParticle bloodParticles[bloodParticleCount]{};
    THazard hazards[hazardCount]{};
    TEnemyShot enemyShots[enemyShotCount]{};
    TShot shots[shotCount]{};

    float blastX[blastCount]{};
    float blastY[blastCount]{};
    float blastLife[blastCount]{};

    // Game flow.
    int dying = 0;
    float deathTimer = 0;
    int spaceReleased = 0;
    int gameOver = 0;
    float baseTimer = 0;
    int baseBonus = 0;
    int baseBonusLeft = 0;
    int skipKeyCount = 0;
    int jumpRequest = 0;

    // Track and camera.
    float cameraX = 0;
    float playerX = playerStartX;
    float speedFactor = 1;
    float runSpeed = baseRunSpeed;
    float runDistance = 0;
    int runSoundTime = 0;
    int level = 1;
    int spawnIndex = 0;
    float nextSpawnX = spawnSlotX(0);

    // Player.
    float playerY = playerStartY;
    float playerVY = 0;
    float gravity = standingGravity;
    int airborne = 0;
    int energy = 5;
    int maxEnergy = 5;
    int lives = 3;
    float invulnTimer = 0;
    int inPit = 0;
    float pitGroundY = 0;  // pitGroundY, pitLeft, pitRight: set on falling into a pit, read while inPit
    float pitLeft = 0;
    float pitRight = 0;
    float taraOkTimer = 0;
    int overPit = 0;  // set by the hazard update pass before being read: the player stands over a pit's inner span

    // Shots, ammunition and power-ups.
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
    THazard* thrownPickup = nullptr;  // nullptr: no pickup in flight
    // The flight of a thrown pickup: set by throwPickup, read only while thrownPickup is set.
    float thrownFromX = 0;
    float thrownToX = 0;
    float thrownFromY = 0;
    float thrownTime = 0;

    // Scoring and progress.
    int score = 0;
    int nextLifeScore = 20000;
    float oneUpTimer = 0;
    float energyUpTimer = 0;

    // Spawning.
    float lastPitEnd = noPitEnd;
    int lastFuelLevel = 0;
};

// The values that live for the whole program: a new game leaves them alone.
struct ProgramState {
    int titleScreen = 1;  // 1 at start-up, 0 once Enter is pressed
    int hiScore = 0;      // loaded at start-up, raised as the score passes it
};

extern RunState runState;
extern ProgramState programState;

// The game's names for the values, bound to their fields.
inline int& titleScreen = programState.titleScreen;
inline int& hiScore = programState.hiScore;
inline TPointPopup (&pointPopups)[pointPopupCount] = runState.pointPopups;
inline TPoop (&poops)[poopCount] = runState.poops;
inline TSlime (&slimes)[slimeCount] = runState.slimes;
inline TDragonBit (&dragonBits)[dragonBitCount] = runState.dragonBits;
inline TBloodParticle (&bloodParticles)[bloodParticleCount] = runState.bloodParticles;
inline THazard (&hazards)[hazardCount] = runState.hazards;
inline TEnemyShot (&enemyShots)[enemyShotCount] = runState.enemyShots;
inline TShot (&shots)[shotCount] = runState.shots;
inline float (&blastX)[blastCount] = runState.blastX;
inline float (&blastY)[blastCount] = runState.blastY;
inline float (&blastLife)[blastCount] = runState.blastLife;
inline int& dying = runState.dying;
inline float& deathTimer = runState.deathTimer;
inline int& spaceReleased = runState.spaceReleased;
inline int& gameOver = runState.gameOver;
inline float& baseTimer = runState.baseTimer;
inline int& baseBonus = runState.baseBonus;
inline int& baseBonusLeft = runState.baseBonusLeft;
inline int& skipKeyCount = runState.skipKeyCount;
inline int& jumpRequest = runState.jumpRequest;
inline float& cameraX = runState.cameraX;
inline float& playerX = runState.playerX;
inline float& speedFactor = runState.speedFactor;
inline float& runSpeed = runState.runSpeed;
inline float& runDistance = runState.runDistance;
inline int& runSoundTime = runState.runSoundTime;
inline int& level = runState.level;
inline int& spawnIndex = runState.spawnIndex;
inline float& nextSpawnX = runState.nextSpawnX;
inline float& playerY = runState.playerY;
inline float& playerVY = runState.playerVY;
inline float& gravity = runState.gravity;
inline int& airborne = runState.airborne;
inline int& energy = runState.energy;
inline int& maxEnergy = runState.maxEnergy;
inline int& lives = runState.lives;
inline float& invulnTimer = runState.invulnTimer;
inline int& inPit = runState.inPit;
inline float& pitGroundY = runState.pitGroundY;
inline float& pitLeft = runState.pitLeft;
inline float& pitRight = runState.pitRight;
inline float& taraOkTimer = runState.taraOkTimer;
inline int& overPit = runState.overPit;
inline float& mud = runState.mud;
inline float& maxMud = runState.maxMud;
inline float& fireCooldown = runState.fireCooldown;
inline int& fireCycle = runState.fireCycle;
inline int& firePower = runState.firePower;
inline int& rocketsOn = runState.rocketsOn;
inline int& dropGuaranteed = runState.dropGuaranteed;
inline int& noMudSoundTime = runState.noMudSoundTime;
inline float& superTimer = runState.superTimer;
inline float& superEndTimer = runState.superEndTimer;
inline THazard*& thrownPickup = runState.thrownPickup;
inline float& thrownFromX = runState.thrownFromX;
inline float& thrownToX = runState.thrownToX;
inline float& thrownFromY = runState.thrownFromY;
inline float& thrownTime = runState.thrownTime;
inline int& score = runState.score;
inline int& nextLifeScore = runState.nextLifeScore;
inline float& oneUpTimer = runState.oneUpTimer;
inline float& energyUpTimer = runState.energyUpTimer;
inline float& lastPitEnd = runState.lastPitEnd;
inline int& lastFuelLevel = runState.lastFuelLevel;
