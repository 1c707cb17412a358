#pragma once
// The player's options kept between runs (full screen, mute) in a small text file of their own,
// "options" beside the record, one key=value line each:
//
//   fullscreen=0
//   mute=1
//
// Never in the settings file, whose format stays as it is.
#include <string>

struct PlayerOptions {
    bool fullScreen = false;
    bool mute = false;
};

constexpr size_t optionsMaxBytes = 4096;  // a larger file is taken as damaged, not read

std::string formatOptions(const PlayerOptions& options);
// Blank lines are passed over and unknown keys ignored (a later version may add some); any
// other line, or a known key with a value other than 0 or 1, makes the text damaged: false
// with the reason in why, and options left as given.
bool parseOptions(const std::string& text, PlayerOptions& options, std::string& why);

// The options of dir/options: the defaults when the file is missing; when it is damaged or
// cannot be read, the defaults and one line on stderr (it is rewritten on the next change).
PlayerOptions loadOptions(const std::string& dir);
// Replaces dir/options as crash-safely as the record; false, with one line on stderr, on failure.
bool saveOptions(const std::string& dir, const PlayerOptions& options);

// A change of the options during play, saved as the record is: at once when no other copy of
// the game holds the folder, else tried again a little later by saveOptionsLater (each pass,
// never waiting) and at the end by saveOptionsBeforeExit (which waits as the record's last save
// does). The newest change is the one kept; none is lost, and no frame waits for the lock.
void keepOptions(const std::string& dir, const PlayerOptions& options);
void saveOptionsLater();
void saveOptionsBeforeExit();
