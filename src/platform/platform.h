#pragma once
// The platform layer: the only code that touches SDL, SDL2_mixer, libpng, FreeType, files and
// the clock. Everything above it sees plain functions and opaque handles; an empty handle is
// nullptr (images, fonts, pixmaps, sounds, streams) or 0 (channels).
//
// Two backends sit behind these calls, chosen once by platformInit: the desktop one (SDL window,
// SDL_Renderer on OpenGL with vsync, SDL2_mixer on the audio device) and the headless one
// (our own 1366 x 768 software canvas, drawn as the desktop's OpenGL renderer draws; a virtual
// clock, scripted keys, a silent sound layer that still keeps channels and their durations in
// virtual time).
//
// Each room has its own header: video/video.h, audio/audio.h, input/input.h, files/files.h, net/http.h; the
// pieces that touch no system (maths, random numbers, strings, the embedded-file store) are in
// src/base/. This header brings them all, with the start-up and the clock.
#include <string>

#include "base/random.h"
#include "base/store.h"
#include "base/strings.h"
#include "platform/audio/audio.h"
#include "platform/files/files.h"
#include "platform/input/input.h"
#include "platform/net/http.h"
#include "platform/video/video.h"

// ---- start-up --------------------------------------------------------------------------------

enum class Backend { Desktop, Headless };

// Brings up every layer for the chosen backend and registers the game's embedded files.
// Returns false (with a reason in platformError()) when SDL itself cannot start.
bool platformInit(Backend backend);
void platformShutdown();
Backend platformBackend();
const std::string& platformError();
// Where a slow start goes: each step's milliseconds since the program was loaded, printed as one
// line on stderr by reportStartupSteps when FANGORAMA_STARTUP_TIMES is set.
void noteStartupStep(const char* step);
void reportStartupSteps();
// On Windows the game is a GUI program: what it writes on stderr reaches no player. There a
// failure that ends it is shown in a message box titled "Fangorama" too (this call waits
// until it is closed); elsewhere this does nothing.
void showFailureBox(const std::string& line);

// ---- clock --------------------------------------------------------------------------------------

int milliSecs();
// A reading of the system's steady clock in milliseconds (wrapped to an int), usable before
// platformInit: a seed for a game that was given none.
int systemClockMillis();
// Clock readings wrap around: deadlines are made and compared through differences.
inline int clockAdd(int millis, int delta) {
    return static_cast<int>(static_cast<unsigned>(millis) + static_cast<unsigned>(delta));
}
inline bool clockReached(int now, int deadline) {
    return static_cast<int>(static_cast<unsigned>(now) - static_cast<unsigned>(deadline)) >= 0;
}

void headlessSetTime(int millis);  // the virtual clock (headless backend, and playback)
// Lets the thread sleep (tools waiting for an answer from the network; never the frame loop).
void sleepMillis(int millis);

// The wall clock: seconds since 1970-01-01 00:00 UTC (the day's run takes its date from it).
long long unixTimeSeconds();
