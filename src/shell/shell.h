#pragma once
#include <string>

#include "base/daily.h"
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

// The run started again in place (session.cpp): as start-up leaves it with that seed, the
// display, sounds, record and options left as they are.
void restartRun(int seed);
void returnToTitle();  // a new run from the clock on the title, its music playing

// Display mode (display.cpp). Returns false when no display could be opened at all; the caller
// then ends the program.
bool toggleFullScreen();
void toggleMute();  // M: every sound silenced or back; kept in the options

// The settings screen (settings.cpp): opened from the title and the pause; while it is open
// framePass hands it the keys and the pointer and runs no logic step.
bool settingsOpen();
void openSettings();
void closeSettings();
bool settingsPass();  // false when the display could not be opened again
// The options' key bindings into the platform's key map (start-up, and as the screen closes).
void applyKeyBindings();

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

// Where the run being played began: start-up, or a restart in place (restartRun). A replay that
// starts with this seed and clock gives the run from there; serial counts the starts, so a
// recorder sees each new one.
struct RunOrigin {
    int seed = 0;
    int start = 0;  // the clock when it began (frameLoop.lastTime then)
    unsigned serial = 0;
};
extern RunOrigin runOrigin;

// Where the game's files (settings, reports) go, in place of the executable's directory; empty
// for the executable's directory. Tests and the headless runner set it before startUp.
extern std::string appDirOverride;

bool startUp(Backend backend, int seed);  // seed: SeedRnd value (the headless runner's --seed)
bool startUp(Backend backend);            // seeds from the clock, as the game does
bool framePass();
void quitSequence();

// The day's run (daily.cpp), driven by the game's own loops (the desktop's and the page's), not
// by the runner: a replay holds its effect (the restart with the day's seed starts a recording).
struct DailyRun {
    bool on = false;  // the game being played is the day's run
    CivilDate date;   // today, as the wall clock last said (UTC)
    int seed = 0;
    int best = 0;            // today's best, as kept beside the record
    bool overSeen = false;   // its game over has come (its best is kept then)
    bool unsaved = false;    // the last save of the best failed: tried again at the next chance
    bool enterHeld = false;  // the Enter pressed to start it, let go before the next pass
};
extern DailyRun dailyRun;
void dailyRunStartUp();  // after startUp: today's date and best, the title's note
// Before a pass: D on the title (a pad's Y) restarts the run with the day's seed and presses
// Enter for it. True when it did (a recording then starts anew from here).
bool dailyRunKeys();
void dailyRunAfterPass();  // after a pass: the best kept at game over, the HUD note
void dailyRunQuit();       // the game ends: a day's run still going keeps its best
