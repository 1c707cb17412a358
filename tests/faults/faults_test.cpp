// Fault injection: the game must start, play and draw whatever is missing or broken around it.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "audio/audio.h"
#include "platform/audio/audio_layer.h"
#include "platform/platform.h"
#include "run/state.h"
#include "soak/soak_support.h"
#include "storage/storage.h"

namespace {

// FANGORAMA_FAULT_SECONDS shortens the minute of play for slow (sanitizer) builds.
int faultSeconds() { return envSeconds("FANGORAMA_FAULT_SECONDS", 60); }

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

// Every embedded file removed in turn: play with the automated player and key noise, drawing
// one frame in sixty (once a second of game time) with whatever substitutes the drawers have.
TEST(Faults, EachEmbeddedFileMissing) {
    std::vector<std::string> names = embeddedNames();
    ASSERT_FALSE(names.empty());
    const int seconds = faultSeconds();
    int played = 0;
    for (const std::string& name : names) {
        if (name == "hello.txt") continue;  // the store test's fixture, not a game file
        ScratchDir dir("missing");
        embeddedHide(name);
        SoakReport r = soakRun(11, seconds, /*keyNoise=*/20, /*drawEvery=*/60, dir.path);
        embeddedRestoreAll();
        EXPECT_TRUE(r.ok) << "without " << name << ": " << r.failure;
        played++;
    }
    std::printf("played %d s without each of %d embedded files\n", seconds, played);
    EXPECT_GE(played, 73);
}

// No sound driver at all: the game plays silent and its audio report says so.
TEST(Faults, NoAudioDriver) {
    ScratchDir dir("noaudio");
    auto noDriver = [] {
        freeAudio();
        audioLayerSetSilentDrivers({});
        initAudio();
    };
    SoakReport r = soakRun(14, faultSeconds(), /*keyNoise=*/0, /*drawEvery=*/30, dir.path, noDriver);
    EXPECT_TRUE(r.ok) << r.failure;
    EXPECT_EQ(audioReady, 0);
    EXPECT_GE(r.gameSeconds, faultSeconds() - 1);
    EXPECT_NE(readAll(dir.path + "/audio_debug.txt").find("Selected:  OK=0"), std::string::npos)
        << readAll(dir.path + "/audio_debug.txt");
}

TEST(Faults, UnwritableDirectoryForScoresAndReports) {
    // A path below a regular file can never be created, not even by root.
    ScratchDir base("unwritable");
    std::string blocker = base.path + "/file";
    std::ofstream(blocker) << "x";
    SoakReport r = soakRun(12, 2 * faultSeconds(), /*keyNoise=*/0, /*drawEvery=*/30, blocker + "/sub");
    EXPECT_TRUE(r.ok) << r.failure;
    EXPECT_GT(r.bestScore, 0);
    EXPECT_EQ(savedHiScore, 0) << "nothing could be saved, so nothing counts as saved";
    EXPECT_FALSE(std::filesystem::exists(blocker + "/sub"));
}

TEST(Faults, SettingsFileOfRandomBytes) {
    uint32_t state = 99;
    for (int size : {0, 3, 8, 9, 64, 4096}) {
        ScratchDir dir("random");
        std::ofstream out(dir.path + "/settings", std::ios::binary);
        for (int i = 0; i < size; i++) {
            state = state * 1664525u + 1013904223u;
            out.put(static_cast<char>(state >> 24));
        }
        out.close();
        SoakReport r = soakRun(13, 20, /*keyNoise=*/0, /*drawEvery=*/0, dir.path);
        EXPECT_TRUE(r.ok) << "settings of " << size << " bytes: " << r.failure;
        EXPECT_GE(hiScore, 0) << "settings of " << size << " bytes";
    }
}

// A symlink planted under a report's name is replaced by the report, never written through.
TEST(Faults, ReportsNeverFollowAPlantedLink) {
    ScratchDir dir("links");
    const char* const reports[] = {"audio_debug.txt", "resources_debug.txt"};
    const char* const marks[] = {"Selected: ", "vite.png"};  // a line each report always has
    for (const char* name : reports) {
        std::ofstream(dir.path + "/victim-" + name) << "keep me";
        std::filesystem::create_symlink(dir.path + "/victim-" + name, dir.path + "/" + name);
    }
    appDirOverride = dir.path;
    ASSERT_TRUE(startUp(Backend::Headless, 5)) << platformError();
    appDirOverride.clear();
    for (int i = 0; i < 2; i++) {
        const char* name = reports[i];
        EXPECT_EQ(readAll(dir.path + "/victim-" + name), "keep me") << name;
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(dir.path + "/" + name))) << name;
        EXPECT_NE(readAll(dir.path + "/" + name).find(marks[i]), std::string::npos) << name;
    }
    // No temporaries are left beside them.
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path)) files += entry.is_regular_file();
    EXPECT_EQ(files, 4);
}
