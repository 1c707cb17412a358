// The headless runner: the real frame loop on the headless backend, with a virtual clock,
// scripted keys, PNG snapshots of chosen frames and the run values as one JSON line at the end.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "run/state.h"
#include "shell/shell.h"
#include "sim/autoplay.h"
#include "sim/board.h"
#include "sim/driver.h"
#include "sim/replay.h"
#include "storage/storage.h"

namespace {

// Printed to stdout when --help or -h is reached. Options before it have already been parsed, so a
// bad earlier one exits with status 2 instead.
const char* const usage =
    "usage: fangorama-sim [options]\n"
    "\n"
    "Runs the game's frame loop headless: no window, no sound device, a virtual clock.\n"
    "At the end it prints the run values as one JSON line on stdout.\n"
    "\n"
    "options:\n"
    "  --seed N             seed of the random generator (default 1)\n"
    "  --frames N           passes of the frame loop to run (default 600)\n"
    "  --ms-per-frame X     virtual milliseconds between passes, fractions kept (default 1000/60,\n"
    "                       so 60 passes take 1000 ms)\n"
    "  --ms-pattern A,B,..  milliseconds of successive passes, repeated (e.g. 16,17,50,2000)\n"
    "  --key EVENT          a scripted key event (repeatable; format below)\n"
    "  --keys FILE          key events from a file, separated by blanks or lines;\n"
    "                       '#' starts a comment\n"
    "  --skip-title         press Enter at frame 0, so play starts at frame 1\n"
    "  --snapshot F:PATH    save the frame presented by pass F as a PNG (repeatable)\n"
    "  --appdir DIR         where the game's settings and reports go (default: a fresh\n"
    "                       temporary directory, removed at the end)\n"
    "  --no-draw            skip drawing (faster) except on snapshot frames\n"
    "  --no-quit            stop after the last frame instead of quitting (see below)\n"
    "  --autoplay           the automated player holds the keys (jumps, throws mud, continues\n"
    "                       after a death, starts a new game after game over)\n"
    "  --player NAME        which automated player (implies --autoplay): basic (the default; it\n"
    "                       seldom gets past level 3) or planner (plays its options ahead on a\n"
    "                       copy of the game and reaches the late levels; 10 to 20 times slower)\n"
    "  --noise N            random key presses, about N a minute (a generator of their own, seeded\n"
    "                       from --seed); with or without --autoplay\n"
    "  --record FILE        write the run as a replay (whatever drove it: script, autoplay, noise)\n"
    "  --replay FILE        play a replay back: its seed, its start, its clock and key events of\n"
    "                       every pass. Options that would change the run (--seed, --frames,\n"
    "                       --ms-*, --key(s), --skip-title, --autoplay, --player, --noise,\n"
    "                       --no-quit, --record) are refused. Frames are drawn only for\n"
    "                       snapshots unless --draw is given.\n"
    "  --draw               with --replay: draw every frame\n"
    "  --print-record       with --appdir DIR alone: print the high score kept in DIR's settings\n"
    "                       file and exit; status 1 when there is none or it is damaged\n"
    "  --sound-log FILE     write every sound started, its volume and its stop, with the clock's\n"
    "                       milliseconds (for the sound check, tools/assetgen/audio/mix_check.py)\n"
    "  --board              the game's board around each pass, as in the desktop game: each game\n"
    "                       recorded into last-run.replay in the app directory, a new run after a\n"
    "                       game over, D on the title the day's run, and on the game-over screen,\n"
    "                       when the options file names a server, S sends the run (a name typed\n"
    "                       in, Enter); the runner waits for the answer and prints the panel's\n"
    "                       text as \"board\" in the JSON line; not with --record\n"
    "  --progress           print a line on stderr as the run goes: each new highest level, each\n"
    "                       life lost and each game over, with its frame\n"
    "  --opengl             draw with the desktop's OpenGL renderer instead of the software\n"
    "                       one: in a window on the display (DISPLAY) or, with\n"
    "                       SDL_VIDEODRIVER=offscreen, on EGL with no display\n"
    "  --help               this text\n"
    "\n"
    "Key script: FRAME:ACTION[:KEY[:COUNT]], frames counted from 0, applied before that pass:\n"
    "  F:press:KEY          key down before pass F and up before pass F+1 (one hit)\n"
    "  F:tap:KEY            key down and up again, both before pass F (a quick tap between\n"
    "                       two passes; pass F still reads the key as held)\n"
    "  F:hold:KEY:COUNT     key down before pass F and up before pass F+COUNT\n"
    "  F:down:KEY           key down before pass F, held until an 'up'\n"
    "  F:up:KEY             key up before pass F\n"
    "  F:close              the window's close button, before pass F\n"
    "  F:blur               the window loses the focus before pass F: the game pauses (its\n"
    "                       clock stands still, held keys go up, frames show PAUSA); the\n"
    "                       automated player and key noise wait meanwhile\n"
    "  F:focus              the window gets the focus back before pass F\n"
    "  F:press:p            the player's pause key (p or pause) pauses before pass F, or\n"
    "                       resumes; recorded as a lost focus is (held keys go up, the clock\n"
    "                       stands still); the automated player and key noise wait meanwhile\n"
    "  KEY: enter escape space left up right i f10 f11 p pause m, or a decimal key code 1..255.\n"
    "  Within one frame releases come before presses.\n"
    "\n"
    "Ending: after the last frame the runner holds Escape for one more pass, so the game's quit\n"
    "sequence runs (a pending high score is saved, sounds stop, the display closes); with\n"
    "--no-quit it simply stops. If the script quits earlier, the run ends there.\n"
    "\n"
    "JSON fields: frames (passes run), steps (logic steps run), seed, score, hiScore, level,\n"
    "lives, energy, maxEnergy, mud, maxMud, cameraX, playerX, playerY, dying, gameOver,\n"
    "titleScreen, baseTimer, inPit, superTimer, firePower, hazards (alive hazards), quit (the\n"
    "loop ended), displayLost, appDir.\n"
    "\n"
    "Replays start from the files in the app directory (none in the default temporary one); the\n"
    "\"frames\" value of a replayed run leaves out a last pass that only quit with Escape, as\n"
    "the recording run did.\n"
    "\n"
    "Exit status: 0 on success, 1 when start-up, a snapshot, the display or writing the replay\n"
    "failed, 2 for bad arguments (a file named for --keys, --replay or --record that is not a\n"
    "regular file too) and for a replay file that is damaged or of another version, 3 for a\n"
    "replay without its end line (a recording cut short), played to its last whole frame.\n";

// One scripted event, applied before its pass. Window events are told apart from keys by a
// negative key and always carry down=true. tap is set only by F:tap.
struct KeyEvent {
    int frame;
    int key;  // a key code, or a window event: -1 close, simFocusLost, simFocusGained
    bool down;
    bool tap = false;  // down and up again before the same pass
};

// Everything parseArgs gathers. The defaults run 600 passes of 1000/60 ms each on seed 1, which is
// ten virtual seconds.
struct Options {
    int seed = 1;
    int frames = 600;
    // Milliseconds of successive passes, used in turn and repeated. It is never empty:
    // --ms-per-frame sets one value and --ms-pattern refuses an empty list.
    std::vector<double> msPattern{1000.0 / 60.0};
    std::vector<KeyEvent> events;
    // Frame number to the PNG paths written after that pass. One frame may take several paths, all
    // written from the same canvas.
    std::map<int, std::vector<std::string>> snapshots;
    std::string appDir;
    bool skipTitle = false;
    bool draw = true;
    bool quitAtEnd = true;
    bool autoplay = false;
    AutoplayStyle player = AutoplayStyle::Basic;
    double noisePerMinute = 0;
    std::string recordPath;
    std::string replayPath;
    std::string soundLogPath;
    bool drawAll = false;
    bool progress = false;
    bool openGl = false;
    bool printRecord = false;
    bool board = false;
    std::vector<std::string> runOptions;  // options given that shape the run (refused with --replay)
};

// Only the first message is kept, so it names the problem that stopped parsing.
std::string badArgument;  // the first problem found while parsing

// Stores the message if none is stored yet and always returns false, so callers can write return
// fail(...).
bool fail(const std::string& message) {
    if (badArgument.empty()) badArgument = message;
    return false;
}

// A whole decimal number within [low, high]. errno catches values that strtol clamps:
// "99999999999999999999" sets ERANGE and fails even where long is 64-bit. "12abc" fails on its
// trailing letters.
bool parseInt(const std::string& text, long low, long high, int& out) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    long value = std::strtol(text.c_str(), &end, 10);
    if (errno || *end || value < low || value > high) return false;
    out = static_cast<int>(value);
    return true;
}

