// The options file: what odd or damaged files give, writes over them, and two copies of the
// game writing it at once.
#include "storage/options.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/platform.h"

namespace fs = std::filesystem;

namespace {

class Options : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/fangorama_options_XXXXXX";
        dir = mkdtemp(pattern);
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string file() const { return dir + "/options"; }
    void put(const std::string& bytes) const { std::ofstream(file(), std::ios::binary) << bytes; }
    std::string read() const {
        std::ifstream in(file(), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // What loadOptions gives, and the lines it wrote on stderr.
    PlayerOptions load(int& lines) const {
        testing::internal::CaptureStderr();
        PlayerOptions options = loadOptions(dir);
        std::string err = testing::internal::GetCapturedStderr();
        lines = static_cast<int>(std::count(err.begin(), err.end(), '\n'));
        return options;
    }

    std::string dir;
};

TEST_F(Options, OddFilesGiveTheDefaultsWithOneLineAtMost) {
    enum Kind { Text, Folder, Fifo, Missing };
    struct Case {
        const char* what;
        Kind kind;
        std::string bytes;
        bool fullScreen, mute;
        int lines;
    } cases[] = {
        {"missing", Missing, "", false, false, 0},
        {"empty", Text, "", false, false, 0},
        {"written by the game", Text, "fullscreen=1\r\nmute=1\r\n", true, true, 0},
        {"by hand, blank lines, no last line feed", Text, "\nmute=1\n\nfullscreen=0", false, true, 0},
        {"unknown keys only", Text, "volume=7\ncolour=blue\n", false, false, 0},
        {"unknown keys beside known ones", Text, "volume=7\nfullscreen=1\n", true, false, 0},
        {"binary", Text, std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), false, false, 1},
        {"NUL inside a line", Text, std::string("mute=1\0x\n", 9), false, false, 1},
        {"a huge line", Text, "mute=" + std::string(100000, '1') + "\n", false, false, 1},
        {"huge, but only blank lines", Text, std::string(5000, '\n'), false, false, 1},
        {"not key=value", Text, "fullscreen\n", false, false, 1},
        {"no key", Text, "=1\n", false, false, 1},
        {"a value that is not 0 or 1", Text, "fullscreen=yes\nmute=1\n", false, false, 1},
        {"a folder", Folder, "", false, false, 1},
        {"a FIFO", Fifo, "", false, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(file());
        if (c.kind == Text) put(c.bytes);
        if (c.kind == Folder) fs::create_directory(file());
        if (c.kind == Fifo) {
            ASSERT_EQ(mkfifo(file().c_str(), 0600), 0);
        }
        int lines = -1;
        PlayerOptions options = load(lines);
        EXPECT_EQ(options.fullScreen, c.fullScreen);
        EXPECT_EQ(options.mute, c.mute);
        EXPECT_EQ(lines, c.lines);
    }
}

// The next change writes the file whole over a damaged one, leaving no temporary file; what
// the game writes it reads back.
TEST_F(Options, AChangeRewritesADamagedFile) {
    for (const PlayerOptions& wanted : {PlayerOptions{true, false}, PlayerOptions{false, true}}) {
        put(std::string(9000, '\xff'));
        ASSERT_TRUE(saveOptions(dir, wanted));
        EXPECT_EQ(read(), wanted.fullScreen ? "fullscreen=1\r\nmute=0\r\n" : "fullscreen=0\r\nmute=1\r\n");
        int lines = -1;
        PlayerOptions back = load(lines);
        EXPECT_EQ(lines, 0);
        EXPECT_EQ(back.fullScreen, wanted.fullScreen);
        EXPECT_EQ(back.mute, wanted.mute);
        EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator{}), 1);
    }
    // A folder in the file's place cannot be replaced: one line, and the folder stays.
    fs::remove(file());
    fs::create_directory(file());
    testing::internal::CaptureStderr();
    EXPECT_FALSE(saveOptions(dir, PlayerOptions{true, true}));
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_TRUE(fs::is_directory(file()));
}

// Two copies of the game changing their options at the same moment, again and again: every
// change is written, the file is always one copy's whole options, and no temporary file is left.
TEST_F(Options, TwoCopiesWritingAtOnceKeepAValidFile) {
    pid_t children[2];
    for (int c = 0; c < 2; c++) {
        children[c] = fork();
        ASSERT_GE(children[c], 0);
        if (children[c] == 0) {
            bool ok = true;
            // A player's key presses come some milliseconds apart at the very least.
            for (int i = 0; i < 100; i++) {
                ok = saveOptions(dir, PlayerOptions{c == 0, i % 2 == 0}) && ok;
                usleep(5000);
            }
            _exit(ok ? 0 : 1);
        }
    }
    for (int round = 0; round < 300; round++) {
        std::string text = read();
        if (text.empty()) continue;  // not written yet
        PlayerOptions options;
        std::string why;
        EXPECT_TRUE(parseOptions(text, options, why)) << why;
        EXPECT_EQ(text.size(), 22u) << text;
    }
    for (pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    int lines = -1;
    load(lines);
    EXPECT_EQ(lines, 0);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator{}), 1);
}

}  // namespace

