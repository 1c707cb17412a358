#pragma once
// Keys, gamepads and the window's focus and close button.

// Windows virtual-key codes, the ones the game reads.
enum : int {
    KeyEnter = 13,
    KeyPause = 19,
    KeyEscape = 27,
    KeySpace = 32,
    KeyLeft = 37,
    KeyUp = 38,
    KeyRight = 39,
    KeyDown = 40,
    KeyD = 68,
    KeyI = 73,
    KeyM = 77,
    KeyO = 79,
    KeyP = 80,
    KeyF10 = 121,
    KeyF11 = 122,
};
constexpr int keyCodeCount = 256;  // key codes run from 1 to 255

bool keyDown(int key);
int keyHit(int key);  // presses since the last keyHit of this key or flushKeys; resets the count
void flushKeys();     // forgets every hit count and held state
bool appTerminate();  // the window's close button has been pressed
// A key pressed and released before a pass reads it still reads as held for that one pass.
// Gamepads feed the same keys: D-pad and left stick Left, Right and Up; A Up; X and B Space;
// Start Enter (or the pause, see below); Y D (the day's run, on the title); Back held for a
// second Escape, let go sooner a tap of O (the settings); D-pad down Down (read only by the
// name entry of a run sent to the board).

// Key bindings: the game key each physical key stands for (map[physical], 0 for none). Applied
// as a key is taken in, before anything sees or records it, so recordings hold the game's keys.
// Held keys go up when the map changes. By default every key is itself.
void setKeyMap(const int (&map)[keyCodeCount]);
void resetKeyMap();
int gameKeyOf(int physicalKey);
// The physical key of the last keyboard press since the last call, 0 for none (a settings
// screen waiting for the key to bind).
int takeLastPhysicalKey();

// While a menu is open, pads steer it: D-pad and left stick Up, Down, Left and Right; A and
// Start Enter; B and Back held Escape (a tap of Back is O, as outside). Buttons already down
// when the mode changes count only once let go and pressed again.
void setMenuInput(bool on);

// The mouse, or a finger, on the canvas in canvas pixels: where it is, whether it is down, and
// the presses (clicks, taps) since the last takePointer.
struct Pointer {
    int x = 0, y = 0;
    bool down = false;
    int presses = 0;
};
Pointer takePointer();

// While the window has no focus or is minimised, or while the player keeps the game paused, the
// game is paused: milliSecs() stands still, sounds pause and held keys go up. The game draws
// its pause screen while this is true.
bool platformPaused();
// The player's pause. P and Pause toggle it as they are pressed (the game never sees them as
// keys, as it never sees the focus come and go), and so does a pad's Start while the game says
// Start pauses; otherwise Start stands for Enter.
void setPlayerPause(bool on);
void togglePlayerPause();
bool playerPaused();
void setStartPauses(bool pauses);  // true during play, false on the title and game-over screens
// The game is played by touch (the browser build on a touch screen, told by its page): its
// prompts say what a finger does rather than which key to press. False everywhere else.
bool touchPrompts();
void setTouchPrompts(bool on);

// A short rumble of every pad that has motors (nothing on pads without them): the low and high
// frequency motors at strengths from 0 to 1, for ms milliseconds. Nothing the game reads changes.
void rumblePads(float low, float high, int ms);

// ---- headless controls -----------------------------------------------------------------------

void headlessKey(int key, bool down);           // a physical press (counted as a hit) or a release
void headlessGameKey(int key, bool down);       // the same with the game's key itself (replays)
void headlessCloseWindow();                     // as if the close button were pressed
void headlessSetFocus(bool focused);            // as if the window lost or regained the focus
void headlessPointer(int x, int y, bool down);  // the pointer moves to (x, y), pressed or not
void headlessViewerKey(int key);                // playback: as if the player pressed key

// ---- frame-exact input (recording) -----------------------------------------------------------

// With frame input on, keyboard calls stop taking in events by themselves: platformBeginFrame
// takes in every pending event once and freezes milliSecs() at one reading for the whole pass,
// so a recording of (reading, events) per pass replays exactly. observer (may be null) sees each
// key event and the close button (key -1) as it is taken in.
using KeyEventObserver = void (*)(int key, bool down);
void platformSetFrameInput(bool on, KeyEventObserver observer);
void platformBeginFrame();

// ---- playback (a replay watched in the window) ------------------------------------------------

// While playback is on, the game's keys and clock come from the caller, as on the headless
// backend (headlessKey, headlessCloseWindow, headlessSetTime), on either backend; the player's
// own keys, pads and the close button go to the viewer instead (viewerKeyHit, viewerClose), and
// neither the window's focus nor a pause key pauses the game.
void platformSetPlayback(bool on);
bool platformPlayback();
int viewerKeyHit(int key);  // the player's presses of key since the last call; resets the count
bool viewerClose();         // the close button (or a pad's Back held) since playback began
void viewerPauseSound(bool paused);
// Every press so far of a key, a pad's button or a touch control, the game's or the viewer's
// (the title's idle time counts from the last).
unsigned inputPresses();  // the watched run's sounds stand still while the viewer pauses
