#pragma once
// The player's options kept between runs in a small text file of their own, "options" beside
// the record, one key=value line each:
//
//   fullscreen=0
//   mute=1
//   music=7        (0 to 10; written when not 10)
//   effects=10     (0 to 10; written when not 10)
//   language=en    (it or en; written when not it)
//   key.jump=87    (the key code an action is bound to; written when not its own key)
//   server=http://board.example:8080   (the leaderboard runs are sent to; none by default)
//   name=RORORU    (the name the last run was sent under)
//
// Full screen and mute are always written; the later keys only when they differ from their
// default, so a file of a player who never changed them stays as older versions wrote it.
// Never in the settings file, whose format stays as it is.
#include <string>

#include "base/texts.h"
#include "platform/platform.h"

constexpr int maxVolume = 10;

// The actions a player may bind to a key of their own, each named by the game key it stands
// for (which is also its default key).
struct BindableAction {
    const char* name;  // in the options file: key.NAME=CODE
    int gameKey;
    Text label;
};
constexpr BindableAction bindableActions[] = {
    {"jump", KeyUp, Text::actionJump},
    {"throw", KeySpace, Text::actionThrow},
    {"holdback", KeyLeft, Text::actionHoldBack},
    {"push", KeyRight, Text::actionPush},
    {"pause", KeyP, Text::actionPause},
    {"mute", KeyM, Text::actionMute},
    {"fullscreen", KeyF11, Text::actionFullScreen},
};
constexpr int bindableCount = sizeof bindableActions / sizeof bindableActions[0];

struct PlayerOptions {
    bool fullScreen = false;
    bool mute = false;
    int musicVolume = maxVolume;
    int effectsVolume = maxVolume;
    Language language = Language::Italian;
    int keys[bindableCount] = {KeyUp, KeySpace, KeyLeft, KeyRight, KeyP, KeyM, KeyF11};  // as bindableActions
    std::string server{};                                                                // empty: runs are never sent
    std::string boardName{};                                                             // empty until a run is sent
};

// Whether action may be bound to key given the other bindings: false with the reason when the
// key is the menus' own (Enter, Escape, O, the day's run's D, the test sound's F10) or another
// action's already.
enum class BindRefusal { None, Reserved, Taken };
BindRefusal bindRefusal(const PlayerOptions& options, int action, int key, int* takenBy = nullptr);
// The physical-to-game key map of the options' bindings: each bound key stands for its action's
// game key, an action's own key moved elsewhere stands for nothing, every other key for itself.
void keyMapOf(const PlayerOptions& options, int (&map)[keyCodeCount]);

// A name on the leaderboard as the game's letters can show it: 1 to 16 of A-Z, 0-9 and spaces,
// no space at either end.
constexpr size_t boardNameMost = 16;
bool boardNameLetter(char ch);
bool boardNameUsable(const std::string& name);
// http:// or https://, a host, and no spaces or control characters (at most 200 bytes).
bool serverAddressUsable(const std::string& url);

constexpr size_t optionsMaxBytes = 4096;  // a larger file is taken as damaged, not read

std::string formatOptions(const PlayerOptions& options);
// Blank lines are passed over and unknown keys ignored (a later version may add some); any
// other line, or a known key with a value it cannot take (a switch other than 0 or 1, a volume
// outside 0 to 10, an unknown language), makes the text damaged: false with the reason in why,
// and options left as given.
bool parseOptions(const std::string& text, PlayerOptions& options, std::string& why);

// The options of dir/options: the defaults when the file is missing; when it is damaged or
// cannot be read, the defaults and one line on stderr (it is rewritten on the next change).
PlayerOptions loadOptions(const std::string& dir);
// Replaces dir/options as crash-safely as the record; false, with one line on stderr, on failure.
bool saveOptions(const std::string& dir, const PlayerOptions& options);

// A change of the options during play, saved as the record is: at once when no other copy of
// the game holds the folder and no save was made in the last second, else a little later by
// saveOptionsLater (each pass, never waiting) and at the end by saveOptionsBeforeExit (which
// waits as the record's last save does). The newest change is the one kept; none is lost, and
// no frame waits for the lock.
void keepOptions(const std::string& dir, const PlayerOptions& options);
void saveOptionsLater();
void saveOptionsBeforeExit();
