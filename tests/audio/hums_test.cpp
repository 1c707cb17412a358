// The saucer hums: one hum per type, stopping, and a missing hum. Which saucers count is the
// hazards' business (tests/hazards/motion_test.cpp).
#include "audio_fixture.h"

namespace audiotest {
namespace {

using Hums = AudioTest;

TEST_F(Hums, OneHumPerTypeOnScreen) {
    struct Case {
        const char* what;
        bool ufo, ovnix;
    } cases[] = {
        {"none", false, false},
        {"a saucer", true, false},
        {"an ovnix", false, true},
        {"both", true, true},
    };
    initAudio();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        updateHums(c.ufo, c.ovnix);
        EXPECT_EQ(ufoHumChannel != 0, c.ufo);
        EXPECT_EQ(ovnixHumChannel != 0, c.ovnix);
        if (c.ufo) {
            EXPECT_EQ(channelSound(ufoHumChannel), ufoHum);
            EXPECT_EQ(channelVolume(ufoHumChannel), 0.8f);
        }
        if (c.ovnix) {
            EXPECT_EQ(channelSound(ovnixHumChannel), ovnixHum);
            EXPECT_EQ(channelVolume(ovnixHumChannel), 0.8f);
        }
        EXPECT_EQ(channelsPlaying(), (c.ufo ? 1 : 0) + (c.ovnix ? 1 : 0));
        stopHums();
        EXPECT_EQ(ufoHumChannel, 0);
        EXPECT_EQ(ovnixHumChannel, 0);
        EXPECT_EQ(channelsPlaying(), 0);
    }
}

TEST_F(Hums, AHumKeepsItsChannelWhileWanted) {
    initAudio();
    updateHums(true, false);
    Channel hum = ufoHumChannel;
    ASSERT_NE(hum, 0);
    advanceMs(30000);  // the hum loops
    updateHums(true, false);
    EXPECT_EQ(ufoHumChannel, hum);
    EXPECT_TRUE(channelPlaying(hum));
    // The first frame with none in view stops it.
    updateHums(false, false);
    EXPECT_EQ(ufoHumChannel, 0);
    EXPECT_FALSE(channelPlaying(hum));
    // The next play frame after stopHums brings it back.
    updateHums(true, true);
    stopHums();
    updateHums(true, true);
    EXPECT_EQ(channelsPlaying(), 2);
}

TEST_F(Hums, MissingHumStaysSilent) {
    loadBankWithout({"ufo.ogg"});
    updateHums(true, true);
    EXPECT_EQ(ufoHumChannel, 0);
    EXPECT_NE(ovnixHumChannel, 0);
}

}  // namespace
}  // namespace audiotest
