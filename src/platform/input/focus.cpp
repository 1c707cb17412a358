// The pause while the window has no focus or is minimised: the game's clock stands still, so
// the frame loop owes no time and runs no logic; sounds pause and resume where they were; held
// keys go up; every presented frame is dimmed with "PAUSA" written over it.
#include <SDL.h>

#include "platform/audio/audio_layer.h"
#include "platform/input/input_internal.h"
#include "platform/internal.h"
#include "platform/platform.h"
#include "platform/video/video_internal.h"

namespace {

bool focusLost = false;
bool minimised = false;
bool paused = false;

void update() {
    bool now = focusLost || minimised;
    if (now == paused) return;
    paused = now;
    pauseClock(paused);
    audioLayerPause(paused);
    if (paused) releaseAllKeys();
}

// "PAUSA" in block letters, 5 by 7 cells each.
const char* const glyphP[7] = {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."};
const char* const glyphA[7] = {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"};
const char* const glyphU[7] = {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."};
const char* const glyphS[7] = {".####", "#....", "#....", ".###.", "....#", "....#", "####."};
const char* const* const word[] = {glyphP, glyphA, glyphU, glyphS, glyphA};

constexpr int letters = sizeof word / sizeof word[0];
constexpr int cell = 14;      // pixels per block
constexpr int outline = 4;    // dark rim around the letters
constexpr int letterGap = 2;  // blocks between letters
constexpr int wordLeft = (canvasWidth - (letters * 5 + (letters - 1) * letterGap) * cell) / 2;
constexpr int wordTop = 470;  // below the title's panel, above the ground

bool filled(int letter, int row, int col) {
    return row >= 0 && row < 7 && col >= 0 && col < 5 && word[letter][row][col] == '#';
}

enum class Layer { Outline, Fill, Highlight, Shadow };

// One layer of every block: the dark rim, the flat fill, a highlight along the edges lit from
// above and a shadow along the lower and right edges.
void drawLayer(Layer layer, SDL_Color colour) {
    for (int l = 0; l < letters; l++) {
        for (int row = 0; row < 7; row++) {
            for (int col = 0; col < 5; col++) {
                if (!filled(l, row, col)) continue;
                int x = wordLeft + (l * (5 + letterGap) + col) * cell;
                int y = wordTop + row * cell;
                SDL_Rect r = {x, y, cell, cell};
                if (layer == Layer::Outline) {
                    r = {x - outline, y - outline, cell + 2 * outline, cell + 2 * outline};
                } else if (layer == Layer::Highlight) {
                    if (filled(l, row - 1, col)) continue;
                    r.h = 3;
                } else if (layer == Layer::Shadow) {
                    if (!filled(l, row + 1, col)) {
                        SDL_Rect bottom = {x, y + cell - 4, cell, 4};
                        overlayFill(&bottom, colour);
                    }
                    if (filled(l, row, col + 1)) continue;
                    r = {x + cell - 3, y, 3, cell};
                }
                overlayFill(&r, colour);
            }
        }
    }
}

}  // namespace

void resetFocus() {
    focusLost = false;
    minimised = false;
    paused = false;
}

bool platformPaused() { return paused; }

void focusWindowEvent(const SDL_WindowEvent& event) {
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

void drawPauseOverlay() {
    overlayFill(nullptr, SDL_Color{0, 0, 0, 150});
    drawLayer(Layer::Outline, SDL_Color{20, 12, 30, 255});
    drawLayer(Layer::Fill, SDL_Color{255, 206, 40, 255});
    drawLayer(Layer::Highlight, SDL_Color{255, 240, 150, 255});
    drawLayer(Layer::Shadow, SDL_Color{214, 128, 20, 255});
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
