#pragma once
// Shared between the platform's own files; nothing outside src/platform/ includes this.
#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

// ---- core.cpp, files.cpp, input.cpp ----
void setPlatformError(const std::string& message);
void freezeClock(bool frozen);  // frame input: milliSecs() keeps one reading until unfrozen
// Finds the executable's directory, makes it the working directory and chooses the folder of
// the game's files.
void initAppDir();
bool makeFolders(const std::string& dir);  // mkdir -p, new folders private
void resetKeyboard();

// ---- display.cpp ----
SDL_Renderer* displayRenderer();  // nullptr while no display is open
int displayGeneration();          // changes at every graphics(); images and fonts carry theirs
bool displayDrawing();            // false while headless drawing is switched off
void closeDisplayForShutdown();

// ---- draw.cpp: the vertex batch ----
// Every texture the platform makes keeps a white block at texels (0..3, 0..3), so shapes can
// join the batch of whatever texture is current.
constexpr int whiteBlock = 4;

struct TextureRef {
    SDL_Texture* texture;
    int width, height;  // texture size in texels
};
struct TexRect {
    int x, y, w, h;     // texels inside the texture
};

void currentHandle(float& hx, float& hy);  // the global handle, for text
void drawResetDisplay();  // a new display: default clip, empty batch
void drawFlush();
void drawEndFrame();      // at present: flush and close the frame's statistics
// One textured quad covering the local rectangle (left, top, w, h) under the current
// transform and colour, with its own origin at (x, y).
void drawQuad(const TextureRef& tex, const TexRect& cell, float x, float y, float left, float top,
              float w, float h);
// A static ARGB texture on the open display, alpha-blended, sampled nearest or smoothly; the
// caller's pixels carry the white block.
TextureRef createTexture(int width, int height, const uint32_t* argb, bool smooth);
void destroyTexture(TextureRef& tex);

// ---- images.cpp ----
// Decodes a PNG held in the embedded store into ARGB pixels (alpha in the top byte).
bool decodePng(const std::string& name, int& width, int& height, std::vector<uint32_t>& argb);
void releaseDisplayImages();  // the display is closing: its atlas pages go with it

// ---- fonts.cpp ----
void releaseDisplayFonts();
void shutdownFonts();
