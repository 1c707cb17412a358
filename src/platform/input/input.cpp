// Keyboard and window events. The desktop backend takes SDL's events in at each keyboard call
// (or once per pass with frame input); the headless backend is fed by headlessKey,
// headlessCloseWindow and headlessSetFocus. Gamepads (gamepad.cpp) hold keys alongside the
// keyboard.
#include <SDL.h>

#include <cstdint>

#include "platform/input/input_internal.h"
#include "platform/internal.h"
#include "platform/platform.h"

namespace {

bool held[keyCodeCount];  // as the game reads it: some holder holds the key
bool keyboardHeld[keyCodeCount];
int padHolds[keyCodeCount];  // pads holding the key
int hits[keyCodeCount];
bool closeRequested = false;
// Frame input: events are taken in once per pass by platformBeginFrame, not by each call.
bool frameInput = false;
KeyEventObserver observer = nullptr;
// Alt+Enter stands for F11 until Enter comes up again.
bool altEnterDown = false;
// Playback: what the player presses while a replay is watched.
int viewerHits[keyCodeCount];
bool viewerClosed = false;
unsigned pressCount = 0;  // every press, the game's or the viewer's
Pointer pointer;
int keyMap[keyCodeCount];  // physical key -> game key; 0 until the first resetKeyMap
bool keyMapSet = false;
int lastPhysicalKey = 0;

int mapped(int physical) {
    if (!keyMapSet) return physical;
    return keyMap[physical];
}

void pointerAt(int x, int y, bool down) {
    pointer.x = x;
    pointer.y = y;
    if (down && !pointer.down) pointer.presses++;
    pointer.down = down;
}

// Key taps. A pass starts at its first keyboard call and ends when its frame is presented. A
// key pressed and released with no pass starting in between, and never read as held, reads as
// held up to the end of the next pass to start (the current one, if it has read no key yet).
int64_t passNumber = 0;
bool passStarted = false;
int64_t pressPass[keyCodeCount];
bool seenHeld[keyCodeCount];  // keyDown has read the key held since its last press
int64_t tapPass[keyCodeCount];

bool validKey(int key) { return key > 0 && key < keyCodeCount; }

void press(int key) {
#ifdef __EMSCRIPTEN__
    if (webEscapePauses(key)) return;
#endif
    held[key] = true;
    hits[key]++;
    if (!platformPlayback()) pressCount++;  // a replay's keys are not the player's
    pressPass[key] = passNumber;
    seenHeld[key] = false;
    tapPass[key] = -1;  // only the last press can make a tap
    if (observer) observer(key, true);
}

// The last holder let go.
void release(int key) {
    held[key] = false;
    if (pressPass[key] == passNumber && !seenHeld[key]) tapPass[key] = passNumber + 1;
    if (observer) observer(key, false);
}

void keyboardPress(int key, bool physical = true) {
    if (!validKey(key)) return;
    if (physical) {
        lastPhysicalKey = key;
        key = mapped(key);
        if (!validKey(key)) return;
    }
    // The pause keys work the pause at once and are no key the game reads.
    if (key == KeyP || key == KeyPause) {
        togglePlayerPause();
        return;
    }
    keyboardHeld[key] = true;
    press(key);
}

void keyboardRelease(int key, bool physical = true) {
    if (!validKey(key)) return;
    if (physical) {
        key = mapped(key);
        if (!validKey(key)) return;
    }
    keyboardHeld[key] = false;
    if (held[key] && padHolds[key] == 0) release(key);
}

void requestClose() {
    if (platformPlayback()) {
        viewerClosed = true;
        return;
    }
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
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return KeyEnter;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return 16;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return 17;
    case SDLK_LALT:
    case SDLK_RALT: return 18;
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

Uint32 switchKeyTicks = 0;  // when the last display switch key went down, 0 once taken

void pumpEvents() {
    // Only a desktop start (or a test) brings SDL's event queue up; headless runs skip the pump.
    if (!SDL_WasInit(SDL_INIT_EVENTS)) return;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
        case SDL_KEYDOWN: {
            // Auto-repeat is not a new press.
            if (event.key.repeat) break;
            SDL_Keycode code = event.key.keysym.sym;
            bool enter = code == SDLK_RETURN || code == SDLK_KP_ENTER;
            if (platformPlayback()) {
                viewerPress(enter && (event.key.keysym.mod & KMOD_ALT) ? KeyF11 : virtualKey(code));
            } else if (enter && (event.key.keysym.mod & KMOD_ALT)) {
                altEnterDown = true;
                keyboardPress(KeyF11, false);
            } else {
                keyboardPress(virtualKey(code));
            }
            if ((enter && (event.key.keysym.mod & KMOD_ALT)) || code == SDLK_F11) switchKeyTicks = event.key.timestamp;
            break;
        }
        case SDL_KEYUP: {
            if (platformPlayback()) break;
            SDL_Keycode code = event.key.keysym.sym;
            if ((code == SDLK_RETURN || code == SDLK_KP_ENTER) && altEnterDown) {
                altEnterDown = false;
                keyboardRelease(KeyF11, false);
            } else {
                keyboardRelease(virtualKey(code));
            }
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT)
                pointerAt(event.button.x, event.button.y, event.type == SDL_MOUSEBUTTONDOWN);
            break;
        case SDL_MOUSEMOTION: pointerAt(event.motion.x, event.motion.y, pointer.down); break;
        case SDL_QUIT: requestClose(); break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE)
                requestClose();
            else
                focusWindowEvent(event.window);
            break;
        default: gamepadEvent(event); break;
        }
    }
    gamepadsUpdate();
}

