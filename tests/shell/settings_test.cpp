// The settings screen through the platform's input, as the player reaches it: keys, a pad and
// the pointer open it, move along it, change the volumes, the language and full screen, and
// close it; the run stands still beneath it and the options file keeps every change.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "base/texts.h"
#include "platform/platform.h"
#include "render/render.h"
#include "run/state.h"
#include "shell/shell.h"
#include "storage/options.h"
#include "virtual_pad.h"

namespace {

class Settings : public ::testing::Test {
public:
    void SetUp() override {
        char pattern[] = "/tmp/fangorama_settings_XXXXXX";
        dir = mkdtemp(pattern);
        appDirOverride = dir;
        ASSERT_TRUE(startUp(Backend::Headless, 7)) << platformError();
        headlessSetDrawing(false);
        now = milliSecs();
    }
    void TearDown() override {
        if (settingsOpen()) closeSettings();
        if (joystick) {
            SDL_JoystickID id = SDL_JoystickInstanceID(joystick);
            SDL_JoystickClose(joystick);
            for (int i = 0; i < SDL_NumJoysticks(); i++)
                if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
        }
        setLanguage(Language::Italian);
        headlessSetDrawing(true);
        appDirOverride.clear();
        std::filesystem::remove_all(dir);
    }
    bool pass(int gapMs = 17) {
        now = clockAdd(now, gapMs);
        headlessSetTime(now);
        return framePass();
    }
    static void press(int key) {
        headlessKey(key, true);
        headlessKey(key, false);
    }
    void plugInPad() {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        int index = attachVirtualPad();
        ASSERT_GE(index, 0) << SDL_GetError();
        joystick = SDL_JoystickOpen(index);
        ASSERT_NE(joystick, nullptr);
        pass();
    }
    void padButton(SDL_GameControllerButton button) {
        SDL_JoystickSetVirtualButton(joystick, button, SDL_PRESSED);
        pass();
        SDL_JoystickSetVirtualButton(joystick, button, SDL_RELEASED);
        pass();
    }
    // A tap at the middle of a row, or at a point of a volume bar.
    static void tap(int x, int y) {
        headlessPointer(x, y, true);
        headlessPointer(x, y, false);
    }
    static int rowMiddle(int row) { return settingsRowTop(row) + settingsRowHeight / 2; }
    std::string optionsText() const {
        std::ifstream in(dir + "/options", std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    std::string dir;
    int now = 0;
    SDL_Joystick* joystick = nullptr;
};

// What the screen shows after one input.
struct Expect {
    bool open;
    int selected, music, effects;
    Language language;
};

void check(const char* what, const Expect& e) {
    SCOPED_TRACE(what);
    EXPECT_EQ(settingsOpen(), e.open);
    EXPECT_EQ(settingsView.open, e.open);
    if (e.open) {
        EXPECT_EQ(settingsView.selected, e.selected);
    }
    EXPECT_EQ(keptOptions.musicVolume, e.music);
    EXPECT_EQ(keptOptions.effectsVolume, e.effects);
    EXPECT_EQ(keptOptions.language, e.language);
    EXPECT_EQ(currentLanguage(), e.language);
}

}  // namespace

TEST_F(Settings, KeysPadAndPointerMoveAlongTheScreenAndChangeIt) {
    plugInPad();
    const Language it = Language::Italian, en = Language::English;
    constexpr int lastRow = 4 + bindableCount + 1;  // the settings, the keys, restore, back
    struct Step {
        const char* what;
        std::function<void(Settings&)> input;
        Expect after;
    } steps[] = {
        {"O on the title opens it", [](Settings&) { press(KeyO); }, {true, 0, 10, 10, it}},
        {"Left lowers the music", [](Settings&) { press(KeyLeft); }, {true, 0, 9, 10, it}},
        {"Down to the effects", [](Settings&) { press(KeyDown); }, {true, 1, 9, 10, it}},
        {"Left twice", [](Settings&) { press(KeyLeft), press(KeyLeft); }, {true, 1, 9, 8, it}},
        {"Right at 10 stays",
         [](Settings&) {
             for (int i = 0; i < 4; i++) press(KeyRight);
         },
         {true, 1, 9, 10, it}},
        {"Up to the music", [](Settings&) { press(KeyUp); }, {true, 0, 9, 10, it}},
        {"Up from the first row goes to the last", [](Settings&) { press(KeyUp); }, {true, lastRow, 9, 10, it}},
        {"pad D-pad down from the last goes to the first",
         [](Settings& t) { t.padButton(SDL_CONTROLLER_BUTTON_DPAD_DOWN); },
         {true, 0, 9, 10, it}},
        {"pad D-pad down to the language",
         [](Settings& t) {
             for (int i = 0; i < 3; i++) t.padButton(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
         },
         {true, 3, 9, 10, it}},
        {"pad A changes it", [](Settings& t) { t.padButton(SDL_CONTROLLER_BUTTON_A); }, {true, 3, 9, 10, en}},
        {"a tap on the language row changes it back", [](Settings&) { tap(700, rowMiddle(3)); }, {true, 3, 9, 10, it}},
        {"a tap at the left end of the effects bar",
         [](Settings&) { tap(settingsSliderLeft, rowMiddle(1)); },
         {true, 1, 9, 0, it}},
        {"a drag along the music bar",
         [](Settings&) {
             headlessPointer(settingsSliderLeft, rowMiddle(0), true);
             headlessPointer(settingsSliderLeft + settingsSliderWidth * 3 / 10, rowMiddle(0), true);
         },
         {true, 0, 3, 0, it}},
        {"the drag goes on to the end",
         [](Settings&) { headlessPointer(settingsSliderLeft + settingsSliderWidth + 40, rowMiddle(0), false); },
         {true, 0, 10, 0, it}},
        {"a tap outside the panel does nothing", [](Settings&) { tap(5, 5); }, {true, 0, 10, 0, it}},
        {"pad B closes it", [](Settings& t) { t.padButton(SDL_CONTROLLER_BUTTON_B); }, {false, 0, 10, 0, it}},
        {"pad Y is no way in", [](Settings& t) { t.padButton(SDL_CONTROLLER_BUTTON_Y); }, {false, 0, 10, 0, it}},
        {"a tap of pad Back opens it again",
         [](Settings& t) { t.padButton(SDL_CONTROLLER_BUTTON_BACK); },
         {true, 0, 10, 0, it}},
        {"and closes it", [](Settings& t) { t.padButton(SDL_CONTROLLER_BUTTON_BACK); }, {false, 0, 10, 0, it}},
        {"Back once more", [](Settings& t) { t.padButton(SDL_CONTROLLER_BUTTON_BACK); }, {true, 0, 10, 0, it}},
        {"Up to back, Enter closes", [](Settings&) { press(KeyUp), press(KeyEnter); }, {false, lastRow, 10, 0, it}},
        {"O again, Escape closes and the game goes on", [](Settings&) { press(KeyO); }, {true, 0, 10, 0, it}},
        {"Escape", [](Settings&) { press(KeyEscape); }, {false, 0, 10, 0, it}},
    };
    for (Step& step : steps) {
        step.input(*this);
        ASSERT_TRUE(pass()) << step.what;
        check(step.what, step.after);
    }
    // Escape closed the screen and did not quit; the title is still up, and the file keeps it all.
    EXPECT_EQ(titleScreen, 1);
    EXPECT_EQ(optionsText(), "fullscreen=0\r\nmute=0\r\neffects=0\r\n");
    PlayerOptions kept = loadOptions(dir);
    EXPECT_EQ(kept.effectsVolume, 0);
}

// Opened from the pause in play: the run does not move while it is open, whatever the time, and
// the pause is back when it closes.
TEST_F(Settings, FromThePauseTheRunStandsStill) {
    press(KeyEnter);
    ASSERT_TRUE(pass());
    for (int i = 0; i < 30; i++) ASSERT_TRUE(pass());
    press(KeyP);
    ASSERT_TRUE(pass());
    ASSERT_TRUE(playerPaused());
    press(KeyO);
    ASSERT_TRUE(pass());
    ASSERT_TRUE(settingsOpen());
    int steps = frameLoop.steps;
    float cameraAt = cameraX;
    for (int i = 0; i < 60; i++) {
        if (i % 10 == 0) press(KeyUp);
        ASSERT_TRUE(pass(50));
    }
    EXPECT_EQ(frameLoop.steps, steps);
    EXPECT_EQ(cameraX, cameraAt);
    press(KeyEscape);
    ASSERT_TRUE(pass());
    EXPECT_FALSE(settingsOpen());
    EXPECT_TRUE(playerPaused());
    press(KeyP);
    ASSERT_TRUE(pass());
    ASSERT_TRUE(pass());
    EXPECT_GT(frameLoop.steps, steps);
    // O in play (not paused) opens nothing.
    press(KeyO);
    ASSERT_TRUE(pass());
    EXPECT_FALSE(settingsOpen());
}

// Binding keys on the screen: Enter on an action waits for the key; a key another action has,
// or one the menus need, is refused with a message; Escape gives up waiting; "restore defaults"
// puts every key back. The bindings act once the screen closes.
TEST_F(Settings, KeysAreBoundConflictsRefusedAndDefaultsRestored) {
    const int jumpRow = 4, throwRow = 5, restoreRow = 4 + bindableCount;
    auto goTo = [&](int row) {
        while (settingsView.selected != row) {
            press(KeyDown);
            ASSERT_TRUE(pass());
        }
    };
    press(KeyO);
    ASSERT_TRUE(pass());
    // D under the screen starts no day's run from the title beneath.
    press(KeyD);
    EXPECT_FALSE(dailyRunKeys());
    ASSERT_TRUE(pass());
    EXPECT_TRUE(settingsOpen());
    goTo(jumpRow);
    press(KeyEnter);
    ASSERT_TRUE(pass());
    EXPECT_EQ(settingsView.message, textFor(Text::pressAKey));
    press('W');
    ASSERT_TRUE(pass());
    EXPECT_EQ(keptOptions.keys[0], 'W');
    EXPECT_EQ(settingsView.rows[jumpRow].value, "W");
    EXPECT_EQ(settingsView.message, "");

    struct Refused {
        int key;
        std::string message;
    } refused[] = {
        {'W', std::string(textFor(Text::keyTaken)) + " " + textFor(Text::actionJump)},
        {KeyEnter, textFor(Text::keyReserved)},
        {KeyO, textFor(Text::keyReserved)},
        {KeyD, textFor(Text::keyReserved)},
    };
    goTo(throwRow);
    for (const Refused& r : refused) {
        press(KeyEnter);
        ASSERT_TRUE(pass());
        press(r.key);
        ASSERT_TRUE(pass());
        EXPECT_EQ(keptOptions.keys[1], KeySpace) << r.key;
        EXPECT_EQ(settingsView.message, r.message) << r.key;
        EXPECT_TRUE(settingsOpen());
    }
    // Escape while waiting keeps the key and the screen.
    press(KeyEnter);
    ASSERT_TRUE(pass());
    press(KeyEscape);
    ASSERT_TRUE(pass());
    EXPECT_TRUE(settingsOpen());
    EXPECT_EQ(keptOptions.keys[1], KeySpace);
    EXPECT_EQ(optionsText(), "fullscreen=0\r\nmute=0\r\nkey.jump=87\r\n");

    // Closed: W is the jump and Up is nothing.
    press(KeyEscape);
    ASSERT_TRUE(pass());
    ASSERT_FALSE(settingsOpen());
    EXPECT_EQ(gameKeyOf('W'), KeyUp);
    EXPECT_EQ(gameKeyOf(KeyUp), 0);
    EXPECT_EQ(gameKeyOf(KeySpace), KeySpace);

    press(KeyO);
    ASSERT_TRUE(pass());
    goTo(restoreRow);
    press(KeyEnter);
    ASSERT_TRUE(pass());
    EXPECT_EQ(keptOptions.keys[0], KeyUp);
    EXPECT_EQ(optionsText(), "fullscreen=0\r\nmute=0\r\n");
    press(KeyEscape);
    ASSERT_TRUE(pass());
    EXPECT_EQ(gameKeyOf('W'), 'W');
    EXPECT_EQ(gameKeyOf(KeyUp), KeyUp);
}
