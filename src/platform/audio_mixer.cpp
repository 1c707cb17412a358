// The mixer backend: SDL2_mixer on an audio device. Sounds are decoded whole into the
// device's format at load time; each of the 32 mixer channels is one channel slot.
#include <SDL.h>
#include <SDL_mixer.h>

#include "platform/audio_layer.h"

namespace {

// The game's sounds are mono at 22050 Hz: mixing in their own format keeps the decoded bank
// small and spares a resampling pass over every track at load time.
constexpr int outputRate = 22050;
constexpr int outputChannels = 1;
constexpr int outputChunkFrames = 512;  // about 23 ms of latency

}  // namespace

std::vector<std::string> mixerDrivers() {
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
    return true;
}

void mixerClose() {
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
    return Mix_PlayChannel(slot, sound->chunk, sound->loops ? -1 : 0) == slot;
}

void mixerVolume(int slot, float volume) {
    Mix_Volume(slot, static_cast<int>(volume * MIX_MAX_VOLUME + 0.5f));
}

void mixerStop(int slot) { Mix_HaltChannel(slot); }

bool mixerPlaying(int slot) { return Mix_Playing(slot) != 0; }
