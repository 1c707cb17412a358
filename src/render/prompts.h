#pragma once
// The game's lines that tell the player what to press say instead what a finger does when the
// game is played by touch (the browser build on a touch screen); both texts come from the table.
#include "base/texts.h"
#include "platform/platform.h"

inline const char* promptText(Text keys, Text touch) { return textFor(touchPrompts() ? touch : keys); }
