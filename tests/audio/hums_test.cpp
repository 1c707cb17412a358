// The saucer hums: which saucers count, one hum per type, and stopping.
#include "audio_fixture.h"

namespace audiotest {
namespace {

using Hums = AudioTest;

void placeSaucer(int slot, float x, int extraUfo, int alive = 1, int kind = Ufo) {
    THazard& h = hazards[slot];
    h.kind = kind;
    h.alive = alive;
    h.x = x;
    h.w = 144;
    h.extraUfo = extraUfo;
}

TEST_F(Hums, WhichSaucersCount) {
    const float camera = 5000;
    struct Case {
        const char* what;
        float x;
        int extraUfo, alive, kind;
        bool ufo, ovnix;
    } cases[] = {
        {"ufo in view", camera + 600, 0, 1, Ufo, true, false},
        {"ovnix in view", camera + 600, 1, 1, Ufo, false, true},
        {"ovnix of another number", camera + 600, 7, 1, Ufo, false, true},
        {"right edge touching the left of the screen", camera - 144, 0, 1, Ufo, false, false},
        {"one pixel in from the left", camera - 143, 0, 1, Ufo, true, false},
        {"left edge on the right of the screen", camera + 1366, 0, 1, Ufo, false, false},
        {"one pixel in from the right", camera + 1365, 0, 1, Ufo, true, false},
        {"destroyed", camera + 600, 0, 0, Ufo, false, false},
        {"another kind", camera + 600, 0, 1, Zok, false, false},
    };
    initAudio();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearRunState();
        cameraX = camera;
        placeSaucer(7, c.x, c.extraUfo, c.alive, c.kind);
        updateHums();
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
        stopHums();
        EXPECT_EQ(ufoHumChannel, 0);
        EXPECT_EQ(ovnixHumChannel, 0);
        EXPECT_EQ(channelsPlaying(), 0);
    }
}

TEST_F(Hums, TwoSaucersOfOneTypeMakeOneHum) {
    initAudio();
    placeSaucer(0, 300, 0);
    placeSaucer(1, 900, 0);
    updateHums();
    Channel hum = ufoHumChannel;
    ASSERT_NE(hum, 0);
    EXPECT_EQ(channelsPlaying(), 1);
    advanceMs(30000);  // the hum loops
    updateHums();
    EXPECT_EQ(ufoHumChannel, hum);
    // The second leaving the screen does not stop it while the first is in view.
    hazards[1].x = -500;
    updateHums();
    EXPECT_EQ(ufoHumChannel, hum);
    EXPECT_TRUE(channelPlaying(hum));
    // The first frame with none in view stops it.
    hazards[0].alive = 0;
    updateHums();
    EXPECT_EQ(ufoHumChannel, 0);
    EXPECT_FALSE(channelPlaying(hum));
}

TEST_F(Hums, BothTypesAtOnceAndStopHums) {
    initAudio();
    placeSaucer(0, 300, 0);
    placeSaucer(39, 700, 1);
    updateHums();
    EXPECT_NE(ufoHumChannel, 0);
    EXPECT_NE(ovnixHumChannel, 0);
    EXPECT_EQ(channelsPlaying(), 2);
    stopHums();
    EXPECT_EQ(ufoHumChannel, 0);
    EXPECT_EQ(ovnixHumChannel, 0);
    EXPECT_EQ(channelsPlaying(), 0);
    updateHums();  // the next play frame brings them back
    EXPECT_EQ(channelsPlaying(), 2);
}

TEST_F(Hums, MissingHumStaysSilent) {
    loadBankWithout({"ufo.ogg"});
    placeSaucer(0, 300, 0);
    placeSaucer(1, 600, 1);
    updateHums();
    EXPECT_EQ(ufoHumChannel, 0);
    EXPECT_NE(ovnixHumChannel, 0);
}

}  // namespace
}  // namespace audiotest