// Accepts a finite decimal from 0 to 1e7 and keeps fractions, so "16.5" stays 16.5. strtod also
// accepts "inf" and "nan", which isfinite turns away.
bool parseMs(const std::string& text, double& out) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    double value = std::strtod(text.c_str(), &end);
    if (errno || *end || !std::isfinite(value) || value < 0 || value > 1e7) return false;
    out = value;
    return true;
}

// getline drops a final empty field, so a trailing separator adds one back. "a,b," gives a, b and
// an empty part, which parseMs then refuses. "" gives no parts at all, which is why --ms-pattern
// "" reports that it needs a value.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator)) parts.push_back(part);
    if (!text.empty() && text.back() == separator) parts.push_back("");
    return parts;
}

// The name is looked up after lowerCase. Otherwise the text must be a code from 1 to
// keyCodeCount-1. A return of 0 means unknown, so code 0 itself is never accepted.
int keyCode(const std::string& name) {
    static const std::map<std::string, int> names = {
        {"enter", KeyEnter}, {"escape", KeyEscape}, {"space", KeySpace}, {"left", KeyLeft},
        {"up", KeyUp},       {"right", KeyRight},   {"i", KeyI},         {"f10", KeyF10},
        {"f11", KeyF11},     {"p", KeyP},           {"pause", KeyPause}, {"m", KeyM},
    };
    std::string lower = lowerCase(name);
    auto it = names.find(lower);
    if (it != names.end()) return it->second;
    int code = 0;
    if (parseInt(name, 1, keyCodeCount - 1, code)) return code;
    return 0;
}

