// The frame loop on the virtual clock: fixed steps, the catch-up cap, the global keys, the title,
// the display switch and the keys of the death sequence.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "assets/assets.h"
#include "audio/audio.h"
#include "platform/platform.h"
#include "run/run.h"
#include "run/state.h"
#include "shell/shell.h"
#include "storage/storage.h"

namespace {

class Loop : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/fangorama_shell_XXXXXX";
        dir = mkdtemp(pattern);
        appDirOverride = dir;
        ASSERT_TRUE(startUp(Backend::Headless, 7)) << platformError();
        headlessSetDrawing(false);
        now = milliSecs();
    }
    void TearDown() override {
        headlessSetDisplayFails(0, 0);
        headlessSetDrawing(true);
        appDirOverride.clear();
        std::filesystem::remove_all(dir);
    }

    // One pass of the loop, gapMs after the previous one.
    bool pass(int gapMs) {
        now = clockAdd(now, gapMs);
        headlessSetTime(now);
        return framePass();
    }
    static void press(int key) {
        headlessKey(key, true);
        headlessKey(key, false);
    }
    void startGame() {
        press(KeyEnter);
        ASSERT_TRUE(pass(0));
        ASSERT_EQ(titleScreen, 0);
    }

    std::string dir;
    int now = 0;
};

TEST_F(Loop, FixedStepsFromTheRealTime) {
    startGame();
    struct Case {
        std::vector<int> gaps;
        std::vector<int> steps;
        float remainder;
    } cases[] = {
        {{50}, {2}, 0.016666664f},   // just under one step carries over
        {{16}, {0}, 0.016f},         // less than a step: none runs
        {{17}, {1}, 0.000333333f},   // one step and a third of a millisecond
        {{2000}, {6}, 0.0f},         // a stall adds exactly 0.1 s
        {{50, 2000}, {2, 7}, 0.0f},  // the same with a carried remainder
    };
    for (const Case& c : cases) {
        newGame();
        frameLoop.accumulator = 0;
        frameLoop.lastTime = now;
        for (size_t i = 0; i < c.gaps.size(); i++) {
            int before = frameLoop.steps;
            ASSERT_TRUE(pass(c.gaps[i]));
            EXPECT_EQ(frameLoop.steps - before, c.steps[i]) << "gap " << c.gaps[i];
        }
        // The 32-bit subtractions leave a few billionths after a stall.
        EXPECT_NEAR(frameLoop.accumulator, c.remainder, 5e-9) << "gap " << c.gaps.back();
        EXPECT_GE(frameLoop.accumulator, 0.0f);
    }
}

TEST_F(Loop, GameOverDropsTheRestOfTheOwedSteps) {
    startGame();
    // The last life is lost and the body already lies on the ground: the next step ends the game.
    dying = 1;
    lives = 0;
    inPit = 0;
    playerY = groundY(cameraX + playerX);
    playerVY = 0;
    frameLoop.accumulator = 0;
    int before = frameLoop.steps;
    ASSERT_TRUE(pass(50));
    EXPECT_EQ(gameOver, 1);
    EXPECT_EQ(frameLoop.steps - before, 1);
    EXPECT_NEAR(frameLoop.accumulator, 0.016666664f, 5e-9);

    // A restart does not run the dropped steps.
    press(KeyEnter);
    ASSERT_TRUE(pass(0));
    EXPECT_EQ(gameOver, 0);
    EXPECT_EQ(lives, 3);
    EXPECT_EQ(frameLoop.steps - before, 1);
}

TEST_F(Loop, EscapeQuitsFromTheTitle) {
    ASSERT_TRUE(pass(16));
    headlessKey(KeyEscape, true);
    EXPECT_FALSE(pass(16));
    EXPECT_FALSE(graphicsOpen());
    EXPECT_FALSE(std::filesystem::exists(dir + "/settings"));  // no record, nothing written
    headlessKey(KeyEscape, false);
}

