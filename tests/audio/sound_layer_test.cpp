// The platform's sound layer: decoding, channels in virtual time, truthful handles, and the
// mixer backend on SDL's dummy output.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "audio_fixture.h"

namespace audiotest {
namespace {

class SoundLayer : public AudioTest {
protected:
    void SetUp() override {
        AudioTest::SetUp();
        ASSERT_TRUE(setAudioDriver("silent"));
    }
    void TearDown() override {
        for (Sound* sound : loaded) freeSound(sound);
        AudioTest::TearDown();
    }
    Sound* load(const std::string& name, const std::vector<unsigned char>& bytes, int flags = 0) {
        addEntry(name, bytes);
        Sound* sound = loadSound(name, flags);
        loaded.push_back(sound);
        return sound;
    }
    std::vector<Sound*> loaded;
};

TEST_F(SoundLayer, DecodesLengths) {
    static const std::vector<unsigned char> stereo = makeWav(44100, 44100, 2);
    struct Case {
        const char* name;
        const std::vector<unsigned char>* bytes;
        double seconds;
    } cases[] = {
        {"t_mono.wav", &bankWav(), wavSeconds},
        {"t_stereo.wav", &stereo, 1.0},
        {"t_tone.ogg", &toneOgg(), toneOggSeconds},
    };
    for (const Case& c : cases) {
        Sound* sound = load(c.name, *c.bytes);
        ASSERT_NE(sound, nullptr) << c.name;
        EXPECT_NEAR(soundSeconds(sound), c.seconds, 1e-6) << c.name;
    }
}

// Data that neither backend accepts.
std::vector<const std::vector<unsigned char>*> brokenSounds() {
    const std::vector<unsigned char>& ogg = toneOgg();
    static const std::vector<unsigned char> garbage(3000, 0x55);
    static const std::vector<unsigned char> cutOgg(ogg.begin(), ogg.begin() + ogg.size() / 2);
    static const std::vector<unsigned char> tiny = {'R', 'I'};
    static const std::vector<unsigned char> damagedOgg = [&] {
        std::vector<unsigned char> bytes = ogg;
        for (size_t i = bytes.size() / 2; i < bytes.size() / 2 + 64; i++) bytes[i] ^= 0x5a;
        return bytes;
    }();
    static const std::vector<unsigned char> notPcm = [] {
        std::vector<unsigned char> bytes = makeWav(100);
        bytes[20] = 0x77;  // an unknown WAV encoding
        return bytes;
    }();
    return {&garbage, &cutOgg, &tiny, &damagedOgg, &notPcm};
}

TEST_F(SoundLayer, RejectsWhatCannotBeDecoded) {
    int n = 0;
    for (const std::vector<unsigned char>* bytes : brokenSounds()) {
        EXPECT_EQ(load("t_bad" + std::to_string(n) + ".ogg", *bytes), nullptr) << "case " << n;
        n++;
    }
    EXPECT_EQ(loadSound("no_such_file.wav", 0), nullptr);
}

TEST_F(SoundLayer, ChannelEndsWhenItsLengthHasPassedInVirtualTime) {
    Sound* once = load("t_once.wav", bankWav());
    Sound* looped = load("t_loop.wav", bankWav(), 1);
    Channel a = startSound(once);
    Channel b = startSound(looped);
    ASSERT_NE(a, 0);
    ASSERT_NE(b, 0);
    EXPECT_NE(a, b);
    advanceMs(199);
    EXPECT_TRUE(channelPlaying(a));
    advanceMs(1);
    EXPECT_FALSE(channelPlaying(a));
    advanceMs(60000);
    EXPECT_TRUE(channelPlaying(b));  // a looping sound plays until stopped
    stopChannel(b);
    EXPECT_FALSE(channelPlaying(b));
}

TEST_F(SoundLayer, StaleHandleNeverReachesTheSoundThatReusedItsSlot) {
    Sound* first = load("t_first.wav", bankWav());
    Sound* second = load("t_second.ogg", toneOgg());
    Channel stale = startSound(first);
    ASSERT_NE(stale, 0);
    advanceMs(1000);  // first has ended; its slot is free again
    Channel fresh = startSound(second);
    ASSERT_NE(fresh, 0);
    ASSERT_EQ(fresh % channelSlotStride, stale % channelSlotStride);  // same slot, reused
    EXPECT_NE(fresh, stale);
    EXPECT_FALSE(channelPlaying(stale));
    setChannelVolume(stale, 0.1f);
    stopChannel(stale);
    EXPECT_TRUE(channelPlaying(fresh));
    EXPECT_EQ(channelSound(fresh), second);
    EXPECT_EQ(channelVolume(fresh), 1.0f);
    // Empty and malformed handles are ignored as well.
    for (Channel junk : {0, -1, 31, channelSlotStride - 1, 1 << 30}) {
        EXPECT_FALSE(channelPlaying(junk)) << junk;
        stopChannel(junk);
        setChannelVolume(junk, 0.5f);
    }
    EXPECT_TRUE(channelPlaying(fresh));
}

TEST_F(SoundLayer, VolumeIsClampedAndEveryStartIsAtFullVolume) {
    Sound* sound = load("t_vol.wav", bankWav());
    Channel a = startSound(sound);
    setChannelVolume(a, 0.65f);
    EXPECT_EQ(channelVolume(a), 0.65f);
    setChannelVolume(a, 7.0f);
    EXPECT_EQ(channelVolume(a), 1.0f);
    setChannelVolume(a, -1.0f);
    EXPECT_EQ(channelVolume(a), 0.0f);
    setChannelVolume(a, 0.5f);
    setChannelVolume(a, std::nanf(""));
    EXPECT_EQ(channelVolume(a), 0.0f);
    stopChannel(a);
    Channel b = startSound(sound);  // the same slot again
    EXPECT_EQ(channelVolume(b), 1.0f);
}

TEST_F(SoundLayer, ThirtyTwoChannelsAtMost) {
    Sound* sound = load("t_many.wav", bankWav(), 1);
    std::vector<Channel> channels;
    for (int i = 0; i < mixChannelCount; i++) channels.push_back(startSound(sound));
    for (Channel c : channels) EXPECT_NE(c, 0);
    EXPECT_EQ(startSound(sound), 0);
    stopChannel(channels[5]);
    Channel again = startSound(sound);
    EXPECT_EQ(again % channelSlotStride, 5);
    EXPECT_EQ(channelsPlaying(), mixChannelCount);
}

TEST_F(SoundLayer, FreeingASoundStopsItsChannels) {
    Sound* sound = load("t_free.wav", bankWav(), 1);
    Channel c = startSound(sound);
    freeSound(sound);
    loaded.clear();
    EXPECT_FALSE(channelPlaying(c));
    EXPECT_EQ(startSound(nullptr), 0);
    EXPECT_EQ(soundSeconds(nullptr), 0.0f);
    freeSound(nullptr);
}

// The browser fetches most sounds after the title: a sound loaded before its file arrives is
// empty, a channel started on it waits as if playing, and sounds from the arrival on.
TEST_F(SoundLayer, SoundsWhoseFileArrivesLater) {
    EXPECT_EQ(loadSound("t_never.wav", 0), nullptr);  // neither there nor announced
    expectSoundFile("t_late.wav");
    expectSoundFile("t_late_bad.ogg");
    Sound* late = loadSound("t_late.wav", 0);
    Sound* bad = loadSound("t_late_bad.ogg", 1);
    loaded.push_back(late);
    loaded.push_back(bad);
    ASSERT_NE(late, nullptr);
    ASSERT_NE(bad, nullptr);
    EXPECT_EQ(soundSeconds(late), 0.0f);
    Channel waiting = startSound(late);
    Channel stopped = startSound(late);
    Channel refused = startSound(bad);
    ASSERT_NE(waiting, 0);
    ASSERT_NE(refused, 0);
    stopChannel(stopped);
    advanceMs(5000);
    EXPECT_TRUE(channelPlaying(waiting));
    EXPECT_FALSE(channelPlaying(stopped));

    addEntry("t_late.wav", bankWav());
    soundFileArrived("t_late.wav");
    addEntry("t_late_bad.ogg", *brokenSounds()[0]);
    soundFileArrived("t_late_bad.ogg");
    EXPECT_NEAR(soundSeconds(late), wavSeconds, 1e-3);
    EXPECT_TRUE(channelPlaying(waiting));
    EXPECT_FALSE(channelPlaying(stopped));
    EXPECT_FALSE(channelPlaying(refused));  // data refused: silent, as a failed load
    EXPECT_EQ(soundSeconds(bad), 0.0f);
    advanceMs(199);
    EXPECT_TRUE(channelPlaying(waiting));  // its length counts from the arrival
    advanceMs(1);
    EXPECT_FALSE(channelPlaying(waiting));
    Channel again = startSound(late);
    EXPECT_TRUE(channelPlaying(again));
}

TEST_F(SoundLayer, DriversOfTheSilentLayer) {
    EXPECT_EQ(audioDrivers(), std::vector<std::string>{"silent"});
    EXPECT_FALSE(setAudioDriver("DirectSound"));
    EXPECT_FALSE(setAudioDriver("SILENT"));
    EXPECT_TRUE(setAudioDriver("silent"));
    audioLayerSetSilentDrivers({});
    EXPECT_TRUE(audioDrivers().empty());
    EXPECT_FALSE(setAudioDriver("silent"));
    // Nothing decodes or plays without a driver.
    EXPECT_EQ(load("t_nodriver.wav", bankWav()), nullptr);
    audioLayerSetSilentDrivers({"silent"});
    EXPECT_TRUE(setAudioDriver("silent"));
}

// The same contract on SDL2_mixer with SDL's dummy output (real time, no sound card needed).
TEST_F(SoundLayer, MixerBackendKeepsTheSameContract) {
    audioLayerShutdown();
    audioLayerInit(Backend::Desktop);
    std::vector<std::string> drivers = audioDrivers();
    bool hasDummy = false;
    for (const std::string& d : drivers) {
        EXPECT_NE(d, "disk");
        hasDummy = hasDummy || d == "dummy";
    }
    if (!hasDummy || !setAudioDriver("dummy")) {
        audioLayerShutdown();
        audioLayerInit(Backend::Headless);
        GTEST_SKIP() << "SDL offers no dummy audio output here";
    }
    EXPECT_FALSE(setAudioDriver("disk"));  // not offered: it would write the output to a file
    ASSERT_TRUE(setAudioDriver("dummy"));
    Sound* wav = load("t_mix.wav", bankWav());
    Sound* ogg = load("t_mix.ogg", toneOgg(), 1);
    int n = 0;
    for (const std::vector<unsigned char>* bytes : brokenSounds()) {
        EXPECT_EQ(load("t_mix_bad" + std::to_string(n) + ".ogg", *bytes), nullptr) << "case " << n;
        n++;
    }
    ASSERT_NE(wav, nullptr);
    ASSERT_NE(ogg, nullptr);
    EXPECT_NEAR(soundSeconds(wav), wavSeconds, 1e-3);
    EXPECT_NEAR(soundSeconds(ogg), toneOggSeconds, 1e-3);
    EXPECT_GT(soundBytes(ogg), 0u);

    Channel a = startSound(ogg);
    ASSERT_NE(a, 0);
    setChannelVolume(a, 0.8f);
    EXPECT_EQ(channelVolume(a), 0.8f);
    EXPECT_TRUE(channelPlaying(a));
    stopChannel(a);
    EXPECT_FALSE(channelPlaying(a));
    Channel b = startSound(wav);
    EXPECT_EQ(b % channelSlotStride, a % channelSlotStride);
    EXPECT_NE(b, a);
    stopChannel(a);  // stale: b goes on
    EXPECT_TRUE(channelPlaying(b));
    EXPECT_EQ(channelVolume(b), 1.0f);

    for (Sound* sound : loaded) freeSound(sound);
    loaded.clear();
    EXPECT_FALSE(channelPlaying(b));
    audioLayerShutdown();
    audioLayerInit(Backend::Headless);
}

// What the device gets, through SDL's "disk" output (it writes the samples to a file in real
// time): a quiet sound at its own level, and three loud ones at once held under -1 dBFS by the
// master limiter rather than clamped (further under, as the square swings past its samples
// between them and the limiter holds that true peak); muted, nothing at all.
TEST_F(SoundLayer, MixerOutputIsLimitedNotClipped) {
    const std::string path = FANGORAMA_BINARY_DIR "/limiter_disk_output.raw";
    std::remove(path.c_str());
    static const std::vector<unsigned char> quiet = makeWav(wavFrames);
    static const std::vector<unsigned char> loud = makeWav(wavFrames, 22050, 1, 0x7000);
    struct Case {
        const char* what;
        const std::vector<unsigned char>* bytes;
        int copies;
        int lowest, highest;  // the output's peak
        bool muted = false;
    } cases[] = {
        {"one quiet sound", &quiet, 1, 0x0800, 0x0800},
        {"three loud sounds", &loud, 3, 21000, 29205},  // -1 dBFS is 29204.6
        {"three loud sounds, muted", &loud, 3, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);
        audioLayerShutdown();
        audioLayerInit(Backend::Desktop);
        setSoundMuted(c.muted);
        bool opened = setAudioDriver("disk");
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (!opened) {
            audioLayerShutdown();
            audioLayerInit(Backend::Headless);
            GTEST_SKIP() << "SDL offers no disk audio output here";
        }
        Sound* sound = load(std::string("t_disk") + std::to_string(c.copies) + ".wav", *c.bytes);
        ASSERT_NE(sound, nullptr);
        for (int i = 0; i < c.copies; i++) EXPECT_NE(startSound(sound), 0);
        for (int i = 0; i < 200 && channelsPlaying() > 0; i++) SDL_Delay(10);
        SDL_Delay(100);  // the look-ahead and the device's last buffer
        for (Sound* s : loaded) freeSound(s);
        loaded.clear();
        audioLayerShutdown();
        audioLayerInit(Backend::Headless);
        std::string bytes = fileBytes(path);
        std::remove(path.c_str());
        ASSERT_GE(bytes.size(), static_cast<size_t>(wavFrames * 2));
        int peak = 0;
        for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
            int16_t sample;
            std::memcpy(&sample, bytes.data() + i, 2);
            peak = std::max(peak, std::abs(static_cast<int>(sample)));
        }
        EXPECT_GE(peak, c.lowest);
        EXPECT_LE(peak, c.highest);
    }
}

// Start-up decoding ahead (before any device is open) gives each sound the very samples and
// length SDL2_mixer's own decoder gives once the device is open: a mono Ogg at the mixer's rate
// is decoded ahead, any other is left to the mixer; a file replaced after the start is read
// anew; a damaged one is refused as before; what no load took is let go at shutdown.
TEST_F(SoundLayer, SoundsDecodedAheadAreWhatTheMixerDecodes) {
    static const std::vector<unsigned char> stereo = [] {
        std::string text = fileBytes(FANGORAMA_SOURCE_DIR "/tests/audio/tone_stereo44k.ogg");
        return std::vector<unsigned char>(text.begin(), text.end());
    }();
    static const std::vector<unsigned char> damaged = [] {
        std::vector<unsigned char> bytes = toneOgg();
        bytes[bytes.size() / 2] ^= 0x5a;
        return bytes;
    }();
    static const std::vector<unsigned char> spare = toneOgg();  // a file of its own, never loaded
    struct Case {
        const char* what;
        const std::vector<unsigned char>* ahead;   // the file when the decoding ahead starts
        const std::vector<unsigned char>* loaded;  // the file when the game loads it
        bool named;                                // asked for by name, else only checked ahead
    } cases[] = {
        {"mono at the mixer's rate", &toneOgg(), &toneOgg(), true},
        {"stereo at 44.1 kHz", &stereo, &stereo, true},
        {"checked ahead only", &toneOgg(), &toneOgg(), false},
        {"replaced after the start", &toneOgg(), &stereo, true},
        {"damaged", &damaged, &damaged, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        audioLayerShutdown();
        audioLayerInit(Backend::Desktop);
        addEntry("t_ahead.ogg", *c.ahead);
        addEntry("t_spare.ogg", spare);
        decodeSoundsAhead(c.named ? std::vector<std::string>{"t_ahead.ogg", "t_spare.ogg"}
                                  : std::vector<std::string>{});
        if (!setAudioDriver("dummy")) {
            audioLayerShutdown();
            audioLayerInit(Backend::Headless);
            GTEST_SKIP() << "SDL offers no dummy audio output here";
        }
        addEntry("t_ahead.ogg", *c.loaded);
        Sound* sound = loadSound("t_ahead.ogg", 0);
        Mix_Chunk* direct = Mix_LoadWAV_RW(SDL_RWFromConstMem(c.loaded->data(), static_cast<int>(c.loaded->size())), 1);
        if (c.loaded == &damaged) {
            EXPECT_EQ(sound, nullptr);
        } else {
            ASSERT_NE(sound, nullptr);
            ASSERT_NE(direct, nullptr);
            EXPECT_NEAR(soundSeconds(sound), c.loaded == &stereo ? 0.25 : toneOggSeconds, 1e-3);
            ASSERT_EQ(soundBytes(sound), direct->alen);
            ASSERT_NE(sound->chunk, nullptr);
            EXPECT_EQ(std::memcmp(sound->chunk->abuf, direct->abuf, direct->alen), 0);
            freeSound(sound);
        }
        if (direct != nullptr) Mix_FreeChunk(direct);
    }
    audioLayerShutdown();
    audioLayerInit(Backend::Headless);
}

// Once the device is open the Ogg files wait for the first presented frame before the worker
// decodes them (one started meanwhile is decoded there and then); after it they all decode.
TEST_F(SoundLayer, BackgroundDecodingWaitsForTheFirstFrame) {
    audioLayerShutdown();
    audioLayerInit(Backend::Desktop);
    if (!setAudioDriver("dummy")) {
        audioLayerShutdown();
        audioLayerInit(Backend::Headless);
        GTEST_SKIP() << "SDL offers no dummy audio output here";
    }
    Sound* first = load("t_first.ogg", toneOgg());
    Sound* second = load("t_second.ogg", toneOgg());
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(first->pending);
    EXPECT_TRUE(second->pending);
    Channel channel = startSound(first);
    EXPECT_NE(channel, 0);
    EXPECT_FALSE(first->pending);
    EXPECT_TRUE(second->pending);
    audioLayerFramePresented();
    for (int i = 0; i < 1000 && second->pending; i++) SDL_Delay(10);
    EXPECT_FALSE(second->pending);
    EXPECT_EQ(soundBytes(second), soundBytes(first));
    for (Sound* sound : loaded) freeSound(sound);
    loaded.clear();
    audioLayerShutdown();
    audioLayerInit(Backend::Headless);
}

// SDL_AUDIODRIVER, when set, names the drivers to try, in the user's order; unset, SDL's own
// order stands.
TEST_F(SoundLayer, MixerDriversFollowSdlAudioDriver) {
    const char* saved = std::getenv("SDL_AUDIODRIVER");
    std::string keep = saved ? saved : "";
    audioLayerShutdown();
    audioLayerInit(Backend::Desktop);
    unsetenv("SDL_AUDIODRIVER");
    std::vector<std::string> all = audioDrivers();
    ASSERT_FALSE(all.empty());
    struct Case {
        std::string value;
        std::vector<std::string> drivers;
    } cases[] = {
        {"dummy", {"dummy"}},
        {"DUMMY", {"dummy"}},
        {"dummy," + all.front(), {"dummy", all.front()}},
        {"no-such-driver", {}},
        {"", all},
    };
    for (const Case& c : cases) {
        setenv("SDL_AUDIODRIVER", c.value.c_str(), 1);
        EXPECT_EQ(audioDrivers(), c.drivers) << "SDL_AUDIODRIVER=" << c.value;
    }
    if (saved)
        setenv("SDL_AUDIODRIVER", keep.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
    audioLayerShutdown();
    audioLayerInit(Backend::Headless);
}

}  // namespace
}  // namespace audiotest
