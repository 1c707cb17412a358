// The browser build's side of the input room: the page's touch controls and its pause come in
// here, and Escape pauses, a page having no quit.
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "platform/input/input_internal.h"
#include "platform/platform.h"

bool webEscapePauses(int key) {
    // The headless runner under Node keeps the desktop's Escape, which ends its runs; in a menu
    // Escape goes back, as on the desktop.
    if (key != KeyEscape || platformBackend() != Backend::Desktop || menuInputOn()) return false;
    togglePlayerPause();
    return true;
}

// The touch controls hold the game's keys as one more pad does, beside the keyboard.
extern "C" EMSCRIPTEN_KEEPALIVE void fangorama_touch_key(int key, int down) {
    if (down)
        padPress(key);
    else
        padRelease(key);
}

// The page pauses the game (a phone turned upright) and goes on again (a tap).
extern "C" EMSCRIPTEN_KEEPALIVE void fangorama_pause(int on) { setPlayerPause(on != 0); }

// The page says whether the game is played by touch now (its prompts follow).
extern "C" EMSCRIPTEN_KEEPALIVE void fangorama_touch_prompts(int on) { setTouchPrompts(on != 0); }
#endif
