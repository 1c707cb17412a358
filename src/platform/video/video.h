#pragma once
// The display, drawing, images, fonts and pixmaps, and the headless canvas's controls.
#include <cstdint>
#include <string>

struct Image;
struct Font;
struct Pixmap;

// ---- display ---------------------------------------------------------------------------------

constexpr int canvasWidth = 1366;
constexpr int canvasHeight = 768;

void setWindowTitle(const std::string& title);  // takes effect for the next display opened
// Opens the display, closing any open one first. depth 0: a window; depth 32: desktop full
// screen with the canvas scaled to fit and letterboxed. Returns false on failure.
bool graphics(int width, int height, int depth, int hertz, int flags);
void endGraphics();
bool graphicsOpen();
// The window's size for a canvas of width x height on a screen whose free area (without panels
// and docks) is areaWidth x areaHeight: the canvas size when it fits there with the window's
// borders and title bar, else the largest size of the same shape that does (on Windows sizes are
// in points: 1366 x 768 points on a display scaled to 150 % are more pixels than a 1080p screen
// has). The picture scales to the window as it does when the window is resized.
struct WindowSize {
    int width, height;
};
WindowSize fitWindow(int width, int height, int areaWidth, int areaHeight);
// Once the window shows, its real borders are known (a window manager may also have placed the
// frame, not the picture, where it was asked): the picture's place and size, of the canvas's
// shape, that keep the whole frame inside the free area, centred; the window as it is when its
// frame already lies inside.
struct WindowPlace {
    int x, y, width, height;
};
struct WindowBorders {
    int top, left, bottom, right;
};
WindowPlace keepFrameInside(WindowPlace window, WindowBorders borders, WindowPlace area, int width, int height);
void cls();           // clears the back buffer to black
void flip(int sync);  // presents; sync 1 waits for the vertical blank (desktop only)

// ---- drawing state and calls -----------------------------------------------------------------

// How a drawn colour meets the frame; the game itself only uses BlendAlpha.
enum BlendMode : int {
    BlendSolid = 1,  // replaces
    BlendAlpha = 3,  // alpha blending
    BlendLight = 4,  // adds
    BlendShade = 5,  // multiplies
};

void setColor(int r, int g, int b);
void setAlpha(float a);
void setBlend(int mode);             // a BlendMode; any other number blends by alpha
void setRotation(float degrees);     // positive turns clockwise (y points down)
void setScale(float sx, float sy);   // a negative scale mirrors
void setHandle(float hx, float hy);  // global handle for rects, ovals and text
void setViewport(int x, int y, int w, int h);
void setImageFont(Font* font);  // nullptr selects the built-in default font

void drawRect(float x, float y, float w, float h);
void drawOval(float x, float y, float w, float h);  // the filled ellipse inscribed in the box
// No scale, rotation or fractional handle: a shape's edges land on the numbers given, so shapes
// side by side may be drawn as one.
bool plainTransform();
void drawImage(Image* image, float x, float y, int frame = 0);
void drawText(const std::string& text, float x, float y);
float textWidth(const std::string& text);

// ---- images, fonts, pixmaps ------------------------------------------------------------------

// Start-up: every embedded PNG is decoded ahead on a worker thread while the display and the
// fonts come up; the image loads that follow take their pixels from there. Stopped (and what no
// load took let go) once the loads are done, and at shutdown.
void decodeImagesAhead();
void stopImagesAhead();
Image* loadImage(const std::string& name, int flags = 0);
// Cuts the sheet into cells left to right, then top to bottom; nullptr when it holds fewer than
// first + count cells.
Image* loadAnimImage(const std::string& name, int cellWidth, int cellHeight, int first, int count, int flags = 0);
void freeImage(Image* image);
// The images loaded between these two are packed together at the end, tallest cells first,
// onto atlas pages no taller than they need; none of them draws before the end. False when a
// page could not be made (its cells then draw nothing).
void beginImageBatch();
bool endImageBatch();
void setImageHandle(Image* image, float x, float y);
float imageHandleX(Image* image);
float imageHandleY(Image* image);
int imageWidth(Image* image);  // one cell
int imageHeight(Image* image);
int imageFrames(Image* image);

Font* loadImageFont(const std::string& name, int size, int style);  // TrueType, drawn smoothed
void freeFont(Font* font);

Pixmap* loadPixmap(const std::string& name);
void freePixmap(Pixmap* pixmap);
int pixmapWidth(Pixmap* pixmap);
int pixmapHeight(Pixmap* pixmap);
uint32_t readPixel(Pixmap* pixmap, int x, int y);  // ARGB, alpha in the top byte

// ---- headless canvas controls ----------------------------------------------------------------

void headlessSetDrawing(bool enabled);  // false: draw calls are accepted and dropped
bool headlessDrawingEnabled();
// What draws the headless canvas, chosen before graphics(): our software canvas, or the
// desktop's OpenGL renderer through SDL's video layer (a window under a display server, or the
// "offscreen" driver on EGL), read back at every present unless that is switched off.
enum class HeadlessCanvas { Software, OpenGl };
void headlessSetCanvas(HeadlessCanvas canvas);
void headlessSetReadBack(bool enabled);  // benchmarks: time the drawing without the read-back
// The canvas as last presented, 32-bit ARGB, row by row.
uint32_t canvasPixel(int x, int y);
bool saveCanvasPng(const std::string& path);
void headlessSetDisplayFails(int window, int fullScreen);  // force Graphics failures (tests)

// ---- draw statistics (benchmarks and tests) ---------------------------------------------------

struct DrawStats {
    int drawCalls;   // backend submissions during the last presented frame
    int primitives;  // rectangles, ovals, image cells and glyphs queued during it
};
DrawStats lastFrameStats();
void setBatching(bool enabled);  // false: one renderer call per primitive (benchmark comparison)
