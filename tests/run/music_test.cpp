// Music around super mode, deaths and the level advance, with the real sound bank on the
// headless sound layer.
#include "run_fixture.h"
#include "scratch_dir.h"

class MusicTest : public RunTest {
protected:
    static void SetUpTestSuite() {
        if (audioReady) return;
        static ScratchDir dir("run-music");  // the sound report's folder, removed at exit
        setAppDir(dir.path);
        initAudio();
    }
    void SetUp() override {
        RunTest::SetUp();
        if (!superMusic || !musicaMusic) GTEST_SKIP() << "music not loaded";
    }
    void TearDown() override {
        if (musicChannel) stopChannel(musicChannel);
        musicChannel = 0;
        RunTest::TearDown();
    }
};

TEST_F(MusicTest, FuelWhileTheSuperMusicPlaysRestartsIt) {
    startSuperMode();
    Channel first = musicChannel;
    ASSERT_NE(first, 0);
    EXPECT_EQ(superMusicOn, 1);
    startSuperMode();
    EXPECT_NE(musicChannel, first);
    EXPECT_FALSE(channelPlaying(first));
    EXPECT_TRUE(channelPlaying(musicChannel));
}

TEST_F(MusicTest, DeathInSuperModeBringsTheLevelMusicBack) {
    startSuperMode();
    Channel super = musicChannel;
    energy = 1;
    playerHit(1);
    EXPECT_EQ(superMusicOn, 0);
    EXPECT_FALSE(channelPlaying(super));
    EXPECT_NE(musicChannel, 0);
    EXPECT_TRUE(channelPlaying(musicChannel));
}

TEST_F(MusicTest, SuperRunningOutInTheBaseSequenceLeavesSilence) {
    startSuperMode();
    Channel super = musicChannel;
    superTimer = stepDt / 2;
    baseTimer = 3;
    logicStep(testInput);
    EXPECT_EQ(musicChannel, 0);
    EXPECT_FALSE(channelPlaying(super));
    EXPECT_EQ(superMusicOn, 0);
}

TEST_F(MusicTest, LevelAdvanceMusic) {
    // Super mode still running: its music starts again.
    superTimer = 3;
    baseTimer = stepDt / 2;
    baseStep();
    EXPECT_EQ(superMusicOn, 1);
    EXPECT_TRUE(channelPlaying(musicChannel));

    // Otherwise the new level's track.
    stopChannel(musicChannel);
    musicChannel = 0;
    superMusicOn = 0;
    superTimer = 0;
    baseTimer = stepDt / 2;
    baseStep();
    EXPECT_EQ(superMusicOn, 0);
    EXPECT_EQ(musicIndex, 2);
    EXPECT_TRUE(channelPlaying(musicChannel));
}
