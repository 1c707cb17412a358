// Loading the sound bank from the embedded store: the time of initAudio's 26 loads and the
// memory their decoded samples hold, on the mixer (SDL's dummy output, the desktop's decoding
// path without a sound card) and on the silent layer of the headless backend.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "audio/audio.h"
#include "platform/audio/audio_layer.h"
#include "platform/platform.h"
#include "scratch_dir.h"

namespace {

struct BankFile {
    const char* name;
    int flags;
};

const BankFile bankFiles[] = {
    {"salto.wav", 0},    {"mortenemici.wav", 0}, {"esplosione.wav", 0}, {"rock.wav", 0},       {"spalt.wav", 0},
    {"taradead.wav", 0}, {"taraok.wav", 0},      {"base.wav", 0},       {"suonocacca.wav", 0}, {"ufo.ogg", 1},
    {"ovnix.wav", 1},    {"morteplayer.wav", 0}, {"fire.wav", 0},       {"nofango.wav", 0},    {"spacedead.wav", 0},
    {"intro.ogg", 0},    {"musica.ogg", 0},      {"saints.ogg", 0},     {"popeye.ogg", 0},     {"pacland.ogg", 0},
    {"bonus.wav", 0},    {"corre.wav", 0},       {"mario.wav", 0},      {"super.ogg", 1},      {"shotgun.wav", 0},
    {"rocket.wav", 0},
};
constexpr int bankSize = sizeof bankFiles / sizeof bankFiles[0];

bool openLayer(Backend backend) {
    audioLayerShutdown();
    audioLayerInit(backend);
    return setAudioDriver(backend == Backend::Desktop ? "dummy" : "silent");
}

void loadBank(benchmark::State& state, Backend backend) {
    if (!openLayer(backend)) {
        state.SkipWithError("the audio driver did not open");
        return;
    }
    Sound* sounds[bankSize] = {};
    int loaded = 0;
    double bytes = 0;
    double seconds = 0;
    for (auto _ : state) {
        silentForgetDecodes();
        for (int i = 0; i < bankSize; i++) {
            sounds[i] = loadSound(bankFiles[i].name, bankFiles[i].flags);
        }
        state.PauseTiming();
        loaded = 0;
        bytes = 0;
        seconds = 0;
        for (Sound*& sound : sounds) {
            loaded += sound != nullptr ? 1 : 0;
            bytes += static_cast<double>(soundBytes(sound));
            seconds += soundSeconds(sound);
            freeSound(sound);
            sound = nullptr;
        }
        state.ResumeTiming();
    }
    state.counters["loaded"] = loaded;
    state.counters["decoded_MB"] = bytes / (1024.0 * 1024.0);
    state.counters["audio_s"] = seconds;
    audioLayerShutdown();
    audioLayerInit(Backend::Headless);
}

void BM_LoadBankMixer(benchmark::State& state) { loadBank(state, Backend::Desktop); }
void BM_LoadBankSilent(benchmark::State& state) { loadBank(state, Backend::Headless); }

// The whole of initAudio on the headless backend (report, driver, loads) once every file's
// outcome is known: what each later start-up of a headless run costs.
void BM_InitAudioSilentAgain(benchmark::State& state) {
    audioLayerShutdown();
    audioLayerInit(Backend::Headless);
    initAudio();
    freeAudio();
    for (auto _ : state) {
        initAudio();
        state.PauseTiming();
        freeAudio();
        state.ResumeTiming();
    }
}

BENCHMARK(BM_LoadBankMixer)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_LoadBankSilent)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_InitAudioSilentAgain)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (!platformInit(Backend::Headless)) {
        std::fprintf(stderr, "headless platform failed: %s\n", platformError().c_str());
        return 1;
    }
    // initAudio writes its report into AppDir: keep it out of the build tree.
    ScratchDir dir("bench-sound");
    setAppDir(dir.path);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    platformShutdown();
    return 0;
}