// The volumes and the language: what a file may hold, what makes it damaged, and a round trip.
// A file with none of them (an older version's) reads as the defaults.
TEST_F(Options, VolumesAndLanguageAreReadWithinTheirRange) {
    struct Case {
        const char* text;
        bool valid;
        int music, effects;
        Language language;
    } cases[] = {
        {"fullscreen=0\nmute=0\n", true, 10, 10, Language::Italian},
        {"music=0\neffects=7\nlanguage=en\n", true, 0, 7, Language::English},
        {"music=10\nlanguage=it\n", true, 10, 10, Language::Italian},
        {"music=03\n", true, 3, 10, Language::Italian},
        {"music=11\n", false, 10, 10, Language::Italian},
        {"effects=-1\n", false, 10, 10, Language::Italian},
        {"effects=\n", false, 10, 10, Language::Italian},
        {"music=5x\n", false, 10, 10, Language::Italian},
        {"music=100\n", false, 10, 10, Language::Italian},
        {"language=fr\n", false, 10, 10, Language::Italian},
        {"language=EN\n", false, 10, 10, Language::Italian},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        PlayerOptions options;
        std::string why;
        EXPECT_EQ(parseOptions(c.text, options, why), c.valid) << why;
        EXPECT_EQ(options.musicVolume, c.music);
        EXPECT_EQ(options.effectsVolume, c.effects);
        EXPECT_EQ(options.language, c.language);
    }
    PlayerOptions wanted;
    wanted.musicVolume = 4;
    wanted.effectsVolume = 0;
    wanted.language = Language::English;
    ASSERT_TRUE(saveOptions(dir, wanted));
    EXPECT_EQ(read(), "fullscreen=0\r\nmute=0\r\nmusic=4\r\neffects=0\r\nlanguage=en\r\n");
    int lines = -1;
    PlayerOptions back = load(lines);
    EXPECT_EQ(lines, 0);
    EXPECT_EQ(back.musicVolume, 4);
    EXPECT_EQ(back.effectsVolume, 0);
    EXPECT_EQ(back.language, Language::English);
}

// The leaderboard's server and the last name sent under: what a file may hold, what makes it
// damaged, and a round trip. Neither is written while empty (nothing is sent by default).
TEST_F(Options, ServerAndNameAreReadOnlyWhenUsable) {
    struct Case {
        const char* text;
        bool valid;
        const char* server;
        const char* name;
    } cases[] = {
        {"fullscreen=0\nmute=0\n", true, "", ""},
        {"server=http://127.0.0.1:8080\nname=RORORU 2\n", true, "http://127.0.0.1:8080", "RORORU 2"},
        {"server=https://board.example/fangorama\n", true, "https://board.example/fangorama", ""},
        {"server=ftp://board.example\n", false, "", ""},
        {"server=http://\n", false, "", ""},
        {"server=http://a b\n", false, "", ""},
        {"name=rororu\n", false, "", ""},
        {"name=\n", false, "", ""},
        {"name= RORORU\n", false, "", ""},
        {"name=ABCDEFGHIJKLMNOPQ\n", false, "", ""},
        {"name=<SCRIPT>\n", false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        PlayerOptions options;
        std::string why;
        EXPECT_EQ(parseOptions(c.text, options, why), c.valid) << why;
        EXPECT_EQ(options.server, c.server);
        EXPECT_EQ(options.boardName, c.name);
    }
    PlayerOptions wanted;
    wanted.server = "http://localhost:8080";
    wanted.boardName = "ABCDEFGHIJKLMNOP";
    ASSERT_TRUE(saveOptions(dir, wanted));
    EXPECT_EQ(read(), "fullscreen=0\r\nmute=0\r\nserver=http://localhost:8080\r\nname=ABCDEFGHIJKLMNOP\r\n");
    int lines = -1;
    PlayerOptions back = load(lines);
    EXPECT_EQ(lines, 0);
    EXPECT_EQ(back.server, wanted.server);
    EXPECT_EQ(back.boardName, wanted.boardName);
}
