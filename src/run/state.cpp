#include "run/state.h"

#include "run/run.h"

RunState runState;
ProgramState programState;

namespace {

template <typename T, int N>
void refill(T (&pool)[N]) {
    for (T& element : pool) element = T{};
}

}  // namespace

void clearPools() {
    refill(pointPopups);
    refill(poops);
    refill(slimes);
    refill(dragonBits);
    refill(bloodParticles);
    refill(hazards);
    refill(enemyShots);
    refill(shots);
}

THazard* takeHazardSlot() {
    for (THazard& h : hazards) {
        if (h.alive != 0) continue;
        h = THazard();
        return &h;
    }
    return nullptr;
}

void freeHazard(THazard& h) { h.alive = 0; }

void resetRun() {
    // A copy of a fresh record kept aside: the record is too large to build on the stack.
    static const RunState fresh;
    runState = fresh;
}
