#pragma once
// Inside the platform: platformInit and platformShutdown bring the sound layer up and down.
//
// The sound layer has two backends behind the calls of platform.h: the mixer one (SDL2_mixer on
// an audio device) and the silent one of the headless backend (no device; sounds are decoded
// for their length and channels run in virtual time on milliSecs()).
//
// A channel handle is slot + channelSlotStride * serial, serial >= 1 and bumped every time the
// slot starts a sound, so a handle kept after its sound ended never reaches the next sound
// that the slot carries.
#include <atomic>
#include <cstddef>

#include "platform/platform.h"

void audioLayerInit(Backend backend);
void audioLayerShutdown();
// The game is paused: sounds on a device hold where they are (the silent layer runs on the
// game's clock, which stands still meanwhile).
void audioLayerPause(bool paused);
// A frame has been presented (the mixer holds its background decoding until the first one).
void audioLayerFramePresented();

// Test hook: the drivers the silent layer offers, in order, and those of them that fail to
// start. audioLayerInit resets it to the one driver "silent"; an empty list means no driver at
// all. Closes an open silent driver.
void audioLayerSetSilentDrivers(const std::vector<std::string>& offered, const std::vector<std::string>& failing = {});

// The bytes of decoded audio a loaded sound holds in memory (0 for an empty handle).
size_t soundBytes(Sound* sound);

// What a channel that is still playing carries, and its volume; nullptr and 0 otherwise.
Sound* channelSound(Channel channel);
float channelVolume(Channel channel);
int channelsPlaying();  // how many channels are sounding now

// Name of the driver opened by the last successful setAudioDriver; empty when none is open.
const std::string& audioLayerDriver();

// ---- between audio.cpp and its two backends -------------------------------------------------

constexpr int mixChannelCount = 32;
constexpr int channelSlotStride = 64;

struct Mix_Chunk;

struct Sound {
    Mix_Chunk* chunk = nullptr;        // mixer backend: the decoded, device-format samples
    EmbeddedFile source{};             // mixer backend: the file, for a decode after loading
    std::atomic<bool> pending{false};  // mixer backend: queued for decoding, chunk not made yet
    bool loops = false;
    bool awaited = false;  // its file has not arrived yet (see expectSoundFile)
    std::string name;      // the file it was loaded from
    double seconds = 0;    // length of one pass
    size_t bytes = 0;      // decoded bytes held
};

// Start-up (see decodeSoundsAhead): these Ogg files decoded ahead, every other embedded one
// checked ahead, on a worker, before any device is open. Stopped, and what no load took let go,
// by mixerStopAhead.
void mixerDecodeAhead(const std::vector<EmbeddedFile>& first);
void mixerStopAhead();
std::vector<std::string> mixerDrivers();
bool mixerOpen(const std::string& name);
void mixerClose();
Sound* mixerLoad(const EmbeddedFile& file);
bool mixerLoadInto(Sound* sound, const EmbeddedFile& file);  // an empty sound; false when refused
void mixerFree(Sound* sound);
// A decode still pending is done (decode) or dropped; one the worker has is waited for.
void mixerFinishDecoding(Sound* sound, bool decode);
bool mixerStart(int slot, Sound* sound);  // full volume; false when the mixer refuses
void mixerVolume(int slot, float volume);
void mixerStop(int slot);
bool mixerPlaying(int slot);
void mixerPause(bool paused);  // every channel, and those started while paused
void mixerMute(bool muted);    // the master gain: 0 or full
void mixerFramePresented();

// The silent backend decodes without a device: WAV through SDL's loader, Ogg Vorbis through
// vorbisfile. Fills seconds (bytes stay 0: nothing decoded is kept); false for data the mixer
// would reject too. The outcome is remembered by content: each file decodes once per process.
bool silentDecode(const EmbeddedFile& file, Sound& sound);
void silentForgetDecodes();  // benchmarks: the next loads decode afresh
