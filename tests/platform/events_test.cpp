// SDL keyboard and window events as the desktop backend takes them in: the key codes the game
// reads, presses counted once however long the key auto-repeats, the close button.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "platform/platform.h"

namespace {

class Events : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        flushKeys();
    }
    void TearDown() override {
        flushKeys();
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }
};

void pushKey(SDL_Keycode code, bool down, bool repeat = false) {
    SDL_Event event = {};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = repeat ? 1 : 0;
    event.key.keysym.sym = code;
    SDL_PushEvent(&event);
}

}  // namespace

TEST_F(Events, KeysMapToTheGamesCodes) {
    struct Case {
        SDL_Keycode sdl;
        int code;
    } cases[] = {
        {SDLK_RETURN, KeyEnter},
        {SDLK_KP_ENTER, KeyEnter},
        {SDLK_ESCAPE, KeyEscape},
        {SDLK_SPACE, KeySpace},
        {SDLK_LEFT, KeyLeft},
        {SDLK_UP, KeyUp},
        {SDLK_RIGHT, KeyRight},
        {SDLK_i, KeyI},
        {SDLK_F10, KeyF10},
        {SDLK_F11, KeyF11},
        {SDLK_DOWN, 40},
        {SDLK_a, 65},
        {SDLK_z, 90},
        {SDLK_0, 48},
    };
    for (const Case& c : cases) {
        pushKey(c.sdl, true);
        EXPECT_TRUE(keyDown(c.code)) << SDL_GetKeyName(c.sdl);
        EXPECT_EQ(keyHit(c.code), 1) << SDL_GetKeyName(c.sdl);
        pushKey(c.sdl, false);
        EXPECT_FALSE(keyDown(c.code)) << SDL_GetKeyName(c.sdl);
    }
}

TEST_F(Events, AutoRepeatIsNotAPress) {
    pushKey(SDLK_UP, true);
    for (int i = 0; i < 5; i++) pushKey(SDLK_UP, true, true);
    EXPECT_EQ(keyHit(KeyUp), 1);
    EXPECT_TRUE(keyDown(KeyUp));
    flip(1);
    pushKey(SDLK_UP, false);
    pushKey(SDLK_UP, true);
    pushKey(SDLK_UP, false);
    EXPECT_EQ(keyHit(KeyUp), 1);
    flip(1);
    flip(1);
    EXPECT_FALSE(keyDown(KeyUp));
}

// A pass starts at its first keyboard call and ends at flip. A key pressed and released with no
// pass starting in between, and never read as held, reads as held for one whole pass.
TEST_F(Events, KeyTapsBetweenPassesReadAsHeldOnce) {
    struct Case {
        const char* what;
        bool passStarted;        // a key was read in this pass before the press came in
        bool pressFirst;         // the press is taken in and the pass ends before the release
        bool pressSeen;          // ... and that pass read the key as held
        std::vector<bool> held;  // keyDown in the passes after the release came in
    } cases[] = {
        {"tap before the pass reads", false, false, false, {true, false}},
        {"tap in the middle of a pass", true, false, false, {true, true, false}},
        {"press mid-pass, release before the next", true, true, false, {true, false}},
        {"press read as held, release before the next", true, true, true, {false}},
    };
    for (const Case& c : cases) {
        flushKeys();
        flip(1);
        if (c.passStarted) keyDown(KeyEnter);
        pushKey(SDLK_ESCAPE, true);
        if (c.pressFirst) {
            keyDown(c.pressSeen ? KeyEscape : KeyEnter);
            flip(1);
        }
        pushKey(SDLK_ESCAPE, false);
        std::vector<bool> seen;
        for (size_t pass = 0; pass < c.held.size(); pass++) {
            seen.push_back(keyDown(KeyEscape));
            flip(1);
        }
        EXPECT_EQ(seen, c.held) << c.what;
        EXPECT_EQ(keyHit(KeyEscape), 1) << c.what;
    }
    // A key held across passes and then let go is up at once.
    pushKey(SDLK_LEFT, true);
    EXPECT_TRUE(keyDown(KeyLeft));
    flip(1);
    EXPECT_TRUE(keyDown(KeyLeft));
    pushKey(SDLK_LEFT, false);
    EXPECT_FALSE(keyDown(KeyLeft));
    EXPECT_EQ(keyHit(KeyLeft), 1);
}

