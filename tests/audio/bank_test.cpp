// The sound bank: the audio report, the loads and their loop flags, the effect helper.
#include "audio_fixture.h"

namespace audiotest {
namespace {

// The 24 report lines after "Selected: ", in order, with the file each one reports.
const char* const reportOrder[][2] = {
    {"salto.wav: ", "salto.wav"},
    {"mortenemici.wav: ", "mortenemici.wav"},
    {"esplosione/explosion.wav: ", "esplosione.wav"},
    {"rock.wav: ", "rock.wav"},
    {"spalt/splat.wav: ", "spalt.wav"},
    {"taradead.wav: ", "taradead.wav"},
    {"base.wav: ", "base.wav"},
    {"taraok.wav: ", "taraok.wav"},
    {"suonocacca.wav: ", "suonocacca.wav"},
    {"ufo.ogg: ", "ufo.ogg"},
    {"morteplayer.wav: ", "morteplayer.wav"},
    {"fire.wav: ", "fire.wav"},
    {"nofango.wav: ", "nofango.wav"},
    {"spacedead.wav: ", "spacedead.wav"},
    {"intro.ogg: ", "intro.ogg"},
    {"musica.ogg: ", "musica.ogg"},
    {"saints.ogg: ", "saints.ogg"},
    {"popeye.ogg: ", "popeye.ogg"},
    {"pacland.ogg: ", "pacland.ogg"},
    {"bonus.wav: ", "bonus.wav"},
    {"corre.wav: ", "corre.wav"},
    {"mario.wav: ", "mario.wav"},
    {"super.ogg: ", "super.ogg"},
    {"shotgun.wav: ", "shotgun.wav"},
};

// Builds the report initAudio is expected to write: one "Available" line per driver, a "Selected"
// line with OK=1 unless the selection is empty, then the 24 reportOrder lines. For example, with
// drivers {"silent"}, selected "silent" and failing {"fire.wav"}, the line "fire.wav: 0" appears
// and every other line ends in 1.
std::string expectedReport(const std::vector<std::string>& drivers, const std::string& selected,
                           const std::vector<std::string>& failing) {
    std::string text;
    for (const std::string& d : drivers) text += "Available: " + d + "\r\n";
    text += "Selected: " + selected + " OK=" + (selected.empty() ? "0" : "1") + "\r\n";
    for (const auto& line : reportOrder) {
        // With no driver selected, every line reports 0 whatever the failing list says.
        bool fails = selected.empty();
        // Failures are matched on the file column, so "spalt.wav" sets the line labelled
        // "spalt/splat.wav: ".
        for (const std::string& f : failing) fails = fails || f == line[1];
        text += std::string(line[0]) + (fails ? "0" : "1") + "\r\n";
    }
    return text;
}

using Bank = AudioTest;

TEST_F(Bank, ReportWithTheSilentDriver) {
    // A missing file and one that does not decode both report 0; the rest load.
    static const std::vector<unsigned char> garbage(500, 0x42);
    // Replaces the registered spalt.wav fixture with 500 bytes that exist but do not decode.
    addEntry("spalt.wav", garbage);
    // The hidden entries come back through embeddedRestoreAll in TearDown.
    loadBankWithout({"fire.wav", "popeye.ogg", "taraok.wav"});
    EXPECT_EQ(audioReady, 1);
    EXPECT_EQ(audioDriverName, "silent");
    EXPECT_EQ(fileBytes(tempDir + "/audio_debug.txt"),
              expectedReport({"silent"}, "silent", {"spalt.wav", "fire.wav", "popeye.ogg", "taraok.wav"}));
    EXPECT_EQ(spaltSound, nullptr);
    EXPECT_EQ(fireSound, nullptr);
    EXPECT_EQ(popeyeMusic, nullptr);
    EXPECT_EQ(taraOkSound, nullptr);
    EXPECT_NE(baseSound, nullptr);
    // The two files the report leaves out are loaded all the same.
    EXPECT_NE(ovnixHum, nullptr);
    EXPECT_NE(rocketSound, nullptr);
}

TEST_F(Bank, ReportWithNoDriver) {
    // An empty driver list leaves initAudio nothing to select.
    audioLayerSetSilentDrivers({});
    initAudio();
    EXPECT_EQ(audioReady, 0);
    EXPECT_EQ(audioDriverName, "");
    // The expected text is "Selected:  OK=0" followed by 24 lines ending in 0, with no "Available"
    // line.
    EXPECT_EQ(fileBytes(tempDir + "/audio_debug.txt"), expectedReport({}, "", {}));
    EXPECT_EQ(ovnixHum, nullptr);
    EXPECT_EQ(rocketSound, nullptr);
    // Silent game: the playing operations do nothing.
    playSound(fireSound);
    startLevelMusic();
    startSuperMusic();
    resumeLevelMusic(false);
    updateHums(true, true);
    EXPECT_EQ(musicChannel, 0);
    EXPECT_EQ(ufoHumChannel, 0);
    EXPECT_EQ(superMusicOn, 0);
}

// Going by the table, a name containing "freeaudio" in any case is taken first, then
// "DirectSound", then the first other name offered. A driver in the failing list is skipped for
// the next in that order.
TEST_F(Bank, DriverChoice) {
    struct Case {
        std::vector<std::string> offered, failing;
        const char* taken;  // "": none
    } cases[] = {
        {{"alpha", "FreeAudio Mix", "beta"}, {}, "FreeAudio Mix"},
        {{"freeaudio a", "freeaudio b"}, {"freeaudio a"}, "freeaudio b"},
        {{"alpha", "DirectSound"}, {}, "DirectSound"},
        {{"DirectSound", "freeaudio"}, {}, "freeaudio"},
        {{"alpha", "beta", "DirectSound"}, {"DirectSound"}, "alpha"},
        {{"freeaudio", "alpha", "beta"}, {"freeaudio", "alpha"}, "beta"},
        {{"alpha"}, {"alpha"}, ""},
        {{}, {}, ""},
    };
    for (const Case& c : cases) {
        // The cases have no names, so the first offered driver labels the failure.
        SCOPED_TRACE(testing::Message() << "first offered: " << (c.offered.empty() ? "none" : c.offered[0]));
        // Frees the previous case's driver and bank so that each initAudio starts from nothing.
        freeAudio();
        audioLayerSetSilentDrivers(c.offered, c.failing);
        initAudio();
        EXPECT_EQ(audioDriverName, c.taken);
        // A non-empty name in taken means a driver was selected.
        EXPECT_EQ(audioReady, *c.taken != 0 ? 1 : 0);
        EXPECT_EQ(audioLayerDriver(), c.taken);
        std::string text = fileBytes(tempDir + "/audio_debug.txt");
        std::string head;
        for (const std::string& d : c.offered) head += "Available: " + d + "\r\n";
        head += "Selected: " + std::string(c.taken) + " OK=" + (*c.taken != 0 ? "1" : "0") + "\r\n";
        // Only the driver lines are compared, since the lines after them depend on which files
        // load.
        EXPECT_EQ(text.substr(0, head.size()), head);
    }
}

TEST_F(Bank, NoReportFileStillLoadsTheBank) {
    // With the report file impossible to write, the test checks that loading goes on regardless.
    setAppDir(tempDir + "/missing_dir");  // cannot be created there
    initAudio();
    setAppDir(tempDir);
    EXPECT_EQ(audioReady, 1);
    EXPECT_NE(shotgunSound, nullptr);
}

// The cases follow bankFiles entry for entry, so bankFiles[i] can label case i below.
TEST_F(Bank, LoopFlagsOfTheBank) {
    initAudio();
    struct Case {
        Sound* sound;
        bool loops;
    } cases[] = {
        {saltoSound, false},   {morteNemiciSound, false}, {esplosioneSound, false},
        {rockSound, false},    {spaltSound, false},       {taraDeadSound, false},
        {taraOkSound, false},  {baseSound, false},        {suonoCaccaSound, false},
        {ufoHum, true},        {ovnixHum, true},          {mortePlayerSound, false},
        {fireSound, false},    {noFangoSound, false},     {spaceDeadSound, false},
        {introMusic, false},   {musicaMusic, true},       {saintsMusic, true},
        {popeyeMusic, true},   {paclandMusic, true},      {bonusSound, false},
        {correSound, false},   {marioSound, false},       {superMusic, true},
        {shotgunSound, false}, {rocketSound, false},
    };
    std::vector<Channel> channels;
    for (const Case& c : cases) {
        ASSERT_NE(c.sound, nullptr);
        channels.push_back(startSound(c.sound));
    }
    // Ten seconds is far past the 0.2 s WAV and 0.5 s Ogg fixtures, so only the looping sounds
    // still play.
    advanceMs(10000);
    for (size_t i = 0; i < channels.size(); i++) {
        EXPECT_EQ(channelPlaying(channels[i]), cases[i].loops) << bankFiles[i];
        stopChannel(channels[i]);
    }
}

TEST_F(Bank, PlaySoundIsFireAndForget) {
    initAudio();
    EXPECT_EQ(channelsPlaying(), 0);
    playSound(fireSound);
    playSound(fireSound);
    EXPECT_EQ(channelsPlaying(), 2);
    // A null sound starts nothing.
    playSound(nullptr);
    EXPECT_EQ(channelsPlaying(), 2);
    // 200 ms is exactly the WAV fixture's length (4410 frames at 22050 Hz), so both throws have
    // ended.
    advanceMs(static_cast<int>(wavSeconds * 1000));
    EXPECT_EQ(channelsPlaying(), 0);
}

TEST_F(Bank, FreeAudioStopsEverythingAndEmptiesTheBank) {
    initAudio();
    // The intro started by hand, super music and the saucer hum (ovnix not wanted) make three
    // channels.
    introChannel = startSound(introMusic);
    startSuperMusic();
    updateHums(true, false);
    EXPECT_EQ(channelsPlaying(), 3);
    freeAudio();
    EXPECT_EQ(channelsPlaying(), 0);
    // freeAudio clears the channel globals as well as stopping the channels.
    EXPECT_EQ(introChannel, 0);
    EXPECT_EQ(musicChannel, 0);
    EXPECT_EQ(ufoHumChannel, 0);
    EXPECT_EQ(superMusicOn, 0);
    EXPECT_EQ(audioReady, 0);
    EXPECT_EQ(superMusic, nullptr);
}

}  // namespace
}  // namespace audiotest
