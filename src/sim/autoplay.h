#pragma once
// The automated player of the headless runner: it reads the game state each frame and decides
// which keys to hold, as a decent player would. It never changes the game state.

struct AutoplayKeys {
    bool up = false, space = false, left = false, right = false, enter = false;
};

struct Autoplayer {
    int frame = 0;
    int enterWait = 0;  // frames to wait before pressing Enter again
    bool continueSpace = false;
    bool upHeld = false;     // Up must be let go between two jumps
    float jumpLead = 0.18f;  // seconds of run ahead of an obstacle at which a jump starts
};

// Decides the keys to hold during the next frame pass.
AutoplayKeys autoplayDecide(Autoplayer& player);