// Turns one FRAME:ACTION[:KEY[:COUNT]] word into one or two KeyEvents. press at 5 gives down at 5
// and up at 6. hold:KEY:3 at 10 gives down at 10 and up at 13. Frames and counts are each capped
// at 1e9, so frame + count stays within int.
bool parseKeyEvent(const std::string& event, Options& options) {
    std::vector<std::string> parts = split(event, ':');
    int frame = 0;
    if (parts.size() < 2 || !parseInt(parts[0], 0, 1000000000, frame))
        return fail("bad key event '" + event + "' (expected FRAME:ACTION[:KEY[:COUNT]])");
    const std::string& action = parts[1];
    static const std::map<std::string, int> windowEvents = {
        {"close", -1}, {"blur", simFocusLost}, {"focus", simFocusGained}};
    auto window = windowEvents.find(action);
    // Window actions are stored with down=true and a negative key. Any extra part, as in
    // 5:close:x, is refused.
    if (window != windowEvents.end()) {
        if (parts.size() != 2) return fail("bad key event '" + event + "' (" + action + " takes no key)");
        options.events.push_back({frame, window->second, true});
        return true;
    }
    if (parts.size() < 3) return fail("bad key event '" + event + "' (no key named)");
    int key = keyCode(parts[2]);
    if (!key) return fail("unknown key '" + parts[2] + "' in '" + event + "'");
    // Each action needs its exact number of parts, so 5:press:space:2 is refused rather than read
    // as a hold.
    if (action == "press" && parts.size() == 3) {
        options.events.push_back({frame, key, true});
        options.events.push_back({frame + 1, key, false});
    } else if (action == "tap" && parts.size() == 3) {
        options.events.push_back({frame, key, true, true});
    } else if (action == "hold" && parts.size() == 4) {
        int count = 0;
        if (!parseInt(parts[3], 1, 1000000000, count))
            return fail("bad hold count in '" + event + "' (a whole number of frames, 1 or more)");
        options.events.push_back({frame, key, true});
        options.events.push_back({frame + count, key, false});
    } else if (action == "down" && parts.size() == 3) {
        options.events.push_back({frame, key, true});
    } else if (action == "up" && parts.size() == 3) {
        options.events.push_back({frame, key, false});
    } else {
        return fail("bad key event '" + event +
                    "' (actions: press, tap, hold:KEY:COUNT, down, up, close, blur, focus)");
    }
    return true;
}

// A path given on the command line, resolved against the folder the runner was started from:
// start-up moves into the app folder, and a relative name must not follow it there.
std::string fromStartFolder(const std::string& path) { return absolutePath(path); }

// The longest line of a key script and the most events it may hold: a damaged or foreign file
// is refused as it is read and never fills the memory.
constexpr size_t maxKeyLine = 4096;
// The event count is checked after each whole line, so a script can pass the limit by one line's
// events before it is refused.
constexpr size_t maxScriptEvents = 1000000;

// A file the runner reads or writes by name: a regular file (or, for one it writes, none yet in
// a folder that exists). Checked before the run starts, so a long run never ends in a name it
// cannot write; the file itself is written through a temporary renamed over it.
bool regularFileOption(const char* option, const std::string& path, bool mayBeMissing) {
    // A name that does not exist yet passes only when it may be missing and its parent folder
    // exists. For example, out/shot.png with no out folder is refused here, before any pass runs.
    switch (pathKind(path)) {
    case PathKind::Regular: return true;
    case PathKind::Missing: {
        if (!mayBeMissing) return fail(std::string(option) + ": cannot read '" + path + "': no such file");
#ifdef _WIN32
        // std::filesystem would read the narrow path in the local code page, not as UTF-8.
        const std::string folder = splitPath(path, true).folder;
#else
        const std::string folder = std::filesystem::path(path).parent_path().string();
#endif
        switch (pathKind(folder)) {
        case PathKind::Folder: return true;
        case PathKind::Missing: return fail(std::string(option) + ": cannot write '" + path + "': no folder " + folder);
        case PathKind::Unknown:
            return fail(std::string(option) + ": cannot write '" + path + "': " + folder + ": " + fileError());
        default: return fail(std::string(option) + ": cannot write '" + path + "': " + folder + " is not a folder");
        }
    }
    case PathKind::Folder: return fail(std::string(option) + ": '" + path + "' is a directory, not a file");
    case PathKind::Other:
        return fail(std::string(option) + ": '" + path + "' is not a regular file (a FIFO or a device?)");
    // An unknown kind falls through to the general message, which carries fileError().
    case PathKind::Unknown: break;
    }
    return fail(std::string(option) + ": cannot use '" + path + "': " + fileError());
}

