// The headless runner as a person uses it, through the built program: the README's recording
// example with a relative file name, then the same file replayed by its relative name.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "scratch_dir.h"
#include "sim/replay.h"

namespace {

std::string readAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs the runner from dir with the default temporary app folder; returns its exit status.
int runFrom(const std::filesystem::path& dir, const std::string& arguments, const std::string& output) {
    std::string command =
        "cd '" + dir.string() + "' && '" FANGORAMA_BINARY_DIR "/fangorama-sim' " + arguments + " >" + output + " 2>&1";
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST(Runner, RelativeFileNamesAreTheStartFolders) {
    ScratchDir scratch("runner");
    const std::filesystem::path dir = scratch.path;
    std::ofstream(dir / "keys.txt") << "0:press:enter\n";

    ASSERT_EQ(runFrom(dir,
                      "--autoplay --noise 30 --frames 600 --no-draw --keys keys.txt --record run.replay --sound-log "
                      "record.sounds",
                      "record.json"),
              0)
        << readAll(dir / "record.json");
    Replay replay;
    std::string error;
    ASSERT_TRUE(loadReplay((dir / "run.replay").string(), replay, error)) << error;
    EXPECT_EQ(replay.frames.size(), 601u);  // 600 passes and the one that quits

    ASSERT_EQ(runFrom(dir, "--replay run.replay --snapshot 300:shot.png --sound-log replay.sounds", "replay.json"), 0)
        << readAll(dir / "replay.json");
    EXPECT_EQ(readAll(dir / "replay.json"), readAll(dir / "record.json"));
    // The sound log (for the sound check): the replay starts the same sounds at the same times.
    std::string sounds = readAll(dir / "record.sounds");
    EXPECT_EQ(sounds.rfind("0 start 0 intro.ogg\n", 0), 0u) << sounds.substr(0, 200);
    EXPECT_NE(sounds.find(" start 0 musica.ogg\n"), std::string::npos);
    EXPECT_EQ(readAll(dir / "replay.sounds"), sounds);
    EXPECT_TRUE(std::filesystem::is_regular_file(dir / "shot.png"));

    // A folder given as the replay is refused with a reason and exit status 2.
    EXPECT_EQ(runFrom(dir, "--replay .", "folder.txt"), 2);
    EXPECT_NE(readAll(dir / "folder.txt").find("is a directory"), std::string::npos) << readAll(dir / "folder.txt");
}

// The player's pause keys in the key script, the last pause still on when the run quits with
// Escape: the recorded clock stands still through each pause and goes on by one pass after it,
// the replay holds no pause key and plays back to the same values, and the record is saved.
TEST(Runner, PauseKeysRecordAStillClockAndQuitFromThePause) {
    ScratchDir scratch("runner-pause");
    const std::filesystem::path dir = scratch.path;
    std::filesystem::create_directories(dir / "files");
    // Passes paused; the last pause lasts to the pass that quits.
    struct Pause {
        int from, to;
    } pauses[] = {{40, 160}, {700, 1000}, {1500, 1801}};
    std::ofstream(dir / "keys.txt") << "0:press:enter 40:press:p 160:press:p 700:press:pause 1000:tap:pause\n"
                                       "1500:press:p\n";

    ASSERT_EQ(runFrom(dir, "--autoplay --frames 1800 --no-draw --keys keys.txt --appdir files --record run.replay",
                      "record.json"),
              0)
        << readAll(dir / "record.json");
    Replay replay;
    std::string error;
    ASSERT_TRUE(loadReplay((dir / "run.replay").string(), replay, error)) << error;
    for (const Pause& p : pauses) {
        int last = replay.frames[p.from - 1].time;
        EXPECT_GT(last, replay.frames[p.from - 2].time);
        for (int i = p.from; i < p.to && i < static_cast<int>(replay.frames.size()); i++)
            ASSERT_EQ(replay.frames[i].time, last) << "pass " << i;
        if (p.to < static_cast<int>(replay.frames.size())) {
            EXPECT_GE(replay.frames[p.to].time, last + 16) << "pass " << p.to;
            EXPECT_LE(replay.frames[p.to].time, last + 17) << "pass " << p.to;
        }
    }
    for (const ReplayFrame& f : replay.frames)
        for (const ReplayEvent& e : f.events) EXPECT_TRUE(e.key != 80 && e.key != 19) << "a pause key recorded";

    std::string record = readAll(dir / "record.json");
    EXPECT_NE(record.find("\"quit\":true"), std::string::npos) << record;
    EXPECT_EQ(record.find("\"hiScore\":0,"), std::string::npos) << record;
    EXPECT_TRUE(std::filesystem::is_regular_file(dir / "files" / "settings"));
    // The runner prints the stored record, the run's high score.
    ASSERT_EQ(runFrom(dir, "--print-record --appdir files", "stored.txt"), 0) << readAll(dir / "stored.txt");
    std::string hi = record.substr(record.find("\"hiScore\":") + 10);
    EXPECT_EQ(readAll(dir / "stored.txt"), hi.substr(0, hi.find(',')) + "\n");

    ASSERT_EQ(runFrom(dir, "--replay run.replay", "replay.json"), 0) << readAll(dir / "replay.json");
    std::string replayed = readAll(dir / "replay.json");
    // The replay's own temporary folder differs; the run values do not.
    auto values = [](const std::string& json) { return json.substr(0, json.find("\"appDir\"")); };
    EXPECT_EQ(values(replayed), values(record));
}

// A tool's run keeps to its --appdir: a settings file there that cannot be read leaves the
// record unsaved with one line, and the player's own folder is never written.
TEST(Runner, NeverTouchesThePlayersFolder) {
    ScratchDir scratch("runner-own");
    const std::filesystem::path dir = scratch.path;
    std::filesystem::create_directories(dir / "files" / "settings");  // cannot be read as a file
    std::filesystem::create_directories(dir / "xdg");
    const std::string command = "cd '" + dir.string() + "' && XDG_DATA_HOME='" + (dir / "xdg").string() +
                                "' '" FANGORAMA_BINARY_DIR
                                "/fangorama-sim' --appdir files --skip-title --autoplay --frames 3000 --no-draw "
                                ">out.json 2>err.txt";
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << readAll(dir / "err.txt");
    EXPECT_TRUE(std::filesystem::is_empty(dir / "xdg"));
    const std::string told = readAll(dir / "err.txt");
    EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 1) << told;
    EXPECT_NE(told.find("no new record can be kept"), std::string::npos) << told;
    EXPECT_NE(readAll(dir / "out.json").find("\"hiScore\":"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_directory(dir / "files" / "settings"));
}

// Names that are no regular file, files in folders that do not exist, or folders that cannot be
// made: one line with its reason and status 2 from both programs before any run, never a hang
// (each run is bounded by a timeout) nor an abort, and what is under the name is left as it was.
TEST(Runner, OddPathsAreRefusedWithOneLine) {
    ScratchDir scratch("runner-odd");
    const std::filesystem::path dir = scratch.path;
    std::filesystem::create_directories(dir / "folder");
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
    std::ofstream(dir / "file") << "x";
    std::ofstream(dir / "long.keys") << "0:press:enter " << std::string(100000, ' ') << "\n";
    const std::string tooLong(300, 'n');  // longer than any file system's name
    // Root searches any folder: an unsearchable parent is tried as another user.
    const std::string asUser = geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
    ASSERT_EQ(mkdir((dir / "closed").c_str(), 0), 0);
    chmod(dir.c_str(), 0755);
    // A device node of our own (the full-disk device's numbers) where we may make one, else the
    // system's: either way it must never be opened, let alone removed.
    const bool ownNode = mknod((dir / "node").c_str(), S_IFCHR | 0600, makedev(1, 7)) == 0;
    const std::string node = ownNode ? (dir / "node").string() : "/dev/full";

    const std::string replay = "'" FANGORAMA_BINARY_DIR "/fangorama-sim' --replay ";
    const std::string sim = "'" FANGORAMA_BINARY_DIR "/fangorama-sim' --frames 10";
    const std::string game = "'" FANGORAMA_BINARY_DIR "/fangorama'";
    const struct {
        const char* what;
        std::string command;
    } cases[] = {
        {"replay: a FIFO", replay + "fifo"},
        {"replay: a device", replay + "/dev/zero"},
        {"replay: a folder", replay + "folder"},
        {"replay: missing", replay + "none.replay"},
        {"replay: a device node", replay + node},
        {"keys: a FIFO", sim + " --keys fifo"},
        {"keys: a device", sim + " --keys /dev/zero"},
        {"keys: a folder", sim + " --keys folder"},
        {"keys: missing", sim + " --keys none.keys"},
        {"keys: an over-long line", sim + " --keys long.keys"},
        {"record: a FIFO", sim + " --record fifo"},
        {"record: a device", sim + " --record /dev/null"},
        {"record: a folder", sim + " --record folder"},
        {"record: a device node", sim + " --record " + node},
        {"record: in a missing folder", sim + " --frames 100000 --no-draw --record missing/run.replay"},
        {"snapshot: a FIFO", sim + " --snapshot 5:fifo"},
        {"snapshot: a device node", sim + " --snapshot 5:" + node},
        {"snapshot: a folder", sim + " --snapshot 5:folder"},
        {"snapshot: in a missing folder", sim + " --snapshot 5:missing/shot.png"},
        {"sound log: a FIFO", sim + " --sound-log fifo"},
        {"sound log: a device node", sim + " --sound-log " + node},
        {"appdir: a name too long", sim + " --appdir " + tooLong},
        {"appdir: below a file", sim + " --appdir file/sub"},
        {"appdir: a parent it cannot search", asUser + sim + " --appdir closed/sub"},
        {"game's record: a FIFO", game + " --record fifo"},
        {"game's record: a folder", game + " --record folder"},
        {"game's record: a device node", game + " --record " + node},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string command = "cd '" + dir.string() + "' && timeout -s KILL 20 " + c.command + " >out.txt 2>err.txt";
        int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 2) << readAll(dir / "err.txt");
        std::string told = readAll(dir / "err.txt");
        EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 1) << told;
        EXPECT_EQ(told.find(": \n"), std::string::npos) << "no reason given: " << told;
        EXPECT_EQ(readAll(dir / "out.txt"), "");
    }
    EXPECT_EQ(std::filesystem::status(dir / "fifo").type(), std::filesystem::file_type::fifo);
    EXPECT_EQ(std::filesystem::status(node).type(), std::filesystem::file_type::character);
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
    EXPECT_EQ(readAll(dir / "file"), "x");
}

