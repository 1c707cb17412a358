// The player's contact box against a full pool of 40 mixed hazards, as the contact pass tests
// it every step: time per pass over the pool.
#include <benchmark/benchmark.h>

#include "hazards/hazards.h"
#include "run/run.h"

namespace {

struct KindSize {
    HazardKind kind;
    float w, h;
};

// Every kind the contact pass tests, with its size at spawn.
const KindSize kinds[] = {
    {LowRock, 128, 69}, {Zok, 448, 294}, {Gloop, 89, 117}, {TallRock, 91, 140},    {Ufo, 144, 110},
    {Masso, 125, 128},  {Tara, 58, 145}, {Fuel, 55, 64},   {SpaceGhost, 120, 180}, {Pickup, 64, 59},
};

// Spread over two screens around the player so that most are box misses, some reach the
// outline strips and a few hit.
void fillPool() {
    cameraX = 10000;
    playerX = 256;
    playerY = 612;
    superTimer = 0;
    for (int i = 0; i < hazardCount; i++) {
        const KindSize& k = kinds[i % 10];
        THazard& h = hazards[i];
        h = THazard();
        h.alive = 1;
        h.kind = k.kind;
        h.w = k.w;
        h.drawW = k.w;
        h.drawH = k.h;
        h.x = cameraX - 200 + i * 70.0f;
        h.y = k.kind == Zok || k.kind == Ufo ? 120 + (i % 3) * 150 : 612 - k.h;
        h.phase = i * 10.0f;
        h.taraEntered = 1;
    }
}

void BM_ContactBoxAgainstPool(benchmark::State& state) {
    fillPool();
    PlayerBox box = playerContactBox();
    for (auto _ : state) {
        int hits = 0;
        for (const THazard& h : hazards)
            if (h.alive && h.kind != Pit) hits += hazardHit(h, box.x, box.y, box.w, box.h);
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(state.iterations() * hazardCount);
}
BENCHMARK(BM_ContactBoxAgainstPool);

// The same pool against a bullet-sized box, as the shot pass tests it.
void BM_BulletAgainstPool(benchmark::State& state) {
    fillPool();
    float bx = playerX + 300, by = playerY - 81;
    for (auto _ : state) {
        int hits = 0;
        for (const THazard& h : hazards)
            if (h.alive && h.kind != Pit) hits += hazardHit(h, bx, by, 24, 10);
        benchmark::DoNotOptimize(hits);
        bx = bx > 1300 ? playerX + 102 : bx + 14.5f;  // a bullet's step
    }
    state.SetItemsProcessed(state.iterations() * hazardCount);
}
BENCHMARK(BM_BulletAgainstPool);

}  // namespace

BENCHMARK_MAIN();
