#pragma once
// The run: terrain and camera, the player, shots and power-ups, scoring,
// blood and blasts. State lives in run/state.h.
#include "run/state.h"

// What one logic step reads of the player and the clock: the keys held, the jump asked for, and
// the frame's clock reading. The frame loop builds it from the platform once per pass; the
// planner and the tests build it themselves. Nothing in the step asks the platform for keys or
// the time.
struct StepInput {
    bool left = false;   // Left held: fall back, and a lower jump
    bool right = false;  // Right held: push on
    bool fire = false;   // Space held
    bool jump = false;   // Up pressed since the last step
    int now = 0;         // the frame's clock reading in milliseconds (sound repeats)
};

// Terrain and slots (terrain.cpp).
float groundY(float x);
float dipOffset(float x);
int hashA(int a, int b);
int hashB(int a, int b);
// y >= groundY(x), with the same answer, but without the ripple's two sines unless y lies
// within the 4 px ripple band around the profile.
bool atOrBelowGround(float x, float y);
void scrollStep(const StepInput& in);  // scrolling and horizontal control of one normal step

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
void reachBase();  // the player reached the level's base: the bonus and the base sequence begin
void addScore(int points, float x, float y);
void checkExtraLives();

// Blood and blasts (particles.cpp).
void spawnBlood(float x, float y, int color, int count);
void updateBlood(float dt);
void blastAt(float x, float y);

// ---- pieces of the logic step, in the order the step runs them (also used by tests) ---------

// The player's contact rectangle in screen coordinates (larger while super mode runs).
struct PlayerBox {
    float x, y, w, h;
};
PlayerBox playerContactBox();

void deathStep();                                         // a step while dying (player.cpp)
void restoreMusicAfterSuper();                            // the music once super mode is over (player.cpp)
void baseStep();                                          // a step of the base sequence (scoring.cpp)
void pitFallStep();                                       // a step while falling into a pit (player.cpp)
bool playerVerticalMotion(float g, const StepInput& in);  // jump, gravity, landing; true: entered a pit (player.cpp)
bool belowScreenGuard(float g);                           // true: the guard killed the player (player.cpp)
void fireControl(const StepInput& in);                    // Space, mud, cooldown, side shots (shots.cpp)
void shotSize(const TShot& s, float& w, float& h);        // hit size of a shot (shots.cpp)
void updatePointPopups();                                 // popups rise and fade (scoring.cpp)
