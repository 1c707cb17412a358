// Gamepads through SDL's game controller API: any number, plugged in or pulled out at any time.
// Each pad holds the keys the game already reads, so a pad plays exactly like the keyboard and
// a recording of a pad session holds plain key events.
#include <SDL.h>

#include <algorithm>
#include <vector>

#include "platform/input/input_internal.h"
#include "platform/internal.h"
#include "platform/platform.h"

namespace {

// The left stick: centred inside the dead zone, pushed past the press threshold; in between a
// direction keeps its last state, so a stick resting near the threshold does not chatter.
constexpr int stickDeadZone = 10000;
constexpr int stickPress = 20000;
constexpr int backHoldMs = 1000;  // Back quits only when held this long; let go sooner, it is O

// The keys a pad can hold, in a fixed order.
constexpr int padKeys[] = {KeyUp, KeyLeft, KeyRight, KeySpace, KeyEnter, KeyEscape, KeyD, KeyDown};
constexpr int padKeyCount = sizeof padKeys / sizeof padKeys[0];

struct Pad {
    SDL_GameController* controller = nullptr;
    SDL_JoystickID id = -1;
    bool buttons[SDL_CONTROLLER_BUTTON_MAX] = {};
    bool stickLeft = false, stickRight = false, stickUp = false, stickDown = false;
    int backSince = 0;          // clock reading when Back went down
    bool backLong = false;      // Back has been held long enough to mean Escape
    bool startPausing = false;  // Start went down as the pause: it holds no key until let go
    bool holding[padKeyCount] = {};
};

std::vector<Pad> pads;
bool gamepadsTried = false;
bool menuInput = false;

Pad* findPad(SDL_JoystickID id) {
    for (Pad& pad : pads)
        if (pad.id == id) return &pad;
    return nullptr;
}

// One axis direction with hysteresis: value is how far the stick is pushed that way.
void updateDirection(bool& on, int value) {
    if (value >= stickPress)
        on = true;
    else if (value < stickDeadZone)
        on = false;
}

bool wantsInMenu(const Pad& pad, int key) {
    const bool* b = pad.buttons;
    switch (key) {
    case KeyUp: return b[SDL_CONTROLLER_BUTTON_DPAD_UP] || pad.stickUp;
    case KeyDown: return b[SDL_CONTROLLER_BUTTON_DPAD_DOWN] || pad.stickDown;
    case KeyLeft: return b[SDL_CONTROLLER_BUTTON_DPAD_LEFT] || pad.stickLeft;
    case KeyRight: return b[SDL_CONTROLLER_BUTTON_DPAD_RIGHT] || pad.stickRight;
    case KeyEnter: return b[SDL_CONTROLLER_BUTTON_A] || b[SDL_CONTROLLER_BUTTON_START];
    case KeyEscape: return b[SDL_CONTROLLER_BUTTON_B] || pad.backLong;
    default: return false;
    }
}

bool wants(const Pad& pad, int key) {
    if (menuInput) return wantsInMenu(pad, key);
    const bool* b = pad.buttons;
    switch (key) {
    case KeyUp: return b[SDL_CONTROLLER_BUTTON_A] || b[SDL_CONTROLLER_BUTTON_DPAD_UP] || pad.stickUp;
    case KeyLeft: return b[SDL_CONTROLLER_BUTTON_DPAD_LEFT] || pad.stickLeft;
    case KeyRight: return b[SDL_CONTROLLER_BUTTON_DPAD_RIGHT] || pad.stickRight;
    case KeySpace: return b[SDL_CONTROLLER_BUTTON_X] || b[SDL_CONTROLLER_BUTTON_B];
    case KeyEnter: return b[SDL_CONTROLLER_BUTTON_START];
    case KeyEscape: return pad.backLong;
    case KeyD: return b[SDL_CONTROLLER_BUTTON_Y];
    case KeyDown: return b[SDL_CONTROLLER_BUTTON_DPAD_DOWN];
    default: return false;
    }
}

// Presses and releases the keys whose wanted state changed.
void sync(Pad& pad) {
    for (int i = 0; i < padKeyCount; i++) {
        bool want = wants(pad, padKeys[i]);
        if (want == pad.holding[i]) continue;
        pad.holding[i] = want;
        if (want)
            padPress(padKeys[i]);
        else
            padRelease(padKeys[i]);
    }
}

// As if every button and the stick were let go.
void letGo(Pad& pad) {
    for (bool& b : pad.buttons) b = false;
    pad.stickLeft = pad.stickRight = pad.stickUp = pad.stickDown = false;
    pad.backLong = false;
    sync(pad);
}

void addPad(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    if (findPad(id)) return;  // pads present at start may be announced twice
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) return;
    Pad pad;
    pad.controller = controller;
    pad.id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    pads.push_back(pad);
}

