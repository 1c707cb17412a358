// Start-up and shut-down of the platform, and the clock.
#include <SDL.h>

#include <chrono>

#include "platform/audio_layer.h"
#include "platform/internal.h"
#include "platform/platform.h"

extern "C" const FgEmbeddedEntry fg_table_game[];

namespace {

Backend backend = Backend::Headless;
bool started = false;
std::string errorText;
int virtualMillis = 0;
bool clockFrozen = false;
int frozenMillis = 0;

// The desktop clock starts from the wall clock's milliseconds (below a billion): SDL's ticks
// start near 0 at every launch, and the game seeds its random numbers from this clock. The sum
// wraps like any clock reading.
int desktopOrigin = 0;

int readClock() {
    if (backend == Backend::Headless) return virtualMillis;
    return clockAdd(desktopOrigin, static_cast<int>(SDL_GetTicks()));
}

}  // namespace

void setPlatformError(const std::string& message) { errorText = message; }

bool platformInit(Backend chosen) {
    if (started) platformShutdown();
    backend = chosen;
    errorText.clear();
    virtualMillis = 0;
    desktopOrigin = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                         std::chrono::system_clock::now().time_since_epoch())
                                         .count() %
                                     1000000000);
    clockFrozen = false;
    if (backend == Backend::Desktop) {
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            errorText = std::string("SDL could not start: ") + SDL_GetError();
            return false;
        }
        // With no display server SDL falls back to a driver that shows nothing, and the game
        // would run unseen with no way to quit it; only take one when it was asked for.
        const char* driver = SDL_GetCurrentVideoDriver();
        const char* asked = SDL_getenv("SDL_VIDEODRIVER");
        bool invisible = driver && (!SDL_strcmp(driver, "offscreen") || !SDL_strcmp(driver, "dummy"));
        if (invisible && !(asked && *asked)) {
            SDL_Quit();
            errorText = "no display found (is DISPLAY or WAYLAND_DISPLAY set?)";
            return false;
        }
    } else if (SDL_Init(0) != 0) {
        // The headless backend draws with the software renderer and needs no subsystem.
        errorText = std::string("SDL could not start: ") + SDL_GetError();
        return false;
    }
    started = true;
    initAppDir();
    resetKeyboard();
    embeddedAddTable(fg_table_game);
    audioLayerInit(backend);
    return true;
}

void platformShutdown() {
    if (!started) return;
    audioLayerShutdown();
    closeDisplayForShutdown();
    shutdownFonts();
    SDL_Quit();
    started = false;
}

Backend platformBackend() { return backend; }

const std::string& platformError() { return errorText; }

int milliSecs() { return clockFrozen ? frozenMillis : readClock(); }

// Frame input holds the clock at one reading for a whole pass of the frame loop.
void freezeClock(bool frozen) {
    clockFrozen = frozen;
    if (frozen) frozenMillis = readClock();
}

void headlessSetTime(int millis) { virtualMillis = millis; }