// readLine is asked for one byte more than maxKeyLine, and a line that comes back longer is
// refused as not a key script. Each remaining line has its comment cut, is split on whitespace and
// parsed word by word, stopping at the first bad word.
bool parseKeyFile(const std::string& path, Options& options) {
    if (!regularFileOption("--keys", path, false)) return false;
    Stream* in = readFile(path);
    if (!in) return fail("cannot read key script '" + path + "': " + fileError());
    bool ok = true;
    for (int lineNo = 1; ok && !streamEof(in); lineNo++) {
        std::string line = readLine(in, maxKeyLine + 1);
        if (line.size() > maxKeyLine) {
            ok = fail("key script '" + path + "' line " + std::to_string(lineNo) + " is too long (not a key script?)");
            break;
        }
        // A # anywhere ends the line, even inside a word, so 5:press:space#jump keeps
        // 5:press:space.
        size_t hash = line.find('#');
        if (hash != std::string::npos) line.resize(hash);
        std::istringstream words(line);
        std::string word;
        while (ok && words >> word) ok = parseKeyEvent(word, options);
        if (ok && options.events.size() > maxScriptEvents)
            ok = fail("key script '" + path + "' holds more than " + std::to_string(maxScriptEvents) + " events");
    }
    // Tells a read error that ended the loop apart from a plain end of file.
    if (ok && streamReadFailed(in)) ok = fail("cannot read key script '" + path + "': " + fileError());
    closeStream(in);
    return ok;
}

