/*
 * Converts the player's options between PlayerOptions and key=value text, loads them from
 * dir/options, and saves them through writeFileSafely, either at once or throttled. parseOptions
 * splits the text into lines and hands each key to parseValue. parseValue matches the key against
 * the switch and volume tables, the language, the bindable actions, the server and the name.
 * keepOptions, saveOptionsLater and saveOptionsBeforeExit share the file-scope pending state: the
 * newest change waits in pendingOptions, and attempt uses the write's outcome to decide when the
 * next try may happen. loadOptions clears that state, so calling it drops a change not yet saved.
 */
#include "storage/options.h"

#include <cstdio>

#include "platform/platform.h"
#include "storage/safe_write.h"

namespace {

// Keys the menus and the game's own use keep: no action may be bound to them.
bool reservedKey(int key) { return key == KeyEnter || key == KeyEscape || key == KeyO || key == KeyD || key == KeyF10; }

// Pairs a file key with the PlayerOptions member it sets, so formatOptions and parseValue handle
// every switch in one loop; Volume does the same for volumes.
struct Switch {
    const char* name;
    bool PlayerOptions::*field;
};
const Switch switches[] = {{"fullscreen", &PlayerOptions::fullScreen}, {"mute", &PlayerOptions::mute}};

struct Volume {
    const char* name;
    int PlayerOptions::*field;
};
const Volume volumes[] = {{"music", &PlayerOptions::musicVolume}, {"effects", &PlayerOptions::effectsVolume}};

// One line's value for a known key; false with the reason when the key cannot take it, true
// (nothing set) for an unknown key.
bool parseValue(const std::string& name, const std::string& value, PlayerOptions& options, std::string& why) {
    // Each matching branch checks the value, then sets it. A key that matches none of the branches
    // falls through to true with nothing set.
    for (const Switch& key : switches) {
        if (name != key.name) continue;
        if (value != "0" && value != "1") {
            why = name + " is neither 0 nor 1";
            return false;
        }
        options.*key.field = value == "1";
    }
    for (const Volume& key : volumes) {
        if (name != key.name) continue;
        // At most two digits are let through to stoi, so it cannot overflow. '07' gives 7, while
        // '100' and '-1' both become -1 and are refused.
        bool digits = !value.empty() && value.size() <= 2 && value.find_first_not_of("0123456789") == std::string::npos;
        int number = digits ? std::stoi(value) : -1;
        if (number < 0 || number > maxVolume) {
            why = name + " is not a whole number from 0 to " + std::to_string(maxVolume);
            return false;
        }
        options.*key.field = number;
    }
    if (name == "language" && !languageFromCode(value.c_str(), options.language)) {
        why = "language is neither it nor en";
        return false;
    }
    for (int action = 0; action < bindableCount; action++) {
        if (name != std::string("key.") + bindableActions[action].name) continue;
        // Allows up to three digits, then refuses zero, anything at or beyond keyCodeCount, and
        // the menus' keys. Two actions on one key are caught only after all lines are read.
        bool digits = !value.empty() && value.size() <= 3 && value.find_first_not_of("0123456789") == std::string::npos;
        int code = digits ? std::stoi(value) : 0;
        if (code <= 0 || code >= keyCodeCount || reservedKey(code)) {
            why = name + " is not a key the game can bind";
            return false;
        }
        options.keys[action] = code;
    }
    if (name == "server") {
        if (!serverAddressUsable(value)) {
            why = "server is not an http:// or https:// address";
            return false;
        }
        options.server = value;
    }
    if (name == "name") {
        if (!boardNameUsable(value)) {
            why = "name is not 1 to " + std::to_string(boardNameMost) + " capital letters, digits and spaces";
            return false;
        }
        options.boardName = value;
    }
    return true;
}

constexpr int busyRetryMs = 250;      // another copy holds the folder: try again soon
constexpr int exitLockWaitMs = 2000;  // the last save before the game ends may wait this long
// Saves at most once a second: F11 held or pressed each frame (a replay may) would otherwise
// sync the file and its folder every frame. A change within the second is saved at its end.
constexpr int saveGapMs = 1000;

// A change not saved yet.
bool pending = false;
// The folder and options of the newest kept change. Each keepOptions overwrites them, so only the
// latest is ever written.
std::string pendingDir;
PlayerOptions pendingOptions;
// The millisecond clock value before which no throttled save is tried; it is read only while
// waiting is true.
int nextTry = 0;
bool waiting = false;  // nextTry holds: no save before it

std::string optionsPath(const std::string& dir) { return dir + "/options"; }

}  // namespace

