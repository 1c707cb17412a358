#pragma once
// Shared between the platform's own files; nothing outside src/platform/ includes this.
#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/platform.h"

// ---- core.cpp, files.cpp, input.cpp ----
void setPlatformError(const std::string& message);
void freezeClock(bool frozen);  // frame input: milliSecs() keeps one reading until unfrozen
int liveMillis();               // the game's clock as it runs now, even inside a frozen pass
void pauseClock(bool paused);   // the game's clock stands still while paused
// Finds the executable's directory, makes it the working directory and chooses the folder of
// the game's files.
void initAppDir();
void setFileError(const std::string& why);  // what fileError() reports next

// ---- files_posix.cpp, files_windows.cpp: the system's file calls ----
struct Stream {
    FILE* file;
    bool writing;
    bool failed;  // a write (or flush) has gone wrong since the stream was opened
    std::string path;
};
std::string findExecutableDir();  // "" when it cannot be found
void changeDirectory(const std::string& dir);
// A stream on a regular file (reading) or a new or truncated one (writing) that never blocks;
// nullptr, with the reason in fileError(), otherwise.
FILE* openStream(const std::string& path, bool writing);
bool folderMissing(const std::string& dir);  // nothing under that name at all
bool makeFolders(const std::string& dir);    // mkdir -p, new folders private
int64_t fileSize(FILE* file);                // 0 when unknown
bool commitToDisk(FILE* file);               // the written bytes reach the disk
#ifdef _WIN32
std::wstring widePath(const std::string& utf8);  // for the wide-character Windows file calls
std::string utf8Path(const wchar_t* wide);
#endif
void resetKeyboard();
void inputEndPass();  // the frame is presented: key taps already read as held expire
// Pads and the keyboard hold keys together: a key reads as up once every holder let go.
// Each pad press counts as a press for keyHit, as a keyboard press does.
void padPress(int key);
void padRelease(int key);
void releaseAllKeys();  // focus lost: every held key goes up, whoever held it

// ---- quiet_stderr.cpp ----
// For its lifetime stderr goes to the null device (a probe whose libraries print errors the
// game reports its own way).
struct StderrSilenced {
    StderrSilenced();
    ~StderrSilenced();
    StderrSilenced(const StderrSilenced&) = delete;
    StderrSilenced& operator=(const StderrSilenced&) = delete;
    int saved = -1;  // the real stderr while silenced
};

// ---- gamepad.cpp ----
void gamepadEvent(const SDL_Event& event);  // controller events taken in by the event pump
void gamepadsUpdate();                      // at every pump: the Back button held long enough
void gamepadsReleaseAll();                  // focus lost: pads let go of their keys
void startGamepads();
void closeGamepads();

// ---- focus.cpp ----
void resetFocus();  // platform start: focused, not minimised
void focusWindowEvent(const SDL_WindowEvent& event);
void drawPauseOverlay();  // dims the frame and writes PAUSA
void pauseWait();         // desktop while paused: sleep until an event

#ifdef __EMSCRIPTEN__
// ---- web.cpp: the browser build ----
const char* webAppDir();                       // the game's folder in the browser's storage
void webStorageChanged();                      // a file was renamed or removed: write it out
void webFileWritten(const std::string& path);  // a written file was closed
#endif

// ---- display.cpp ----
SDL_Renderer* displayRenderer();  // nullptr while no display is open
int displayGeneration();          // changes at every graphics(); images and fonts carry theirs
Uint32 displayWindowId();         // 0 while no desktop window is open
bool displayDrawing();            // false while headless drawing is switched off
bool displaySoftware();           // the headless software canvas is open (no SDL renderer)
bool displayOpen();               // a desktop, headless OpenGL or software canvas is open
void closeDisplayForShutdown();
void overlayFill(const SDL_Rect* rect, SDL_Color colour);  // over the whole frame, no clip; nullptr: all

// ---- draw.cpp: the vertex batch ----
// Every texture the platform makes keeps a white block at texels (0..3, 0..3), so shapes can
// join the batch of whatever texture is current.
constexpr int whiteBlock = 4;

struct CanvasTexture;  // a texture of the software canvas (canvas.cpp)
struct TextureRef {
    SDL_Texture* texture;   // on a renderer
    CanvasTexture* pixels;  // or on the software canvas
    int width, height;      // texture size in texels
};
inline bool textureMade(const TextureRef& t) { return t.texture || t.pixels; }
inline bool sameTexture(const TextureRef& a, const TextureRef& b) {
    return a.texture == b.texture && a.pixels == b.pixels;
}
struct TexRect {
    int x, y, w, h;  // texels inside the texture
};

void currentHandle(float& hx, float& hy);  // the global handle, for text
void drawResetDisplay();                   // a new display: default clip, empty batch
void drawFlush();
void drawEndFrame();  // at present: flush and close the frame's statistics
// One textured quad covering the local rectangle (left, top, w, h) under the current
// transform and colour, with its own origin at (x, y).
void drawQuad(const TextureRef& tex, const TexRect& cell, float x, float y, float left, float top, float w, float h);
// A static ARGB texture on the open display, alpha-blended, sampled nearest or smoothly; the
// caller's pixels carry the white block.
TextureRef createTexture(int width, int height, const uint32_t* argb, bool smooth);
void destroyTexture(TextureRef& tex);
void updateTexture(const TextureRef& tex, const SDL_Rect& rect, const uint32_t* argb);  // rect.w pixels a row

// ---- canvas.cpp: the headless software canvas, drawn as the desktop's OpenGL draws ----
struct CanvasTexture {
    int width, height;
    bool smooth;  // sampled bilinearly, else nearest
    std::vector<uint32_t> argb;
};
bool canvasOpen(int width, int height);
void canvasClose();
bool canvasIsOpen();
void canvasClear(uint32_t argb);
void canvasSetClip(const SDL_Rect& rect);
// Triangles of the index list (three indices each), one colour per triangle: its first corner's.
void canvasDrawTriangles(const CanvasTexture* texture, SDL_BlendMode mode, const SDL_Vertex* vertices,
                         const int* indices, int count);
void canvasFillRect(const SDL_Rect& rect, SDL_Color colour, SDL_BlendMode mode);  // unclipped: the pause overlay
// The frame goes to presented; the next frame starts from it unless cleared.
void canvasPresent(std::vector<uint32_t>& presented);
void canvasSetShapePaths(bool enabled);  // tests: rectangles and ovals as plain triangles, to compare
CanvasTexture* canvasCreateTexture(int width, int height, const uint32_t* argb, bool smooth);
void canvasUpdateTexture(CanvasTexture* tex, const SDL_Rect& rect, const uint32_t* argb, int pitchPixels);
void canvasDestroyTexture(CanvasTexture* tex);

// ---- images.cpp ----
// Returns once the worker decoding images ahead has gone through its files (at once when none
// is at work): the start-up's other work ahead queues behind it, leaving a core to the display.
void waitForImagesAhead();
// Decodes a PNG held in the embedded store into ARGB pixels (alpha in the top byte).
bool decodePng(const std::string& name, int& width, int& height, std::vector<uint32_t>& argb);
void releaseDisplayImages();  // the display is closing: its atlas pages go with it

// ---- fonts.cpp ----
void releaseDisplayFonts();
void shutdownFonts();
