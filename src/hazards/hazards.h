#pragma once
// Hazards: spawning, motion, hit shapes and outcomes, poops and enemy shots, slimes and debris.
#include "run/state.h"

struct Image;

// Spawning (spawn.cpp).
void spawnNext();
void spawnFuel();
float flyerAhead(const THazard& h);

// Motion (motion.cpp). updateHazards also sets the global overPit.
void updateHazards();
float dipSlope(float x);
float zokFlightY(const THazard& h);
float massoY(float cx, float angle);
// Which saucer types are on screen (their hums sound while they are).
struct SaucersOnScreen {
    bool ufo = false;
    bool ovnix = false;
};
SaucersOnScreen saucersOnScreen();
// A tara of level 1 with route key 5 to 9 teaches the refill: she stays at full energy and
// shows the hint arrow.
bool isTutorialTara(const THazard& h);

// Hit shapes and outcomes (hits.cpp).
bool hazardHit(const THazard& h, float rx, float ry, float rw, float rh);
// The dragon's wing frame (0 or 1): the picture drawn and the outline hit are the same.
int zokFrame(const THazard& h);
void shotOutcome(TShot& shot, THazard& h);
void contactOutcome(THazard& h);
void jumpOver(THazard& h);

// Poops and enemy shots (drops.cpp).
bool dropPoop(THazard& h);
bool fireEnemyShot(THazard& h);
void updatePoops(float dt);
void updateEnemyShots(float dt);

// Slimes and debris (debris.cpp). Debris kinds run in groups, one picture each: the dragon's
// three pieces, three rock fragments, Tara's five pieces, then the ghost's head, leg and arm.
enum : int {
    DebrisDragon = 0,  // 0 to 2
    DebrisRock = 3,    // 3 to 5
    DebrisTara = 6,    // 6 to 10
    DebrisGhostHead = 11,
    DebrisGhostLeg = 12,
    DebrisGhostArm = 13,
    debrisKindCount = 14,
};
void spawnSlime(float x, float y, float vx, float vy, int kind, bool randomZoom);
void spawnDebris(float x, float y, float vx, float vy, int kind);
void gloopBurst(THazard& h);
void rockBurst(THazard& h);
void zokBurst(THazard& h);
void ghostBurst(THazard& h);
void taraBurst(THazard& h);
void updateSlimes(float dt);
void updateDragonBits(float dt);
Image* slimeImage(int kind);  // nullptr when missing
// Slime sizes (kinds 0, 1, 2; width, height) when the image is missing.
constexpr float slimeFallbackSize[3][2] = {{27, 14}, {32, 31}, {42, 24}};
Image* debrisImage(int kind);  // nullptr when missing
float debrisScale(int kind);
