#pragma once
// The platform layer: the only code that touches SDL, SDL2_mixer, libpng, FreeType, files and
// the clock. Everything above it sees plain functions and opaque handles; an empty handle is
// nullptr (images, fonts, pixmaps, sounds, streams) or 0 (channels).
//
// Two backends sit behind these calls, chosen once by platformInit: the desktop one (SDL window,
// SDL_Renderer on OpenGL with vsync, SDL2_mixer on the audio device) and the headless one
// (our own 1366 x 768 software canvas, drawn as the desktop's OpenGL renderer draws; a virtual
// clock, scripted keys, a silent sound layer that still keeps channels and their durations in
// virtual time).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/embedded_entry.h"

struct Image;
struct Font;
struct Pixmap;
struct Sound;
struct Stream;
using Channel = int;  // 0: no channel

// ---- start-up --------------------------------------------------------------------------------

enum class Backend { Desktop, Headless };

// Brings up every layer for the chosen backend and registers the game's embedded files.
// Returns false (with a reason in platformError()) when SDL itself cannot start.
bool platformInit(Backend backend);
void platformShutdown();
Backend platformBackend();
const std::string& platformError();

// ---- display ---------------------------------------------------------------------------------

constexpr int canvasWidth = 1366;
constexpr int canvasHeight = 768;

void setWindowTitle(const std::string& title);  // takes effect for the next display opened
// Opens the display, closing any open one first. depth 0: a window; depth 32: desktop full
// screen with the canvas scaled to fit and letterboxed. Returns false on failure.
bool graphics(int width, int height, int depth, int hertz, int flags);
void endGraphics();
bool graphicsOpen();
void cls();           // clears the back buffer to black
void flip(int sync);  // presents; sync 1 waits for the vertical blank (desktop only)

// ---- drawing state and calls -----------------------------------------------------------------

void setColor(int r, int g, int b);
void setAlpha(float a);
void setBlend(int mode);             // 3: alpha blending, the only mode the game uses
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

// ---- keyboard and window ---------------------------------------------------------------------

// Windows virtual-key codes, the ones the game reads.
enum : int {
    KeyEnter = 13,
    KeyEscape = 27,
    KeySpace = 32,
    KeyLeft = 37,
    KeyUp = 38,
    KeyRight = 39,
    KeyI = 73,
    KeyF10 = 121,
    KeyF11 = 122,
};
constexpr int keyCodeCount = 256;

bool keyDown(int key);
int keyHit(int key);  // presses since the last keyHit of this key or flushKeys; resets the count
void flushKeys();     // forgets every hit count and held state
bool appTerminate();  // the window's close button has been pressed
// A key pressed and released before a pass reads it still reads as held for that one pass.
// Gamepads feed the same keys: D-pad and left stick Left, Right and Up; A Up; X and B Space;
// Start Enter; Back held for a second Escape.

// While the window has no focus or is minimised the game is paused: milliSecs() stands still,
// sounds pause, held keys go up and each presented frame is dimmed with "PAUSA" on it.
bool platformPaused();

// ---- clock and random numbers ----------------------------------------------------------------

int milliSecs();
// Clock readings wrap around: deadlines are made and compared through differences.
inline int clockAdd(int millis, int delta) {
    return static_cast<int>(static_cast<unsigned>(millis) + static_cast<unsigned>(delta));
}
inline bool clockReached(int now, int deadline) {
    return static_cast<int>(static_cast<unsigned>(now) - static_cast<unsigned>(deadline)) >= 0;
}
void seedRnd(int seed);
int rnd(int low, int high);  // uniform, inclusive at both ends; one generator, fixed algorithm

// ---- sound -----------------------------------------------------------------------------------

// Start-up: the named sound files (what the title plays at once) are decoded ahead on a worker
// thread while the display comes up, before any driver is open, and every other Ogg Vorbis file
// is checked there; the loads that follow take those results. Desktop only (elsewhere nothing
// happens); stopped, and what no load took let go, when the platform shuts down.
void decodeSoundsAhead(const std::vector<std::string>& names);
std::vector<std::string> audioDrivers();
bool setAudioDriver(const std::string& name);
Sound* loadSound(const std::string& name, int flags);  // flags 1: loops when played
void freeSound(Sound* sound);
// Starts the sound on a new channel at full volume (the bank's playSound of audio/audio.h is the
// game's fire-and-forget helper on top of it). 0 when no channel could be had.
Channel startSound(Sound* sound);
void setChannelVolume(Channel channel, float volume);
void stopChannel(Channel channel);
bool channelPlaying(Channel channel);  // false for a stale or empty handle
float soundSeconds(Sound* sound);      // length of one pass, for tests and tools

// ---- files and strings -----------------------------------------------------------------------

