// Keyboard and window events. The desktop backend takes SDL's events in at each keyboard call;
// the headless backend is fed by headlessKey and headlessCloseWindow.
#include <SDL.h>

#include "platform/internal.h"
#include "platform/platform.h"

namespace {

bool held[keyCodeCount];
int hits[keyCodeCount];
bool closeRequested = false;
// Frame input: events are taken in once per pass by platformBeginFrame, not by each call.
bool frameInput = false;
KeyEventObserver observer = nullptr;

void press(int key) {
    if (key <= 0 || key >= keyCodeCount) return;
    held[key] = true;
    hits[key]++;
    if (observer) observer(key, true);
}

void release(int key) {
    if (key <= 0 || key >= keyCodeCount) return;
    held[key] = false;
    if (observer) observer(key, false);
}

void requestClose() {
    closeRequested = true;
    if (observer) observer(-1, true);
}

// SDL key codes to the Windows virtual-key codes the game reads; 0 for keys it has no code for.
int virtualKey(SDL_Keycode code) {
    if (code >= SDLK_a && code <= SDLK_z) return 'A' + (code - SDLK_a);
    if (code >= SDLK_0 && code <= SDLK_9) return '0' + (code - SDLK_0);
    if (code >= SDLK_F1 && code <= SDLK_F12) return 112 + (code - SDLK_F1);
    switch (code) {
        case SDLK_BACKSPACE: return 8;
        case SDLK_TAB: return 9;
        case SDLK_RETURN: case SDLK_KP_ENTER: return KeyEnter;
        case SDLK_LSHIFT: case SDLK_RSHIFT: return 16;
        case SDLK_LCTRL: case SDLK_RCTRL: return 17;
        case SDLK_LALT: case SDLK_RALT: return 18;
        case SDLK_PAUSE: return 19;
        case SDLK_ESCAPE: return KeyEscape;
        case SDLK_SPACE: return KeySpace;
        case SDLK_PAGEUP: return 33;
        case SDLK_PAGEDOWN: return 34;
        case SDLK_END: return 35;
        case SDLK_HOME: return 36;
        case SDLK_LEFT: return KeyLeft;
        case SDLK_UP: return KeyUp;
        case SDLK_RIGHT: return KeyRight;
        case SDLK_DOWN: return 40;
        case SDLK_INSERT: return 45;
        case SDLK_DELETE: return 46;
        default: return 0;
    }
}

void pumpEvents() {
    // Only a desktop start brings SDL's event queue up; headless runs skip the pump.
    if (!SDL_WasInit(SDL_INIT_EVENTS)) return;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_KEYDOWN:
                // Auto-repeat is not a new press.
                if (!event.key.repeat) press(virtualKey(event.key.keysym.sym));
                break;
            case SDL_KEYUP:
                release(virtualKey(event.key.keysym.sym));
                break;
            case SDL_QUIT:
                requestClose();
                break;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_CLOSE) requestClose();
                break;
            default:
                break;
        }
    }
}

void takeEvents() {
    if (!frameInput) pumpEvents();
}

}  // namespace

void platformSetFrameInput(bool on, KeyEventObserver keyObserver) {
    frameInput = on;
    observer = keyObserver;
    freezeClock(false);
}

void platformBeginFrame() {
    if (!frameInput) return;
    pumpEvents();
    freezeClock(true);
}

void resetKeyboard() {
    for (int i = 0; i < keyCodeCount; i++) {
        held[i] = false;
        hits[i] = 0;
    }
    closeRequested = false;
    frameInput = false;
    observer = nullptr;
}

bool keyDown(int key) {
    takeEvents();
    return key > 0 && key < keyCodeCount && held[key];
}

int keyHit(int key) {
    takeEvents();
    if (key <= 0 || key >= keyCodeCount) return 0;
    int count = hits[key];
    hits[key] = 0;
    return count;
}

void flushKeys() {
    takeEvents();
    for (int i = 0; i < keyCodeCount; i++) {
        held[i] = false;
        hits[i] = 0;
    }
}

bool appTerminate() {
    takeEvents();
    return closeRequested;
}

void headlessKey(int key, bool down) {
    if (down)
        press(key);
    else
        release(key);
}

void headlessCloseWindow() { requestClose(); }
