// The mixer backend: SDL2_mixer on an audio device. Sounds are decoded whole into the
// device's format at load time; each of the 32 mixer channels is one channel slot.
#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdio>

#include "platform/audio_layer.h"
#include "platform/internal.h"

namespace {

// The game's sounds are mono at 22050 Hz: mixing in their own format keeps the decoded bank
// small and spares a resampling pass over every track at load time.
constexpr int outputRate = 22050;
constexpr int outputChannels = 1;
constexpr int outputChunkFrames = 512;  // about 23 ms of latency

bool channelsPaused = false;

// The drivers named in SDL_AUDIODRIVER (a comma-separated list), in the user's order and with
// SDL's spelling; empty when it names none that SDL knows.
std::vector<std::string> askedDrivers(const std::string& asked) {
    std::vector<std::string> names;
    size_t start = 0;
    while (start <= asked.size()) {
        size_t comma = asked.find(',', start);
        if (comma == std::string::npos) comma = asked.size();
        std::string wanted = asked.substr(start, comma - start);
        for (int i = 0; i < SDL_GetNumAudioDrivers(); i++) {
            const char* name = SDL_GetAudioDriver(i);
            if (name != nullptr && !wanted.empty() && SDL_strcasecmp(name, wanted.c_str()) == 0) {
                names.push_back(name);
            }
        }
        start = comma + 1;
    }
    return names;
}

}  // namespace

std::vector<std::string> mixerDrivers() {
    // The user's own choice comes first, and alone.
    const char* asked = SDL_getenv("SDL_AUDIODRIVER");
    if (asked != nullptr && *asked != '\0') {
        std::vector<std::string> names = askedDrivers(asked);
        static bool told = false;
        if (names.empty() && !told) {
            told = true;
            std::fprintf(stderr, "fangorama: SDL_AUDIODRIVER=%s names no audio driver here; no sound\n",
                         asked);
        }
        return names;
    }
    std::vector<std::string> names;
    int count = SDL_GetNumAudioDrivers();
    for (int i = 0; i < count; i++) {
        const char* name = SDL_GetAudioDriver(i);
        // "disk" writes the output to a file in the working directory instead of playing it.
        if (name != nullptr && SDL_strcmp(name, "disk") != 0) {
            names.push_back(name);
        }
    }
    return names;
}

bool mixerOpen(const std::string& name) {
    // The audio subsystem starts on the named driver; the mixer then finds it running and does
    // not start one of its own choice.
    // A driver with no device behind it has its sound library complain on stderr; whether it
    // started is all the game needs (audio_debug.txt reports it).
    StderrSilenced quiet;
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, name.c_str(), SDL_HINT_OVERRIDE);
    bool started = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (!started) {
        return false;
    }
    const char* current = SDL_GetCurrentAudioDriver();
    if (current == nullptr || name != current) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_Init(MIX_INIT_OGG);
    // No format changes allowed: SDL converts to the device's own rate while playing, so the
    // sounds need no resampling at load time whatever the device runs at.
    if (Mix_OpenAudioDevice(outputRate, AUDIO_S16SYS, outputChannels, outputChunkFrames, nullptr,
                            0) != 0) {
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(mixChannelCount);
    Mix_Volume(-1, MIX_MAX_VOLUME);
    channelsPaused = false;
    return true;
}

void mixerPause(bool paused) {
    channelsPaused = paused;
    if (paused) {
        Mix_Pause(-1);
    } else {
        Mix_Resume(-1);
    }
}

void mixerClose() {
    channelsPaused = false;
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Sound* mixerLoad(const EmbeddedFile& file) {
    if (file.data == nullptr || file.length <= 0) {
        return nullptr;
    }
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(file.data, file.length), 1);
    if (chunk == nullptr) {
        return nullptr;
    }
    int rate = 0;
    int channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    double frameBytes = static_cast<double>(SDL_AUDIO_BITSIZE(format) / 8 * channels);
    Sound* sound = new Sound;
    sound->chunk = chunk;
    sound->bytes = chunk->alen;
    sound->seconds = rate > 0 && frameBytes > 0 ? chunk->alen / frameBytes / rate : 0.0;
    return sound;
}

void mixerFree(Sound* sound) {
    if (sound->chunk != nullptr) {
        Mix_FreeChunk(sound->chunk);  // halts any channel still playing it
    }
    delete sound;
}

bool mixerStart(int slot, Sound* sound) {
    // A reused mixer channel keeps its last volume: every sound starts at full volume.
    Mix_Volume(slot, MIX_MAX_VOLUME);
    if (Mix_PlayChannel(slot, sound->chunk, sound->loops ? -1 : 0) != slot) {
        return false;
    }
    if (channelsPaused) {
        Mix_Pause(slot);  // started while the game is paused: it sounds once the pause ends
    }
    return true;
}

void mixerVolume(int slot, float volume) {
    Mix_Volume(slot, static_cast<int>(volume * MIX_MAX_VOLUME + 0.5f));
}

void mixerStop(int slot) { Mix_HaltChannel(slot); }

bool mixerPlaying(int slot) { return Mix_Playing(slot) != 0; }
