// The mix's priorities: an important event ducks the music, the hums and the run steps for its
// length; the run step and a throw close on another's heels sit lower.
#include <cstdlib>

#include "audio/audio_internal.h"
#include "audio_fixture.h"

namespace audiotest {
namespace {

class Mix : public AudioTest {
protected:
    void SetUp() override {
        AudioTest::SetUp();
        recordSoundEvents(&log);
        initAudio();
    }
    void TearDown() override {
        setVolumes(10, 10);  // the player's volumes outlive the bank
        recordSoundEvents(nullptr);
        AudioTest::TearDown();
    }
    // The volume a channel was last given: the last word of the sound log's last volume line
    // ("MS volume SLOT V").
    float lastVolume() const {
        size_t at = log.rfind(" volume ");
        if (at == std::string::npos) return -1;
        size_t end = log.find('\n', at);
        return std::strtof(log.c_str() + log.rfind(' ', end == std::string::npos ? log.size() : end) + 1, nullptr);
    }
    std::string log;
};

TEST_F(Mix, ImportantEventsDuckTheBedForTheirLength) {
    struct Case {
        const char* name;
        Sound* sound;
        bool ducks;
    } cases[] = {{"a lost life", mortePlayerSound, true}, {"an explosion", esplosioneSound, true},
                 {"a shotgun", shotgunSound, true},       {"a rocket", rocketSound, true},
                 {"a bonus", bonusSound, true},           {"the base", baseSound, true},
                 {"super mode", marioSound, true},        {"a jump", saltoSound, false},
                 {"a throw", fireSound, false},           {"a splat", spaltSound, false}};
    for (const Case& c : cases) {
        musicIndex = 0;
        startLevelMusic();
        updateHums(true, true);
        playSound(c.sound);
        float duck = c.ducks ? duckGain : 1.0f;
        EXPECT_FLOAT_EQ(channelVolume(musicChannel), musicVolume * duck) << c.name;
        EXPECT_FLOAT_EQ(channelVolume(ufoHumChannel), humVolume * duck) << c.name;
        EXPECT_FLOAT_EQ(channelVolume(ovnixHumChannel), humVolume * duck) << c.name;
        playSound(correSound);  // a run step while it sounds
        EXPECT_FLOAT_EQ(lastVolume(), runStepVolume * duck) << c.name;
        // Music started meanwhile (a new level's track) comes in ducked too.
        stopLevelMusic();
        startLevelMusic();
        EXPECT_FLOAT_EQ(channelVolume(musicChannel), musicVolume * duck) << c.name;
        // Just before the event's end nothing moves; at its end the bed is back.
        advanceMs(static_cast<int>(wavSeconds * 1000) - 1);
        keepMixBalanced();
        EXPECT_FLOAT_EQ(channelVolume(musicChannel), musicVolume * duck) << c.name;
        advanceMs(1);
        keepMixBalanced();
        EXPECT_FLOAT_EQ(channelVolume(musicChannel), musicVolume) << c.name;
        EXPECT_FLOAT_EQ(channelVolume(ufoHumChannel), humVolume) << c.name;
        playSound(correSound);
        EXPECT_FLOAT_EQ(lastVolume(), runStepVolume) << c.name;
        stopHums();
        stopLevelMusic();
        advanceMs(1000);
    }
}

TEST_F(Mix, ARepeatedThrowSitsUnderTheFirst) {
    struct Step {
        int afterMs;  // since the last throw
        float volume;
    } steps[] = {{0, throwVolume},
                 {repeatedThrowMs - 1, repeatedThrowVolume},
                 {100, repeatedThrowVolume},
                 {repeatedThrowMs, throwVolume},
                 {-60000, throwVolume}};  // the clock set back (a demo starting) is no repeat
    for (const Step& s : steps) {
        advanceMs(s.afterMs);
        playSound(fireSound);
        EXPECT_FLOAT_EQ(lastVolume(), s.volume) << s.afterMs;
    }
}

TEST_F(Mix, EverydaySoundsSitUnderTheEvents) {
    struct Case {
        const char* name;
        Sound* sound;
        float volume;
    } cases[] = {{"a jump", saltoSound, jumpVolume},         {"a rock", rockSound, hitVolume},
                 {"a splat", spaltSound, hitVolume},         {"an enemy down", morteNemiciSound, hitVolume},
                 {"a dropping", suonoCaccaSound, hitVolume}, {"a tara down", taraDeadSound, effectVolume},
                 {"no mud", noFangoSound, effectVolume},     {"a saucer down", spaceDeadSound, effectVolume}};
    for (const Case& c : cases) {
        playSound(c.sound);
        EXPECT_FLOAT_EQ(lastVolume(), c.volume) << c.name;
    }
}

TEST_F(Mix, AClockSetBackEndsTheDuck) {
    musicIndex = 0;
    startLevelMusic();
    playSound(mortePlayerSound);
    EXPECT_FLOAT_EQ(channelVolume(musicChannel), musicVolume * duckGain);
    // A demo starts on its own clock, far behind the game's: the duck must not wait for it.
    headlessSetTime(milliSecs() - 60000);
    keepMixBalanced();
    EXPECT_FLOAT_EQ(channelVolume(musicChannel), musicVolume);
}

TEST_F(Mix, ThePlayersVolumesThenTheDuck) {
    struct Case {
        int music, effects;
        float musicGain, effectsGain;  // (step / 10) squared
    } cases[] = {{10, 10, 1.0f, 1.0f}, {5, 3, 0.25f, 0.09f}, {0, 7, 0.0f, 0.49f}, {8, 0, 0.64f, 0.0f}};
    for (const Case& c : cases) {
        setVolumes(c.music, c.effects);
        musicIndex = 0;
        startLevelMusic();
        updateHums(true, false);
        EXPECT_FLOAT_EQ(channelVolume(musicChannel), musicVolume * c.musicGain) << c.music;
        EXPECT_FLOAT_EQ(channelVolume(ufoHumChannel), humVolume * c.effectsGain) << c.effects;
        playSound(taraDeadSound);
        EXPECT_FLOAT_EQ(lastVolume(), effectVolume * c.effectsGain) << c.effects;
        playSound(mortePlayerSound);
        EXPECT_FLOAT_EQ(channelVolume(musicChannel), musicVolume * duckGain * c.musicGain) << c.music;
        EXPECT_FLOAT_EQ(channelVolume(ufoHumChannel), humVolume * duckGain * c.effectsGain) << c.effects;
        playSound(correSound);
        EXPECT_FLOAT_EQ(lastVolume(), runStepVolume * duckGain * c.effectsGain) << c.effects;
        // The settings screen turns both up during the duck: the duck stays until the event ends.
        setVolumes(10, 10);
        EXPECT_FLOAT_EQ(channelVolume(musicChannel), musicVolume * duckGain) << c.music;
        EXPECT_FLOAT_EQ(channelVolume(ufoHumChannel), humVolume * duckGain) << c.effects;
        setVolumes(c.music, c.effects);
        advanceMs(static_cast<int>(wavSeconds * 1000));
        keepMixBalanced();
        EXPECT_FLOAT_EQ(channelVolume(musicChannel), musicVolume * c.musicGain) << c.music;
        EXPECT_FLOAT_EQ(channelVolume(ufoHumChannel), humVolume * c.effectsGain) << c.effects;
        stopHums();
        stopLevelMusic();
        advanceMs(1000);
    }
}

}  // namespace
}  // namespace audiotest
