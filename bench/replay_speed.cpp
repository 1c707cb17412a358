// Replay speed: one level-1 run of the automated player, from the title to the first base (or
// 60 s of game time), recorded in memory and replayed at full speed, with every frame drawn into
// the software canvas and with drawing skipped. The counter x_realtime is game seconds per
// wall second.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "build_info.h"
#include "platform/platform.h"
#include "run/state.h"
#include "scratch_dir.h"
#include "shell/shell.h"
#include "sim/autoplay.h"
#include "sim/driver.h"
#include "sim/replay.h"

namespace {

const Replay& levelOneRun() {
    static const Replay replay = [] {
        static ScratchDir scratch("bench-replay");  // the game's files, removed at exit
        appDirOverride = scratch.path;
        SimDriver sim;
        simStart(sim, 2024, 0, /*record=*/true);
        headlessSetDrawing(false);
        Autoplayer player;
        double clock = 0;
        for (int i = 0; i < 60 * 60 + 120 && !sim.ended && level == 1; i++) {
            clock += 1000.0 / 60.0;
            simStep(sim, static_cast<int>(clock), keyTransitions(sim, autoplayDecide(player)));
        }
        headlessSetDrawing(true);
        return sim.record;
    }();
    return replay;
}

bool drawEvery(int, void*) { return true; }
bool drawNone(int, void*) { return false; }

void replayAtFullSpeed(benchmark::State& state, bool draw) {
    const Replay& replay = levelOneRun();
    double gameSeconds = (replay.frames.back().time - replay.start) / 1000.0;
    double wall = 0;
    for (auto _ : state) {
        SimDriver sim;
        auto started = std::chrono::steady_clock::now();
        simPlayReplay(sim, replay, draw ? drawEvery : drawNone, nullptr, nullptr);
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        benchmark::DoNotOptimize(cameraX);
    }
    state.counters["game_s"] = gameSeconds;
    state.counters["x_realtime"] = gameSeconds * static_cast<double>(state.iterations()) / wall;
}

void BM_ReplayDrawn(benchmark::State& state) { replayAtFullSpeed(state, true); }
void BM_ReplayNotDrawn(benchmark::State& state) { replayAtFullSpeed(state, false); }

}  // namespace

BENCHMARK(BM_ReplayDrawn)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ReplayNotDrawn)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
