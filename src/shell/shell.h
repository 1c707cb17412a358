#pragma once
#include "platform/platform.h"
// Start-up, the frame loop, the game flow and the display mode.

extern int fullScreen;

// Game flow (flow.cpp).
void newGame();
void reachBase();
void skipToLevelEnd();
void continueAfterDeath();

// Display mode (display.cpp). Returns false when no display could be opened at all; the caller
// then ends the program.
bool toggleFullScreen();

// Start-up and the frame loop (loop.cpp). startUp returns false when no display can be opened.
// framePass runs one pass of the loop and returns false once the player has quit (the quit
// sequence has then run) or the display was lost.
struct FrameLoop {
    int lastTime = 0;
    float accumulator = 0;
};
extern FrameLoop frameLoop;

bool startUp(Backend backend, int seed);  // seed: SeedRnd value (the game passes milliSecs())
bool framePass();
void quitSequence();