bool serverAddressUsable(const std::string& url) {
    bool scheme = url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
    if (!scheme || url.size() > 200 || url.size() <= std::string("https://").size()) return false;
    for (unsigned char ch : url)
        if (ch <= ' ' || ch >= 127) return false;
    return true;
}

bool boardNameUsable(const std::string& name) {
    // Leading and trailing spaces are refused here, and inner ones pass boardNameLetter. So 'RO
    // RU' is usable but ' RORU' is not.
    if (name.empty() || name.size() > boardNameMost || name.front() == ' ' || name.back() == ' ') return false;
    for (char ch : name)
        if (!boardNameLetter(ch)) return false;
    return true;
}

bool boardNameLetter(char ch) { return (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == ' '; }

std::string formatOptions(const PlayerOptions& options) {
    std::string text;
    // Switches are always written. Volumes, a non-Italian language, moved keys, a server and a
    // name are written only when set away from their defaults. Every line ends in a newline, which
    // the splitter in writeOptions relies on.
    for (const Switch& key : switches) text += std::string(key.name) + "=" + (options.*key.field ? "1" : "0") + "\n";
    for (const Volume& key : volumes) {
        if (options.*key.field != maxVolume)
            text += std::string(key.name) + "=" + std::to_string(options.*key.field) + "\n";
    }
    if (options.language != Language::Italian) text += std::string("language=") + languageCode(options.language) + "\n";
    for (int action = 0; action < bindableCount; action++) {
        if (options.keys[action] != bindableActions[action].gameKey)
            text +=
                std::string("key.") + bindableActions[action].name + "=" + std::to_string(options.keys[action]) + "\n";
    }
    if (!options.server.empty()) text += "server=" + options.server + "\n";
    if (!options.boardName.empty()) text += "name=" + options.boardName + "\n";
    return text;
}

bool parseOptions(const std::string& text, PlayerOptions& options, std::string& why) {
    // Starts from the given options, so keys absent from the text keep the caller's values. The
    // result is copied back only when the whole text is good.
    PlayerOptions parsed = options;
    size_t start = 0;
    for (int lineNumber = 1; start < text.size(); lineNumber++) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        size_t equals = line.find('=');
        // Any byte outside printable ASCII marks the line as not key=value, just as a missing '='
        // or an empty key does.
        for (char c : line) {
            if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7e)
                equals = std::string::npos;
        }
        if (equals == std::string::npos || equals == 0) {
            why = "line " + std::to_string(lineNumber) + " is not key=value";
            return false;
        }
        std::string name = line.substr(0, equals), value = line.substr(equals + 1);
        if (!parseValue(name, value, parsed, why)) {
            why = "line " + std::to_string(lineNumber) + ": " + why;
            return false;
        }
    }
    // Two actions on one key cannot both be kept: the file is damaged.
    for (int a = 0; a < bindableCount; a++) {
        for (int b = a + 1; b < bindableCount; b++) {
            if (parsed.keys[a] != parsed.keys[b]) continue;
            why = std::string(bindableActions[a].name) + " and " + bindableActions[b].name + " share a key";
            return false;
        }
    }
    options = parsed;
    return true;
}

BindRefusal bindRefusal(const PlayerOptions& options, int action, int key, int* takenBy) {
    if (key <= 0 || key >= keyCodeCount || reservedKey(key)) return BindRefusal::Reserved;
    for (int other = 0; other < bindableCount; other++) {
        // The action's own current key is not a conflict, so binding an action to the key it
        // already has returns None.
        if (other == action || options.keys[other] != key) continue;
        if (takenBy) *takenBy = other;
        return BindRefusal::Taken;
    }
    return BindRefusal::None;
}