void removePad(SDL_JoystickID id) {
    for (size_t i = 0; i < pads.size(); i++) {
        if (pads[i].id != id) continue;
        letGo(pads[i]);
        SDL_GameControllerClose(pads[i].controller);
        pads.erase(pads.begin() + static_cast<long>(i));
        return;
    }
}

}  // namespace

void gamepadEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED: addPad(event.cdevice.which); break;
    case SDL_CONTROLLERDEVICEREMOVED: removePad(event.cdevice.which); break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        Pad* pad = findPad(event.cbutton.which);
        int button = event.cbutton.button;
        if (!pad || button < 0 || button >= SDL_CONTROLLER_BUTTON_MAX) break;
        bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
        if (button == SDL_CONTROLLER_BUTTON_START) {
            // During play Start pauses and resumes; elsewhere (and in a menu) it stands for Enter.
            if (down && !pad->buttons[button] && !pad->startPausing && startPausesNow() && !menuInput) {
                pad->startPausing = true;
                togglePlayerPause();
                break;
            }
            if (!down && pad->startPausing) {
                pad->startPausing = false;
                break;
            }
            if (pad->startPausing) break;
        }
        if (button == SDL_CONTROLLER_BUTTON_BACK && down && !pad->buttons[button]) pad->backSince = liveMillis();
        if (button == SDL_CONTROLLER_BUTTON_BACK && !down && pad->buttons[button]) {
            // Let go before it meant Escape, Back was a tap of O: the settings open (or close).
            if (!pad->backLong) {
                padPress(KeyO);
                padRelease(KeyO);
            }
            pad->backLong = false;
        }
        pad->buttons[button] = down;
        sync(*pad);
        break;
    }
    case SDL_CONTROLLERAXISMOTION: {
        Pad* pad = findPad(event.caxis.which);
        if (!pad) break;
        int value = event.caxis.value;
        if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
            updateDirection(pad->stickLeft, -value);
            updateDirection(pad->stickRight, value);
        } else if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
            updateDirection(pad->stickUp, -value);  // y grows downward
            updateDirection(pad->stickDown, value);
        }
        sync(*pad);
        break;
    }
    default: break;
    }
}

void gamepadsUpdate() {
    int now = liveMillis();
    for (Pad& pad : pads) {
        if (!pad.buttons[SDL_CONTROLLER_BUTTON_BACK] || pad.backLong) continue;
        // Unsigned difference: correct across a wrap of the clock.
        if (static_cast<unsigned>(now) - static_cast<unsigned>(pad.backSince) >= backHoldMs) {
            pad.backLong = true;
            sync(pad);
        }
    }
}

void rumblePads(float low, float high, int ms) {
    auto motor = [](float strength) { return static_cast<Uint16>(std::clamp(strength, 0.0f, 1.0f) * 65535.0f); };
    // A pad without motors refuses; there is nothing else to do for it.
    for (Pad& pad : pads) SDL_GameControllerRumble(pad.controller, motor(low), motor(high), static_cast<Uint32>(ms));
}

void setMenuInput(bool on) {
    if (menuInput == on) return;
    menuInput = on;
    // A button held across the change presses nothing new; a key it no longer means goes up.
    for (Pad& pad : pads) {
        for (int i = 0; i < padKeyCount; i++) {
            bool want = wants(pad, padKeys[i]);
            if (pad.holding[i] && !want) padRelease(padKeys[i]);
            pad.holding[i] = want;  // held on: no press (a release then finds nothing to let go)
        }
    }
}

bool menuInputOn() { return menuInput; }

void gamepadsReleaseAll() {
    for (Pad& pad : pads) letGo(pad);
}

// Gamepads are a comfort, not a need: the game plays on without them. Called after every
// presented desktop frame, the first of which brings them up, so that looking for pads does not
// hold back the title; pads already plugged in then arrive as plugged-in events.
void startGamepads() {
    if (gamepadsTried) return;
    gamepadsTried = true;
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void closeGamepads() {
    gamepadsTried = false;
    // Once the subsystem is down SDL has closed the controllers itself.
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER))
        for (Pad& pad : pads) SDL_GameControllerClose(pad.controller);
    pads.clear();
}
