#pragma once
// The automated player of the headless runner: it reads the game state each frame and decides
// which keys to hold, as a decent player would. It never changes the game state.

struct AutoplayKeys {
    bool up = false, space = false, left = false, right = false, enter = false;
};

struct Autoplayer {
    // false: the first automated player (reacts to what is close, jumps at a fixed lead), which
    // the runner and the recorded runs use. true: it looks ahead along the path a jump would take
    // (pushing ahead or not) and jumps at the first moment that clears everything.
    bool lookAhead = false;
    int frame = 0;
    bool pushing = false;  // holding Right through the jump under way
    int enterWait = 0;     // frames to wait before pressing Enter again
    bool continueSpace = false;
    bool upHeld = false;     // Up must be let go between two jumps
    float jumpLead = 0.18f;  // seconds of run ahead of an obstacle at which a jump starts
};

// Decides the keys to hold during the next frame pass.
AutoplayKeys autoplayDecide(Autoplayer& player);
