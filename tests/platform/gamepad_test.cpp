// Gamepads on SDL's virtual joystick: the buttons and the stick hold the game's keys, a pad and
// the keyboard hold a key together, Back quits only when held, pads come and go at any time.
#include <SDL.h>
#include <gtest/gtest.h>

#include <deque>

#include "platform/platform.h"
#include "virtual_pad.h"

namespace {

// A virtual pad that the test presses and moves.
struct VirtualPad {
    int deviceIndex = -1;
    SDL_Joystick* joystick = nullptr;

    bool attach() {
        deviceIndex = attachVirtualPad();
        if (deviceIndex < 0) return false;
        joystick = SDL_JoystickOpen(deviceIndex);
        return joystick != nullptr;
    }
    void detach() {
        if (!joystick) return;
        SDL_JoystickID id = SDL_JoystickInstanceID(joystick);
        SDL_JoystickClose(joystick);
        joystick = nullptr;
        for (int i = 0; i < SDL_NumJoysticks(); i++)
            if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
    }
    void button(SDL_GameControllerButton b, bool down) {
        SDL_JoystickSetVirtualButton(joystick, b, down ? SDL_PRESSED : SDL_RELEASED);
    }
    void axis(SDL_GameControllerAxis a, int value) {
        SDL_JoystickSetVirtualAxis(joystick, a, static_cast<Sint16>(value));
    }
};

class Gamepads : public ::testing::Test {
protected:
    void SetUp() override {
        platformShutdown();
        ASSERT_TRUE(platformInit(Backend::Headless));
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        headlessSetTime(0);
    }
    void TearDown() override {
        for (VirtualPad& pad : pads) pad.detach();
        pads.clear();
        // Shut down with the pads' subsystem still up, then start again for the next tests.
        platformShutdown();
        ASSERT_TRUE(platformInit(Backend::Headless));
    }
    VirtualPad& plugIn() {
        pads.emplace_back();
        EXPECT_TRUE(pads.back().attach()) << SDL_GetError();
        pass();
        return pads.back();
    }
    // Ends the pass and starts the next one, taking in what the pads did.
    static void pass() {
        flip(1);
        keyDown(KeyEnter);
    }
    std::deque<VirtualPad> pads;  // plugging in more keeps the references
};

TEST_F(Gamepads, ButtonsHoldTheGamesKeys) {
    VirtualPad& pad = plugIn();
    struct Case {
        SDL_GameControllerButton button;
        int key;
    } cases[] = {
        {SDL_CONTROLLER_BUTTON_A, KeyUp},
        {SDL_CONTROLLER_BUTTON_X, KeySpace},
        {SDL_CONTROLLER_BUTTON_B, KeySpace},
        {SDL_CONTROLLER_BUTTON_START, KeyEnter},
        {SDL_CONTROLLER_BUTTON_Y, KeyD},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, KeyUp},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, KeyLeft},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, KeyRight},
    };
    for (const Case& c : cases) {
        keyHit(c.key);
        pad.button(c.button, true);
        pass();
        EXPECT_TRUE(keyDown(c.key)) << SDL_GameControllerGetStringForButton(c.button);
        EXPECT_EQ(keyHit(c.key), 1) << SDL_GameControllerGetStringForButton(c.button);
        pad.button(c.button, false);
        pass();
        EXPECT_FALSE(keyDown(c.key)) << SDL_GameControllerGetStringForButton(c.button);
    }
    // Buttons with no key, and Down on the D-pad, hold nothing.
    pad.button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true);
    pad.button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
    pass();
    for (int key : {KeyUp, KeyLeft, KeyRight, KeySpace, KeyEnter, KeyEscape, KeyD}) EXPECT_FALSE(keyDown(key)) << key;
}

TEST_F(Gamepads, AKeyHeldOnThePadAndTheKeyboardGoesUpWhenBothLetGo) {
    VirtualPad& pad = plugIn();
    headlessKey(KeyUp, true);
    pass();
    pad.button(SDL_CONTROLLER_BUTTON_A, true);
    pass();
    EXPECT_EQ(keyHit(KeyUp), 2);  // each press counts
    headlessKey(KeyUp, false);
    pass();
    EXPECT_TRUE(keyDown(KeyUp));  // the pad still holds it
    pad.button(SDL_CONTROLLER_BUTTON_A, false);
    pass();
    EXPECT_FALSE(keyDown(KeyUp));

    // The other way round, and two pads at once.
    VirtualPad& second = plugIn();
    pad.button(SDL_CONTROLLER_BUTTON_X, true);
    second.button(SDL_CONTROLLER_BUTTON_B, true);
    headlessKey(KeySpace, true);
    pass();
    pad.button(SDL_CONTROLLER_BUTTON_X, false);
    headlessKey(KeySpace, false);
    pass();
    EXPECT_TRUE(keyDown(KeySpace));
    second.button(SDL_CONTROLLER_BUTTON_B, false);
    pass();
    EXPECT_FALSE(keyDown(KeySpace));
}

