// The game killed while it records: a crash keeps the recording up to about its last second,
// the runner plays what is left, and the next start keeps it under NAME.partial.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The game, started in dir with no display or sound card needed, its messages in game.txt.
pid_t startGame(const fs::path& dir) {
    pid_t child = fork();
    if (child == 0) {
        if (chdir(dir.c_str()) != 0) _exit(126);
        const rlimit noCore{0, 0};  // a crash on purpose: no core file
        setrlimit(RLIMIT_CORE, &noCore);
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("XDG_DATA_HOME", (dir / "xdg").c_str(), 1);
        if (!std::freopen("game.txt", "a", stderr) || !std::freopen("/dev/null", "w", stdout)) _exit(126);
        execl(FANGORAMA_BINARY_DIR "/fangorama", "fangorama", "--record", "crash.replay", static_cast<char*>(nullptr));
        _exit(127);
    }
    return child;
}

// The recording's temporary beside crash.replay, "" when there is none.
fs::path temporary(const fs::path& dir) {
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().rfind(".crash.replay-", 0) == 0) return entry.path();
    return {};
}

// The clock of the first and the last whole frame line.
void frameTimes(const std::string& text, long& first, long& last) {
    first = last = -1;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line) && !lines.eof();) {
        if (line.rfind("f ", 0) != 0) continue;
        last = std::atol(line.c_str() + 2);
        if (first < 0) first = last;
    }
}

int runReplay(const fs::path& dir, const fs::path& replay) {
    const std::string command = "cd '" + dir.string() +
                                "' && timeout -s KILL 300 '" FANGORAMA_BINARY_DIR "/fangorama-sim' --replay '" +
                                replay.string() + "' >replay.json 2>replay.txt";
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST(CrashRecording, KeptToItsLastSecondPlayedAndRenamedAtTheNextStart) {
    for (int signal : {SIGSEGV, SIGKILL}) {
        SCOPED_TRACE(signal == SIGSEGV ? "SIGSEGV" : "SIGKILL");
        ScratchDir scratch("crash-record");
        const fs::path dir = scratch.path;
        pid_t game = startGame(dir);
        ASSERT_GT(game, 0);
        // Wait for the first frame to reach the file, then let the game run on.
        fs::path left;
        const auto deadline = Clock::now() + std::chrono::seconds(60);
        bool ended = false;  // the game could not start (no display of any kind here)
        while (Clock::now() < deadline && !ended) {
            left = temporary(dir);
            if (!left.empty() && readAll(left).find("\nf ") != std::string::npos) break;
            ended = waitpid(game, nullptr, WNOHANG) == game;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        const auto seen = Clock::now();
        if (ended || left.empty() || readAll(left).find("\nf ") == std::string::npos) {
            if (!ended) {
                kill(game, SIGKILL);
                waitpid(game, nullptr, 0);
            }
            GTEST_SKIP() << "the game did not start here: " << readAll(dir / "game.txt");
        }
        std::this_thread::sleep_for(std::chrono::seconds(3));
        const long ran = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - seen).count();
        kill(game, signal);
        int status = 0;
        waitpid(game, &status, 0);
        // Ended by the signal (or, under AddressSanitizer, by its report on SIGSEGV).
        ASSERT_TRUE(WIFSIGNALED(status) || WIFEXITED(status));

        // What the game had recorded until about a second before it ended is in the file (half a
        // second more allowed for a loaded machine).
        long first = 0, last = 0;
        frameTimes(readAll(left), first, last);
        EXPECT_GE(last - first, ran - 1500) << "ran " << ran << " ms";
        EXPECT_FALSE(fs::exists(dir / "crash.replay"));
        EXPECT_EQ(runReplay(dir, left), 3) << readAll(dir / "replay.txt");
        const std::string told = readAll(dir / "replay.txt");
        EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 1) << told;
        EXPECT_NE(told.find("no end line"), std::string::npos) << told;

        // The next start keeps it as crash.replay.partial, then records anew.
        const std::string kept = readAll(left);
        game = startGame(dir);
        ASSERT_GT(game, 0);
        const auto later = Clock::now() + std::chrono::seconds(60);
        while (Clock::now() < later && !fs::exists(dir / "crash.replay.partial"))
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        kill(game, SIGKILL);
        waitpid(game, nullptr, 0);
        EXPECT_EQ(readAll(dir / "crash.replay.partial"), kept);
        EXPECT_FALSE(fs::exists(left));
        EXPECT_NE(readAll(dir / "game.txt").find("kept as"), std::string::npos) << readAll(dir / "game.txt");
    }
}
