// The mixer backend: SDL2_mixer on an audio device. Sounds are decoded whole into the
// device's format; each of the 32 mixer channels is one channel slot.
//
// WAV files decode at load time (they are plain samples). An Ogg Vorbis file is only checked at
// load time (every page whole and its checksum right, the stream's headers, its length), so
// start-up does not wait for the music; a worker thread then decodes the queued files in load
// order. A sound still waiting when it is started decodes there and then (or is waited for), so
// the game's view stays the same: the handle, its length and the channel it plays on. Without
// threads (a browser build without them) the same happens on first play.
//
// At start-up the files the title needs at once are decoded ahead, before any device is open,
// while the display comes up (on a worker of their own, after the images decoded ahead, so that
// one core stays with the display), and every other Ogg file is checked there too; loads take
// those results, waiting for them if the worker has them in hand.
#include <SDL.h>
#include <SDL_mixer.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>

#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
#define FANGORAMA_DECODE_THREAD 1
#include <condition_variable>
#include <mutex>
#include <thread>
#endif

#include <cstdio>

#include "platform/audio/audio_layer.h"
#include "platform/audio/limiter.h"
#include "platform/audio/ogg_memory.h"
#include "platform/audio/quiet_stderr.h"
#include "platform/video/video_internal.h"

namespace {

// The game's sounds are mono at 22050 Hz: mixing in their own format keeps the decoded bank
// small and spares a resampling pass over every track at load time.
constexpr int outputRate = 22050;
constexpr int outputChannels = 1;
constexpr int outputChunkFrames = 512;  // about 23 ms of latency

bool channelsPaused = false;

// The last stage of the output: the channels are mixed at the headroom volume, and the limiter
// gives the level back with no peak over -1 dBFS (see limiter.h). Only the audio callback
// touches it while the device is open.
Limiter masterLimiter;

void SDLCALL limitMix(void*, Uint8* stream, int length) {
    auto* samples = reinterpret_cast<int16_t*>(stream);
    limitSamples(masterLimiter, samples, samples, length / 2);
}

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

// An Ogg stream whose pages are all whole, with right checksums: what vorbisfile reads without
// a hole (a damaged or cut file is refused at load, as a full decode would refuse it).
bool oggPagesWhole(const unsigned char* data, size_t length) {
    static uint32_t table[256];
    static bool tableReady = false;
    if (!tableReady) {
        for (uint32_t i = 0; i < 256; i++) {
            uint32_t r = i << 24;
            for (int k = 0; k < 8; k++) r = (r & 0x80000000u) ? (r << 1) ^ 0x04c11db7u : r << 1;
            table[i] = r;
        }
        tableReady = true;
    }
    size_t at = 0;
    while (at < length) {
        if (length - at < 27 || std::memcmp(data + at, "OggS", 4) != 0) return false;
        size_t segments = data[at + 26];
        if (length - at < 27 + segments) return false;
        size_t body = 0;
        for (size_t i = 0; i < segments; i++) body += data[at + 27 + i];
        size_t size = 27 + segments + body;
        if (length - at < size) return false;
        uint32_t crc = 0;
        for (size_t i = 0; i < size; i++) {
            unsigned char byte = (i >= 22 && i < 26) ? 0 : data[at + i];
            crc = (crc << 8) ^ table[((crc >> 24) & 0xff) ^ byte];
        }
        uint32_t stored = static_cast<uint32_t>(data[at + 22]) | static_cast<uint32_t>(data[at + 23]) << 8 |
                          static_cast<uint32_t>(data[at + 24]) << 16 | static_cast<uint32_t>(data[at + 25]) << 24;
        if (crc != stored) return false;
        at += size;
    }
    return length > 0;
}

// The length in seconds of a whole Ogg Vorbis file, from its headers and last page; false when
// it is not one.
// An Ogg file by its first page's capture pattern (the rest goes to SDL2_mixer's loader).
bool isOggFile(const EmbeddedFile& file) { return file.length >= 4 && std::memcmp(file.data, "OggS", 4) == 0; }

bool oggSeconds(const EmbeddedFile& file, double& seconds) {
    if (!oggPagesWhole(file.data, static_cast<size_t>(file.length))) return false;
    OggMemory reader{file.data, static_cast<size_t>(file.length), 0};
    OggVorbis_File vorbis;
    if (openOggMemory(reader, vorbis) != 0) return false;
    double total = ov_time_total(&vorbis, -1);
    ov_clear(&vorbis);
    if (total < 0) return false;
    seconds = total;
    return true;
}

// ---- files decoded or checked ahead ----

// One Ogg file taken in hand ahead: the bytes it was read from (a file replaced since is read
// anew), whether to decode it, and once done its length and decoded samples until a load takes
// them.
struct AheadSound {
    EmbeddedFile file;
    bool decode = false;
    bool started = false, ready = false, lengthTaken = false, chunkTaken = false;
    bool whole = false;  // every page whole, and a Vorbis stream with a length
    double seconds = 0;
    Mix_Chunk* chunk = nullptr;
};

#ifdef FANGORAMA_DECODE_THREAD
// A mono Ogg Vorbis stream at the mixer's rate decoded into a chunk of 16-bit samples, with no
// device: the mixer's format never changes (see mixerOpen), and SDL2_mixer's own decoder reads
// the same samples through vorbisfile with nothing to convert. nullptr for any other stream, or
// one that does not read to its end: SDL2_mixer decodes those once the device is open.
Mix_Chunk* decodeOggChunk(const EmbeddedFile& file) {
    OggMemory reader{file.data, static_cast<size_t>(file.length), 0};
    OggVorbis_File vorbis;
    if (openOggMemory(reader, vorbis) != 0) return nullptr;
    const vorbis_info* info = ov_info(&vorbis, -1);
    ogg_int64_t frames = ov_pcm_total(&vorbis, -1);
    if (info == nullptr || info->channels != outputChannels || info->rate != outputRate || ov_streams(&vorbis) != 1 ||
        frames <= 0 || frames > INT32_MAX / 2) {
        ov_clear(&vorbis);
        return nullptr;
    }
    Uint32 length = static_cast<Uint32>(frames) * 2;
    auto* samples = static_cast<Uint8*>(SDL_malloc(length));
    Uint32 filled = 0;
    bool whole = samples != nullptr;
    while (whole && filled < length) {
        int link = 0;
        long got = ov_read(&vorbis, reinterpret_cast<char*>(samples + filled), static_cast<int>(length - filled),
                           SDL_BYTEORDER == SDL_BIG_ENDIAN, 2, 1, &link);
        if (got <= 0) whole = false;
        filled += got > 0 ? static_cast<Uint32>(got) : 0;
    }
    char extra[16];
    int link = 0;
    whole = whole && ov_read(&vorbis, extra, sizeof extra, 0, 2, 1, &link) == 0;
    ov_clear(&vorbis);
    auto* chunk = whole ? static_cast<Mix_Chunk*>(SDL_malloc(sizeof(Mix_Chunk))) : nullptr;
    if (chunk == nullptr) {
        SDL_free(samples);
        return nullptr;
    }
    // Freed by Mix_FreeChunk, as the chunks SDL2_mixer makes.
    chunk->allocated = 1;
    chunk->abuf = samples;
    chunk->alen = length;
    chunk->volume = MIX_MAX_VOLUME;
    return chunk;
}

void freeOwnChunk(Mix_Chunk* chunk) {
    if (chunk == nullptr) return;
    SDL_free(chunk->abuf);
    SDL_free(chunk);
}

std::deque<AheadSound> ahead;  // a deque: its items stay put while it grows
std::mutex aheadLock;
std::condition_variable aheadDone;
bool stopAhead = false;

void stopDecodingAhead();

struct AheadWorker {
    std::thread thread;
    ~AheadWorker() { stopDecodingAhead(); }
} aheadWorker;

void aheadLoop() {
    waitForImagesAhead();
    std::unique_lock<std::mutex> lock(aheadLock);
    for (AheadSound& item : ahead) {
        if (stopAhead) break;
        if (item.lengthTaken) continue;  // a load got there first and did it itself
        item.started = true;
        AheadSound work = item;
        lock.unlock();
        work.whole = oggSeconds(work.file, work.seconds);
        if (work.whole && work.decode) work.chunk = decodeOggChunk(work.file);
        lock.lock();
        item.whole = work.whole;
        item.seconds = work.seconds;
        item.chunk = work.chunk;
        item.ready = true;
        aheadDone.notify_all();
    }
    stopAhead = true;
    aheadDone.notify_all();
}

void stopDecodingAhead() {
    {
        std::lock_guard<std::mutex> lock(aheadLock);
        stopAhead = true;
    }
    if (aheadWorker.thread.joinable()) aheadWorker.thread.join();
    for (AheadSound& item : ahead) freeOwnChunk(item.chunk);
    ahead.clear();
}

// The item read ahead from these bytes once the worker is done with it, or nullptr when the
// caller is to do the work itself (the worker has not reached it, or never had it).
AheadSound* aheadFor(const EmbeddedFile& file, bool taking) {
    std::unique_lock<std::mutex> lock(aheadLock);
    for (AheadSound& item : ahead) {
        if (item.file.data != file.data || item.file.length != file.length) continue;
        if (taking ? item.chunkTaken : item.lengthTaken) continue;
        if (!item.started) {
            item.lengthTaken = item.chunkTaken = true;
            return nullptr;
        }
        aheadDone.wait(lock, [&] { return item.ready; });
        (taking ? item.chunkTaken : item.lengthTaken) = true;
        return &item;
    }
    return nullptr;
}
#endif

// The length of an Ogg file being loaded, from the worker ahead when it read it; false when it
// is not a whole Ogg Vorbis stream.
bool loadOggSeconds(const EmbeddedFile& file, double& seconds) {
#ifdef FANGORAMA_DECODE_THREAD
    if (const AheadSound* item = aheadFor(file, false)) {
        seconds = item->seconds;
        return item->whole;
    }
#endif
    return oggSeconds(file, seconds);
}

// The samples of an Ogg file decoded ahead, or nullptr.
Mix_Chunk* takeChunkAhead(const EmbeddedFile& file) {
#ifdef FANGORAMA_DECODE_THREAD
    if (AheadSound* item = aheadFor(file, true)) {
        std::lock_guard<std::mutex> lock(aheadLock);
        Mix_Chunk* chunk = item->chunk;
        item->chunk = nullptr;
        return chunk;
    }
#endif
    return nullptr;
}

// Decodes the file into the chunk (the worker may run this: it touches the chunk and bytes only).
void decodeNow(Sound* sound) {
    Mix_Chunk* chunk = takeChunkAhead(sound->source);
    if (chunk == nullptr) chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(sound->source.data, sound->source.length), 1);
    if (chunk == nullptr) return;
    sound->chunk = chunk;
    sound->bytes = chunk->alen;
}

