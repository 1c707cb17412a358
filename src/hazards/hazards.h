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

// Hit shapes and outcomes (hits.cpp).
bool hazardHit(const THazard& h, float rx, float ry, float rw, float rh);
void shotOutcome(TShot& shot, THazard& h);
void contactOutcome(THazard& h);
void jumpOver(THazard& h);

// Poops and enemy shots (drops.cpp).
bool dropPoop(THazard& h);
bool fireEnemyShot(THazard& h);
void updatePoops(float dt);
void updateEnemyShots(float dt);

// Slimes and debris (debris.cpp).
void spawnSlime(float x, float y, float vx, float vy, int kind, bool randomZoom);
void spawnDebris(float x, float y, float vx, float vy, int kind);
void gloopBurst(THazard& h);
void rockBurst(THazard& h);
void zokBurst(THazard& h);
void ghostBurst(THazard& h);
void taraBurst(THazard& h);
void updateSlimes(float dt);
void updateDragonBits(float dt);
Image* slimeImage(int kind);   // nullptr when missing
Image* debrisImage(int kind);  // nullptr when missing
float debrisScale(int kind);