TEST_F(Events, AltEnterSwitchesTheDisplayLikeF11) {
    SDL_Event event = {};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = SDLK_RETURN;
    event.key.keysym.mod = KMOD_LALT;
    SDL_PushEvent(&event);
    EXPECT_EQ(keyHit(KeyF11), 1);
    EXPECT_EQ(keyHit(KeyEnter), 0);
    EXPECT_TRUE(keyDown(KeyF11));
    flip(1);
    pushKey(SDLK_RETURN, false);  // Alt may already be up
    EXPECT_FALSE(keyDown(KeyF11));
    EXPECT_FALSE(keyDown(KeyEnter));
    pushKey(SDLK_RETURN, true);  // a plain Enter again
    EXPECT_EQ(keyHit(KeyEnter), 1);
    EXPECT_EQ(keyHit(KeyF11), 0);
}

TEST_F(Events, FlushForgetsKeysHeldDuringTheSwitch) {
    pushKey(SDLK_RIGHT, true);
    pushKey(SDLK_RETURN, true);
    flushKeys();  // takes the pending events in first, then forgets them
    EXPECT_FALSE(keyDown(KeyRight));
    EXPECT_EQ(keyHit(KeyEnter), 0);
}

TEST_F(Events, CloseButtonSetsAppTerminate) {
    // A close request stays for the whole run: start the platform again for a clean one.
    platformShutdown();
    ASSERT_TRUE(platformInit(Backend::Headless));
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    EXPECT_FALSE(appTerminate());
    SDL_Event event = {};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
    EXPECT_TRUE(appTerminate());
}

TEST(DesktopStart, RefusesADriverThatShowsNothing) {
    // With no display server named, a desktop start must fail rather than run invisibly.
    const char* names[] = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
    std::string saved[3];
    bool had[3];
    for (int i = 0; i < 3; i++) {
        const char* v = std::getenv(names[i]);
        had[i] = v != nullptr;
        if (v) saved[i] = v;
        unsetenv(names[i]);
    }
    platformShutdown();
    bool started = platformInit(Backend::Desktop);
    if (started) {
        // A console with a direct rendering device may still offer a real display.
        std::string driver = SDL_GetCurrentVideoDriver();
        EXPECT_NE(driver, "offscreen");
        EXPECT_NE(driver, "dummy");
    } else {
        EXPECT_FALSE(platformError().empty());
    }
    for (int i = 0; i < 3; i++)
        if (had[i]) setenv(names[i], saved[i].c_str(), 1);
    platformShutdown();
    ASSERT_TRUE(platformInit(Backend::Headless));
}

namespace {
std::vector<std::pair<int, bool>> observed;
void observe(int key, bool down) { observed.push_back({key, down}); }
}  // namespace

TEST_F(Events, FrameInputTakesEventsOncePerPassAndHoldsTheClock) {
    observed.clear();
    platformSetFrameInput(true, observe);
    pushKey(SDLK_SPACE, true);
    EXPECT_FALSE(keyDown(KeySpace));  // not taken in by the call itself
    headlessSetTime(500);
    platformBeginFrame();
    EXPECT_TRUE(keyDown(KeySpace));
    EXPECT_EQ(keyHit(KeySpace), 1);
    headlessSetTime(520);
    EXPECT_EQ(milliSecs(), 500);  // one reading for the whole pass
    pushKey(SDLK_SPACE, false);
    headlessCloseWindow();
    platformBeginFrame();
    EXPECT_EQ(milliSecs(), 520);
    EXPECT_FALSE(keyDown(KeySpace));
    platformSetFrameInput(false, nullptr);
    headlessSetTime(530);
    EXPECT_EQ(milliSecs(), 530);
    std::vector<std::pair<int, bool>> want = {{KeySpace, true}, {-1, true}, {KeySpace, false}};
    EXPECT_EQ(observed, want);
}

