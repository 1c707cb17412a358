// The game.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "shell/shell.h"
#include "sim/attract.h"
#include "sim/board.h"
#include "sim/replay.h"
#include "sim/watch.h"

#ifdef __EMSCRIPTEN__
const FgEmbeddedEntry* const demoTable = nullptr;  // the page keeps its first download small
#else
extern "C" const FgEmbeddedEntry fg_table_demos[];
const FgEmbeddedEntry* const demoTable = fg_table_demos;
#endif

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "run/state.h"
#include "sim/driver.h"
#include "storage/storage.h"
#endif

namespace {

#ifdef __EMSCRIPTEN__
// What a tap means to the page: 0 title (start), 1 play, 2 a life lost (continue), 3 game over
// (start again).
int pageMode() {
    if (titleScreen == 1) return 0;
    if (gameOver == 1) return 3;
    return dying == 1 && lives >= 1 ? 2 : 1;
}

bool wasPaused = false;
std::string runValues;

// In the browser the page owns the loop: the browser calls one pass per display refresh (its
// animation frame, as vsync paces the desktop loop) and gets control back between passes.
void browserPass() {
    bool going = framePass();
    // A page may be closed while it stands paused: a record not saved yet is saved as the pause
    // begins.
    bool paused = platformPaused();
    if (paused && !wasPaused) saveHiScoreBeforeExit();
    wasPaused = paused;
    EM_ASM(if (Module['onFrame']) Module['onFrame']($0, $1, $2, $3), score, hiScore, pageMode(), paused);
    if (going) return;
    emscripten_cancel_main_loop();
    platformShutdown();
    EM_ASM(if (Module['onGameEnd']) Module['onGameEnd'](););
}
#endif

// A failure that ends the game: one line on stderr, and in a message box where there is no
// console to read it (Windows). Returns the exit status.
int fail(int status, const std::string& line) {
    std::fprintf(stderr, "fangorama: %s\n", line.c_str());
    showFailureBox(line);
    return status;
}

#ifndef __EMSCRIPTEN__
// Watches a replay with the game's files in a scratch folder: the run starts from no record, as
// in the runner, and nothing of the player's is written.
int watch(const std::string& replayPath, int pauseAt) {
    std::error_code error;
    std::filesystem::path base = std::filesystem::temp_directory_path(error);
    if (error) base = "/tmp";
    std::string scratch = makeTempDir(base.generic_string(), "fangorama-watch");
    if (scratch.empty()) {
        return fail(1, "cannot create a temporary folder in " + base.generic_string() + ": " + fileError());
    }
    appDirOverride = scratch;
    int status = watchReplay(replayPath, pauseAt);
    std::filesystem::remove_all(scratch, error);
    return status;
}
#endif

int run(int argc, char** argv) {
    std::string recordPath;
    std::string replayPath;
    int pauseAt = -1;
    int seed = 0;
    bool seeded = false;
    for (int i = 1; i < argc; i++) {
        if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) {
            std::printf(
                "usage: fangorama [--help] [--version] [--fullscreen | --windowed] [--mute]\n"
                "                 [--seed N] [--record FILE] [--replay FILE]\n\n"
                "Rororu rides his beast along an endless track.\n"
                "Keys: Up jump, Space throw mud / continue, Left and Right hold back or push,\n"
                "Enter start, D the day's run (the same seed for every player today),\n"
                "S on the game-over screen sends the run (when the options name a server),\n"
                "P or Pause pause, M mute, F11 or Alt+Enter full screen,\n"
                "Escape quit.\n"
                "Gamepads work too: D-pad or left stick move, A jump, X or B throw mud /\n"
                "continue, Start start or pause, Y the day's run (title) or send (game over),\n"
                "Back held for a second quit.\n"
                "The game also pauses while its window has no focus. Full screen and mute are\n"
                "remembered in the file 'options' beside the high score.\n\n"
                "  --fullscreen    start in full screen this time (the options stay as they are)\n"
                "  --windowed      start in a window this time\n"
                "  --mute          start with the sound muted (M turns it back on)\n"
                "  --seed N        start the random numbers from N instead of the clock, so\n"
                "                  the scenery and the game match fangorama-sim --seed N\n"
                "  --record FILE   record every key and the clock of every frame; the replay\n"
                "                  is written to FILE when the game quits and plays back with\n"
                "                  fangorama-sim --replay FILE; the day's run (D on the title)\n"
                "                  and a new game after a game over start the recording again,\n"
                "                  so the file replays the last run\n"
                "  --replay FILE   watch a replay in the window: the same run and pictures as\n"
                "                  fangorama-sim --replay FILE. Space pauses, 1, 2 and 4 set\n"
                "                  the speed, Escape quits; the high score is left alone\n"
                "  --pause-at N    with --replay: stop at frame N, paused (for bug reports)\n");
            return 0;
        }
        if (!std::strcmp(argv[i], "--version")) {
            std::printf("fangorama %s\n", FANGORAMA_VERSION);
            return 0;
        }
        if (!std::strcmp(argv[i], "--fullscreen") || !std::strcmp(argv[i], "--windowed")) {
            runChoices.fullScreen = argv[i][2] == 'f' ? 1 : 0;
            continue;
        }
        if (!std::strcmp(argv[i], "--mute")) {
            runChoices.mute = true;
            continue;
        }
        if (!std::strcmp(argv[i], "--seed")) {
            char* end = nullptr;
            long value = i + 1 < argc ? std::strtol(argv[i + 1], &end, 10) : 0;
            if (i + 1 >= argc || !argv[i + 1][0] || *end || value < 0 || value > 2147483647L) {
                return fail(2, "--seed needs a whole number from 0 to 2147483647");
            }
            seed = static_cast<int>(value);
            seeded = true;
            i++;
            continue;
        }
        if (!std::strcmp(argv[i], "--replay")) {
            if (i + 1 >= argc || !argv[i + 1][0]) {
                return fail(2, "--replay needs a file name (try --help)");
            }
            replayPath = absolutePath(argv[++i]);
            continue;
        }
        if (!std::strcmp(argv[i], "--pause-at")) {
            char* end = nullptr;
            long value = i + 1 < argc ? std::strtol(argv[i + 1], &end, 10) : 0;
            if (i + 1 >= argc || !argv[i + 1][0] || *end || value < 0 || value > 2147483647L) {
                return fail(2, "--pause-at needs a frame number from 0 to 2147483647");
            }
            pauseAt = static_cast<int>(value);
            i++;
            continue;
        }
        if (!std::strcmp(argv[i], "--record")) {
            if (i + 1 >= argc || !argv[i + 1][0]) {
                return fail(2, "--record needs a file name (try --help)");
            }
            // Relative to where the game was started: it moves into its own folder at start.
            recordPath = absolutePath(argv[++i]);
            // Written at quit by replacing the name: a folder or a device there is refused now.
            PathKind kind = pathKind(recordPath);
            if (kind != PathKind::Regular && kind != PathKind::Missing) {
                return fail(2, "--record: '" + recordPath + "' " +
                                   (kind == PathKind::Folder  ? "is a directory, not a file"
                                    : kind == PathKind::Other ? "is not a regular file (a FIFO or a device?)"
                                                              : "cannot be used: " + fileError()));
            }
            continue;
        }
        return fail(2, std::string("unknown option '") + argv[i] + "' (try --help)");
    }
    if (!replayPath.empty()) {
        if (!recordPath.empty() || seeded) {
            return fail(2, "--replay plays the replay's own run: --seed and --record do not go with it");
        }
        PathKind kind = pathKind(replayPath);
        if (kind != PathKind::Regular) {
            return fail(2, "--replay: '" + replayPath + "' " +
                               (kind == PathKind::Missing  ? "does not exist"
                                : kind == PathKind::Folder ? "is a directory, not a file"
                                                           : "is not a regular file"));
        }
#ifdef __EMSCRIPTEN__
        return 2;  // the page watches through its own loop
#else
        return watch(replayPath, pauseAt);
#endif
    }
    if (pauseAt >= 0) {
        return fail(2, "--pause-at goes with --replay");
    }
    bool recording = !recordPath.empty();
    int status = 0;
    // The record is written as the game goes, into a temporary renamed over the name at quit.
    ReplayWriter record;
    int recordSeed = 0;
    bool started = false;
    if (recording) {
        // A recording of this name that a crash cut short is kept, for a bug report.
        if (!keepCrashedRecordings(recordPath).empty())
            std::fprintf(stderr, "fangorama: a recording cut short by a crash is kept as %s.partial\n",
                         recordPath.c_str());
        std::string error;
        if (!openReplayWriter(record, recordPath, error)) return fail(1, error);
        // The seed is a clock reading, as when the game seeds itself, but one the replay can keep.
        recordSeed = seeded ? seed : systemClockMillis();
        started = startUp(Backend::Desktop, recordSeed);
    } else if (seeded) {
        started = startUp(Backend::Desktop, seed);
    } else {
        started = startUp(Backend::Desktop);
    }
    if (!started) {
        std::string why = platformError();
        if (recording) abandonReplayWriter(record);
        platformShutdown();
        return fail(1, "cannot open a display" + (why.empty() ? "" : ": " + why));
    }
#ifdef __EMSCRIPTEN__
    emscripten_set_main_loop(browserPass, 0, false);
    return 0;
#endif
    // Every game is recorded by the board (sim/board.h); --record keeps the whole session's run
    // from its last start in place (a new game after a game over, the day's run) as well.
    boardStartUp();
    unsigned recordedRun = runOrigin.serial;
    if (recording) writeReplayHeader(record, recordSeed, frameLoop.lastTime);
    // A recording keeps one run from its start: the title does not play demos meanwhile.
    attractStartUp(recording ? nullptr : demoTable);
    bool firstPass = true;
    while (true) {
        bool going = true;
        if (attractPass(going)) {
            boardDemoShowing();
            if (!going) break;
            continue;
        }
        boardBeginPass();
        if (!boardBeforePass()) continue;  // the name entry of a run being sent holds the pass
        if (recording && runOrigin.serial != recordedRun) {
            // The run started again in place: the recording starts again with it.
            std::string error;
            abandonReplayWriter(record);
            if (openReplayWriter(record, recordPath, error)) {
                writeReplayHeader(record, runOrigin.seed, runOrigin.start);
            } else {
                status = fail(1, error);
                recording = false;
            }
        }
        recordedRun = runOrigin.serial;
        if (recording) writeReplayFrame(record, {milliSecs(), boardPassEvents()});
        // The pass that starts a new game after a game over leaves the title it passes through
        // undrawn: the game-over screen stays up until the game's first frame.
        bool undrawn = boardRestartedThisPass();
        if (undrawn) headlessSetDrawing(false);
        going = framePass();
        if (undrawn) headlessSetDrawing(true);
        if (!going) break;
        boardAfterPass();
        if (firstPass) {
            noteStartupStep("first frame");
            reportStartupSteps();
            firstPass = false;
        }
    }
    boardQuit();
    platformShutdown();
    if (frameLoop.displayLost) {
        status = fail(1, "the display could not be reopened after a mode switch");
    }
    if (recording) {
        std::string error;
        if (!closeReplayWriter(record, error)) status = fail(1, error);
    }
    return status;
}

}  // namespace

#ifdef __EMSCRIPTEN__
// The run values as the headless runner prints them, for the page's tests.
extern "C" EMSCRIPTEN_KEEPALIVE const char* fangorama_run_values() {
    runValues = runValuesJson(0, 0, false, "");
    return runValues.c_str();
}

// The page copies the settings file another tab stored into DIR: its record is shown and taken
// as saved. 1 when it beats this tab's own settings file (the page copies it over that file),
// 0 when not, or when the stored file is damaged.
extern "C" EMSCRIPTEN_KEEPALIVE int fangorama_stored_record(const char* dir) {
    int value = 0;
    std::string why;
    if (!readStoredHiScore(dir, value, why)) return 0;
    return takeStoredHiScore(value) ? 1 : 0;
}
#endif

// Nothing escapes as an abort: any exception left is one line and status 1.
int main(int argc, char** argv) {
    useUtf8Arguments(argc, argv);
    try {
        return run(argc, argv);
    } catch (const std::exception& e) {
        return fail(1, std::string("internal error: ") + e.what());
    } catch (...) {
        return fail(1, "internal error");
    }
}
