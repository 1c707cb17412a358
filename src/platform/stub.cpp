/*
 * Gives each platform call a body that ignores its arguments and answers false, 0, nullptr, an
 * empty string or list, or a default value. platformBackend alone names a backend,
 * Backend::Headless. A caller thus sees platformInit fail with an empty platformError, no window,
 * no keys, a clock that stays at 0 and no files.
 */
#include "platform/platform.h"

// Not built yet: placeholder bodies until the platform layer lands.

bool platformInit(Backend backend) { return false; }
void platformShutdown() {}
Backend platformBackend() { return Backend::Headless; }
// A function-local static, so the returned reference outlives the call; nothing ever writes it, so
// it stays empty.
const std::string& platformError() { static std::string s; return s; }
void setWindowTitle(const std::string& title) {}
// With graphics failing, graphicsOpen keeps answering false and the drawing calls change nothing.
bool graphics(int width, int height, int depth, int hertz, int flags) { return false; }
void endGraphics() {}
bool graphicsOpen() { return false; }
void cls() {}
void flip(int sync) {}
void setColor(int r, int g, int b) {}
void setAlpha(float a) {}
void setBlend(int mode) {}
void setRotation(float degrees) {}
void setScale(float sx, float sy) {}
void setHandle(float hx, float hy) {}
void setViewport(int x, int y, int w, int h) {}
void setImageFont(Font* font) {}
void drawRect(float x, float y, float w, float h) {}
void drawOval(float x, float y, float w, float h) {}
void drawImage(Image* image, float x, float y, int frame) {}
void drawText(const std::string& text, float x, float y) {}
float textWidth(const std::string& text) { return 0; }
// nullptr is the empty image handle; the size and handle queries answer 0 for any image.
Image* loadImage(const std::string& name, int flags) { return nullptr; }
Image* loadAnimImage(const std::string& name, int cellWidth, int cellHeight, int first, int count, int flags) { return nullptr; }
void freeImage(Image* image) {}
void setImageHandle(Image* image, float x, float y) {}
float imageHandleX(Image* image) { return 0; }
float imageHandleY(Image* image) { return 0; }
int imageWidth(Image* image) { return 0; }
int imageHeight(Image* image) { return 0; }
int imageFrames(Image* image) { return 0; }
Font* loadImageFont(const std::string& name, int size, int style) { return nullptr; }
void freeFont(Font* font) {}
Pixmap* loadPixmap(const std::string& name) { return nullptr; }
void freePixmap(Pixmap* pixmap) {}
int pixmapWidth(Pixmap* pixmap) { return 0; }
int pixmapHeight(Pixmap* pixmap) { return 0; }
uint32_t readPixel(Pixmap* pixmap, int x, int y) { return 0; }
// The loop never sees a held key, a hit or a close request.
bool keyDown(int key) { return false; }
int keyHit(int key) { return 0; }
void flushKeys() {}
bool appTerminate() { return false; }
// The clock stays at 0, so a deadline clockAdd(0, 500) is never reached: clockReached(0, 500)
// computes 0 - 500 = -500, below 0.
int milliSecs() { return 0; }
const std::string& appDir() { static std::string s; return s; }
void setAppDir(const std::string& dir) {}
// No stream is ever opened; the stream calls answer 0, false or an empty line.
Stream* readFile(const std::string& path) { return nullptr; }
Stream* writeFile(const std::string& path) { return nullptr; }
int streamSize(Stream* stream) { return 0; }
bool streamEof(Stream* stream) { return false; }
int readInt(Stream* stream) { return 0; }
void writeInt(Stream* stream, int value) {}
std::string readLine(Stream* stream) { return {}; }
void writeLine(Stream* stream, const std::string& line) {}
bool syncStream(Stream* stream) { return false; }
bool closeStream(Stream* stream) { return false; }
bool renameFile(const std::string& from, const std::string& to) { return false; }
bool deleteFile(const std::string& path) { return false; }
// intToString(42) gives "" and stringToInt("42") gives 0.
std::string intToString(int value) { return {}; }
int stringToInt(const std::string& text) { return 0; }
std::string upperCase(const std::string& text) { return {}; }
std::string lowerCase(const std::string& text) { return {}; }
bool startsWith(const std::string& text, const std::string& prefix) { return false; }
// Nothing added is kept, so embeddedFind answers nullptr and embeddedNames an empty list even
// after embeddedAdd.
void embeddedAdd(const std::string& name, const unsigned char* data, int length) {}
void embeddedAddTable(const FgEmbeddedEntry* table) {}
const EmbeddedFile* embeddedFind(const std::string& name) { return nullptr; }
int embeddedLength(const std::string& name) { return 0; }
std::vector<std::string> embeddedNames() { return {}; }
void embeddedHide(const std::string& name) {}
void embeddedRestoreAll() {}
void headlessSetTime(int millis) {}
void headlessKey(int key, bool down) {}
void headlessCloseWindow() {}
void headlessSetDrawing(bool enabled) {}
bool headlessDrawingEnabled() { return false; }
// No canvas exists: every pixel reads 0 and saving a picture fails.
uint32_t canvasPixel(int x, int y) { return 0; }
bool saveCanvasPng(const std::string& path) { return false; }
void headlessSetDisplayFails(int window, int fullScreen) {}
// A value-initialized DrawStats.
DrawStats lastFrameStats() { return {}; }
void setBatching(bool enabled) {}
