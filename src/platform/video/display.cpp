// Opening and closing the display, clearing and presenting, and reading the presented canvas.
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/audio/audio_layer.h"
#include "platform/files/files_internal.h"
#include "platform/input/input_internal.h"
#include "platform/internal.h"
#include "platform/platform.h"
#include "platform/video/video_internal.h"

namespace {

std::string windowTitle = "";
SDL_Window* window = nullptr;
SDL_Renderer* renderer = nullptr;
bool softwareCanvas = false;  // headless: our own software canvas, no SDL renderer
int generation = 0;
int openWidth = 0, openHeight = 0;
int vsync = 1;  // the renderer starts with vsync on

bool hiddenUntilDrawn = false;  // the desktop window is shown by the first present
int framesToPlaceWindow = 0;    // frames left to wait for the shown window's borders
bool drawingEnabled = true;
int failWindow = 0, failFullScreen = 0;
std::vector<uint32_t> presented;  // headless: the canvas as last presented
HeadlessCanvas headlessCanvas = HeadlessCanvas::Software;
bool readBack = true;       // headless OpenGL: read every presented frame back
bool firstPresent = false;  // no frame presented on the display opened last

// A closed display is parked, not torn down at once: a switch between the window and full
// screen closes the display and opens one of the same size straight after, and keeping the
// window, its renderer and the image pages through that pair turns it into a change of the
// window's mode (a new window, OpenGL renderer and textures take tens of milliseconds to make,
// seconds under Wine). Any other open, or the shut-down, tears the parked display down.
struct ParkedDisplay {
    bool held = false;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    bool softwareCanvas = false;
    HeadlessCanvas canvas = HeadlessCanvas::Software;
    int width = 0, height = 0;
};
ParkedDisplay parked;
// The desktop window's size as a window (0 x 0 while it has never been one), open or parked.
int windowedWidth = 0, windowedHeight = 0;
HeadlessCanvas openCanvas = HeadlessCanvas::Software;  // what draws the open headless display

// With FANGORAMA_SWITCH_TIMES set, the first frame after a display switch reports on stderr how
// long after the switch key it reached the screen.
void reportSwitchTime() {
    Uint32 keyTicks = takeSwitchKeyTicks();
    const char* wanted = SDL_getenv("FANGORAMA_SWITCH_TIMES");
    if (keyTicks == 0 || !wanted || !*wanted) return;
    std::fprintf(stderr, "fangorama: display switch: first frame %u ms after the key\n", SDL_GetTicks() - keyTicks);
}

// The OpenGL renderer without its shader programs: the game draws flat fills and textures tinted
// by a colour, which the fixed pipeline draws with the same pixels, and compiling all the
// renderer's programs costs a software OpenGL tens of milliseconds at every start. The
// environment variable of the same name still overrides this.
void chooseOpenGl() {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");  // naming a driver would otherwise turn it off
    SDL_SetHint(SDL_HINT_RENDER_OPENGL_SHADERS, "0");
}

SDL_Renderer* createDesktopRenderer(SDL_Window* win) {
    // OpenGL with vsync first; any renderer that works is better than no display.
    chooseOpenGl();
    SDL_Renderer* r = SDL_CreateRenderer(win, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
    if (!r) r = SDL_CreateRenderer(win, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!r) r = SDL_CreateRenderer(win, -1, 0);
    return r;
}

constexpr int frameWidth = 16, frameHeight = 48;  // borders and a title bar, before the window exists

// A window that fits the screen's free area with its frame, centred there.
SDL_Rect windowPlace(int width, int height) {
    SDL_Rect place{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height};
    SDL_Rect area;
    if (SDL_GetDisplayUsableBounds(0, &area) == 0) {
        WindowSize size = fitWindow(width, height, area.w, area.h);
        place.w = size.width;
        place.h = size.height;
        place.x = area.x + (area.w - size.width) / 2;
        place.y = area.y + std::max(frameHeight - frameWidth / 2, (area.h - size.height + frameHeight) / 2);
    }
    return place;
}

bool openDesktop(int width, int height, bool fullScreen) {
#ifdef __EMSCRIPTEN__
    // The canvas keeps its 1366 x 768 pixels whatever the screen; the page scales it to fit the
    // browser window.
    Uint32 flags = fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0;
    constexpr bool fitScreen = false;
#else
    Uint32 flags = fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : SDL_WINDOW_RESIZABLE;
    // The window shows with its first drawn frame, not black while the renderer comes up (2 s
    // of OpenGL under Wine).
    flags |= SDL_WINDOW_HIDDEN;
    hiddenUntilDrawn = true;
    constexpr bool fitScreen = true;
#endif
    SDL_Rect place = fullScreen || !fitScreen ? SDL_Rect{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height}
                                              : windowPlace(width, height);
    window = SDL_CreateWindow(windowTitle.c_str(), place.x, place.y, place.w, place.h, flags);
    windowedWidth = fullScreen ? 0 : place.w;
    windowedHeight = fullScreen ? 0 : place.h;
    if (!window) {
        setPlatformError(std::string("cannot open the window: ") + SDL_GetError());
        return false;
    }
    renderer = createDesktopRenderer(window);
    if (!renderer) {
        setPlatformError(std::string("cannot create a renderer: ") + SDL_GetError());
        SDL_DestroyWindow(window);
        window = nullptr;
        return false;
    }
    // The canvas keeps its size; the window or screen shows it scaled to fit, letterboxed.
    SDL_RenderSetLogicalSize(renderer, width, height);
    return true;
}

// The desktop's own renderer in a window of the canvas size, for a headless picture drawn exactly
// as the desktop draws it: under a display server a plain window, without one SDL's "offscreen"
// driver (EGL) when SDL_VIDEODRIVER names it.
bool openHeadlessOpenGl(int width, int height) {
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        setPlatformError(std::string("no video driver for the OpenGL canvas: ") + SDL_GetError());
        return false;
    }
    window = SDL_CreateWindow(windowTitle.c_str(), 0, 0, width, height, SDL_WINDOW_OPENGL);
    if (!window) {
        setPlatformError(std::string("cannot open the OpenGL canvas: ") + SDL_GetError());
        return false;
    }
    chooseOpenGl();
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
    if (!renderer) {
        setPlatformError(std::string("cannot create the OpenGL renderer: ") + SDL_GetError());
        SDL_DestroyWindow(window);
        window = nullptr;
        return false;
    }
    SDL_RenderSetLogicalSize(renderer, width, height);
    presented.assign(static_cast<size_t>(width) * height, 0xff000000u);
    return true;
}

bool openHeadless(int width, int height, bool fullScreen) {
    if (fullScreen ? failFullScreen : failWindow) {
        setPlatformError("the display failed (forced)");
        return false;
    }
    openCanvas = headlessCanvas;
    if (headlessCanvas == HeadlessCanvas::OpenGl) return openHeadlessOpenGl(width, height);
    softwareCanvas = canvasOpen(width, height);
    presented.assign(static_cast<size_t>(width) * height, 0xff000000u);
    return true;
}

// Takes the parked display back for a display of this size and mode, as a fresh open would
// leave it: the window in the mode asked for, an empty canvas. False when it does not suit, or
// the mode cannot be set.
bool reopenParked(int width, int height, bool fullScreen) {
    if (!parked.held || parked.width != width || parked.height != height) return false;
    if (platformBackend() == Backend::Desktop) {
        if (!parked.window) return false;
        bool wasFullScreen = SDL_GetWindowFlags(parked.window) & SDL_WINDOW_FULLSCREEN;
        if (fullScreen && !wasFullScreen) SDL_GetWindowSize(parked.window, &windowedWidth, &windowedHeight);
        if (SDL_SetWindowFullscreen(parked.window, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) return false;
        if (!fullScreen && windowedWidth == 0) {
            // A window opened in full screen gets the size and place of one opened as a window.
            SDL_Rect place = windowPlace(width, height);
            SDL_SetWindowResizable(parked.window, SDL_TRUE);
            SDL_SetWindowSize(parked.window, place.w, place.h);
            SDL_SetWindowPosition(parked.window, place.x, place.y);
            windowedWidth = place.w;
            windowedHeight = place.h;
        } else if (!fullScreen) {
            // Any other gets back its size from before full screen, which the window manager
            // restores (a window with none keeps the full screen's size unless told).
            int w = 0, h = 0;
            SDL_GetWindowSize(parked.window, &w, &h);
            if (w != windowedWidth || h != windowedHeight)
                SDL_SetWindowSize(parked.window, windowedWidth, windowedHeight);
        }
        SDL_SetWindowTitle(parked.window, windowTitle.c_str());
    } else {
        if (fullScreen ? failFullScreen : failWindow) return false;
        if (parked.canvas != headlessCanvas) return false;
        if (parked.softwareCanvas) canvasOpen(width, height);
        presented.assign(static_cast<size_t>(width) * height, 0xff000000u);
    }
    window = parked.window;
    renderer = parked.renderer;
    softwareCanvas = parked.softwareCanvas;
    parked = ParkedDisplay{};
    return true;
}

void destroyParked() {
    if (!parked.held) return;
    releaseDisplayImages();  // their textures go before the renderer
    if (parked.renderer) SDL_DestroyRenderer(parked.renderer);
    if (parked.window) SDL_DestroyWindow(parked.window);
    if (parked.softwareCanvas) canvasClose();
    parked = ParkedDisplay{};
}

// The canvas size when it fits in freeWidth x freeHeight, else the largest size of its shape that does.
WindowSize fitFree(int width, int height, int freeWidth, int freeHeight) {
    if (freeWidth <= 0 || freeHeight <= 0 || (width <= freeWidth && height <= freeHeight)) return {width, height};
    // Whole pixels, never a pixel over: the narrower side of the free area sets the scale.
    if (static_cast<int64_t>(freeWidth) * height <= static_cast<int64_t>(freeHeight) * width)
        return {freeWidth, std::max(1, static_cast<int>(static_cast<int64_t>(freeWidth) * height / width))};
    return {std::max(1, static_cast<int>(static_cast<int64_t>(freeHeight) * width / height)), freeHeight};
}

// A window manager may put the frame, not the picture, where the window was asked to go, or draw
// borders taller than allowed for: once the window shows and its borders are known (a few frames
// later, from the window manager's answer), it moves (or shrinks) once so that the whole frame
// lies on the free area. With no borders after a second there is nothing to correct.
void keepWindowOnScreen() {
    if (framesToPlaceWindow == 0) return;
    framesToPlaceWindow--;
    if (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) {
        framesToPlaceWindow = 0;
        return;
    }
    WindowBorders borders{};
    SDL_Rect area;
    if (SDL_GetWindowBordersSize(window, &borders.top, &borders.left, &borders.bottom, &borders.right) != 0 ||
        SDL_GetDisplayUsableBounds(std::max(0, SDL_GetWindowDisplayIndex(window)), &area) != 0) {
        framesToPlaceWindow = 0;
        return;
    }
    if (borders.top == 0 && borders.left == 0 && borders.bottom == 0 && borders.right == 0) return;
    framesToPlaceWindow = 0;
    WindowPlace now{};
    SDL_GetWindowPosition(window, &now.x, &now.y);
    SDL_GetWindowSize(window, &now.width, &now.height);
    WindowPlace place = keepFrameInside(now, borders, {area.x, area.y, area.w, area.h}, openWidth, openHeight);
    if (place.width != now.width || place.height != now.height) {
        SDL_SetWindowSize(window, place.width, place.height);
        windowedWidth = place.width;
        windowedHeight = place.height;
    }
    if (place.x != now.x || place.y != now.y) SDL_SetWindowPosition(window, place.x, place.y);
}

}  // namespace

WindowSize fitWindow(int width, int height, int areaWidth, int areaHeight) {
    return fitFree(width, height, areaWidth - frameWidth, areaHeight - frameHeight);
}

WindowPlace keepFrameInside(WindowPlace window, WindowBorders borders, WindowPlace area, int width, int height) {
    int frameLeft = window.x - borders.left, frameTop = window.y - borders.top;
    int frameRight = window.x + window.width + borders.right, frameBottom = window.y + window.height + borders.bottom;
    if (frameLeft >= area.x && frameTop >= area.y && frameRight <= area.x + area.width &&
        frameBottom <= area.y + area.height)
        return window;
    int bordersWide = borders.left + borders.right, bordersHigh = borders.top + borders.bottom;
    WindowSize size{window.width, window.height};
    if (size.width + bordersWide > area.width || size.height + bordersHigh > area.height)
        size = fitFree(width, height, area.width - bordersWide, area.height - bordersHigh);
    if (size.width + bordersWide > area.width || size.height + bordersHigh > area.height) return window;  // no room
    return {area.x + borders.left + (area.width - size.width - bordersWide) / 2,
            area.y + borders.top + (area.height - size.height - bordersHigh) / 2, size.width, size.height};
}

SDL_Renderer* displayRenderer() { return renderer; }
int displayGeneration() { return generation; }
Uint32 displayWindowId() { return window ? SDL_GetWindowID(window) : 0; }
bool displayDrawing() { return drawingEnabled && displayOpen(); }
bool displaySoftware() { return softwareCanvas; }
bool displayOpen() { return renderer || softwareCanvas; }

void setWindowTitle(const std::string& title) { windowTitle = title; }

bool graphics(int width, int height, int depth, int hertz, int flags) {
    endGraphics();
    generation++;
    bool fullScreen = depth != 0;
    bool reopened = reopenParked(width, height, fullScreen);
    destroyParked();  // one that did not suit
    if (!reopened) {
        if (width <= 0 || height <= 0) {
            setPlatformError("bad display size");
            return false;
        }
        bool ok = platformBackend() == Backend::Desktop ? openDesktop(width, height, fullScreen)
                                                        : openHeadless(width, height, fullScreen);
        if (!ok) return false;
    }
    openWidth = width;
    openHeight = height;
    SDL_RendererInfo info;
    vsync = renderer && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC);
    if (renderer) SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    drawResetDisplay();
    cls();
    firstPresent = true;
    return true;
}