// Reads options in command-line order and stops at the first problem, left in badArgument, or at
// --help. It then checks combinations: --print-record only with --appdir, --replay with no
// run-shaping option, and otherwise that --draw and --board with --record are absent and that
// snapshot frames lie below --frames.
bool parseArgs(int argc, char** argv, Options& options, bool& help) {
    // Takes the option's value and moves i past it. A missing value fails with the option named.
    auto value = [&](int& i, std::string& out) {
        if (i + 1 >= argc) return fail(std::string(argv[i]) + " needs a value");
        out = argv[++i];
        return true;
    };
    for (int i = 1; i < argc; i++) {
        std::string arg = argv[i];
        std::string v;
        if (arg == "--help" || arg == "-h") {
            help = true;
            return true;
        } else if (arg == "--seed") {
            // Run-shaping options are noted in the order given. With --replay, the first one noted
            // is named in the refusal.
            options.runOptions.push_back(arg);
            if (!value(i, v)) return false;
            // The full 32-bit range is accepted, negatives included; -2147483647L - 1 spells the
            // lowest value without overflowing the literal.
            if (!parseInt(v, -2147483647L - 1, 2147483647L, options.seed))
                return fail("--seed needs a 32-bit integer, not '" + v + "'");
        } else if (arg == "--frames") {
            options.runOptions.push_back(arg);
            if (!value(i, v)) return false;
            if (!parseInt(v, 0, 1000000000, options.frames))
                return fail("--frames needs a whole number 0 or more, not '" + v + "'");
        } else if (arg == "--ms-per-frame") {
            options.runOptions.push_back(arg);
            if (!value(i, v)) return false;
            double ms = 0;
            if (!parseMs(v, ms)) return fail("--ms-per-frame needs milliseconds 0 or more, not '" + v + "'");
            // --ms-per-frame and --ms-pattern each replace the whole pattern, so whichever comes
            // last on the line wins.
            options.msPattern = {ms};
        } else if (arg == "--ms-pattern") {
            options.runOptions.push_back(arg);
            if (!value(i, v)) return false;
            std::vector<double> pattern;
            for (const std::string& part : split(v, ',')) {
                double ms = 0;
                if (!parseMs(part, ms))
                    return fail("--ms-pattern needs milliseconds separated by commas, not '" + v + "'");
                pattern.push_back(ms);
            }
            if (pattern.empty()) return fail("--ms-pattern needs at least one value");
            options.msPattern = pattern;
        } else if (arg == "--key") {
            options.runOptions.push_back(arg);
            if (!value(i, v) || !parseKeyEvent(v, options)) return false;
        } else if (arg == "--keys") {
            options.runOptions.push_back(arg);
            if (!value(i, v) || !parseKeyFile(fromStartFolder(v), options)) return false;
        } else if (arg == "--snapshot") {
            if (!value(i, v)) return false;
            // Split at the first colon only, so a path that holds colons, such as
            // 5:C:/shots/a.png, keeps them.
            size_t colon = v.find(':');
            int frame = 0;
            if (colon == std::string::npos || colon + 1 == v.size() ||
                !parseInt(v.substr(0, colon), 0, 1000000000, frame))
                return fail("--snapshot needs FRAME:PATH, not '" + v + "'");
            options.snapshots[frame].push_back(fromStartFolder(v.substr(colon + 1)));
            // The path is stored before it is checked. A failed check ends parsing, so the stored
            // entry is never used.
            if (!regularFileOption("--snapshot", options.snapshots[frame].back(), true)) return false;
        } else if (arg == "--appdir") {
            if (!value(i, v)) return false;
            if (v.empty()) return fail("--appdir needs a directory");
            options.appDir = fromStartFolder(v);
        } else if (arg == "--skip-title") {
            options.runOptions.push_back(arg);
            options.skipTitle = true;
        } else if (arg == "--no-draw") {
            options.draw = false;
        } else if (arg == "--no-quit") {
            options.runOptions.push_back(arg);
            options.quitAtEnd = false;
        } else if (arg == "--autoplay") {
            options.runOptions.push_back(arg);
            options.autoplay = true;
        } else if (arg == "--player") {
            options.runOptions.push_back(arg);
            if (!value(i, v)) return false;
            if (!autoplayStyleNamed(v.c_str(), options.player))
                return fail("--player needs basic or planner, not '" + v + "'");
            // Naming a player turns autoplay on, so --autoplay need not be given as well.
            options.autoplay = true;
        } else if (arg == "--noise") {
            options.runOptions.push_back(arg);
            if (!value(i, v)) return false;
            // A fractional rate such as 0.5, one press about every two minutes, is read through
            // parseMs and capped at 3600.
            if (!parseMs(v, options.noisePerMinute) || options.noisePerMinute > 3600)
                return fail("--noise needs key presses per minute, 0 to 3600, not '" + v + "'");
        } else if (arg == "--record") {
            options.runOptions.push_back(arg);
            if (!value(i, v)) return false;
            if (v.empty()) return fail("--record needs a file name");
            options.recordPath = fromStartFolder(v);
            if (!regularFileOption("--record", options.recordPath, true)) return false;
        } else if (arg == "--replay") {
            if (!value(i, v)) return false;
            if (v.empty()) return fail("--replay needs a file name");
            options.replayPath = fromStartFolder(v);
            if (!regularFileOption("--replay", options.replayPath, false)) return false;
        } else if (arg == "--print-record") {
            options.printRecord = true;
        } else if (arg == "--sound-log") {
            if (!value(i, v)) return false;
            if (v.empty()) return fail("--sound-log needs a file name");
            options.soundLogPath = fromStartFolder(v);
            if (!regularFileOption("--sound-log", options.soundLogPath, true)) return false;
        } else if (arg == "--draw") {
            options.drawAll = true;
        } else if (arg == "--board") {
            options.runOptions.push_back(arg);
            options.board = true;
        } else if (arg == "--progress") {
            options.progress = true;
        } else if (arg == "--opengl") {
            options.openGl = true;
        } else {
            return fail("unknown option '" + arg + "'");
        }
    }
    // --print-record only reads DIR's settings file. Any run option, replay or snapshot with it is
    // refused.
    if (options.printRecord) {
        if (options.appDir.empty()) return fail("--print-record needs --appdir DIR");
        if (!options.runOptions.empty() || !options.replayPath.empty() || !options.snapshots.empty())
            return fail("--print-record goes with --appdir alone");
        return true;
    }
    if (!options.replayPath.empty()) {
        if (!options.runOptions.empty())
            return fail(options.runOptions.front() +
                        " would change the replayed run; --replay takes only "
                        "--snapshot, --appdir, --draw, --no-draw, --opengl and --sound-log");
        // Returning here skips the --frames snapshot check below; --board with --replay is already
        // refused, since --board is a run option.
        return true;  // snapshot frames are checked against the replay once it is read
    }
    // Without a replay every frame is drawn unless --no-draw is given, so --draw has nothing to
    // add.
    if (options.drawAll) return fail("--draw goes with --replay (other runs draw every frame already)");
    if (options.board && !options.recordPath.empty())
        return fail("--board records each game itself (last-run.replay in the app directory): not with --record");
    // With --frames 600, snapshots of frames 0 to 599 are accepted.
    for (const auto& [frame, paths] : options.snapshots)
        if (frame >= options.frames)
            return fail("--snapshot frame " + std::to_string(frame) + " is not below --frames " +
                        std::to_string(options.frames));
    return true;
}

// SIGTERM, SIGINT or SIGHUP: the run stops after its pass, and the runner's own temporary
// folder is removed before it exits.
volatile std::sig_atomic_t stopSignal = 0;
// Only stores the number. The loops check stopSignal between passes, and run() removes a temporary
// folder and exits with 128 plus the number, e.g. 143 for SIGTERM.
void noteStop(int signal) { stopSignal = signal; }

// Saves the snapshots of one pass (after it ran); false when one could not be written.
bool saveSnapshots(const Options& options, int frame, bool running) {
    auto shots = options.snapshots.find(frame);
    if (shots == options.snapshots.end()) return true;
    bool ok = true;
    // Every path of the frame is tried even after one fails. When the pass ended the loop, nothing
    // was presented, so each path is reported instead of written.
    for (const std::string& path : shots->second) {
        if (!running) {
            std::fprintf(stderr, "fangorama-sim: no snapshot of frame %d: the loop ended there\n", frame);
            ok = false;
        } else if (!saveCanvasPng(path)) {
            std::fprintf(stderr, "fangorama-sim: cannot write snapshot '%s': %s\n", path.c_str(), fileError().c_str());
            ok = false;
        }
    }
    return ok;
}

