#pragma once
// A pad with the standard controller layout on SDL's virtual joystick, for tests that play with
// a gamepad; rumble, when given, receives the pad's rumble calls. The device index, or -1.
#include <SDL.h>

inline int attachVirtualPad(int(SDLCALL* rumble)(void*, Uint16, Uint16) = nullptr) {
    SDL_VirtualJoystickDesc desc = {};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "test pad";
    desc.Rumble = rumble;
    return SDL_JoystickAttachVirtualEx(&desc);
}