void endGraphics() {
    if (!displayOpen()) return;
    drawResetDisplay();
    releaseDisplayFonts();
    endDisplayImages();
    parked = ParkedDisplay{true, window, renderer, softwareCanvas, openCanvas, openWidth, openHeight};
    renderer = nullptr;
    window = nullptr;
    softwareCanvas = false;
    generation++;
#ifdef __EMSCRIPTEN__
    destroyParked();  // the page keeps its canvas anyway; its full screen is the browser's
#endif
}

void closeDisplayForShutdown() {
    endGraphics();
    destroyParked();
}

bool graphicsOpen() { return displayOpen(); }

void cls() {
    if (!displayDrawing()) return;
    drawFlush();
    if (softwareCanvas) {
        canvasClear(0xff000000u);
        return;
    }
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
}

void flip(int sync) {
    inputEndPass();
    if (!displayOpen()) return;
    drawEndFrame();
    if (!drawingEnabled) return;
    if (softwareCanvas) {
        canvasPresent(presented);
        return;
    }
    bool desktop = platformBackend() == Backend::Desktop;
    if (desktop && window && (sync != 0) != (vsync != 0)) {
        vsync = sync != 0;
        SDL_RenderSetVSync(renderer, vsync);
    }
    if (!desktop && window && readBack) {
        // The back buffer is undefined once presented: read it first.
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, presented.data(), openWidth * 4);
    }
    if (desktop && window && hiddenUntilDrawn) {
        SDL_ShowWindow(window);
        framesToPlaceWindow = 60;
        hiddenUntilDrawn = false;
    }
    SDL_RenderPresent(renderer);
    if (desktop && window) keepWindowOnScreen();
    if (desktop && firstPresent) reportSwitchTime();
    firstPresent = false;
    if (desktop) {
        audioLayerFramePresented();
        startGamepads();
    }
    if (desktop && platformPaused()) pauseWait();
}

