// Whole frames, drawn and presented, on the canvas of the headless runner: an empty frame (clear
// and present), the title, a level-1 and a level-5 frame of play reached by the automated player
// (with the level skip), and the busiest staged frame. Compare each with the empty frame of the
// same run. Counters: draw calls and primitives of the last presented frame.
//
// The software canvas by default; FANGORAMA_BENCH_CANVAS=opengl draws with the desktop's OpenGL
// renderer in a window on DISPLAY (e.g. Xvfb with Mesa's llvmpipe), not read back. CPU time is
// the whole process's, so a renderer's own threads count. Not with SDL_VIDEODRIVER=offscreen:
// there llvmpipe rasterises a frame only when something reads it, so a frame nobody reads is
// mostly dropped at the next clear (an empty frame measures 2 us, and now and then a frame costs
// 100 ms when the queued work overflows).
//
// FANGORAMA_BENCH_SNAPSHOTS=DIR saves each measured frame, read back, as DIR/NAME.png, and the
// busy frame staged at several camera positions and levels too, so that two builds' pictures can
// be compared byte for byte.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "build_info.h"
#include "busy_frame.h"
#include "platform/platform.h"
#include "render/render.h"
#include "run/state.h"
#include "scratch_dir.h"
#include "shell/shell.h"
#include "sim/autoplay.h"
#include "sim/driver.h"

namespace {

bool openGl() {
    const char* canvas = std::getenv("FANGORAMA_BENCH_CANVAS");
    return canvas && std::strcmp(canvas, "opengl") == 0;
}

// Starts the game headless and plays it undrawn: the automated player on the title (when
// play is set) and in play, with the level skip pressed until the level is reached, then
// framesAfter more passes.
bool playTo(bool play, int wantedLevel, int framesAfter) {
    static ScratchDir scratch("bench-frame");  // the game's files, removed at exit
    appDirOverride = scratch.path;
    if (openGl()) headlessSetCanvas(HeadlessCanvas::OpenGl);
    SimDriver sim;
    if (!simStart(sim, 2024, 0)) return false;
    headlessSetReadBack(false);
    headlessSetDrawing(false);
    Autoplayer player;
    double clock = 0;
    int after = 0;
    for (int i = 0; i < 100000 && !sim.ended && after < framesAfter; i++) {
        std::vector<ReplayEvent> events;
        if (play) {
            events = keyTransitions(sim, autoplayDecide(player));
            bool skipping = level < wantedLevel && titleScreen == 0 && baseTimer <= 0 && !dying;
            if (skipping) events.push_back({KeyI, i % 2 == 0});
        }
        clock += 1000.0 / 60.0;
        simStep(sim, static_cast<int>(clock), events);
        if (!play || (level >= wantedLevel && titleScreen == 0 && baseTimer <= 0)) after++;
    }
    headlessSetDrawing(true);
    return !sim.ended;
}

void reportStats(benchmark::State& state) {
    DrawStats stats = lastFrameStats();
    state.counters["drawCalls"] = stats.drawCalls;
    state.counters["primitives"] = stats.primitives;
}

void snapshot(const std::string& name, void (*draw)()) {
    const char* dir = std::getenv("FANGORAMA_BENCH_SNAPSHOTS");
    if (!dir) return;
    headlessSetReadBack(true);
    draw();
    headlessSetReadBack(false);
    if (!saveCanvasPng(std::string(dir) + "/" + name + ".png"))
        std::fprintf(stderr, "bench_frame_cost: cannot write the snapshot %s\n", name.c_str());
}

void BM_Empty(benchmark::State& state) {
    if (!playTo(false, 1, 1)) return state.SkipWithError("start-up failed");
    for (auto _ : state) {
        cls();
        flip(0);
    }
    reportStats(state);
}

void BM_Title(benchmark::State& state) {
    if (!playTo(false, 1, 120)) return state.SkipWithError("start-up failed");
    for (auto _ : state) drawTitle();
    reportStats(state);
    snapshot("title", drawTitle);
}

void BM_LevelOne(benchmark::State& state) {
    if (!playTo(true, 1, 900)) return state.SkipWithError("start-up failed");
    for (auto _ : state) drawFrame();
    reportStats(state);
    snapshot("level1", drawFrame);
}

void BM_LevelFive(benchmark::State& state) {
    if (!playTo(true, 5, 900)) return state.SkipWithError("start-up failed");
    for (auto _ : state) drawFrame();
    reportStats(state);
    snapshot("level5", drawFrame);
}

void BM_Busy(benchmark::State& state) {
    if (!playTo(false, 1, 1)) return state.SkipWithError("start-up failed");
    titleScreen = 0;
    stageBusyFrame();
    for (auto _ : state) drawFrame();
    reportStats(state);
    snapshot("busy", drawFrame);
    for (int k = 1; k <= 12; k++) {
        stageBusyFrame(211.5f * static_cast<float>(k));
        level = 1 + k % 5;
        snapshot("busy" + std::to_string(k), drawFrame);
    }
}

// With --benchmark_repetitions=N the least of the repetitions is reported too: on a shared,
// loaded machine it is the steadiest figure to take ratios of.
double least(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

BENCHMARK(BM_Empty)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime()->ComputeStatistics("min", least);
BENCHMARK(BM_Title)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime()->ComputeStatistics("min", least);
BENCHMARK(BM_LevelOne)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime()->ComputeStatistics("min", least);
BENCHMARK(BM_LevelFive)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime()->ComputeStatistics("min", least);
BENCHMARK(BM_Busy)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime()->ComputeStatistics("min", least);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    platformShutdown();
    return 0;
}