// The passes run in this order so that a moved key can be reused. Say jump moves to 87 and throw
// takes Up. The second pass sets map[Up] and map[Space] to 0; the third then sets map[87] to Up
// and map[Up] to Space.
void keyMapOf(const PlayerOptions& options, int (&map)[keyCodeCount]) {
    for (int key = 0; key < keyCodeCount; key++) map[key] = key;
    for (int action = 0; action < bindableCount; action++) map[bindableActions[action].gameKey] = 0;
    for (int action = 0; action < bindableCount; action++) map[options.keys[action]] = bindableActions[action].gameKey;
}

PlayerOptions loadOptions(const std::string& dir) {
    pending = false;  // a new start: a change of an earlier run in this process is not carried over
    waiting = false;
    PlayerOptions options;
    if (dir.empty()) return options;
    const std::string path = optionsPath(dir);
    Stream* stream = readFile(path);
    if (!stream) {
        if (pathExists(path))
            std::fprintf(stderr, "fangorama: cannot read %s (%s); the default options are used\n", path.c_str(),
                         fileError().c_str());
        return options;
    }
    std::string why;
    if (streamSize(stream) > static_cast<int64_t>(optionsMaxBytes)) {
        why = "larger than " + std::to_string(optionsMaxBytes) + " bytes";
    } else {
        std::string text;
        while (!streamEof(stream) && text.size() <= optionsMaxBytes) text += readLine(stream, optionsMaxBytes) + "\n";
        if (text.size() > optionsMaxBytes + 1)
            why = "larger than " + std::to_string(optionsMaxBytes) + " bytes";
        else
            parseOptions(text, options, why);
    }
    closeStream(stream);
    // Any failure, of size or of parsing, gives the full defaults and one stderr line. The file
    // itself stays until the next save replaces it.
    if (!why.empty()) {
        options = PlayerOptions{};
        std::fprintf(stderr, "fangorama: %s is damaged (%s); the default options are used\n", path.c_str(),
                     why.c_str());
    }
    return options;
}

namespace {

Written writeOptions(const std::string& dir, const PlayerOptions& options, int lockWait) {
    if (dir.empty()) {
        std::fprintf(stderr, "fangorama: no folder to keep the options in\n");
        return Written::Failed;
    }
    SafeWrite request;
    request.dir = dir;
    request.name = "options";
    request.prefix = ".options-";
    request.lockWait = lockWait;
    std::string text = formatOptions(options);
    request.write = [&text](Stream* stream) {
        size_t start = 0;
        while (start < text.size()) {
            size_t end = text.find('\n', start);
            writeLine(stream, text.substr(start, end - start));
            start = end + 1;
        }
    };
    std::string why;
    Written written = writeFileSafely(request, why);
    if (written == Written::Failed)
        std::fprintf(stderr, "fangorama: cannot save the options in %s: %s\n", dir.c_str(), why.c_str());
    return written;
}

// There are three outcomes. Yes clears pending and blocks further saves for one second. Busy keeps
// pending and allows a retry after 250 ms. Failed clears both, so the next keepOptions tries at
// once.
void attempt(int lockWait) {
    Written written = writeOptions(pendingDir, pendingOptions, lockWait);
    waiting = written != Written::Failed;
    nextTry = clockAdd(milliSecs(), written == Written::Busy ? busyRetryMs : saveGapMs);
    // Written, or failed with its line on stderr: a folder that cannot be written is not tried
    // again each pass (the next change tries again).
    if (written != Written::Busy) pending = false;
}

}  // namespace

bool saveOptions(const std::string& dir, const PlayerOptions& options) {
    // Writes at once, waiting up to two seconds for the lock. It ignores the throttle and leaves
    // pending as it is.
    return writeOptions(dir, options, exitLockWaitMs) == Written::Yes;
}

void keepOptions(const std::string& dir, const PlayerOptions& options) {
    pending = true;
    pendingDir = dir;
    pendingOptions = options;
    // The change is stored before the check, so a change made within the one-second gap is written
    // later by saveOptionsLater.
    if (!waiting || clockReached(milliSecs(), nextTry)) attempt(0);
}

void saveOptionsLater() {
    if (pending && (!waiting || clockReached(milliSecs(), nextTry))) attempt(0);
}

void saveOptionsBeforeExit() {
    // Ignores the one-second gap and waits for the lock, so a change kept just before the exit is
    // still written.
    if (pending) attempt(exitLockWaitMs);
}
