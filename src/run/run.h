#pragma once
// The run: terrain and camera, the logic step, the player, shots and power-ups, scoring,
// blood and blasts. State lives in run/state.h.
#include "run/state.h"

// Terrain and slots (terrain.cpp).
float groundY(float x);
float dipOffset(float x);
float spawnSlotX(int i);
int hashA(int a, int b);
int hashB(int a, int b);
void scrollStep();  // scrolling and horizontal control of one normal step

// The logic step (step.cpp).
void logicStep();

// Player (player.cpp).
void playerHit(int damage);
void tryPlayerHit(int damage);

// Shots, ammunition and power-ups (shots.cpp).
void spawnPickup(float cx, float cy);
void collectPickup(THazard& p);
void throwPickup();
void updateThrownPickup(float dt);
void startSuperMode();

// Scoring and level progress (scoring.cpp).
void addScore(int points, float x, float y);
void checkExtraLives();

// Blood and blasts (particles.cpp).
void spawnBlood(float x, float y, int color, int count);
void updateBlood(float dt);
void blastAt(float x, float y);