// A replayed run: the file's seed, start and passes, nothing else. The file is read through
// once to check it (a damaged one is refused before anything runs), then played as it is read
// again, so memory stays bounded whatever the replay's length.
// --progress: the run's milestones on stderr.
struct Progress {
    // The last values seen, compared with the game's globals (level, ::lives, ::gameOver) after
    // each pass; a line is printed only when one changes.
    int bestLevel = 1;
    int lives = 3;
    bool gameOver = false;
    int games = 1;
    // bestLevel is never reset, so a later game prints a level only when it beats every earlier
    // game. A rise in lives, as at a new game, prints nothing but is remembered. games counts each
    // return from game over to play.
    void after(int frame) {
        if (level > bestLevel) {
            bestLevel = level;
            std::fprintf(stderr, "frame %d: level %d (game %d)\n", frame, level, games);
        }
        if (::lives < lives) std::fprintf(stderr, "frame %d: life lost at level %d\n", frame, level);
        if (::gameOver && !gameOver) std::fprintf(stderr, "frame %d: game over at level %d\n", frame, level);
        if (!::gameOver && gameOver) games++;
        lives = ::lives;
        gameOver = ::gameOver;
    }
};

int replayRun(const Options& options, bool temporaryDir) {
    ReplayReader reader;
    int seed = 0, start = 0;
    std::string error;
    int frameCount = 0;
    // Decided by the file's final frame alone, as the first reading goes through it.
    bool lastQuits = false;  // the last pass only quit with Escape
    bool cut = false;        // no end line: a recording cut short, played to its last whole frame
    if (openReplay(options.replayPath, reader, seed, start, error)) {
        // acceptCut lets a file without its end line be read to its last whole frame; reader.cut
        // then says so.
        reader.acceptCut = true;
        ReplayFrame frame;
        ReplayStep step;
        while ((step = nextReplayFrame(reader, frame, error)) == ReplayStep::Frame) {
            frameCount++;
            // Only a frame whose sole event is an Escape press counts. A final frame holding
            // Escape down and Space up does not.
            lastQuits = frame.events.size() == 1 && frame.events[0].key == KeyEscape && frame.events[0].down;
        }
        // A normal end clears the message, so only a damaged file or one of another version leaves
        // error set and returns 2 before anything runs.
        if (step == ReplayStep::End) error.clear();
        cut = reader.cut;
    }
    closeReplay(reader);
    if (!error.empty()) {
        std::fprintf(stderr, "fangorama-sim: %s\n", error.c_str());
        return 2;
    }
    // Snapshot frames could not be checked during parsing. They are checked here against the frame
    // count from the first reading.
    for (const auto& [frame, paths] : options.snapshots) {
        if (frame >= frameCount) {
            std::fprintf(stderr, "fangorama-sim: --snapshot frame %d is not below the replay's %d frames\n", frame,
                         frameCount);
            return 2;
        }
    }
    // The seed and start are read again from the same header for the run itself.
    if (!openReplay(options.replayPath, reader, seed, start, error)) {
        std::fprintf(stderr, "fangorama-sim: %s\n", error.c_str());
        return 2;
    }
    reader.acceptCut = true;
    SimDriver sim;
    // The run starts from the file's seed and start time; the clock and keys of each pass then
    // come from its frames.
    if (!simStart(sim, seed, start)) {
        closeReplay(reader);
        std::fprintf(stderr, "fangorama-sim: start-up failed: %s\n", platformError().c_str());
        return 1;
    }
    int status = 0;
    ReplayFrame frame;
    ReplayStep step = ReplayStep::Frame;
    for (int pass = 0; !sim.ended && !stopSignal && (step = nextReplayFrame(reader, frame, error)) == ReplayStep::Frame;
         pass++) {
        // Drawing is on only for passes that need it: all of them with --draw, otherwise just
        // snapshot frames.
        headlessSetDrawing(options.drawAll || options.snapshots.count(pass) > 0);
        simStep(sim, frame.time, frame.events);
        if (!saveSnapshots(options, pass, !sim.ended)) status = 1;
    }
    headlessSetDrawing(true);
    closeReplay(reader);
    // The first reading found the file whole, so a failure now means it changed in between. The
    // run is abandoned with status 2 and no JSON line.
    if (step == ReplayStep::Failed) {
        // Changed since it was checked.
        std::fprintf(stderr, "fangorama-sim: %s\n", error.c_str());
        platformShutdown();
        return 2;
    }
    if (frameLoop.displayLost) {
        std::fprintf(stderr, "fangorama-sim: the display could not be reopened\n");
        status = 1;
    }
    // The recording run did not count its closing Escape pass; neither does the replay.
    int frames = sim.frames;
    // A recorded run whose closing Escape ended the game is reported one pass shorter, matching
    // the count the recording run printed.
    if (sim.ended && lastQuits) frames--;
    // A temporary app folder is printed as empty, since run() removes it before exiting.
    std::printf("%s\n", runValuesJson(frames, seed, sim.ended, temporaryDir ? "" : options.appDir).c_str());
    platformShutdown();
    if (cut) {
        std::fprintf(stderr, "fangorama-sim: %s has no end line (cut short by a crash?): played its %d whole frames\n",
                     options.replayPath.c_str(), frameCount);
        // A cut-short replay gives status 3 only when nothing else has already failed.
        if (status == 0) status = 3;
    }
    return status;
}

