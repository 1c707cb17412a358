// The music channel: level tracks with their fallback, the keep-alive, super mode, resuming.
#include "audio_fixture.h"

namespace audiotest {
namespace {

using Music = AudioTest;

// The frame loop's keep-alive outside a base sequence: an ended level track starts again; an
// empty channel stays empty.
void keepMusicAlive() {
    if (superMusicOn == 0 && musicChannel != 0 && !channelPlaying(musicChannel)) startLevelMusic();
}

Sound* levelTrack(const char* file) {
    std::string name = file;
    if (name == "musica.ogg") return musicaMusic;
    if (name == "saints.ogg") return saintsMusic;
    if (name == "popeye.ogg") return popeyeMusic;
    if (name == "pacland.ogg") return paclandMusic;
    return nullptr;
}

TEST_F(Music, LevelTrackAndItsFallback) {
    const std::vector<std::string> allButMusica = {"saints.ogg", "popeye.ogg", "pacland.ogg"};
    const std::vector<std::string> allTracks = {"musica.ogg", "saints.ogg", "popeye.ogg", "pacland.ogg"};
    struct Case {
        std::vector<std::string> missing;
        int index;
        const char* plays;  // nullptr: no music at all
    } cases[] = {
        {{}, 0, "musica.ogg"},
        {{}, 1, "saints.ogg"},
        {{}, 2, "popeye.ogg"},
        {{}, 3, "pacland.ogg"},
        // Only musica.ogg loaded: every index plays it.
        {allButMusica, 0, "musica.ogg"},
        {allButMusica, 1, "musica.ogg"},
        {allButMusica, 2, "musica.ogg"},
        {allButMusica, 3, "musica.ogg"},
        // The fallback counts from the first track, not from the next one.
        {{"popeye.ogg"}, 2, "musica.ogg"},
        {{"musica.ogg", "popeye.ogg"}, 2, "saints.ogg"},
        {{"musica.ogg", "saints.ogg", "popeye.ogg"}, 1, "pacland.ogg"},
        // An index outside 0..3 takes the first loaded track.
        {{}, 4, "musica.ogg"},
        {{}, -1, "musica.ogg"},
        {allTracks, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "index " << c.index << ", " << c.missing.size() << " missing");
        freeAudio();
        embeddedRestoreAll();
        loadBankWithout(c.missing);
        musicIndex = c.index;
        startLevelMusic();
        if (c.plays == nullptr) {
            EXPECT_EQ(musicChannel, 0);
            continue;
        }
        ASSERT_NE(musicChannel, 0);
        EXPECT_EQ(channelSound(musicChannel), levelTrack(c.plays));
        EXPECT_EQ(channelVolume(musicChannel), 0.65f);
        EXPECT_EQ(channelsPlaying(), 1);
    }
}

TEST_F(Music, StartingAgainReplacesTheTrack) {
    initAudio();
    musicIndex = 1;
    startLevelMusic();
    Channel first = musicChannel;
    musicIndex = 3;
    startLevelMusic();
    EXPECT_FALSE(channelPlaying(first));
    EXPECT_EQ(channelSound(musicChannel), paclandMusic);
    EXPECT_EQ(channelsPlaying(), 1);
}

// A level track loops on its channel: the mixer goes from its end to its start with no gap, so
// the keep-alive finds it playing pass after pass.
TEST_F(Music, LevelTrackLoopsWithNoRestart) {
    initAudio();
    musicIndex = 0;
    startLevelMusic();
    Channel first = musicChannel;
    int trackMs = static_cast<int>(soundSeconds(musicaMusic) * 1000);
    for (int pass = 0; pass < 3; pass++) {
        advanceMs(trackMs);
        keepMusicAlive();
        EXPECT_EQ(musicChannel, first) << pass;
        EXPECT_TRUE(channelPlaying(first)) << pass;
    }
}

TEST_F(Music, KeepAliveRestartsAStoppedLevelTrack) {
    initAudio();
    musicIndex = 0;
    startLevelMusic();
    Channel first = musicChannel;
    keepMusicAlive();
    EXPECT_EQ(musicChannel, first);  // still playing: left alone
    stopChannel(first);
    EXPECT_FALSE(channelPlaying(first));
    // An effect takes the slot the track has left before the loop looks again: the old handle
    // must neither read as playing nor stop the effect.
    Channel effect = startSound(fireSound);
    ASSERT_EQ(effect % channelSlotStride, first % channelSlotStride);
    keepMusicAlive();
    ASSERT_NE(musicChannel, 0);
    EXPECT_NE(musicChannel, first);
    EXPECT_FALSE(channelPlaying(first));
    EXPECT_TRUE(channelPlaying(effect));
    EXPECT_EQ(channelsPlaying(), 2);
    EXPECT_EQ(channelSound(musicChannel), musicaMusic);
    EXPECT_EQ(channelVolume(musicChannel), 0.65f);
}

TEST_F(Music, SuperMusicLoopsOnTheMusicChannel) {
    initAudio();
    startLevelMusic();
    Channel level = musicChannel;
    startSuperMusic();
    EXPECT_EQ(superMusicOn, 1);
    EXPECT_FALSE(channelPlaying(level));
    EXPECT_EQ(channelSound(musicChannel), superMusic);
    EXPECT_EQ(channelVolume(musicChannel), 0.65f);
    advanceMs(60000);
    keepMusicAlive();
    EXPECT_EQ(channelSound(musicChannel), superMusic);
}

TEST_F(Music, SuperMusicMissingChangesNothing) {
    loadBankWithout({"super.ogg"});
    startLevelMusic();
    Channel level = musicChannel;
    startSuperMusic();
    EXPECT_EQ(superMusicOn, 0);
    EXPECT_EQ(musicChannel, level);
    EXPECT_TRUE(channelPlaying(level));
}

TEST_F(Music, ResumeLevelMusic) {
    enum Start { Empty, LevelPlaying, SuperPlaying };
    struct Case {
        const char* what;
        Start start;
        bool atBase;
        bool levelAfter;  // musicChannel then carries the level track; else it is empty
    } cases[] = {
        {"a new game", Empty, false, true},
        {"super mode ends", SuperPlaying, false, true},
        {"super mode ends at a base", SuperPlaying, true, false},
        {"at a base with the level track", LevelPlaying, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        freeAudio();
        initAudio();
        introChannel = startSound(introMusic);
        Channel intro = introChannel;
        if (c.start == LevelPlaying) startLevelMusic();
        if (c.start == SuperPlaying) startSuperMusic();
        resumeLevelMusic(c.atBase);
        EXPECT_EQ(introChannel, 0);
        EXPECT_FALSE(channelPlaying(intro));
        EXPECT_EQ(superMusicOn, 0);
        if (c.levelAfter) {
            EXPECT_EQ(channelSound(musicChannel), musicaMusic);
            EXPECT_EQ(channelsPlaying(), 1);
        } else {
            EXPECT_EQ(musicChannel, 0);
            EXPECT_EQ(channelsPlaying(), 0);
        }
    }
}

TEST_F(Music, ResumeLeavesAPlayingLevelTrackUndisturbed) {
    initAudio();
    musicIndex = 2;
    startLevelMusic();
    Channel level = musicChannel;
    advanceMs(100);
    resumeLevelMusic(false);
    EXPECT_EQ(musicChannel, level);
    EXPECT_TRUE(channelPlaying(level));
}

}  // namespace
}  // namespace audiotest
