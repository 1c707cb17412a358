// logicStep on a busy late level: level 6, a nearly full hazard pool on and ahead of the screen,
// Space held with missiles on, and the shot, blood, slime, debris, poop and popup pools near
// full, the slimes and pieces in flight (a second run leaves the slime and debris pools empty,
// to show their share; a third has them all lying on the ground, the usual state of a long
// level). The busy state is staged once, saved, and put back every 60 steps so the pools stay
// busy and the player never reaches the base; the copy-back is counted in the time (about one
// pool copy per second of game time).
//
// Counters: steps per second, and heap allocations per step (a counting global operator new
// watches the timed loop; a step must allocate nothing).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <new>

#include "assets/assets.h"
#include "hazards/hazards.h"
#include "logic/logic.h"
#include "platform/platform.h"
#include "run/run.h"

namespace {

long allocationCount = 0;

}  // namespace

// The counting allocator. Kept out of line so the compiler does not pair malloc and free
// across the operators.
[[gnu::noinline]] void* countedAlloc(std::size_t size) {
    allocationCount++;
    void* p = std::malloc(size ? size : 1);
    if (!p) throw std::bad_alloc();
    return p;
}
[[gnu::noinline]] void countedFree(void* p) noexcept { std::free(p); }

void* operator new(std::size_t size) { return countedAlloc(size); }
void* operator new[](std::size_t size) { return countedAlloc(size); }
void operator delete(void* p) noexcept { countedFree(p); }
void operator delete[](void* p) noexcept { countedFree(p); }
void operator delete(void* p, std::size_t) noexcept { countedFree(p); }
void operator delete[](void* p, std::size_t) noexcept { countedFree(p); }