void headlessSetDrawing(bool enabled) {
    if (!enabled) drawFlush();
    drawingEnabled = enabled;
}

bool headlessDrawingEnabled() { return drawingEnabled; }

void headlessSetCanvas(HeadlessCanvas canvas) { headlessCanvas = canvas; }

void headlessSetReadBack(bool enabled) { readBack = enabled; }

void headlessSetDisplayFails(int windowFails, int fullScreenFails) {
    failWindow = windowFails;
    failFullScreen = fullScreenFails;
}

uint32_t canvasPixel(int x, int y) {
    if (presented.empty() || x < 0 || y < 0 || x >= openWidth || y >= openHeight) return 0;
    return presented[static_cast<size_t>(y) * openWidth + x];
}

bool saveCanvasPng(const std::string& path) {
    if (presented.empty()) {
        setFileError("no frame was presented");
        return false;
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = openWidth;
    image.height = openHeight;
    image.format = PNG_FORMAT_BGRA;  // ARGB words in little-endian memory
    std::vector<uint32_t> opaque(presented);
    for (uint32_t& p : opaque) p |= 0xff000000u;
    // Encoded in memory, then written through a temporary renamed over the name: a failed write
    // leaves what was there untouched, and a link under the name is replaced, never written through.
    png_alloc_size_t size = 0;
    std::vector<char> bytes;
    if (png_image_write_get_memory_size(image, size, 0, opaque.data(), 0, nullptr)) {
        bytes.resize(size);
        if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, opaque.data(), 0, nullptr)) bytes.clear();
    }
    if (bytes.empty()) {
        setFileError(std::string("the picture could not be encoded: ") + image.message);
        return false;
    }
    Stream* out = replaceFile(path);
    if (!out) return false;
    writeBytes(out, bytes.data(), size);
    return closeStream(out);
}
