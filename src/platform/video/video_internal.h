#pragma once
// Shared between the video room's files (and the start-up in core.cpp).
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/video/video.h"

// ---- display.cpp ----
SDL_Renderer* displayRenderer();  // nullptr while no display is open
int displayGeneration();          // changes at every graphics(); images and fonts carry theirs
Uint32 displayWindowId();         // 0 while no desktop window is open
bool displayDrawing();            // false while headless drawing is switched off
bool displaySoftware();           // the headless software canvas is open (no SDL renderer)
bool displayOpen();               // a desktop, headless OpenGL or software canvas is open
void closeDisplayForShutdown();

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
void endDisplayImages();      // the display is closing: a batch still open is dropped
void releaseDisplayImages();  // the display is torn down: its atlas pages go with it

// ---- fonts.cpp ----
void releaseDisplayFonts();
void shutdownFonts();
