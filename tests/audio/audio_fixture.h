#pragma once
// Sound fixtures for the audio tests: a WAV made here, a short Ogg Vorbis file kept beside the
// tests, and the whole bank registered under the game's 26 names, so the tests never depend on
// the shipped sounds.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "audio/audio.h"
#include "platform/audio/audio_layer.h"
#include "platform/platform.h"
#include "scratch_dir.h"

namespace audiotest {

constexpr int startMs = 100000;         // virtual clock at the start of every test
constexpr double toneOggSeconds = 0.5;  // tone.ogg: 11025 frames at 22050 Hz
constexpr int wavFrames = 4410;         // the bank's WAV fixtures: 0.2 s at 22050 Hz
constexpr double wavSeconds = 0.2;

// A 16-bit PCM WAV of a square wave, quiet unless an amplitude is given.
inline std::vector<unsigned char> makeWav(int frames, int rate = 22050, int channels = 1, int amplitude = 0x0800) {
    std::vector<unsigned char> out;
    auto put32 = [&](uint32_t v) {
        for (int i = 0; i < 4; i++) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
    };
    auto put16 = [&](uint16_t v) {
        out.push_back(static_cast<unsigned char>(v));
        out.push_back(static_cast<unsigned char>(v >> 8));
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; i++) out.push_back(static_cast<unsigned char>(t[i]));
    };
    uint32_t dataBytes = static_cast<uint32_t>(frames * channels * 2);
    tag("RIFF");
    put32(36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    put32(16);
    put16(1);
    put16(static_cast<uint16_t>(channels));
    put32(static_cast<uint32_t>(rate));
    put32(static_cast<uint32_t>(rate * channels * 2));
    put16(static_cast<uint16_t>(channels * 2));
    put16(16);
    tag("data");
    put32(dataBytes);
    for (int i = 0; i < frames * channels; i++) put16(static_cast<uint16_t>((i / 25) % 2 ? amplitude : -amplitude));
    return out;
}

inline std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline const std::vector<unsigned char>& toneOgg() {
    static std::vector<unsigned char> bytes = [] {
        std::string text = fileBytes(FANGORAMA_SOURCE_DIR "/tests/audio/tone.ogg");
        return std::vector<unsigned char>(text.begin(), text.end());
    }();
    return bytes;
}

inline const std::vector<unsigned char>& bankWav() {
    static std::vector<unsigned char> bytes = makeWav(wavFrames);
    return bytes;
}

inline void addEntry(const std::string& name, const std::vector<unsigned char>& bytes) {
    embeddedAdd(name, bytes.data(), static_cast<int>(bytes.size()));
}

const char* const bankFiles[] = {
    "salto.wav",   "mortenemici.wav", "esplosione.wav", "rock.wav",  "spalt.wav",  "taradead.wav",
    "taraok.wav",  "base.wav",        "suonocacca.wav", "ufo.ogg",   "ovnix.wav",  "morteplayer.wav",
    "fire.wav",    "nofango.wav",     "spacedead.wav",  "intro.ogg", "musica.ogg", "saints.ogg",
    "popeye.ogg",  "pacland.ogg",     "bonus.wav",      "corre.wav", "mario.wav",  "super.ogg",
    "shotgun.wav", "rocket.wav",
};

inline void registerBankFixtures() {
    for (const char* name : bankFiles) {
        bool ogg = std::strstr(name, ".ogg") != nullptr;
        addEntry(name, ogg ? toneOgg() : bankWav());
    }
}

// Every audio test starts with the fixture bank registered, no audio state, the virtual clock at startMs and AppDir in
// a temporary directory; all of it is put back afterwards.
class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedAppDir = appDir();
        scratch = std::make_unique<ScratchDir>("audio");
        tempDir = scratch->path;
        setAppDir(tempDir);
        headlessSetTime(startMs);
        audioLayerSetSilentDrivers({"silent"});
        freeAudio();
        registerBankFixtures();
    }

    void TearDown() override {
        freeAudio();
        audioLayerSetSilentDrivers({"silent"});
        embeddedRestoreAll();
        setAppDir(savedAppDir);
        scratch.reset();
    }

    // The bank with the silent driver, minus the named files.
    static void loadBankWithout(const std::vector<std::string>& missing) {
        for (const std::string& name : missing) embeddedHide(name);
        initAudio();
    }

    static void advanceMs(int ms) { headlessSetTime(milliSecs() + ms); }

    std::string savedAppDir;
    std::unique_ptr<ScratchDir> scratch;
    std::string tempDir;
};

}  // namespace audiotest
