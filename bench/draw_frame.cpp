// drawFrame on the busiest frame we can stage: every pool full and on screen, every hazard kind,
// a base in view (two bases are 15000 pixels apart, so only one can be on screen), the base panel
// and the HUD. Measured three ways in the same run:
//   Calls     - the game's drawing code alone (the headless layer accepts and drops the calls);
//   Batched   - the whole frame on the software canvas with batching;
//   Unbatched - the same with one renderer call per primitive.
// Counters: draw calls and primitives of the last presented frame.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "assets/assets.h"
#include "busy_frame.h"
#include "platform/platform.h"
#include "render/render.h"
#include "run/run.h"

namespace {

void reportStats(benchmark::State& state) {
    DrawStats stats = lastFrameStats();
    state.counters["drawCalls"] = stats.drawCalls;
    state.counters["primitives"] = stats.primitives;
}

void BM_DrawFrameCalls(benchmark::State& state) {
    stageBusyFrame();
    setBatching(true);
    drawFrame();  // one real frame for the counters
    reportStats(state);
    headlessSetDrawing(false);
    for (auto _ : state) drawFrame();
    headlessSetDrawing(true);
}

void BM_DrawFrameBatched(benchmark::State& state) {
    stageBusyFrame();
    setBatching(true);
    for (auto _ : state) drawFrame();
    reportStats(state);
}

void BM_DrawFrameUnbatched(benchmark::State& state) {
    stageBusyFrame();
    setBatching(false);
    for (auto _ : state) drawFrame();
    reportStats(state);
    setBatching(true);
}

BENCHMARK(BM_DrawFrameCalls)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawFrameBatched)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawFrameUnbatched)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    if (!platformInit(Backend::Headless) || !graphics(1366, 768, 0, 60, 0)) {
        std::fprintf(stderr, "headless display failed: %s\n", platformError().c_str());
        return 1;
    }
    loadAssets();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    platformShutdown();
    return 0;
}
