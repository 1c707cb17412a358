// One heavy frame drawn through the batched drawing layer and, in the same run, with one
// renderer call per primitive: 6,000 filled rectangles in varied colours, 300 rotated and
// scaled sprites and 200 characters of text, on the headless backend (or, with --desktop, in a
// window).
#include <benchmark/benchmark.h>
#include <png.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace {

std::vector<unsigned char> spritePng;

// A 4-cell sheet of 64 x 64 round sprites, encoded once and put in the embedded store.
void registerSprites() {
    const int cell = 64, cells = 4;
    std::vector<uint32_t> argb(static_cast<size_t>(cell * cells) * cell, 0);
    for (int c = 0; c < cells; c++)
        for (int y = 0; y < cell; y++)
            for (int x = 0; x < cell; x++) {
                int dx = x - 32, dy = y - 32;
                if (dx * dx + dy * dy > 30 * 30) continue;
                uint32_t r = 60 + c * 60, g = 255 - c * 50, b = (x * 4) & 255;
                argb[static_cast<size_t>(y) * cell * cells + c * cell + x] = 0xff000000u | r << 16 | g << 8 | b;
            }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = cell * cells;
    image.height = cell;
    image.format = PNG_FORMAT_BGRA;
    png_alloc_size_t size = 0;
    png_image_write_to_memory(&image, nullptr, &size, 0, argb.data(), 0, nullptr);
    spritePng.resize(size);
    png_image_write_to_memory(&image, spritePng.data(), &size, 0, argb.data(), 0, nullptr);
    embeddedAdd("bench_sprites.png", spritePng.data(), static_cast<int>(size));
}

struct Scene {
    Image* sprites = nullptr;
    Font* font = nullptr;
};

Scene scene;

void drawHeavyFrame() {
    cls();
    int rect = 0;
    for (int s = 0; s < 300; s++) {
        // Shapes and sprites interleave the way a game frame layers them.
        for (int k = 0; k < 20; k++, rect++) {
            setColor(rect * 37 % 256, rect * 91 % 256, rect * 53 % 256);
            setAlpha(rect % 4 == 0 ? 0.6f : 1.0f);
            float size = 3.0f + rect % 17;
            drawRect(static_cast<float>(rect * 13 % 1366), static_cast<float>(rect * 7 % 768), size, size);
        }
        setAlpha(1.0f);
        setColor(255, 255, 255);
        setRotation(s * 7.0f);
        setScale(0.5f + (s % 5) * 0.25f, 0.5f + (s % 3) * 0.3f);
        drawImage(scene.sprites, static_cast<float>(s * 41 % 1366), static_cast<float>(s * 23 % 768), s % 4);
        setRotation(0.0f);
        setScale(1.0f, 1.0f);
    }
    setColor(255, 255, 255);
    const std::string line = "SCORE 0012345  HI 0099999  LIVES 3  FANGO 120  LEVEL 4  ";  // 56
    for (int i = 0; i < 4; i++) {
        setImageFont(i % 2 ? scene.font : nullptr);
        drawText(i < 3 ? line : line.substr(0, 32), 20, 20.0f + i * 40);
    }
    setImageFont(nullptr);
    flip(1);
}

double cpuSeconds() {
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

void runFrames(benchmark::State& state, bool batched) {
    setBatching(batched);
    double start = cpuSeconds();
    for (auto _ : state) drawHeavyFrame();
    double cpu = cpuSeconds() - start;
    DrawStats stats = lastFrameStats();
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["primitives"] = stats.primitives;
    state.counters["cpu_us_per_frame"] = cpu * 1e6 / static_cast<double>(state.iterations());
    setBatching(true);
}

void BM_HeavyFrameBatched(benchmark::State& state) { runFrames(state, true); }
void BM_HeavyFrameOneCallPerPrimitive(benchmark::State& state) { runFrames(state, false); }

BENCHMARK(BM_HeavyFrameBatched)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HeavyFrameOneCallPerPrimitive)->Unit(benchmark::kMicrosecond);

// Collects the CPU time per frame of each run, to print the ratio at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(OO_Tabular) {}
    std::map<std::string, double> cpuPerFrame;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                cpuPerFrame[run.benchmark_name()] = run.GetAdjustedCPUTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // --desktop: the same frames in a real window on the OpenGL renderer (needs a display).
    Backend backend = Backend::Headless;
    for (int i = 1; i < argc; i++)
        if (!std::strcmp(argv[i], "--desktop")) backend = Backend::Desktop;
    setWindowTitle("bench_draw");
    if (!platformInit(backend) || !graphics(canvasWidth, canvasHeight, 0, 60, 0)) {
        std::fprintf(stderr, "display failed: %s\n", platformError().c_str());
        return 1;
    }
    setBlend(BlendAlpha);
    registerSprites();
    scene.sprites = loadAnimImage("bench_sprites.png", 64, 64, 0, 4);
    scene.font = loadImageFont("squared.ttf", 31, 4);  // the game's font when it is embedded
    if (!scene.sprites) {
        std::fprintf(stderr, "sprite sheet failed to load\n");
        return 1;
    }
    setImageHandle(scene.sprites, 32, 32);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    double batched = reporter.cpuPerFrame["BM_HeavyFrameBatched"];
    double single = reporter.cpuPerFrame["BM_HeavyFrameOneCallPerPrimitive"];
    if (batched > 0 && single > 0)
        std::printf("one call per primitive / batched, CPU time per frame: %.2f\n", single / batched);
    benchmark::Shutdown();
    platformShutdown();
    return 0;
}
