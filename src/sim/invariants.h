#pragma once
// Checks of the run state that must hold after every frame, for long automated runs.
#include <string>

struct InvariantWatch {
    bool primed = false;
    float lastCameraX = 0;
    int lastScore = 0;
    int lastLevel = 1;
    int wasGameOver = 0;
    int wasTitle = 1;
    float pitPlayerX = 0;  // where the last pit fall put the player
};

// False with a reason when a value is NaN or infinite, out of its range, or moved the wrong way.
bool checkInvariants(InvariantWatch& watch, std::string& why);