// The sounds waiting for the decoder, in load order; decoding marks the one being decoded.
std::deque<Sound*> waiting;

#ifdef FANGORAMA_DECODE_THREAD
Sound* decoding = nullptr;
std::mutex decodeLock;
std::condition_variable decodeDone;
bool stopWorker = false;

void stopDecoding();

// The worker thread, stopped at the latest when the program ends (a thread still joinable then
// would end the program abnormally).
struct Worker {
    std::thread thread;
    ~Worker() { stopDecoding(); }
} worker;

void workerLoop() {
    std::unique_lock<std::mutex> lock(decodeLock);
    while (!stopWorker && !waiting.empty()) {
        Sound* sound = waiting.front();
        waiting.pop_front();
        decoding = sound;
        lock.unlock();
        decodeNow(sound);
        lock.lock();
        sound->pending = false;
        decoding = nullptr;
        decodeDone.notify_all();
    }
}

void startWorker() {
    if (worker.thread.joinable()) {
        std::unique_lock<std::mutex> lock(decodeLock);
        if (decoding != nullptr || !waiting.empty()) return;  // still running: it takes the new one
        lock.unlock();
        worker.thread.join();
    }
    stopWorker = false;
    worker.thread = std::thread(workerLoop);
}

void stopDecoding() {
    {
        std::lock_guard<std::mutex> lock(decodeLock);
        stopWorker = true;
    }
    if (worker.thread.joinable()) worker.thread.join();
}
#endif

