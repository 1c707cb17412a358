#pragma once
// A submitted run played through the game's own code: the replay parsed and checked against
// the board's limits, then played headless and undrawn as the runner plays it, and what the run
// did read from the game as it went.
//
// The game keeps its state in globals (one run per process), so a replay is played in a worker
// process of its own (workers.h), never on a server thread.
#include <string>

struct RunLimits {
    int maxFrames = 2 * 60 * 60 * 60;  // two hours of passes at 60 a second
};

struct RunOutcome {
    bool ok = false;
    std::string error;  // one line, when not ok
    int score = 0;      // the best score of any game in the run
    int level = 1;      // the highest level reached
    int livesLost = 0;
    int frames = 0;  // passes played, less a last pass that only quit with Escape (as the runner counts)
    int seed = 0;
};

// Plays replayText in this process; the game's files go to a fresh folder under scratchBase,
// removed afterwards. Not thread-safe (the game's state is global).
RunOutcome playSubmittedRun(const std::string& replayText, const RunLimits& limits, const std::string& scratchBase);

// The outcome as one JSON line and back (the worker's answer to the server).
std::string outcomeToJson(const RunOutcome& outcome);
RunOutcome outcomeFromJson(const std::string& line);
