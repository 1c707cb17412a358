#pragma once
// Shared between the platform's rooms; nothing outside src/platform/ includes this. Each room
// keeps what only its own files share in its own internal header.
#include <string>

#include "platform/platform.h"

// ---- core.cpp: errors and the clock ----
void setPlatformError(const std::string& message);
void freezeClock(bool frozen);  // frame input: milliSecs() keeps one reading until unfrozen
int liveMillis();               // the game's clock as it runs now, even inside a frozen pass
void pauseClock(bool paused);   // the game's clock stands still while paused