// Until the first frame after the device opened is presented, the worker waits: the title's
// first frame (drawn on the same cores) is not slowed by music it does not play.
bool holdDecoding = false;

// Queues the sound for decoding.
void defer(Sound* sound) {
    sound->pending = true;
#ifdef FANGORAMA_DECODE_THREAD
    std::unique_lock<std::mutex> lock(decodeLock);
    waiting.push_back(sound);
    bool running = worker.thread.joinable() && (decoding != nullptr || waiting.size() > 1);
    lock.unlock();
    if (!running && !holdDecoding) startWorker();
#else
    waiting.push_back(sound);
#endif
}

}  // namespace

// Settles a sound still pending: taken from the queue and decoded here (or dropped, when it is
// about to be freed), or waited for while the worker has it.
void mixerFinishDecoding(Sound* sound, bool decode) {
    if (sound == nullptr || !sound->pending) return;
#ifdef FANGORAMA_DECODE_THREAD
    std::unique_lock<std::mutex> lock(decodeLock);
    auto queued = std::find(waiting.begin(), waiting.end(), sound);
    if (queued != waiting.end()) {
        waiting.erase(queued);
        lock.unlock();
        if (decode) decodeNow(sound);
        lock.lock();
        sound->pending = false;
        return;
    }
    decodeDone.wait(lock, [sound] { return !sound->pending; });
#else
    waiting.erase(std::remove(waiting.begin(), waiting.end(), sound), waiting.end());
    if (decode) decodeNow(sound);
    sound->pending = false;
#endif
}