// The folder of the game's files (settings, hiscore.txt, the two reports), no trailing slash:
// the executable's directory when it is writable, else the player's data folder (see
// chooseFilesFolder). The working directory is always the executable's directory.
const std::string& appDir();
const std::string& executableDir();
void setAppDir(const std::string& dir);  // tests and tools only: write the game's files elsewhere

// What the choice of folder looks at, gathered by the caller so that every branch can be tried
// on any machine.
struct FolderEnvironment {
    std::string xdgDataHome;  // $XDG_DATA_HOME, empty when unset
    std::string home;         // $HOME, empty when unset
    std::string appData;      // %APPDATA% (roaming application data), on Windows only
};
FolderEnvironment currentFolderEnvironment();
using FolderProbe = std::function<bool(const std::string& dir)>;
bool folderWritable(const std::string& dir);  // the probe the game uses
// exeDir when the probe finds it writable; otherwise %APPDATA%\Fangorama when appData is set
// (Windows), else $XDG_DATA_HOME/fangorama (by default ~/.local/share/fangorama); the folder
// need not exist yet. Forward slashes. Empty when there is no usable folder.
std::string chooseFilesFolder(const std::string& exeDir, const FolderProbe& writable, const FolderEnvironment& env);
std::string userFilesFolder(const FolderEnvironment& env);  // the second choice alone

// Opening never blocks: reading takes regular files only, writing refuses FIFOs and sockets.
Stream* readFile(const std::string& path);
Stream* writeFile(const std::string& path);  // create or truncate
// A new file dir/prefixXXXXXX under a name no one else has (never through a symlink); its
// name goes to path.
Stream* createTemporaryFile(const std::string& dir, const std::string& prefix, std::string& path);
int64_t streamSize(Stream* stream);
bool streamEof(Stream* stream);
int readInt(Stream* stream);  // 32-bit little-endian
void writeInt(Stream* stream, int value);
// Up to a line feed, carriage returns dropped; at most maxBytes bytes are taken.
std::string readLine(Stream* stream, size_t maxBytes = SIZE_MAX);
void writeLine(Stream* stream, const std::string& line);          // then CR LF
bool syncStream(Stream* stream);                                  // flush to disk; false on any write error so far
bool closeStream(Stream* stream);                                 // flushes and closes; false on any write error
bool renameFile(const std::string& from, const std::string& to);  // replaces the target
bool deleteFile(const std::string& path);
bool pathExists(const std::string& path);                     // anything under that name, a dangling symlink too
std::vector<std::string> listFolder(const std::string& dir);  // names, without . and ..
// An exclusive lock on a folder (created when missing) between copies of the game, waited
// for at most waitMillis; -1 when another copy kept it or the folder cannot be opened. unlockFolder also flushes the
// folder's entries to disk.
int lockFolder(const std::string& dir, int waitMillis);
void unlockFolder(int lock);
const std::string& fileError();  // why the last file operation failed
// Creates a new empty directory PARENT/STEM-<random>; its path, or "" when none could be made.
std::string makeTempDir(const std::string& parent, const std::string& stem);

std::string intToString(int value);
int stringToInt(const std::string& text);  // leading blanks, optional sign, digits; else 0
std::string upperCase(const std::string& text);
std::string lowerCase(const std::string& text);
bool startsWith(const std::string& text, const std::string& prefix);

// ---- embedded-file store ---------------------------------------------------------------------

struct EmbeddedFile {
    const unsigned char* data;
    int length;
};
void embeddedAdd(const std::string& name, const unsigned char* data, int length);
void embeddedAddTable(const FgEmbeddedEntry* table);        // a generated table, ended by a null name
const EmbeddedFile* embeddedFind(const std::string& name);  // nullptr when absent
int embeddedLength(const std::string& name);                // 0 when absent
std::vector<std::string> embeddedNames();
// Fault injection for tests and tools: hide an entry, then bring every hidden one back.
void embeddedHide(const std::string& name);
void embeddedRestoreAll();

// ---- headless backend controls ---------------------------------------------------------------

void headlessSetTime(int millis);       // the virtual clock
void headlessKey(int key, bool down);   // a press (counted as a hit) or a release
void headlessCloseWindow();             // as if the close button were pressed
void headlessSetFocus(bool focused);    // as if the window lost or regained the focus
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

// ---- frame-exact input (recording) -----------------------------------------------------------

// With frame input on, keyboard calls stop taking in events by themselves: platformBeginFrame
// takes in every pending event once and freezes milliSecs() at one reading for the whole pass,
// so a recording of (reading, events) per pass replays exactly. observer (may be null) sees each
// key event and the close button (key -1) as it is taken in.
using KeyEventObserver = void (*)(int key, bool down);
void platformSetFrameInput(bool on, KeyEventObserver observer);
void platformBeginFrame();
