// The planning player. The logic is deterministic and the whole run is a plain record, so the
// planner copies the game, plays a few candidate plans ahead in a dry run (no sound, no rumble,
// its own keys), and follows the best: it sees every hazard, drop and spawn to come exactly as
// the game will make them. Between searches it checks that the plan it follows is still clean
// (no life or energy lost), which is one play-ahead every few steps.
#include "sim/planner.h"

#include <algorithm>

#include "audio/audio.h"
#include "base/random.h"
#include "logic/logic.h"
#include "platform/platform.h"
#include "run/state.h"
#include "shell/shell.h"

namespace {

// Everything a logic step reads or writes: the run, the program's values, the music's channels
// and the random generator.
struct GameCopy {
    RunState run;
    ProgramState program;
    AudioState audio;
    unsigned long long random = 0;
};

GameCopy start;  // the game as it stands at the decision

void keep(GameCopy& copy) {
    copy.run = runState;
    copy.program = programState;
    copy.audio = audioState;
    copy.random = rndState();
}

void putBack(const GameCopy& copy) {
    runState = copy.run;
    programState = copy.program;
    audioState = copy.audio;
    setRndState(copy.random);
}

constexpr int horizonSteps = 90;  // 1.5 s looked ahead
constexpr int jumpSteps = 80;     // a whole jump and a little ground after it
constexpr int checkEvery = 4;     // steps between two checks of the plan followed

bool shootable(const THazard& h) {
    switch (h.kind) {
    case Zok:
    case Ufo:
    case Gloop:
    case TallRock:
    case Masso: return true;
    case SpaceGhost: return h.ghostHits <= 6;
    default: return false;
    }
}

// Mud at what can be shot ahead, let go one step in four so that the mud keeps coming back.
bool wantFire(int step) {
    if (mud < 4 || step % 4 == 0) return false;
    for (const THazard& h : hazards) {
        if (!h.alive || !shootable(h)) continue;
        float sx = h.x - cameraX;
        if (sx + h.w > playerX && sx < playerX + 700) return true;
    }
    return false;
}

// The keys of step k of a plan; step is the game's step count then (for the mud's rhythm).
AutoplayKeys planKeys(const PlannerPlan& plan, int k, int step) {
    AutoplayKeys keys;
    keys.up = k == plan.jumpAt;
    keys.left = plan.move == PlanBack || (plan.lowJump && k == plan.jumpAt);
    keys.right = plan.move == PlanPush || (plan.move == PlanPushInAir && airborne && k > plan.jumpAt);
    if (keys.left) keys.right = false;
    keys.space = !plan.holdFire && wantFire(step);
    return keys;
}

struct Outcome {
    bool clean = false;  // no life and no energy lost
    double value = 0;
};

// What the game's state is worth to the planner: points, energy, fire power, mud and the
// distance run.
double worth() {
    return score + 20000.0 * energy + 60000.0 * lives + 3000.0 * firePower + 20.0 * mud + cameraX;
}

// Plays the plan ahead from the kept game for `steps` logic steps (or to a base), then puts the
// game back.
Outcome playAhead(const PlannerPlan& plan, int steps, int firstStep) {
    setDryRun(true);
    const int livesBefore = lives, energyBefore = energy;
    const double worthBefore = worth();
    Outcome out;
    int k = 0;
    bool lost = false;
    for (; k < steps; k++) {
        AutoplayKeys keys = planKeys(plan, k, firstStep + k);
        setDryRunKey(KeyLeft, keys.left);
        setDryRunKey(KeyRight, keys.right);
        setDryRunKey(KeySpace, keys.space);
        if (keys.up) jumpRequest = 1;  // a press of Up, as the frame loop takes it
        logicStep();
        if (dying || inPit || gameOver || lives < livesBefore) {
            lost = true;
            break;
        }
        if (baseTimer > 0) break;  // the base ends the level: nothing more can go wrong
    }
    if (lost) {
        // A later loss is the lesser evil.
        out.value = -1e9 + 1e5 * k;
    } else {
        out.clean = energy >= energyBefore;
        out.value = worth() - worthBefore + (baseTimer > 0 ? 1e6 : 0.0);
    }
    setDryRun(false);
    putBack(start);
    return out;
}

int planLength(const PlannerPlan& plan) {
    return plan.jumpAt >= 0 && plan.jumpAt + jumpSteps > horizonSteps ? plan.jumpAt + jumpSteps : horizonSteps;
}

// What is left of a plan `k` steps after it began: its jump, unless pressed already (one that
// is overdue comes at once).
PlannerPlan remaining(PlannerPlan plan, int k, bool jumpPressed) {
    plan.jumpAt = jumpPressed || plan.jumpAt < 0 ? -1 : std::max(plan.jumpAt - k, 0);
    return plan;
}

// Tries every candidate and returns the best; the plan is kept as it was when none beats it.
PlannerPlan search(bool upHeld, int step) {
    static const int jumpTimes[] = {-1, 0, 2, 4, 6, 9, 12, 16, 20, 25, 30, 36};
    static const int moves[] = {PlanNone, PlanPush, PlanBack, PlanPushInAir};
    PlannerPlan best;
    double bestValue = -2e9;
    bool found = false;
    // Stage one: the usual plans; stage two, only when none of them is clean: low jumps and
    // holding the mud back.
    for (int stage = 0; stage < 2 && !found; stage++) {
        for (int move : moves) {
            for (int jumpAt : jumpTimes) {
                if (jumpAt == 0 && upHeld) continue;  // Up must come up before it counts again
                for (int variant = 0; variant < (stage == 0 ? 1 : 3); variant++) {
                    PlannerPlan plan;
                    plan.jumpAt = jumpAt;
                    plan.move = move;
                    plan.lowJump = variant == 1;
                    plan.holdFire = variant == 2;
                    if (stage == 1 && variant == 1 && jumpAt < 0) continue;
                    Outcome o = playAhead(plan, planLength(plan), step);
                    if (o.value > bestValue) {
                        bestValue = o.value;
                        best = plan;
                    }
                    found = found || o.clean;
                }
            }
        }
    }
    return best;
}

}  // namespace

AutoplayKeys plannerDecide(Autoplayer& ap) {
    AutoplayKeys keys;
    if (autoplayScreenKeys(ap, keys)) {
        ap.planned = false;
        return keys;
    }
    if (baseTimer > 0 || inPit) {
        ap.planned = false;
        return keys;
    }

    const int step = frameLoop.steps;
    int k = step - ap.planStart;
    if (!ap.planned || k < 0 || step - ap.lastCheck >= checkEvery) {
        keep(start);
        bool keepPlan = false;
        if (ap.planned && k >= 0) {
            PlannerPlan rest = remaining(ap.plan, k, ap.jumpPressed);
            keepPlan = playAhead(rest, planLength(rest), step).clean;
        }
        if (!keepPlan) {
            ap.plan = search(ap.upHeld, step);
            ap.planStart = step;
            ap.planned = true;
            ap.jumpPressed = false;
            k = 0;
        }
        ap.lastCheck = step;
    }
    keys = planKeys(ap.plan, k, step);
    // The jump is pressed once, late rather than never when a pass ran two steps; a press needs
    // Up up in the pass before.
    keys.up = ap.plan.jumpAt >= 0 && k >= ap.plan.jumpAt && !ap.jumpPressed && !ap.upHeld;
    if (keys.up) ap.jumpPressed = true;
    ap.upHeld = keys.up;
    return keys;
}
