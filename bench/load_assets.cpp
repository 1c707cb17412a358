// Loading every image and both font sizes, as after each display opening (start-up and every
// display switch), on the headless display. Each iteration opens a fresh display (not timed) and
// times loadAssets alone, so the atlas pages are built anew every time as they are in the game.
// Counters: the pixel memory the loaded images hold (32-bit pixels of every cell) and how many
// handles are filled. The boulder outline table is timed on its own as well.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <vector>

#include "assets/assets.h"
#include "platform/platform.h"
#include "scratch_dir.h"

namespace {

std::string scratchDir() {
    static ScratchDir dir("bench-assets");  // removed at exit
    return dir.path;
}

void imageMemory(double& bytes, int& handles) {
    bytes = 0;
    handles = 0;
    for (int i = 0; i < imageTableCount; i++) {
        Image* image = *imageTable[i].handle;
        if (!image) continue;
        handles++;
        bytes += 4.0 * imageWidth(image) * imageHeight(image) * imageFrames(image);
    }
}

void BM_LoadAssets(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        releaseAssets();
        if (!graphics(canvasWidth, canvasHeight, 0, 60, 0)) {
            state.SkipWithError("no headless display");
            return;
        }
        state.ResumeTiming();
        benchmark::DoNotOptimize(loadAssets());
    }
    double bytes = 0;
    int handles = 0;
    imageMemory(bytes, handles);
    state.counters["imageMiB"] = bytes / (1024.0 * 1024.0);
    state.counters["imageHandles"] = handles;
    state.counters["fonts"] = (smallFont != nullptr) + (largeFont != nullptr);
}
BENCHMARK(BM_LoadAssets)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_MassoProfile(benchmark::State& state) {
    Pixmap* pixmap = loadPixmap("masso.png");
    if (!pixmap) {
        state.SkipWithError("masso.png missing");
        return;
    }
    int width = pixmapWidth(pixmap), height = pixmapHeight(pixmap);
    std::vector<uint32_t> pixels;
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++) pixels.push_back(readPixel(pixmap, x, y));
    freePixmap(pixmap);
    float profile[360];
    for (auto _ : state) {
        buildMassoProfile(pixels.data(), width, height, profile);
        benchmark::DoNotOptimize(profile);
    }
}
BENCHMARK(BM_MassoProfile)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (!platformInit(Backend::Headless)) {
        std::fprintf(stderr, "headless platform failed: %s\n", platformError().c_str());
        return 1;
    }
    setAppDir(scratchDir());  // the resources report goes here, not beside the benchmark
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    releaseAssets();
    platformShutdown();
    return 0;
}
