// The planning player. The logic is deterministic and the whole run is a plain record, so the
// planner copies the game, plays a few candidate plans ahead on it (heard and felt nowhere, its
// keys given to each step as the frame loop gives the player's), and follows the best: it sees every hazard, drop and
// spawn to come exactly as the game will make them. Between searches it checks that the plan it follows is still clean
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

constexpr int horizonSteps = 90;     // 1.5 s looked ahead
constexpr int jumpSteps = 80;        // a whole jump and a little ground after it
constexpr int checkEvery = 8;        // steps between two checks of the plan followed
constexpr int uncleanPatience = 24;  // steps a plan that hurts is followed before the next search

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
double worth() { return score + 20000.0 * energy + 60000.0 * lives + 3000.0 * firePower + 20.0 * mud + cameraX; }

// Plays the plan ahead from the kept game for `steps` logic steps (or to a base, or to the first
// harm: a plan that hurts is worth only how late it hurts), then puts the game back.
Outcome playAhead(const PlannerPlan& plan, int steps, int firstStep) {
    setPlayAhead(true);
    const int now = milliSecs();  // the clock stands still while the plan plays ahead
    const int livesBefore = lives, energyBefore = energy;
    const double worthBefore = worth();
    Outcome out;
    out.clean = true;
    for (int k = 0; k < steps; k++) {
        AutoplayKeys keys = planKeys(plan, k, firstStep + k);
        StepInput in;
        in.left = keys.left;
        in.right = keys.right;
        in.fire = keys.space;
        // A press the frame loop holds for the next step comes with the plan's first step.
        in.jump = keys.up || (k == 0 && frameLoop.jumpPending);
        in.now = now;
        logicStep(in);
        if (dying || inPit || gameOver || lives < livesBefore) {
            out.clean = false;
            out.value = -2e9 + 1e6 * k;
            break;
        }
        if (energy < energyBefore) {
            out.clean = false;
            out.value = -1e9 + 1e6 * k;
            break;
        }
        if (baseTimer > 0) break;  // the base ends the level: nothing more can go wrong
    }
    if (out.clean) out.value = worth() - worthBefore + (baseTimer > 0 ? 1e6 : 0.0);
    setPlayAhead(false);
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

// Tries the candidates and returns the best: a clean plan without a jump when there is one,
// else the best with a jump, else (nothing clean) the best of the low jumps and the plans that
// keep the mud back too. clean tells whether the plan returned is clean.
PlannerPlan search(bool upHeld, int step, bool& clean) {
    static const int jumpTimes[] = {0, 2, 4, 6, 9, 12, 16, 20, 25, 30, 36};
    static const int moves[] = {PlanNone, PlanPush, PlanBack, PlanPushInAir};
    PlannerPlan best;
    double bestValue = -3e9;
    clean = false;
    auto consider = [&](const PlannerPlan& plan) {
        Outcome o = playAhead(plan, planLength(plan), step);
        if (o.value > bestValue) {
            bestValue = o.value;
            best = plan;
        }
        clean = clean || o.clean;
    };
    for (int move : {PlanNone, PlanPush, PlanBack}) consider({-1, move, false, false});
    for (int stage = 0; stage < 3 && !clean; stage++) {
        for (int move : moves) {
            for (int jumpAt : jumpTimes) {
                if (jumpAt == 0 && upHeld) continue;  // Up must come up before it counts again
                if (stage == 0) consider({jumpAt, move, false, false});
                if (stage == 1) consider({jumpAt, move, true, false});
                if (stage == 2) consider({jumpAt, move, false, true});
            }
            if (stage == 2) consider({-1, move, false, true});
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
        if (ap.planned && k >= 0 && ap.planClean) {
            PlannerPlan rest = remaining(ap.plan, k, ap.jumpPressed);
            keepPlan = playAhead(rest, planLength(rest), step).clean;
        }
        // With no clean plan to be had, the best one is followed a while before looking again.
        if (ap.planned && !ap.planClean && k >= 0 && k < uncleanPatience) keepPlan = true;
        if (!keepPlan) {
            ap.plan = search(ap.upHeld, step, ap.planClean);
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
