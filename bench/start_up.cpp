// Launch to the first title frame: the game's start-up (display, images and fonts, high score,
// the sound bank, the first music) and its first drawn title frame, as the game runs them.
// The desktop backend (a window: needs a display, e.g. Xvfb; SDL_AUDIODRIVER=dummy serves
// without a sound card) when one can open, else the headless one. The process's own start (the
// libraries loaded before main) is not in it: bench/launch.py times the game's launch whole.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "assets/assets.h"
#include "audio/audio.h"
#include "platform/platform.h"
#include "render/render.h"
#include "scratch_dir.h"
#include "shell/shell.h"

namespace {

Backend chosenBackend() {
    const char* display = std::getenv("DISPLAY");
    return display && *display ? Backend::Desktop : Backend::Headless;
}

void BM_LaunchToFirstTitleFrame(benchmark::State& state) {
    static ScratchDir scratch("bench-start");  // the game's files, removed at exit
    appDirOverride = scratch.path;
    Backend backend = chosenBackend();
    for (auto _ : state) {
        if (!startUp(backend, 1)) {
            state.SkipWithError(("start-up failed: " + platformError()).c_str());
            break;
        }
        drawTitle();
        state.PauseTiming();
        freeAudio();
        releaseAssets();
        platformShutdown();
        state.ResumeTiming();
    }
    state.SetLabel(backend == Backend::Desktop ? "desktop" : "headless");
}

}  // namespace

// One launch per run: SDL's X11 driver does not come up a second time in one process. Wall time
// is the launch as the player waits for it; CPU time is the main thread's.
BENCHMARK(BM_LaunchToFirstTitleFrame)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

BENCHMARK_MAIN();