TEST_F(Loop, EscapeAtGameOverSavesThePendingRecord) {
    startGame();
    hiScore = 8000;
    ASSERT_TRUE(pass(0));  // an unforced save writes it and starts the one-second wait
    hiScore = 8100;
    gameOver = 1;
    headlessKey(KeyEscape, true);
    EXPECT_FALSE(pass(0));
    headlessKey(KeyEscape, false);
    hiScore = 0;
    loadHiScore();
    EXPECT_EQ(hiScore, 8100);
}

TEST_F(Loop, EnterOnTheTitleShowsItOnceMoreThenPlayStartsFromNoTime) {
    ASSERT_TRUE(pass(16));
    press(KeyEnter);
    ASSERT_TRUE(pass(1000));
    EXPECT_EQ(titleScreen, 0);
    EXPECT_EQ(frameLoop.steps, 0);  // that pass still drew the title
    EXPECT_EQ(frameLoop.accumulator, 0.0f);
    EXPECT_EQ(frameLoop.lastTime, now);
    ASSERT_TRUE(pass(50));
    EXPECT_EQ(frameLoop.steps, 2);  // the title's time is not caught up
}

TEST_F(Loop, DisplaySwitchKeepsTheGameAndOwesNoTime) {
    startGame();
    ASSERT_TRUE(pass(50));
    ASSERT_TRUE(pass(33));
    float camera = cameraX, y = playerY, ammunition = mud;
    int points = score, steps = frameLoop.steps;
    std::filesystem::remove(dir + "/resources_debug.txt");

    press(KeyF11);
    ASSERT_TRUE(pass(3000));  // the switch took long
    EXPECT_EQ(fullScreen, 1);
    EXPECT_TRUE(std::filesystem::exists(dir + "/resources_debug.txt"));
    press(KeyF11);
    ASSERT_TRUE(pass(3000));
    EXPECT_EQ(fullScreen, 0);

    EXPECT_EQ(frameLoop.steps, steps);
    EXPECT_EQ(frameLoop.accumulator, 0.0f);
    EXPECT_EQ(cameraX, camera);
    EXPECT_EQ(playerY, y);
    EXPECT_EQ(mud, ammunition);
    EXPECT_EQ(score, points);
    ASSERT_TRUE(pass(17));
    EXPECT_EQ(frameLoop.steps, steps + 1);
}

