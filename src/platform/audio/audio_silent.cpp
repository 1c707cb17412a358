// The silent backend's decoder: no device, so the data is decoded here only to learn each
// sound's length and to reject what the mixer would reject. Nothing decoded is kept; the
// outcome is remembered by content, so a headless run that starts many times (tests, the
// simulator) decodes each file once.
#include <SDL.h>
#include <vorbis/vorbisfile.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <utility>

#include "platform/audio/audio_layer.h"
#include "platform/audio/ogg_memory.h"

namespace {

bool decodeVorbis(const EmbeddedFile& file, Sound& sound) {
    OggMemory reader{file.data, static_cast<size_t>(file.length), 0};
    OggVorbis_File vorbis;
    if (openOggMemory(reader, vorbis) != 0) {
        return false;
    }
    char buffer[8192];
    double seconds = 0;
    for (;;) {
        int link = 0;
        long got = ov_read(&vorbis, buffer, sizeof buffer, 0, 2, 1, &link);
        if (got == 0) {
            break;
        }
        if (got < 0) {
            ov_clear(&vorbis);  // damaged data: the mixer rejects the whole sound
            return false;
        }
        const vorbis_info* info = ov_info(&vorbis, link);
        if (info != nullptr && info->channels > 0 && info->rate > 0) {
            seconds += static_cast<double>(got) / (2.0 * info->channels) / info->rate;
        }
    }
    ov_clear(&vorbis);
    sound.seconds = seconds;
    return true;
}

bool decodeWave(const EmbeddedFile& file, Sound& sound) {
    SDL_AudioSpec spec;
    Uint8* samples = nullptr;
    Uint32 length = 0;
    if (SDL_LoadWAV_RW(SDL_RWFromConstMem(file.data, file.length), 1, &spec, &samples, &length) == nullptr) {
        return false;
    }
    double frameBytes = static_cast<double>(SDL_AUDIO_BITSIZE(spec.format) / 8 * spec.channels);
    sound.seconds = frameBytes > 0 && spec.freq > 0 ? length / frameBytes / spec.freq : 0.0;
    SDL_FreeWAV(samples);
    return true;
}

uint64_t contentHash(const EmbeddedFile& file) {
    uint64_t hash = 14695981039346656037ULL;  // FNV-1a
    for (int i = 0; i < file.length; i++) {
        hash = (hash ^ file.data[i]) * 1099511628211ULL;
    }
    return hash;
}

struct Outcome {
    bool decoded;
    double seconds;
};

std::map<std::pair<uint64_t, int>, Outcome> outcomes;

}  // namespace

bool silentDecode(const EmbeddedFile& file, Sound& sound) {
    if (file.data == nullptr || file.length < 4) {
        return false;
    }
    sound.bytes = 0;
    std::pair<uint64_t, int> key{contentHash(file), file.length};
    auto known = outcomes.find(key);
    if (known != outcomes.end()) {
        sound.seconds = known->second.seconds;
        return known->second.decoded;
    }
    bool decoded = std::memcmp(file.data, "OggS", 4) == 0 ? decodeVorbis(file, sound) : decodeWave(file, sound);
    outcomes[key] = Outcome{decoded, sound.seconds};
    return decoded;
}

void silentForgetDecodes() { outcomes.clear(); }