namespace {

// Everything of the run a step reads or writes: the run's record, copied whole.
RunState saved;
// Space held the whole run: the player throws all the time.
const StepInput fireHeld = {.fire = true};

void save() { saved = runState; }

void restore() { runState = saved; }

// Fills the free hazard slots with flyers, slime monsters, rocks and ghosts spread over the
// screen and just ahead of it.
void crowdHazards() {
    const HazardKind kinds[] = {Ufo, Gloop, TallRock, SpaceGhost, Zok, Masso, LowRock, Tara};
    int n = 0;
    for (THazard& h : hazards) {
        if (h.alive) continue;
        if (n >= hazardCount - 2) break;
        h = THazard();
        h.alive = 1;
        h.kind = kinds[n % 8];
        h.x = cameraX + 300 + (n * 173) % 1500;
        h.routeKey = 20;
        switch (h.kind) {
        case Ufo:
            h.w = h.drawW = 144;
            h.drawH = 110;
            h.baseY = 120;
            h.flightRate = 60;
            h.flightAmplitude = 150;
            break;
        case Zok:
            h.w = h.drawW = 448;
            h.drawH = 294;
            h.baseY = 70;
            h.flightRate = 50;
            h.flightAmplitude = 40;
            break;
        case Gloop:
            h.w = h.drawW = 92;
            h.drawH = 1.3146068f * 92;
            break;
        case TallRock:
            h.w = h.drawW = 91;
            h.drawH = 140;
            h.tallRockRequiredHits = 2;
            break;
        case SpaceGhost:
            h.w = h.drawW = 120;
            h.drawH = 180;
            break;
        case Masso:
            h.w = h.drawW = 125;
            h.drawH = 128;
            h.rollSpeed = 112;
            h.bounceDelay = 0.65f;
            break;
        case LowRock:
            h.w = h.drawW = 128;
            h.drawH = 69;
            break;
        case Tara:
            h.w = h.drawW = 58;
            h.drawH = 145;
            h.taraEntered = 1;
            break;
        case Pit:
        case Fuel:
        case Pickup: break;  // not staged
        }
        h.y = groundY(h.x + h.w / 2) - h.drawH + 2;
        if (h.kind == Ufo || h.kind == Zok) h.y = 150;
        n++;
    }
}

void fillParticlesAndDebris(bool debris) {
    for (int i = 0; i < bloodParticleCount - 24; i++) {
        TBloodParticle& p = bloodParticles[i];
        // Sprays start at body height, from just above the ground up to the flyers.
        p = {cameraX + (i * 37) % 1366,
             380.0f + (i * 13) % 220,
             (i % 2 ? 1 : -1) * 120.0f,
             -100.0f - (i * 7) % 400,
             0.75f,
             6,
             i % 4};
    }
    for (int i = 0; debris && i < slimeCount - 8; i++)
        spawnSlime(cameraX + 100 + (i * 29) % 1200, 200, 80, -250, i % 3, true);
    for (int i = 0; debris && i < dragonBitCount - 8; i++)
        spawnDebris(cameraX + 100 + (i * 31) % 1200, 150, -60 + i % 120, -280, i % 14);
    for (int i = 0; i < poopCount - 4; i++) {
        TPoop& p = poops[i];
        p = TPoop();
        p.alive = 1;
        p.x = cameraX + 700 + (i * 41) % 2000;
        p.y = 100 + (i * 7) % 300;
        p.fallSpeed = 40;
    }
    for (int i = 0; i < enemyShotCount - 4; i++) {
        TEnemyShot& e = enemyShots[i];
        e.alive = 1;
        e.x = cameraX + 700 + (i * 43) % 600;
        e.y = 50 + (i * 11) % 200;
    }
    for (int i = 0; i < pointPopupCount - 4; i++) pointPopups[i] = {cameraX + 500, 300, 1.25f, 100};
    for (int i = 0; i < shotCount - 8; i++) {
        TShot& s = shots[i];
        s = TShot();
        s.alive = 1;
        s.kind = i % 3;
        s.x = 300 + (i * 19) % 900;
        s.y = 300 + (i * 5) % 250;
        s.vx = s.kind == 0 ? 868 : 346.5f;
        s.vy = s.kind == 0 ? 0 : -600.2f;
    }
}

// Lets every slime and piece fall, land and settle, with nothing else moving.
void settleDebris() {
    for (int i = 0; i < 240; i++) {
        updateSlimes(stepDt);
        updateDragonBits(stepDt);
    }
}

void stageBusyLevel(int debris) {
    seedRnd(20261215);
    resetRun();
    level = 6;
    cameraX = 5 * levelLength + 1500;
    playerX = 400;
    playerY = groundY(cameraX + playerX);
    spawnIndex = 250;
    nextSpawnX = spawnSlotX(250);
    lastFuelLevel = 6;
    lives = 1000;
    maxEnergy = energy = 8;
    maxMud = mud = 110;
    firePower = 4;
    rocketsOn = 1;
    // Protected for the whole run: contacts are tested but hurt nobody, so no step turns into a
    // death step.
    invulnTimer = 1e9f;
    // Spawn the slots in view. Pits kill even a protected player, so none are kept in the
    // staged state; a pit spawned later comes in 1716 px ahead and cannot reach the player
    // before the next copy-back.
    for (int i = 0; i < 30; i++) {
        for (THazard& h : hazards)
            if (h.kind == Pit) h.alive = 0;
        logicStep(fireHeld);
    }
    for (THazard& h : hazards)
        if (h.kind == Pit) h.alive = 0;
    crowdHazards();
    fillParticlesAndDebris(debris != 0);
    if (debris == 2) settleDebris();
    save();
}

void BM_LogicStep(benchmark::State& state) {
    stageBusyLevel(static_cast<int>(state.range(0)));
    int sinceRestore = 0;
    long before = allocationCount;
    int normalSteps = 0;
    for (auto _ : state) {
        normalSteps += !dying && baseTimer <= 0 && !inPit;
        logicStep(fireHeld);
        if (++sinceRestore == 60) {
            restore();
            sinceRestore = 0;
        }
    }
    long allocations = allocationCount - before;
    state.SetItemsProcessed(state.iterations());
    state.counters["steps_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["allocs_per_step"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.counters["allocs_total"] = static_cast<double>(allocations);
    // Allocations of the whole program before the timed loop: shows the counter is live.
    state.counters["allocs_before"] = static_cast<double>(before);
    int alive = 0;
    for (const THazard& h : hazards) alive += h.alive;
    int resting = 0;
    for (const TSlime& p : saved.slimes) resting += p.alive && p.landed == 1;
    for (const TDragonBit& p : saved.dragonBits) resting += p.alive && p.landed == 1;
    // Slimes and pieces lying on the ground in the staged state.
    state.counters["debris_resting"] = resting;
    state.counters["hazards_alive_end"] = alive;
    // Every step should be a normal one; anything else would measure the wrong thing.
    state.counters["normal_step_share"] = static_cast<double>(normalSteps) / static_cast<double>(state.iterations());
}
// Reference for ratios on a shared, noisy machine: one groundY call (two sines), the unit
// the step's particle and debris updates are made of.
void BM_GroundY(benchmark::State& state) {
    float x = 75000;
    float sum = 0;
    for (auto _ : state) {
        sum += groundY(x);
        x += 3.7f;
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GroundY);

// Argument 1: slime and debris pools near full too, in flight; 0: those two pools empty (shows
// their share); 2: near full, all at rest on the ground.
BENCHMARK(BM_LogicStep)->Arg(1)->Arg(0)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    if (!platformInit(Backend::Headless)) {
        std::fprintf(stderr, "headless platform failed: %s\n", platformError().c_str());
        return 1;
    }
    // Real image sizes for shots and pickups, and the boulder's outline; the step runs without
    // them too.
    if (graphics(1366, 768, 0, 60, 0)) loadAssets();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    platformShutdown();
    return 0;
}