// Outputs on a full disk (a 16 KiB tmpfs, mounted in a namespace of its own where the system
// allows one without root): after the run, one line with the reason and status 1; the file
// already under the name is left whole and no temporary is left beside it.
TEST(Runner, OutputsOnAFullDiskSayWhyAndKeepTheOldFile) {
    ScratchDir scratch("runner-full");
    const std::filesystem::path dir = scratch.path;
    std::filesystem::create_directories(dir / "full");
    const std::string sim = "'" FANGORAMA_BINARY_DIR "/fangorama-sim' --frames 30 --no-draw ";
    const struct {
        const char* what;
        const char* name;
        std::string arguments;
    } cases[] = {
        {"snapshot", "shot.png", "--snapshot 5:full/shot.png"},
        {"record", "run.replay", "--record full/run.replay"},
        {"sound log", "run.sounds", "--sound-log full/run.sounds"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The old file first, then the rest of the disk filled (dd stops at the full disk).
        const std::string inside = "mount -t tmpfs -o size=16k none full || exit 77; echo old > full/" +
                                   std::string(c.name) + "; dd if=/dev/zero of=full/pad bs=1k 2>/dev/null; " + sim +
                                   c.arguments + " >out.txt 2>err.txt; echo \\$? >status.txt; cat full/" + c.name +
                                   " >old.txt; ls -A full >names.txt";
        const std::string command = "cd '" + dir.string() + "' && unshare -rm sh -c \"" + inside + "\" 2>/dev/null";
        int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        if (WEXITSTATUS(status) == 77 || !std::filesystem::exists(dir / "status.txt"))
            GTEST_SKIP() << "no mount namespace to be had here";
        EXPECT_EQ(readAll(dir / "status.txt"), "1\n") << readAll(dir / "err.txt");
        const std::string told = readAll(dir / "err.txt");
        EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 1) << told;
        EXPECT_NE(told.find("No space left on device"), std::string::npos) << told;
        EXPECT_EQ(readAll(dir / "old.txt"), "old\n");
        EXPECT_EQ(readAll(dir / "names.txt"), "pad\n" + std::string(c.name) + "\n");
        std::filesystem::remove(dir / "status.txt");
    }
}