// Every keyboard call: the first one after a presented frame starts a new pass, after taking in
// what arrived in between.
void startCall() {
    if (!frameInput) pumpEvents();
    if (!passStarted) {
        passStarted = true;
        passNumber++;
    }
}

void clearKeys() {
    for (int i = 0; i < keyCodeCount; i++) {
        held[i] = false;
        keyboardHeld[i] = false;
        padHolds[i] = 0;
        hits[i] = 0;
        tapPass[i] = -1;
    }
    altEnterDown = false;
    pointer = Pointer{};
}

}  // namespace

Pointer takePointer() {
    startCall();
    Pointer now = pointer;
    pointer.presses = 0;
    return now;
}

void headlessPointer(int x, int y, bool down) { pointerAt(x, y, down); }

void platformSetFrameInput(bool on, KeyEventObserver keyObserver) {
    frameInput = on;
    observer = keyObserver;
    freezeClock(false);
}

void platformBeginFrame() {
    if (!frameInput) return;
    // One pass per call: what was taken in belongs before this pass.
    passStarted = false;
    pumpEvents();
    freezeClock(true);
}

void inputEndPass() { passStarted = false; }

void resetKeyboard() {
    clearKeys();
    for (int i = 0; i < keyCodeCount; i++) pressPass[i] = -1;
    passNumber = 0;
    passStarted = false;
    closeRequested = false;
    frameInput = false;
    observer = nullptr;
}

bool keyDown(int key) {
    startCall();
    if (!validKey(key)) return false;
    if (held[key]) seenHeld[key] = true;
    return held[key] || tapPass[key] >= passNumber;
}

int keyHit(int key) {
    startCall();
    if (!validKey(key)) return 0;
    int count = hits[key];
    hits[key] = 0;
    return count;
}

void flushKeys() {
    startCall();
    clearKeys();
}

bool appTerminate() {
    startCall();
    return closeRequested;
}

void padPress(int key) {
    if (!validKey(key)) return;
    if (platformPlayback()) {
        viewerPress(key);
        return;
    }
    padHolds[key]++;
    press(key);
}

void padRelease(int key) {
    if (!validKey(key) || padHolds[key] == 0 || platformPlayback()) return;
    padHolds[key]--;
    if (held[key] && padHolds[key] == 0 && !keyboardHeld[key]) release(key);
}

void releaseAllKeys() {
    gamepadsReleaseAll();
    altEnterDown = false;
    for (int key = 1; key < keyCodeCount; key++) {
        keyboardHeld[key] = false;
        padHolds[key] = 0;
        if (held[key]) release(key);
    }
}

void headlessKey(int key, bool down) {
    if (down)
        keyboardPress(key);
    else
        keyboardRelease(key);
}

void headlessGameKey(int key, bool down) {
    if (down)
        keyboardPress(key, false);
    else
        keyboardRelease(key, false);
}

void headlessCloseWindow() { requestClose(); }

void headlessViewerKey(int key) { viewerPress(key); }
void setKeyMap(const int (&map)[keyCodeCount]) {
    releaseAllKeys();
    for (int i = 0; i < keyCodeCount; i++) keyMap[i] = validKey(map[i]) ? map[i] : 0;
    keyMapSet = true;
}

void resetKeyMap() {
    releaseAllKeys();
    for (int i = 0; i < keyCodeCount; i++) keyMap[i] = i;
    keyMapSet = true;
}

int gameKeyOf(int physicalKey) { return validKey(physicalKey) ? mapped(physicalKey) : 0; }

int takeLastPhysicalKey() {
    startCall();
    int key = lastPhysicalKey;
    lastPhysicalKey = 0;
    return key;
}

Uint32 takeSwitchKeyTicks() {
    Uint32 ticks = switchKeyTicks;
    switchKeyTicks = 0;
    return ticks;
}

void viewerPress(int key) {
    if (!validKey(key)) return;
    viewerHits[key]++;
    pressCount++;
}

unsigned inputPresses() {
    if (!frameInput) pumpEvents();
    return pressCount;
}

void resetViewer() {
    for (int& hit : viewerHits) hit = 0;
    viewerClosed = false;
}

int viewerKeyHit(int key) {
    if (!frameInput) pumpEvents();
    if (!validKey(key)) return 0;
    int count = viewerHits[key];
    viewerHits[key] = 0;
    return count;
}

bool viewerClose() {
    if (!frameInput) pumpEvents();
    return viewerClosed;
}