// A run driven by the script, the automated player and key noise, recorded on request.
int scriptedRun(Options& options, bool temporaryDir) {
    SimDriver sim;
    // The start time is 0 here. The last argument asks for recording only when --record was given,
    // and sim.record is what saveReplay writes at the end.
    if (!simStart(sim, options.seed, 0, !options.recordPath.empty())) {
        std::fprintf(stderr, "fangorama-sim: start-up failed: %s\n", platformError().c_str());
        return 1;
    }
    headlessSetDrawing(options.draw);
    if (options.board) {
        sim.board = true;
        boardStartUp();
    }
    if (options.skipTitle) {
        // The Enter press is added after parsing and sorted with the script's events, so a script
        // may still act on frame 0.
        options.events.push_back({0, KeyEnter, true});
        options.events.push_back({1, KeyEnter, false});
    }

    // Releases before presses within one frame; otherwise the script's order.
    std::stable_sort(options.events.begin(), options.events.end(), [](const KeyEvent& a, const KeyEvent& b) {
        if (a.frame != b.frame) return a.frame < b.frame;
        return !a.down && b.down;
    });

    Autoplayer player;
    player.style = options.player;
    Progress progress;
    // The noise has its own generator seeded from --seed, so the same options give the same
    // presses.
    KeyNoise noise = makeKeyNoise(options.seed, options.noisePerMinute);
    double clock = 0;
    size_t next = 0;
    size_t beat = 0;
    bool focused = true;
    bool pausedByKey = false;
    auto advanceClock = [&] {
        // Adds the next pattern value and truncates to whole milliseconds, with 1e-6 absorbing
        // float error. At 1000/60 ms, passes read 16, 33, 50, and so on, and pass 60 reads 1000
        // rather than 999.
        clock += options.msPattern[beat++ % options.msPattern.size()];
        return static_cast<int>(static_cast<long long>(std::floor(clock + 1e-6)));
    };

    int status = 0;
    int frames = 0;
    bool running = true;
    for (int frame = 0; frame < options.frames && running && !stopSignal; frame++) {
        std::vector<ReplayEvent> events;
        bool held[256];
        // A working copy of the driver's held keys, updated as events are added. The automated
        // player and the noise then see the keys as they will be before this pass.
        std::copy(std::begin(sim.held), std::end(sim.held), held);
        // Events are sorted by frame, so every event for this pass or earlier is taken. Events at
        // or beyond --frames are never applied.
        for (; next < options.events.size() && options.events[next].frame <= frame; next++) {
            const KeyEvent& e = options.events[next];
            if (e.key < 0) {
                events.push_back({e.key, true});
                if (e.key == simFocusLost) {
                    focused = false;
                    std::fill(std::begin(held), std::end(held), false);  // the driver lets go
                } else if (e.key == simFocusGained) {
                    focused = true;
                }
            } else if (isPauseKey(e.key)) {
                events.push_back({e.key, e.down});
                // Only the press toggles the pause; its release is passed on without changing it.
                if (e.down) pausedByKey = !pausedByKey;
                if (pausedByKey) std::fill(std::begin(held), std::end(held), false);  // the driver lets go
            } else if (e.tap) {
                events.push_back({e.key, true});
                events.push_back({e.key, false});
                // A tap leaves the key up for the pass, so the working copy stays false.
                held[e.key] = false;
            } else {
                events.push_back({e.key, e.down});
                held[e.key] = e.down;
            }
        }
        // No key reaches a window without the focus, and the player who paused presses none.
        bool away = !focused || pausedByKey;
        if (options.autoplay && !away) {
            // The player's keys come after the script's, as transitions from the working copy to
            // what it decided.
            for (const ReplayEvent& e : keyTransitions(held, autoplayDecide(player))) {
                events.push_back(e);
                held[e.key] = e.down;
            }
        }
        if (!away) addKeyNoise(noise, held, events);
        bool snapshot = options.snapshots.count(frame) > 0;
        // With --no-draw, drawing is switched on for a snapshot pass only and off again after it.
        if (snapshot && !options.draw) headlessSetDrawing(true);
        running = simStep(sim, advanceClock(), events);
        frames++;
        // Progress is checked after every pass, so each milestone line names the frame it happened
        // on.
        if (options.progress) progress.after(frame);
        if (snapshot && !options.draw) headlessSetDrawing(false);
        if (!saveSnapshots(options, frame, running)) status = 1;
    }
    // Gives a sent run up to five seconds beyond the board's own timeout to be answered before the
    // quit pass.
    if (options.board) boardWaitForAnswers((boardTimeoutSeconds + 5) * 1000);
    // The closing Escape pass is not counted in frames. It does not run if the script already
    // ended the loop or --no-quit was given.
    if (running && options.quitAtEnd) running = simStep(sim, advanceClock(), {{KeyEscape, true}});
    if (frameLoop.displayLost) {
        std::fprintf(stderr, "fangorama-sim: the display could not be reopened\n");
        status = 1;
    }

    std::string values = runValuesJson(frames, options.seed, !running, temporaryDir ? "" : options.appDir);
    if (options.board) {
        // The send screen's panel, quoted as JSON: its texts hold no quote or backslash.
        values.insert(values.size() - 1, ",\"board\":\"" + boardPanelText() + "\"");
        boardQuit();
    }
    std::printf("%s\n", values.c_str());
    platformShutdown();
    if (!options.recordPath.empty()) {
        std::string error;
        // The replay is saved after the closing Escape pass, so it holds that pass as well.
        if (!saveReplay(options.recordPath, sim.record, error)) {
            std::fprintf(stderr, "fangorama-sim: %s\n", error.c_str());
            status = 1;
        }
    }
    return status;
}

