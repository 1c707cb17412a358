// The automated players' cost in the headless runner's loop: each player plays two minutes of
// game time (7,200 passes at 60 a second, none drawn), from the start of level 1 and from the
// start of level 6 (reached with the level skip), on one seed. Counters: passes per second and
// x_realtime (game seconds per second), both of the process's processor time (the machine may be
// shared), and the level reached. Arguments: player (0 basic,
// 1 planner), first level.
#include "sim/autoplay.h"

#include <benchmark/benchmark.h>

#include <ctime>
#include <vector>

#include "platform/platform.h"
#include "run/state.h"
#include "scratch_dir.h"
#include "shell/shell.h"
#include "sim/driver.h"

namespace {

constexpr int passes = 7200;

double processSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void BM_Autoplay(benchmark::State& state) {
    const AutoplayStyle style = state.range(0) == 1 ? AutoplayStyle::Planner : AutoplayStyle::Basic;
    const int firstLevel = static_cast<int>(state.range(1));
    static ScratchDir scratch("bench-autoplay");  // the game's files, removed at exit
    appDirOverride = scratch.path;
    double cpu = 0;
    int levelReached = 0;
    for (auto _ : state) {
        SimDriver sim;
        simStart(sim, 2024, 0);
        headlessSetDrawing(false);
        Autoplayer player;
        player.style = style;
        double clock = 0;
        // The title and the level skips are not timed.
        int i = 0;
        for (; !sim.ended && (titleScreen || level < firstLevel || baseTimer > 0); i++) {
            std::vector<ReplayEvent> events;
            if (titleScreen) events.push_back({KeyEnter, i % 2 == 0});
            if (!titleScreen && baseTimer <= 0) events.push_back({KeyI, i % 2 == 0});
            clock += 1000.0 / 60.0;
            simStep(sim, static_cast<int>(clock), events);
        }
        if (sim.held[KeyI]) simStep(sim, static_cast<int>(clock += 1000.0 / 60.0), {{KeyI, false}});
        const double started = processSeconds();
        for (int p = 0; p < passes && !sim.ended; p++) {
            clock += 1000.0 / 60.0;
            simStep(sim, static_cast<int>(clock), keyTransitions(sim, autoplayDecide(player)));
        }
        cpu += processSeconds() - started;
        levelReached = level;
        headlessSetDrawing(true);
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["passes_per_s"] = passes * runs / cpu;
    state.counters["x_realtime"] = passes / 60.0 * runs / cpu;
    state.counters["level_reached"] = levelReached;
}

}  // namespace

BENCHMARK(BM_Autoplay)
    ->ArgNames({"planner", "from_level"})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({0, 6})
    ->Args({1, 6})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

BENCHMARK_MAIN();