// The stick presses past the threshold and lets go only back inside the dead zone, so a stick
// resting near the threshold does not chatter.
TEST_F(Gamepads, StickHasADeadZoneAndHysteresis) {
    VirtualPad& pad = plugIn();
    struct Case {
        SDL_GameControllerAxis axis;
        int key;
        int sign;  // the direction that holds the key
    } directions[] = {
        {SDL_CONTROLLER_AXIS_LEFTX, KeyRight, 1},
        {SDL_CONTROLLER_AXIS_LEFTX, KeyLeft, -1},
        {SDL_CONTROLLER_AXIS_LEFTY, KeyUp, -1},
    };
    struct Move {
        int value;
        bool held;
    } moves[] = {
        {6000, false},                                 // resting off centre
        {18000, false},                                // not yet past the threshold
        {24000, true},  {18000, true},                 // wobbling back near the threshold keeps it
        {23000, true},  {12000, true}, {8000, false},  // inside the dead zone
        {18000, false}, {32767, true}, {0, false},
    };
    for (const Case& d : directions) {
        int presses = 0;
        for (const Move& m : moves) {
            pad.axis(d.axis, m.value * d.sign);
            pass();
            EXPECT_EQ(keyDown(d.key), m.held) << d.key << " at " << m.value;
            presses += keyHit(d.key);
        }
        EXPECT_EQ(presses, 2) << d.key;
    }
    // Pushed the other way: not the key.
    pad.axis(SDL_CONTROLLER_AXIS_LEFTY, 30000);
    pass();
    EXPECT_FALSE(keyDown(KeyUp));
}

TEST_F(Gamepads, BackQuitsOnlyWhenHeldForASecondAndATapIsO) {
    VirtualPad& pad = plugIn();
    struct Case {
        int heldMs;
        bool escape;
    } cases[] = {{150, false}, {999, false}, {1000, true}, {2500, true}};
    int now = 0;
    for (const Case& c : cases) {
        pad.button(SDL_CONTROLLER_BUTTON_BACK, true);
        pass();
        // The clock moves on while the button stays down, with no new pad event.
        for (int t = 100; t < c.heldMs; t += 100) {
            headlessSetTime(now + t);
            pass();
            EXPECT_EQ(keyDown(KeyEscape), t >= 1000) << c.heldMs << " at " << t;
        }
        headlessSetTime(now + c.heldMs);
        pass();
        EXPECT_EQ(keyDown(KeyEscape), c.escape) << c.heldMs;
        EXPECT_EQ(keyHit(KeyEscape), c.escape ? 1 : 0) << c.heldMs;
        EXPECT_EQ(keyHit(KeyO), 0) << c.heldMs;
        pad.button(SDL_CONTROLLER_BUTTON_BACK, false);
        pass();
        EXPECT_FALSE(keyDown(KeyEscape)) << c.heldMs;
        // Let go sooner, Back was a tap of O (the settings).
        EXPECT_EQ(keyHit(KeyO), c.escape ? 0 : 1) << c.heldMs;
        now += 10000;
        headlessSetTime(now);
    }
}

TEST_F(Gamepads, PullingAPadOutLetsGoOfItsKeys) {
    VirtualPad& pad = plugIn();
    pad.button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
    pad.button(SDL_CONTROLLER_BUTTON_START, true);
    pass();
    EXPECT_TRUE(keyDown(KeyRight));
    pads.back().detach();
    pads.pop_back();
    pass();
    EXPECT_FALSE(keyDown(KeyRight));
    EXPECT_FALSE(keyDown(KeyEnter));
    // Plugged in again: it plays as before.
    VirtualPad& again = plugIn();
    again.button(SDL_CONTROLLER_BUTTON_A, true);
    pass();
    EXPECT_TRUE(keyDown(KeyUp));
}

TEST_F(Gamepads, FocusLossLetsGoOfPadKeys) {
    VirtualPad& pad = plugIn();
    pad.button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    pass();
    EXPECT_TRUE(keyDown(KeyLeft));
    headlessSetFocus(false);
    pass();
    EXPECT_FALSE(keyDown(KeyLeft));
    headlessSetFocus(true);
    pass();
    EXPECT_FALSE(keyDown(KeyLeft));  // up until pressed again
    pad.button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);
    pass();
    pad.button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    pass();
    EXPECT_TRUE(keyDown(KeyLeft));
}

// Start stands for Enter on the title and game-over screens; during play it pauses and resumes
// and holds no key.
TEST_F(Gamepads, StartPausesDuringPlayAndIsEnterElsewhere) {
    VirtualPad& pad = plugIn();
    auto start = [&] {
        pad.button(SDL_CONTROLLER_BUTTON_START, true);
        pass();
        bool enter = keyDown(KeyEnter);
        pad.button(SDL_CONTROLLER_BUTTON_START, false);
        pass();
        return enter;
    };
    EXPECT_TRUE(start());
    EXPECT_FALSE(platformPaused());
    keyHit(KeyEnter);
    setStartPauses(true);
    pad.button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    pass();
    EXPECT_FALSE(start());
    EXPECT_TRUE(platformPaused());
    EXPECT_FALSE(keyDown(KeyLeft));  // the pause let go of the pad's keys
    EXPECT_FALSE(start());
    EXPECT_FALSE(platformPaused());
    EXPECT_EQ(keyHit(KeyEnter), 0);
    setStartPauses(false);
    EXPECT_TRUE(start());
}

}  // namespace
