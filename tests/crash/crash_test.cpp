// Two copies of the game saving records into one folder, killed at random moments: the
// settings file must always hold a valid record, never lower than the highest record whose
// save had finished. FANGORAMA_CRASH_ROUNDS sets the number of rounds (default 300).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "run/state.h"
#include "storage/storage.h"

namespace fs = std::filesystem;

namespace {

// A copy of the game in a loop: start, then keep beating its own record by a random amount
// and saving it at once. Each finished save is told to the parent through the pipe.
[[noreturn]] void saveLoop(const std::string& dir, int seed, int out) {
    setAppDir(dir);
    headlessSetTime(0);
    loadHiScore();
    std::mt19937 random(static_cast<unsigned>(seed));
    for (;;) {
        hiScore += 1 + static_cast<int>(random() % 500);
        saveHiScore(true);
        if (savedHiScore == hiScore && write(out, &hiScore, sizeof hiScore) != sizeof hiScore) _exit(1);
    }
}

// What a start would read: -1 for anything but a valid record.
int settingsRecord(const std::string& dir) {
    std::ifstream in(dir + "/settings", std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() != 8) return -1;
    uint32_t w[2] = {0, 0};
    for (int i = 0; i < 8; i++) w[i / 4] |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[i])) << (8 * (i % 4));
    int value = static_cast<int>(w[0]) ^ hiScoreMask1;
    if (value < 0 || (static_cast<int>(w[0]) ^ hiScoreMask1 ^ hiScoreMask2) != static_cast<int>(w[1])) return -1;
    return value;
}

TEST(CrashSafety, TwoCopiesKilledAtRandomNeverLoseOrLowerTheRecord) {
    const char* env = std::getenv("FANGORAMA_CRASH_ROUNDS");
    const int rounds = env ? std::max(1, std::atoi(env)) : 300;
    char pattern[] = "/tmp/fangorama_crash_XXXXXX";
    const std::string dir = mkdtemp(pattern);
    std::mt19937 random(12345);
    int highestFinished = 0;
    int saves = 0;

    for (int round = 0; round < rounds; round++) {
        int pipes[2][2];
        pid_t children[2];
        for (int c = 0; c < 2; c++) {
            ASSERT_EQ(pipe(pipes[c]), 0);
            children[c] = fork();
            ASSERT_GE(children[c], 0);
            if (children[c] == 0) {
                close(pipes[c][0]);
                saveLoop(dir, round * 2 + c, pipes[c][1]);
            }
            close(pipes[c][1]);
        }
        // Once a save has finished (a slow or loaded machine may take a while to start the
        // copies), each copy is killed after its own random time, anywhere inside a save.
        pollfd ready[2] = {{pipes[0][0], POLLIN, 0}, {pipes[1][0], POLLIN, 0}};
        ASSERT_GT(poll(ready, 2, 10000), 0) << "round " << round << ": no save finished in 10 s";
        int first = static_cast<int>(random() % 2);
        usleep(static_cast<useconds_t>(random() % 40000));
        kill(children[first], SIGKILL);
        usleep(static_cast<useconds_t>(random() % 20000));
        kill(children[1 - first], SIGKILL);
        for (int c = 0; c < 2; c++) {
            int status = 0;
            waitpid(children[c], &status, 0);
            EXPECT_TRUE(WIFSIGNALED(status)) << "round " << round << ": a copy ended by itself";
            int value;
            while (read(pipes[c][0], &value, sizeof value) == sizeof value) {
                highestFinished = std::max(highestFinished, value);
                saves++;
            }
            close(pipes[c][0]);
        }

        // Before the first finished save there may be no file yet; once there is one, it is whole.
        if (highestFinished == 0 && !fs::exists(dir + "/settings")) continue;
        int onDisk = settingsRecord(dir);
        ASSERT_GE(onDisk, 0) << "round " << round << ": the settings file is not a valid record";
        ASSERT_GE(onDisk, highestFinished) << "round " << round << ": a lower record replaced a higher one";
    }
    // Every round had a finished save before the kills.
    EXPECT_GE(saves, rounds);
    std::printf("%d rounds, %d finished saves, record %d\n", rounds, saves, highestFinished);
    fs::remove_all(dir);
}

}  // namespace