// F11 in every pass (a replay may hold that) switches the display each time, but loads nothing
// it has already: the boulder's outline, the resources report and the options file are made
// again only when they would change, the options at most once a second of the clock.
TEST_F(Loop, DisplaySwitchesEveryPassRedoNothingAlreadyDone) {
    startGame();
    auto fileText = [this](const std::string& name) {
        std::ifstream in(dir + "/" + name, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    auto inode = [this](const std::string& name) {
        struct stat info {};
        return stat((dir + "/" + name).c_str(), &info) == 0 ? info.st_ino : 0;
    };
    std::vector<float> outline(massoProfile, massoProfile + 360);
    ASSERT_NE(outline[0], 64.0f);  // built from the image
    press(KeyF11);
    ASSERT_TRUE(pass(16));
    EXPECT_EQ(fileText("options"), "fullscreen=1\r\nmute=0\r\n");
    const ino_t report = inode("resources_debug.txt"), options = inode("options");
    ASSERT_NE(report, 0u);
    for (int i = 0; i < 9; i++) {  // ending in the window, 144 ms after the first
        press(KeyF11);
        ASSERT_TRUE(pass(16));
    }
    EXPECT_EQ(fullScreen, 0);
    EXPECT_EQ(inode("resources_debug.txt"), report);
    EXPECT_EQ(inode("options"), options);
    EXPECT_EQ(std::vector<float>(massoProfile, massoProfile + 360), outline);

    // The second is over: the last choice is written by the next pass, with no key.
    ASSERT_TRUE(pass(1000));
    EXPECT_EQ(fileText("options"), "fullscreen=0\r\nmute=0\r\n");
}

TEST_F(Loop, DisplaySwitchOnTheTitleLosesAnEnterPressedWithIt) {
    press(KeyF11);
    press(KeyEnter);
    ASSERT_TRUE(pass(16));
    EXPECT_EQ(fullScreen, 1);
    EXPECT_EQ(titleScreen, 1);
    ASSERT_TRUE(pass(16));
    EXPECT_EQ(titleScreen, 1);
}

TEST_F(Loop, DisplaySwitchFailures) {
    startGame();
    // No full screen to be had: the window is reopened and the game goes on.
    headlessSetDisplayFails(0, 1);
    press(KeyF11);
    ASSERT_TRUE(pass(16));
    EXPECT_EQ(fullScreen, 0);
    EXPECT_TRUE(graphicsOpen());
    EXPECT_FALSE(frameLoop.displayLost);

    // No display at all: the loop ends and says why, keeping a pending record first.
    hiScore = 4200;
    headlessSetDisplayFails(1, 1);
    press(KeyF11);
    EXPECT_FALSE(pass(16));
    EXPECT_TRUE(frameLoop.displayLost);
    hiScore = 0;
    loadHiScore();
    EXPECT_EQ(hiScore, 4200);
}

TEST_F(Loop, ClockReadingsNearTheIntLimitWrapSafely) {
    // Deadlines made from readings around the wrap (a replay may start anywhere): the running
    // sound repeats every half second, the no-mud sound every 0.7 s, saves once a second.
    now = 2147483647 - 1500;
    headlessSetTime(now);
    startGame();
    mud = 0;
    headlessKey(KeyRight, true);
    headlessKey(KeySpace, true);
    for (int i = 0; i < 240; i++) {
        hiScore = 1000 + i;
        ASSERT_TRUE(pass(16));
        mud = 0;
        EXPECT_GE(savedHiScore, hiScore - 64) << "at pass " << i;
    }
    headlessKey(KeyRight, false);
    headlessKey(KeySpace, false);
    EXPECT_LT(now, 0);  // the clock has wrapped
}

TEST_F(Loop, DeathKeysAndTheLevelSkipCount) {
    startGame();
    for (int i = 0; i < 3; i++) {
        press(KeyI);
        ASSERT_TRUE(pass(0));
    }
    EXPECT_EQ(skipKeyCount, 3);

    // Space pressed during play is thrown away; then the player dies.
    press(KeySpace);
    ASSERT_TRUE(pass(0));
    dying = 1;
    lives = 2;
    deathTimer = 0.5f;
    spaceReleased = 0;
    headlessKey(KeySpace, true);  // held as the death begins
    ASSERT_TRUE(pass(0));
    EXPECT_EQ(dying, 1);
    EXPECT_EQ(spaceReleased, 0);

    // Released, pressed again: refused while the death timer runs, taken once it is out.
    headlessKey(KeySpace, false);
    press(KeyI);  // read while dying, not counted
    ASSERT_TRUE(pass(0));
    EXPECT_EQ(spaceReleased, 1);
    EXPECT_EQ(skipKeyCount, 3);
    press(KeySpace);
    ASSERT_TRUE(pass(0));
    EXPECT_EQ(dying, 1);
    deathTimer = 0;
    press(KeySpace);
    ASSERT_TRUE(pass(0));
    EXPECT_EQ(dying, 0);

    // The count survived the continue: the fourth press skips to the base.
    press(KeyI);
    ASSERT_TRUE(pass(0));
    EXPECT_EQ(skipKeyCount, 0);
    EXPECT_EQ(cameraX + playerX, 15000.0f);
    EXPECT_GT(baseTimer, 0.0f);
}

TEST_F(Loop, JumpKeyIsTakenOnlyInPlay) {
    startGame();
    press(KeyUp);
    ASSERT_TRUE(pass(0));  // no step in this pass: the press waits for the next one
    EXPECT_TRUE(frameLoop.jumpPending);
    dying = 1;
    lives = 1;
    deathTimer = 1;
    press(KeyUp);
    ASSERT_TRUE(pass(0));
    EXPECT_FALSE(frameLoop.jumpPending);
    EXPECT_EQ(jumpRequest, 0);
}

// At a low frame rate a key can go down and up again between two passes; the next pass still
// reads it as held, once.
TEST_F(Loop, KeyTapsBetweenTwoPassesAreNotLost) {
    startGame();
    ASSERT_TRUE(pass(50));
    auto shotsAlive = [] {
        int n = 0;
        for (const TShot& s : shots) n += s.alive != 0;
        return n;
    };
    int before = shotsAlive();
    press(KeySpace);
    ASSERT_TRUE(pass(17));
    EXPECT_EQ(shotsAlive(), before + 1);  // the throw reads Space as held
    ASSERT_TRUE(pass(100));
    EXPECT_EQ(shotsAlive(), before + 1);  // once: the next passes read it up

    press(KeyEscape);
    EXPECT_FALSE(pass(17));
    EXPECT_FALSE(graphicsOpen());
}

// Away from the window the game stands still: no steps, no clock, no catch-up afterwards; a jump
// left in the air lands exactly as it would have without the pause.
TEST_F(Loop, FocusLossInTheMiddleOfAJumpLandsTheSameJump) {
    struct Values {
        int steps, score, clock;
        float camera, y;
        bool operator==(const Values&) const = default;
    };
    auto play = [&](bool pause) {
        EXPECT_TRUE(startUp(Backend::Headless, 7));
        headlessSetDrawing(false);
        headlessSetTime(now);
        frameLoop.lastTime = now;
        int start = now;
        startGame();
        press(KeyUp);
        for (int i = 0; i < 20; i++) EXPECT_TRUE(pass(17));
        EXPECT_LT(playerY, groundY(cameraX + playerX));  // in the air
        if (pause) {
            Values at = {frameLoop.steps, score, milliSecs(), cameraX, playerY};
            headlessSetFocus(false);
            for (int i = 0; i < 300; i++) EXPECT_TRUE(pass(17));  // 5.1 s away
            Values away = {frameLoop.steps, score, milliSecs(), cameraX, playerY};
            EXPECT_EQ(away, at);
            headlessSetFocus(true);
        }
        for (int i = 0; i < 60; i++) EXPECT_TRUE(pass(17));
        return Values{frameLoop.steps, score, milliSecs() - start, cameraX, playerY};
    };
    Values straight = play(false);
    Values paused = play(true);
    EXPECT_EQ(paused.steps, straight.steps);
    EXPECT_EQ(paused.camera, straight.camera);
    EXPECT_EQ(paused.y, straight.y);
    EXPECT_EQ(paused.score, straight.score);
    EXPECT_EQ(paused.clock, straight.clock);         // the 5 s away are not on the game's clock
    EXPECT_EQ(playerY, groundY(cameraX + playerX));  // landed
}

// On the title the intro tune holds while the window is away, and the frame shows the pause.
TEST_F(Loop, TheTitlePausesWithTheFocusAndSaysSo) {
    ASSERT_NE(introChannel, 0);
    int length = static_cast<int>(soundSeconds(introMusic) * 1000);
    headlessSetDrawing(true);
    auto brightness = [] {  // a row of the ground, below the lettering
        int sum = 0;
        for (int x = 0; x < canvasWidth; x += 3) {
            uint32_t p = canvasPixel(x, 650);
            sum += ((p >> 16) & 0xff) + ((p >> 8) & 0xff) + (p & 0xff);
        }
        return sum;
    };
    ASSERT_TRUE(pass(16));
    const int px = 459, py = 477;  // inside the first block of the P
    uint32_t before = canvasPixel(px, py);
    int lit = brightness();
    headlessSetFocus(false);
    ASSERT_TRUE(pass(16));
    EXPECT_EQ(canvasPixel(px, py), 0xffffce28u);
    EXPECT_LT(brightness(), lit / 2);  // the frame is dimmed
    ASSERT_TRUE(pass(length + 5000));
    EXPECT_TRUE(channelPlaying(introChannel));
    headlessSetFocus(true);
    ASSERT_TRUE(pass(16));
    EXPECT_EQ(canvasPixel(px, py), before);
    EXPECT_TRUE(channelPlaying(introChannel));
    ASSERT_TRUE(pass(length));
    EXPECT_FALSE(channelPlaying(introChannel));
    EXPECT_EQ(titleScreen, 1);
}

}  // namespace

namespace {

// Full screen and mute come from the options file at start, the command line's choices
// override them for one run without being written, and F11 and M write the file.
TEST(Options, StartFromTheFileChangesWrittenChoicesForOneRun) {
    char pattern[] = "/tmp/fangorama_shell_options_XXXXXX";
    std::string dir = mkdtemp(pattern);
    appDirOverride = dir;
    auto fileText = [&] {
        std::ifstream in(dir + "/options", std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    auto press = [](int key) {
        headlessKey(key, true);
        headlessKey(key, false);
    };
    struct Case {
        const char* file;  // nullptr: none
        RunChoices choices;
        int fullScreen;
        bool muted;
    } cases[] = {
        {nullptr, {}, 0, false},
        {"fullscreen=1\nmute=1\n", {}, 1, true},
        {"fullscreen=1\nmute=0\n", {0, false}, 0, false},
        {"fullscreen=0\nmute=0\n", {1, true}, 1, true},
        {"garbage", {}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file ? c.file : "no file");
        std::filesystem::remove(dir + "/options");
        if (c.file) std::ofstream(dir + "/options", std::ios::binary) << c.file;
        runChoices = c.choices;
        testing::internal::CaptureStderr();
        ASSERT_TRUE(startUp(Backend::Headless, 7)) << platformError();
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(fullScreen, c.fullScreen);
        EXPECT_EQ(soundMuted(), c.muted);
        EXPECT_EQ(fileText(), c.file ? c.file : "");  // a start writes nothing
    }
    // The last start had the defaults from a damaged file: each change writes the file whole.
    runChoices = RunChoices{};
    headlessSetTime(1000);
    press(KeyM);
    ASSERT_TRUE(framePass());
    EXPECT_TRUE(soundMuted());
    EXPECT_EQ(fileText(), "fullscreen=0\r\nmute=1\r\n");
    headlessSetTime(2000);  // a second after the last save: this one is written at once
    press(KeyF11);
    ASSERT_TRUE(framePass());
    EXPECT_EQ(fileText(), "fullscreen=1\r\nmute=1\r\n");
    // With --windowed over a full-screen file, M keeps the file's full screen.
    runChoices = RunChoices{0, false};
    ASSERT_TRUE(startUp(Backend::Headless, 7)) << platformError();
    EXPECT_EQ(fullScreen, 0);
    press(KeyM);
    ASSERT_TRUE(framePass());
    EXPECT_EQ(fileText(), "fullscreen=1\r\nmute=0\r\n");
    runChoices = RunChoices{};
    appDirOverride.clear();
    std::filesystem::remove_all(dir);
}

// When the settings file cannot be read and the record goes to the player's own folder, the
// options go with it: read from there at start, written there, the files folder's left alone.
TEST(Options, FollowTheRecordToThePlayersFolder) {
    char pattern[] = "/tmp/fangorama_shell_options_XXXXXX";
    std::string dir = mkdtemp(pattern);
    appDirOverride = dir;
    setenv("XDG_DATA_HOME", (dir + "/xdg").c_str(), 1);
    std::filesystem::create_directory(dir + "/settings");  // cannot be read as a file
    std::ofstream(dir + "/options", std::ios::binary) << "fullscreen=0\nmute=1\n";
    std::filesystem::create_directories(dir + "/xdg/fangorama");
    std::ofstream(dir + "/xdg/fangorama/options", std::ios::binary) << "fullscreen=1\nmute=0\n";
    auto fileText = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };

    testing::internal::CaptureStderr();
    ASSERT_TRUE(startUp(Backend::Headless, 7)) << platformError();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(fullScreen, 1);
    EXPECT_FALSE(soundMuted());
    headlessKey(KeyF11, true);
    headlessKey(KeyF11, false);
    headlessSetTime(1000);
    ASSERT_TRUE(framePass());
    EXPECT_EQ(fullScreen, 0);
    EXPECT_EQ(fileText(dir + "/xdg/fangorama/options"), "fullscreen=0\r\nmute=0\r\n");
    EXPECT_EQ(fileText(dir + "/options"), "fullscreen=0\nmute=1\n");

    unsetenv("XDG_DATA_HOME");
    appDirOverride.clear();
    std::filesystem::remove_all(dir);
}

}  // namespace