// Outputs named by a link to a file elsewhere: the link is replaced by the runner's own file,
// and the file it pointed to is left as it was.
TEST(Runner, OutputsReplaceLinksAndNeverWriteThrough) {
    ScratchDir scratch("runner-links"), elsewhere("runner-elsewhere");
    const std::filesystem::path dir = scratch.path;
    const char* const outputs[] = {"shot.png", "run.replay", "run.sounds"};
    for (const char* name : outputs) {
        std::ofstream(elsewhere / name) << "keep me";
        std::filesystem::create_symlink(elsewhere / name, dir / name);
    }
    ASSERT_EQ(runFrom(dir, "--frames 10 --snapshot 5:shot.png --record run.replay --sound-log run.sounds", "out.txt"),
              0)
        << readAll(dir / "out.txt");
    for (const char* name : outputs) {
        SCOPED_TRACE(name);
        EXPECT_EQ(readAll(elsewhere / name), "keep me");
        EXPECT_EQ(std::filesystem::symlink_status(dir / name).type(), std::filesystem::file_type::regular);
    }
    EXPECT_EQ(readAll(dir / "shot.png").substr(1, 3), "PNG");
    Replay replay;
    std::string error;
    EXPECT_TRUE(loadReplay((dir / "run.replay").string(), replay, error)) << error;
}

// Ended by SIGTERM mid-run, the runner stops after its pass and removes its own temporary
// folder (made under TMPDIR) before it exits.
TEST(Runner, StoppedBySigtermLeavesNoTemporaryFolder) {
    ScratchDir scratch("runner-term");
    const std::filesystem::path dir = scratch.path;
    std::filesystem::create_directories(dir / "tmp");
    const std::string command = "cd '" + dir.string() + "' && TMPDIR='" + (dir / "tmp").string() +
                                "' timeout -s TERM 2 '" FANGORAMA_BINARY_DIR
                                "/fangorama-sim' --frames 100000000 --no-draw >out.txt 2>err.txt";
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 124) << readAll(dir / "err.txt");  // timeout's status: it had to stop it
    EXPECT_NE(readAll(dir / "err.txt").find("stopped by signal"), std::string::npos) << readAll(dir / "err.txt");
    EXPECT_TRUE(std::filesystem::is_empty(dir / "tmp"));
}
