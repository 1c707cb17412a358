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
        {SDLK_RETURN, KeyEnter}, {SDLK_KP_ENTER, KeyEnter}, {SDLK_ESCAPE, KeyEscape},
        {SDLK_SPACE, KeySpace},  {SDLK_LEFT, KeyLeft},      {SDLK_UP, KeyUp},
        {SDLK_RIGHT, KeyRight},  {SDLK_i, KeyI},            {SDLK_F10, KeyF10},
        {SDLK_F11, KeyF11},      {SDLK_DOWN, 40},           {SDLK_a, 65},
        {SDLK_z, 90},            {SDLK_0, 48},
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
    pushKey(SDLK_UP, false);
    pushKey(SDLK_UP, true);
    pushKey(SDLK_UP, false);
    EXPECT_EQ(keyHit(KeyUp), 1);
    EXPECT_FALSE(keyDown(KeyUp));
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
