#pragma once
#include <string>

#include "platform/platform.h"
#include "storage/options.h"
// Start-up, the frame loop, the game flow and the display mode.

extern int fullScreen;  // 1 while the display is full screen

// The player's options as the options file keeps them, and this run's own choices from the
// command line (--fullscreen, --windowed, --mute), which the file does not keep. Set the choices
// before startUp.
struct RunChoices {
    int fullScreen = -1;  // -1: as the options say; 0: a window; 1: full screen
    bool mute = false;    // start muted whatever the options say
};
extern RunChoices runChoices;
extern PlayerOptions keptOptions;  // read at start-up; each change writes it whole
// The options file's folder: the record's (the files folder, or the player's own when the
// settings file there cannot be read), else the files folder.
std::string optionsFolder();

// Game flow (flow.cpp).
void newGame();
void skipToLevelEnd();
void continueAfterDeath();

// Display mode (display.cpp). Returns false when no display could be opened at all; the caller
// then ends the program.
bool toggleFullScreen();
void toggleMute();  // M: every sound silenced or back; kept in the options

// Start-up and the frame loop (loop.cpp). startUp returns false when no display can be opened.
// framePass runs one pass of the loop and returns false once the player has quit (the quit
// sequence has then run) or the display was lost.
struct FrameLoop {
    int lastTime = 0;
    float accumulator = 0;
    int steps = 0;             // logic steps run since start-up (tests and the headless runner)
    bool displayLost = false;  // the loop ended because no display could be reopened
    bool jumpPending = false;  // Up was pressed in play and no logic step has run since
};
extern FrameLoop frameLoop;

// Where the game's files (settings, reports) go, in place of the executable's directory; empty
// for the executable's directory. Tests and the headless runner set it before startUp.
extern std::string appDirOverride;

bool startUp(Backend backend, int seed);  // seed: SeedRnd value (the headless runner's --seed)
bool startUp(Backend backend);            // seeds from the clock, as the game does
bool framePass();
void quitSequence();