int run(int argc, char** argv) {
    Options options;
    bool help = false;
    // Every parsing problem exits 2 with the first message stored by fail().
    if (!parseArgs(argc, argv, options, help)) {
        std::fprintf(stderr, "fangorama-sim: %s (try --help)\n", badArgument.c_str());
        return 2;
    }
    if (help) {
        std::fputs(usage, stdout);
        return 0;
    }

    // --print-record reads DIR's settings file and returns before any signal handler, temporary
    // folder or run is set up.
    if (options.printRecord) {
        int value = 0;
        std::string why;
        if (!readStoredHiScore(options.appDir, value, why)) {
            std::fprintf(stderr, "fangorama-sim: no record: %s\n", why.c_str());
            return 1;
        }
        std::printf("%d\n", value);
        return 0;
    }

    // Handlers are installed only once a run is certain, so the temporary folder made next is
    // removed even when the run is stopped.
    for (int signal : {SIGTERM, SIGINT}) std::signal(signal, noteStop);
#ifdef SIGHUP
    std::signal(SIGHUP, noteStop);  // not on Windows
#endif
    // Without --appdir, each run gets a fresh empty folder and so starts with no stored files.
    bool temporaryDir = options.appDir.empty();
    if (temporaryDir) {
        std::error_code error;
        std::filesystem::path base = std::filesystem::temp_directory_path(error);
        if (error) base = "/tmp";
        std::string made = makeTempDir(base.generic_string(), "fangorama-sim");
        if (made.empty()) {
            std::fprintf(stderr, "fangorama-sim: cannot create a temporary directory in %s: %s\n",
                         base.generic_string().c_str(), fileError().c_str());
            return 1;
        }
        options.appDir = made;
    } else if (!makeFolders(options.appDir)) {
        std::fprintf(stderr, "fangorama-sim: '%s' is not a usable directory: %s\n", options.appDir.c_str(),
                     fileError().c_str());
        return 2;
    }
    appDirOverride = options.appDir;
    // The app folder is set before either run starts, so all of the game's files go there.
    keepRecordInFilesFolder(true);  // a tool's run never writes the player's own record
    if (options.openGl) headlessSetCanvas(HeadlessCanvas::OpenGl);

    std::string soundLog;
    // Sound events are collected in memory for the whole run and written afterwards through
    // replaceFile. A write failure raises the status only when the run itself succeeded.
    if (!options.soundLogPath.empty()) recordSoundEvents(&soundLog);
    int status = options.replayPath.empty() ? scriptedRun(options, temporaryDir) : replayRun(options, temporaryDir);
    recordSoundEvents(nullptr);
    if (!options.soundLogPath.empty()) {
        Stream* out = replaceFile(options.soundLogPath);
        if (out != nullptr) writeBytes(out, soundLog.data(), soundLog.size());
        if (out == nullptr || !closeStream(out)) {
            std::fprintf(stderr, "fangorama-sim: cannot write the sound log %s: %s\n", options.soundLogPath.c_str(),
                         fileError().c_str());
            if (status == 0) status = 1;
        }
    }
    if (temporaryDir) {
        std::error_code error;
        // Removed whatever the run's status, including after a stop signal.
        std::filesystem::remove_all(options.appDir, error);
    }
    if (stopSignal) {
        std::fprintf(stderr, "fangorama-sim: stopped by signal %d\n", static_cast<int>(stopSignal));
        // A stop signal overrides any other status, e.g. 130 for SIGINT.
        return 128 + stopSignal;
    }
    return status;
}

}  // namespace

// Nothing escapes as an abort: any exception left is one line and status 1.
int main(int argc, char** argv) {
    // Arguments are prepared before any parsing, so the paths given reach the file functions
    // through useUtf8Arguments first.
    useUtf8Arguments(argc, argv);
    try {
        return run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "fangorama-sim: internal error: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "fangorama-sim: internal error\n");
    }
    return 1;
}
