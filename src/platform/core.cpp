// Start-up and shut-down of the platform, and the clock.
#include <SDL.h>

#include <chrono>
#include <cstdio>

#include "platform/audio/audio_layer.h"
#include "platform/files/files_internal.h"
#include "platform/input/input_internal.h"
#include "platform/internal.h"
#include "platform/platform.h"
#include "platform/video/video_internal.h"

extern "C" const FgEmbeddedEntry fg_table_game[];

namespace {

const auto programStart = std::chrono::steady_clock::now();  // set while the program loads
std::string startupSteps;

Backend backend = Backend::Headless;
bool started = false;
std::string errorText;
int virtualMillis = 0;
bool clockFrozen = false;
int frozenMillis = 0;
// While the window has no focus the game's clock stands still: pausedTotal is the time spent
// paused so far, pausedAt the raw reading when the current pause began.
bool clockPaused = false;
unsigned pausedAt = 0;
unsigned pausedTotal = 0;

// The desktop clock starts from the wall clock's milliseconds (below a billion): SDL's ticks
// start near 0 at every launch, and the game seeds its random numbers from this clock. The sum
// wraps like any clock reading.
int desktopOrigin = 0;
bool playback = false;

unsigned rawClock() {
    if (backend == Backend::Headless || playback) return static_cast<unsigned>(virtualMillis);
    return static_cast<unsigned>(clockAdd(desktopOrigin, static_cast<int>(SDL_GetTicks())));
}

// Unsigned arithmetic: correct across a wrap of the 32-bit clock.
int readClock() { return static_cast<int>((clockPaused ? pausedAt : rawClock()) - pausedTotal); }

bool invisibleVideoDriver() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && (!SDL_strcmp(driver, "offscreen") || !SDL_strcmp(driver, "dummy"));
}

// Starts SDL's video. When a display server is named but SDL still lands on a driver that
// shows nothing (it happens now and then while other X clients connect at the same moment),
// the real drivers are tried again a few times over half a second before giving up.
bool startDesktopVideo() {
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    bool driverAsked = asked && *asked;
    const char* x11 = SDL_getenv("DISPLAY");
    const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
    bool serverNamed = (x11 && *x11) || (wayland && *wayland);
    constexpr int tries = 6;
    for (int attempt = 1;; attempt++) {
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            errorText = std::string("SDL could not start: ") + SDL_GetError();
        } else if (driverAsked || !invisibleVideoDriver()) {
            return true;
        } else {
            // With no display server SDL falls back to a driver that shows nothing, and the
            // game would run unseen with no way to quit it; only take one when it was asked for.
            SDL_Quit();
            errorText = serverNamed ? "the display server did not answer"
                                    : "no display found (is DISPLAY or WAYLAND_DISPLAY set?)";
        }
        if (!serverNamed || attempt == tries) return false;
        SDL_Delay(30 * attempt);
    }
}

}  // namespace

void setPlatformError(const std::string& message) { errorText = message; }

void noteStartupStep(const char* step) {
    auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - programStart).count();
    startupSteps += (startupSteps.empty() ? "" : ", ") + std::string(step) + " " + std::to_string(millis);
}

void reportStartupSteps() {
    const char* wanted = SDL_getenv("FANGORAMA_STARTUP_TIMES");
    if (wanted && *wanted) std::fprintf(stderr, "fangorama: start-up steps (ms): %s\n", startupSteps.c_str());
}

bool platformInit(Backend chosen) {
    if (started) platformShutdown();
    backend = chosen;
    errorText.clear();
    virtualMillis = 0;
    desktopOrigin = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count() %
        1000000000);
    clockFrozen = false;
    clockPaused = false;
    pausedTotal = 0;
    playback = false;
    if (backend == Backend::Desktop) {
        // Windows: window sizes are in points and the picture is drawn at the screen's own
        // pixels, so a display scaled to 150 % shows the usual window sharp, not stretched.
        SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
        SDL_SetHint(SDL_HINT_WINDOWS_DPI_SCALING, "1");
        if (!startDesktopVideo()) return false;
        // Gamepads come up after the first frame is shown (startGamepads).
    } else if (SDL_Init(0) != 0) {
        // The headless backend draws on its own software canvas and needs no subsystem.
        errorText = std::string("SDL could not start: ") + SDL_GetError();
        return false;
    }
    started = true;
    initAppDir();
    resetKeyboard();
    resetFocus();
    embeddedAddTable(fg_table_game);
    audioLayerInit(backend);
    return true;
}

void platformShutdown() {
    if (!started) return;
    closeGamepads();
    stopImagesAhead();
    audioLayerShutdown();
    closeDisplayForShutdown();
    shutdownFonts();
    SDL_Quit();
    started = false;
}

Backend platformBackend() { return backend; }

const std::string& platformError() { return errorText; }

int milliSecs() { return clockFrozen ? frozenMillis : readClock(); }

long long unixTimeSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void sleepMillis(int millis) { SDL_Delay(static_cast<Uint32>(millis > 0 ? millis : 0)); }

int systemClockMillis() {
    auto since = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

// Frame input holds the clock at one reading for a whole pass of the frame loop.
void freezeClock(bool frozen) {
    clockFrozen = frozen;
    if (frozen) frozenMillis = readClock();
}

int liveMillis() { return readClock(); }

void pauseClock(bool paused) {
    if (paused == clockPaused) return;
    if (paused)
        pausedAt = rawClock();
    else
        pausedTotal += rawClock() - pausedAt;
    clockPaused = paused;
}

void headlessSetTime(int millis) { virtualMillis = millis; }

void platformSetPlayback(bool on) {
    // The game starts unpaused on the caller's clock, as a headless run does.
    setPlayerPause(false);
    resetFocus();
    pauseClock(false);
    freezeClock(false);
    pausedTotal = 0;
    resetViewer();
    audioLayerPause(false);
    playback = on;
}

bool platformPlayback() { return playback; }

void viewerPauseSound(bool paused) { audioLayerPause(paused); }