void mixerDecodeAhead(const std::vector<EmbeddedFile>& first) {
#ifdef FANGORAMA_DECODE_THREAD
    mixerStopAhead();
    stopAhead = false;
    // Each Ogg file once: those to decode first, then every other one to check.
    auto queue = [](const EmbeddedFile* file, bool decode) {
        if (file == nullptr || !isOggFile(*file)) return;
        for (const AheadSound& item : ahead)
            if (item.file.data == file->data && item.file.length == file->length) return;
        AheadSound item;
        item.file = *file;
        item.decode = decode;
        ahead.push_back(item);
    };
    for (const EmbeddedFile& file : first) queue(&file, true);
    for (const std::string& name : embeddedNames()) queue(embeddedFind(name), false);
    if (!ahead.empty()) aheadWorker.thread = std::thread(aheadLoop);
#endif
}

void mixerStopAhead() {
#ifdef FANGORAMA_DECODE_THREAD
    stopDecodingAhead();
#endif
}

std::vector<std::string> mixerDrivers() {
    // The user's own choice comes first, and alone.
    const char* asked = SDL_getenv("SDL_AUDIODRIVER");
    if (asked != nullptr && *asked != '\0') {
        std::vector<std::string> names = askedDrivers(asked);
        static bool told = false;
        if (names.empty() && !told) {
            told = true;
            std::fprintf(stderr, "fangorama: SDL_AUDIODRIVER=%s names no audio driver here; no sound\n", asked);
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
    if (Mix_OpenAudioDevice(outputRate, AUDIO_S16SYS, outputChannels, outputChunkFrames, nullptr, 0) != 0) {
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(mixChannelCount);
    Mix_Volume(-1, MIX_MAX_VOLUME);
    Mix_MasterVolume(mixHeadroomVolume);
    masterLimiter = makeLimiter(outputRate, static_cast<float>(MIX_MAX_VOLUME) / mixHeadroomVolume);
    Mix_SetPostMix(limitMix, nullptr);
    channelsPaused = false;
    holdDecoding = true;
    return true;
}

void mixerFramePresented() {
    if (!holdDecoding) return;
    holdDecoding = false;
#ifdef FANGORAMA_DECODE_THREAD
    std::unique_lock<std::mutex> lock(decodeLock);
    bool queued = !waiting.empty();
    lock.unlock();
    if (queued) startWorker();
#endif
}

void mixerPause(bool paused) {
    channelsPaused = paused;
    if (paused) {
        Mix_Pause(-1);
    } else {
        Mix_Resume(-1);
    }
}

void mixerMute(bool muted) { Mix_MasterVolume(muted ? 0 : mixHeadroomVolume); }

void mixerClose() {
    channelsPaused = false;
    holdDecoding = false;
    // Sounds still waiting stay empty: they were decoded for this device only.
#ifdef FANGORAMA_DECODE_THREAD
    stopDecoding();
#endif
    for (Sound* sound : waiting) sound->pending = false;
    waiting.clear();
    Mix_HaltChannel(-1);
    Mix_SetPostMix(nullptr, nullptr);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool mixerLoadInto(Sound* sound, const EmbeddedFile& file) {
    if (file.data == nullptr || file.length <= 0) {
        return false;
    }
    sound->source = file;
    if (isOggFile(file)) {
        if (!loadOggSeconds(file, sound->seconds)) {
            return false;
        }
        defer(sound);
        return true;
    }
    decodeNow(sound);
    if (sound->chunk == nullptr) {
        return false;
    }
    int rate = 0;
    int channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    double frameBytes = static_cast<double>(SDL_AUDIO_BITSIZE(format) / 8 * channels);
    sound->seconds = rate > 0 && frameBytes > 0 ? sound->chunk->alen / frameBytes / rate : 0.0;
    return true;
}

Sound* mixerLoad(const EmbeddedFile& file) {
    Sound* sound = new Sound;
    if (!mixerLoadInto(sound, file)) {
        delete sound;
        return nullptr;
    }
    return sound;
}

void mixerFree(Sound* sound) {
    mixerFinishDecoding(sound, false);
    if (sound->chunk != nullptr) {
        Mix_FreeChunk(sound->chunk);  // halts any channel still playing it
    }
    delete sound;
}

bool mixerStart(int slot, Sound* sound) {
    mixerFinishDecoding(sound, true);
    if (sound->chunk == nullptr) return false;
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

void mixerVolume(int slot, float volume) { Mix_Volume(slot, static_cast<int>(volume * MIX_MAX_VOLUME + 0.5f)); }

void mixerStop(int slot) { Mix_HaltChannel(slot); }

bool mixerPlaying(int slot) { return Mix_Playing(slot) != 0; }
