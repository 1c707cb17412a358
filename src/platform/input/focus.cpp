// The pause: while the window has no focus or is minimised, or while the player keeps it
// paused, the game's clock stands still, so the frame loop owes no time and runs no logic;
// sounds pause and resume where they were; held keys go up. The game draws the pause screen.
#include <SDL.h>

#include "platform/audio/audio_layer.h"
#include "platform/input/input_internal.h"
#include "platform/internal.h"
#include "platform/platform.h"
#include "platform/video/video_internal.h"

namespace {

bool focusLost = false;
bool minimised = false;
bool playerPause = false;
bool paused = false;
bool startPauses = false;

void update() {
    bool now = focusLost || minimised || playerPause;
    if (now == paused) return;
    paused = now;
    pauseClock(paused);
    audioLayerPause(paused);
    if (paused) releaseAllKeys();
}

}  // namespace

void resetFocus() {
    focusLost = false;
    minimised = false;
    playerPause = false;
    paused = false;
    startPauses = false;
}

bool platformPaused() { return paused; }

void setPlayerPause(bool on) {
    playerPause = on;
    update();
}

void togglePlayerPause() {
    // While a replay is watched, the player's pause keys pause the viewer, not the game.
    if (platformPlayback()) {
        viewerPress(KeyPause);
        return;
    }
    setPlayerPause(!playerPause);
}

bool playerPaused() { return playerPause; }

void setStartPauses(bool pauses) { startPauses = pauses; }

bool startPausesNow() { return startPauses; }

namespace {
bool touchPromptsOn = false;
}

bool touchPrompts() { return touchPromptsOn; }

void setTouchPrompts(bool on) { touchPromptsOn = on; }

void focusWindowEvent(const SDL_WindowEvent& event) {
    // A watched replay's clock and keys are its own: the focus does not pause it.
    if (platformPlayback()) return;
    // A window closed by a display switch still reports its focus going; only ours counts. A
    // headless canvas may sit in a hidden window whose events mean nothing; with no window at
    // all, window 0 stands for the game's (tests push such events).
    bool desktop = platformBackend() == Backend::Desktop;
    Uint32 ours = displayWindowId();
    if (event.windowID != ours || (!desktop && ours != 0)) return;
    switch (event.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST: focusLost = true; break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: focusLost = false; break;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN: minimised = true; break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_SHOWN: minimised = false; break;
    default: return;
    }
    update();
}

void headlessSetFocus(bool focused) {
    focusLost = !focused;
    update();
}

void pauseWait() {
#ifdef __EMSCRIPTEN__
    // Nothing here: in the browser a wait would only spin (no event arrives before the pass
    // returns), and the browser calls the next pass at its next display refresh anyway.
#else
    // Nothing to run while paused: wake for the next event, or now and then to redraw.
    SDL_WaitEventTimeout(nullptr, 100);
#endif
}
