#pragma once
// Shared between the input room's files (and the display's event handling and the start-up).
#include <SDL.h>

#include "platform/input/input.h"

// ---- input.cpp ----
void resetKeyboard();
void inputEndPass();  // the frame is presented: key taps already read as held expire
// Pads and the keyboard hold keys together: a key reads as up once every holder let go.
// Each pad press counts as a press for keyHit, as a keyboard press does.
void padPress(int key);
void padRelease(int key);
void releaseAllKeys();  // focus lost: every held key goes up, whoever held it
// SDL's ticks when F11 or Alt+Enter last went down, then 0: times a display switch.
Uint32 takeSwitchKeyTicks();
void viewerPress(int key);  // playback: the player's press goes to the viewer
void resetViewer();

// ---- gamepad.cpp ----
void gamepadEvent(const SDL_Event& event);  // controller events taken in by the event pump
void gamepadsUpdate();                      // at every pump: the Back button held long enough
void gamepadsReleaseAll();                  // focus lost: pads let go of their keys
void startGamepads();
void closeGamepads();
bool menuInputOn();  // a menu is open (setMenuInput)

// ---- focus.cpp ----
void resetFocus();  // platform start: focused, not minimised
void focusWindowEvent(const SDL_WindowEvent& event);
bool startPausesNow();  // a pad's Start pauses rather than standing for Enter
void pauseWait();       // desktop while paused: sleep until an event

#ifdef __EMSCRIPTEN__
// ---- web_input.cpp ----
// A page has no quit: in the browser Escape (a key, or a pad's Back held) pauses and goes on
// again instead. True when the key was taken so.
bool webEscapePauses(int key);
#endif
