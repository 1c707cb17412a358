// The high-score files: the 8-byte settings file, its validity rules, the legacy text file, the
// once-a-second save and the crash-safe write.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/platform.h"
#include "run/state.h"
#include "shell/shell.h"
#include "storage/storage.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

Bytes words(int word0, int word1) {
    Bytes bytes;
    for (int word : {word0, word1}) {
        uint32_t v = static_cast<uint32_t>(word);
        for (int i = 0; i < 4; i++) bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    return bytes;
}

Bytes record(int value) { return words(value ^ hiScoreMask1, value ^ hiScoreMask2); }

class Storage : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/fangorama_storage_XXXXXX";
        dir = mkdtemp(pattern);
        setAppDir(dir);
        headlessSetTime(10000);
        hiScore = savedHiScore = nextSaveTime = 0;
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string path(const std::string& name) const { return dir + "/" + name; }

    void put(const std::string& name, const Bytes& bytes) const {
        std::ofstream out(path(name), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    void putText(const std::string& name, const std::string& text) const {
        std::ofstream out(path(name), std::ios::binary | std::ios::trunc);
        out << text;
    }
    Bytes get(const std::string& name) const {
        std::ifstream in(path(name), std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    bool exists(const std::string& name) const { return fs::exists(path(name)); }

    // What the next start would read.
    int readBack() {
        int keepHi = hiScore, keepSaved = savedHiScore, keepNext = nextSaveTime;
        loadHiScore();
        int value = hiScore;
        hiScore = keepHi;
        savedHiScore = keepSaved;
        nextSaveTime = keepNext;
        return value;
    }

    std::string dir;
};

TEST_F(Storage, SaveIsReadBackAtTheNextStart) {
    hiScore = 4321;
    saveHiScore(true);
    EXPECT_EQ(savedHiScore, 4321);
    EXPECT_EQ(get("settings"), record(4321));
    EXPECT_FALSE(exists("settings.tmp"));

    hiScore = savedHiScore = 0;
    loadHiScore();
    EXPECT_EQ(hiScore, 4321);
    EXPECT_EQ(savedHiScore, 4321);
}

TEST_F(Storage, DamagedSettingsFilesAreIgnored) {
    std::vector<std::pair<std::string, Bytes>> damaged;
    Bytes good = record(123456);
    for (int bit = 0; bit < 64; bit++) {
        Bytes flipped = good;
        flipped[bit / 8] ^= static_cast<uint8_t>(1u << (bit % 8));
        damaged.push_back({"bit " + std::to_string(bit) + " flipped", flipped});
    }
    Bytes nine = good;
    nine.push_back(0);
    damaged.push_back({"9 bytes", nine});
    damaged.push_back({"7 bytes", Bytes(good.begin(), good.end() - 1)});
    damaged.push_back({"empty", Bytes{}});
    damaged.push_back({"negative value", record(-5)});
    damaged.push_back({"all zero", Bytes(8, 0)});

    // A damaged settings file does not fall back to the legacy file.
    putText("hiscore.txt", "999\r\n");
    put("settings", good);
    loadHiScore();
    ASSERT_EQ(hiScore, 123456);
    for (const auto& [what, bytes] : damaged) {
        put("settings", bytes);
        hiScore = savedHiScore = 77;
        loadHiScore();
        EXPECT_EQ(hiScore, 0) << what;
        EXPECT_EQ(savedHiScore, 0) << what;
    }
}

TEST_F(Storage, LegacyFileIsReadOnceAndCarriedOver) {
    struct Case {
        std::string text;
        int expected;
    } cases[] = {
        {"12345\r\nsecond line 999\r\n", 12345},
        {"  777", 777},
        {"-42\n", 0},
        {"letters\n", 0},
        {"", 0},
    };
    for (const Case& c : cases) {
        fs::remove(path("settings"));
        putText("hiscore.txt", c.text);
        loadHiScore();
        EXPECT_EQ(hiScore, c.expected) << c.text;
        EXPECT_EQ(savedHiScore, c.expected) << c.text;
        if (c.expected > 0) {
            EXPECT_EQ(get("settings"), record(c.expected)) << c.text;
            EXPECT_EQ(nextSaveTime, 10000 + 1000);
        } else {
            EXPECT_FALSE(exists("settings")) << c.text;
        }
        EXPECT_TRUE(exists("hiscore.txt"));  // never written or deleted
    }
}

TEST_F(Storage, NoRecordNoFile) {
    saveHiScore(true);
    saveHiScore(false);
    EXPECT_FALSE(exists("settings"));

    hiScore = savedHiScore = 300;  // nothing new since the last write
    saveHiScore(true);
    EXPECT_FALSE(exists("settings"));
}

TEST_F(Storage, UnforcedSavesAtMostOnceASecondForcedAtOnce) {
    hiScore = 100;
    saveHiScore(false);
    EXPECT_EQ(readBack(), 100);

    hiScore = 200;
    headlessSetTime(10999);
    saveHiScore(false);
    EXPECT_EQ(readBack(), 100);
    EXPECT_EQ(savedHiScore, 100);
    headlessSetTime(11000);
    saveHiScore(false);
    EXPECT_EQ(readBack(), 200);

    // Quitting right after beating the record writes it within the same second.
    hiScore = 300;
    headlessSetTime(11001);
    saveHiScore(false);
    EXPECT_EQ(readBack(), 200);
    quitSequence();
    EXPECT_EQ(readBack(), 300);
    EXPECT_EQ(savedHiScore, 300);
}

TEST_F(Storage, FailedWriteKeepsTheOldRecordAndRetries) {
    put("settings", record(500));
    loadHiScore();
    ASSERT_EQ(savedHiScore, 500);

    // The temporary file cannot be created: the old record stays whole.
    fs::create_directory(path("settings.tmp"));
    hiScore = 900;
    saveHiScore(false);
    EXPECT_EQ(savedHiScore, 500);
    EXPECT_EQ(get("settings"), record(500));

    // Retried: unforced not before a second has passed, forced at once.
    fs::remove(path("settings.tmp"));
    headlessSetTime(10500);
    saveHiScore(false);
    EXPECT_EQ(savedHiScore, 500);
    headlessSetTime(11000);
    saveHiScore(false);
    EXPECT_EQ(savedHiScore, 900);
    EXPECT_EQ(readBack(), 900);

    // The rename fails (the target is a directory): the temporary file is removed and the
    // record is not taken as saved.
    fs::remove(path("settings"));
    fs::create_directories(path("settings/blocker"));
    hiScore = 950;
    saveHiScore(true);
    EXPECT_EQ(savedHiScore, 900);
    EXPECT_FALSE(exists("settings.tmp"));
}

}  // namespace
