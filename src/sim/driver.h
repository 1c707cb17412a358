#pragma once
// Drives the real frame loop on the headless backend, one pass at a time, with the clock and
// the key events of each pass given by the caller (a script, a replay, the automated player or
// key noise). Every pass can be recorded into a replay. The runner, the tests and the benchmark
// all go through here.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "sim/autoplay.h"
#include "sim/replay.h"

struct SimDriver {
    bool held[keyCodeCount] = {};
    bool recording = false;
    bool playback = false;  // the events are the game's keys (a replay), not physical ones
    Replay record;
    int frames = 0;      // passes run
    bool ended = false;  // the loop has quit (Escape, close) or lost its display
    // The game's board around each pass (sim/board.h), as the desktop game has it: each game
    // recorded, a new run after a game over, the day's run, the send screen. Set after simStart,
    // with boardStartUp.
    bool board = false;
};

// Starts the game headless with the given seed; the clock reads startMs once start-up is done.
// The game's files go to appDirOverride (shell.h), which the caller sets first. False when
// start-up failed. With record, every pass from here on is kept in sim.record.
bool simStart(SimDriver& sim, int seed, int startMs, bool record = false);
// Window focus events a pass may carry besides key events (never written to a replay: the
// recorded clock already stands still while the focus is away).
constexpr int simFocusLost = -2;
constexpr int simFocusGained = -3;
// P and Pause work the player's pause, which a recording keeps as it keeps a focus pause: the
// held keys let go, then a clock that stands still; the pause keys themselves are not recorded.
inline bool isPauseKey(int key) { return key == KeyP || key == KeyPause; }

// Applies the events, sets the clock to timeMs and runs one pass of the frame loop. False once
// the loop has ended. Losing the focus lets go of every held key (recorded as releases); while
// the focus is away the game's clock stands still, and the recording keeps the clock the game
// read.
bool simStep(SimDriver& sim, int timeMs, const std::vector<ReplayEvent>& events);
// The key events that turn the held keys into the wanted ones (the automated player's keys
// only; other keys are left as they are).
std::vector<ReplayEvent> keyTransitions(const bool (&held)[keyCodeCount], const AutoplayKeys& want);
inline std::vector<ReplayEvent> keyTransitions(const SimDriver& sim, const AutoplayKeys& want) {
    return keyTransitions(sim.held, want);
}

// Random key presses and releases, about perMinute of them per minute of 60 passes a second,
// from a generator of its own so that the game's generator sees only the game's draws.
struct KeyNoise {
    uint32_t state = 1;
    double perMinute = 0;
    bool levelSkip = true;  // false: I (the level skip) is never pressed
};
KeyNoise makeKeyNoise(int seed, double perMinute);
// Appends this pass's noise events (if any) to events; held is the state before them.
void addKeyNoise(KeyNoise& noise, const bool (&held)[keyCodeCount], std::vector<ReplayEvent>& events);

// Plays a whole replay: start-up with its seed and clock, then every pass. drawPass (may be
// null) says whether pass i is drawn; afterPass (may be null) sees each pass once it has run.
// False when start-up failed.
bool simPlayReplay(SimDriver& sim, const Replay& replay, bool (*drawPass)(int pass, void* context),
                   void (*afterPass)(int pass, void* context), void* context);

// The run values as one JSON object on one line (the runner prints it at the end).
std::string runValuesJson(int frames, int seed, bool quit, const std::string& appDir);