// P and Pause work the player's pause as they are pressed, as the focus works it: the clock
// stands still and held keys go up; the game never reads them as keys. The pause holds until
// the player ends it, whatever the focus does meanwhile.
TEST_F(Events, PauseKeysPauseAndResumeTheClock) {
    struct Step {
        SDL_Keycode key;  // pressed and let go at `time`; 0: none
        int time;
        bool paused;
        int clock;
    } steps[] = {
        {0, 1000, false, 1000},      {SDLK_p, 1000, true, 1000},      {0, 4000, true, 1000},
        {SDLK_p, 4000, false, 1000}, {0, 4100, false, 1100},          {SDLK_PAUSE, 5000, true, 2000},
        {0, 6000, true, 2000},       {SDLK_PAUSE, 6000, false, 2000}, {0, 6016, false, 2016},
    };
    for (const Step& s : steps) {
        headlessSetTime(s.time);
        if (s.key) {
            pushKey(s.key, true);
            pushKey(s.key, false);
        }
        keyDown(KeyEnter);
        EXPECT_EQ(platformPaused(), s.paused) << "at " << s.time;
        EXPECT_EQ(milliSecs(), s.clock) << "at " << s.time;
        EXPECT_EQ(keyHit(KeyP) + keyHit(KeyPause), 0);
    }

    pushKey(SDLK_RIGHT, true);
    EXPECT_TRUE(keyDown(KeyRight));
    pushKey(SDLK_p, true);
    EXPECT_FALSE(keyDown(KeyRight));
    auto windowEvent = [](SDL_WindowEventID id) {
        SDL_Event event = {};
        event.type = SDL_WINDOWEVENT;
        event.window.event = id;
        SDL_PushEvent(&event);
    };
    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    keyDown(KeyEnter);
    EXPECT_TRUE(platformPaused());  // the player's pause outlasts the focus coming back
    setPlayerPause(false);
    EXPECT_FALSE(platformPaused());
    // Escape and the close button still reach the game while it is paused.
    togglePlayerPause();
    pushKey(SDLK_ESCAPE, true);
    EXPECT_TRUE(keyDown(KeyEscape));
    headlessCloseWindow();
    EXPECT_TRUE(appTerminate());
    // A new start is not paused, and its clock owes nothing to the pauses before.
    platformShutdown();
    ASSERT_TRUE(platformInit(Backend::Headless));
    EXPECT_FALSE(platformPaused());
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
}

// The window's focus and minimise events pause the game: the clock stands still (no catch-up
// afterwards) and held keys go up. A display-less test reads as window 0.
TEST_F(Events, FocusAndMinimisePauseTheClock) {
    auto windowEvent = [](SDL_WindowEventID id) {
        SDL_Event event = {};
        event.type = SDL_WINDOWEVENT;
        event.window.event = id;
        event.window.windowID = 0;
        SDL_PushEvent(&event);
    };
    constexpr SDL_WindowEventID none = SDL_WINDOWEVENT_NONE;
    struct Step {
        SDL_WindowEventID event;
        int time;  // the raw clock when the event comes
        bool paused;
        int clock;  // milliSecs() after it
    } steps[] = {
        {none, 1000, false, 1000},
        {SDL_WINDOWEVENT_FOCUS_LOST, 1000, true, 1000},
        {none, 6000, true, 1000},  // five seconds away
        {SDL_WINDOWEVENT_FOCUS_GAINED, 6000, false, 1000},
        {none, 6016, false, 1016},
        {SDL_WINDOWEVENT_MINIMIZED, 7000, true, 2000},
        {SDL_WINDOWEVENT_FOCUS_GAINED, 8000, true, 2000},  // still minimised
        {SDL_WINDOWEVENT_RESTORED, 9000, false, 2000},
        {none, 9500, false, 2500},
    };
    for (const Step& s : steps) {
        headlessSetTime(s.time);
        if (s.event != none) windowEvent(s.event);
        keyDown(KeyEnter);  // takes the event in
        EXPECT_EQ(platformPaused(), s.paused) << "at " << s.time;
        EXPECT_EQ(milliSecs(), s.clock) << "at " << s.time;
    }

    pushKey(SDLK_RIGHT, true);
    EXPECT_TRUE(keyDown(KeyRight));
    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_FALSE(keyDown(KeyRight));
    windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_FALSE(keyDown(KeyRight));  // up until pressed again
    // A new start is not paused.
    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    keyDown(KeyEnter);
    EXPECT_TRUE(platformPaused());
    platformShutdown();
    ASSERT_TRUE(platformInit(Backend::Headless));
    EXPECT_FALSE(platformPaused());
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
}
