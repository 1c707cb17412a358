#pragma once
// The automated player of the headless runner: it reads the game state each frame and decides
// which keys to hold, as a decent player would. It leaves the game as it found it (the planner
// plays ahead on the game itself, silently, then puts every value back).

struct AutoplayKeys {
    bool up = false, space = false, left = false, right = false, enter = false;
};

// The automated players. Basic: the first one (reacts to what is close, jumps at a fixed lead),
// which the runner and the recorded runs use by default; it seldom gets past level 3. Planner:
// plays candidate plans ahead on a copy of the game and follows the best (planner.cpp); it
// reaches the late levels, at 10 to 20 times the basic player's cost.
enum class AutoplayStyle { Basic, Planner };

// Horizontal keys of a plan.
enum : int {
    PlanNone = 0,       // neither Left nor Right
    PlanPush = 1,       // Right held: the rider moves ahead, and at the right edge the run speeds up
    PlanBack = 2,       // Left held: the rider moves back and the run slows
    PlanPushInAir = 3,  // Right held only while in the air after the plan's jump
};

// One plan of the planner, counted in logic steps from its start.
struct PlannerPlan {
    int jumpAt = -1;  // the step at which Up is pressed; -1: no jump
    int move = PlanNone;
    bool lowJump = false;   // Left held at the jump: the lower, shorter jump
    bool holdFire = false;  // no mud thrown
};

struct Autoplayer {
    AutoplayStyle style = AutoplayStyle::Basic;
    int frame = 0;
    int enterWait = 0;  // frames to wait before pressing Enter again
    bool continueSpace = false;
    bool upHeld = false;     // Up must be let go between two jumps
    float jumpLead = 0.18f;  // seconds of run ahead of an obstacle at which a jump starts
    // The planner's plan: when it began and was last checked (logic steps), and whether its
    // jump has been pressed.
    PlannerPlan plan;
    bool planned = false;
    bool planClean = false;  // the plan loses no energy as far as it was played ahead
    int planStart = 0;
    int lastCheck = 0;
    bool jumpPressed = false;
};

// The players by name for the command line: "basic", "planner". False for another.
bool autoplayStyleNamed(const char* name, AutoplayStyle& style);

// Decides the keys to hold during the next frame pass.
AutoplayKeys autoplayDecide(Autoplayer& player);
