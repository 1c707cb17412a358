// The headless runner as a person uses it, through the built program: the README's recording
// example with a relative file name, then the same file replayed by its relative name.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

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
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "fangorama-runner-test";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "keys.txt") << "0:press:enter\n";

    ASSERT_EQ(
        runFrom(dir, "--autoplay --noise 30 --frames 600 --no-draw --keys keys.txt --record run.replay", "record.json"),
        0)
        << readAll(dir / "record.json");
    Replay replay;
    std::string error;
    ASSERT_TRUE(loadReplay((dir / "run.replay").string(), replay, error)) << error;
    EXPECT_EQ(replay.frames.size(), 601u);  // 600 passes and the one that quits

    ASSERT_EQ(runFrom(dir, "--replay run.replay --snapshot 300:shot.png", "replay.json"), 0)
        << readAll(dir / "replay.json");
    EXPECT_EQ(readAll(dir / "replay.json"), readAll(dir / "record.json"));
    EXPECT_TRUE(std::filesystem::is_regular_file(dir / "shot.png"));

    // A folder given as the replay is refused with a reason and exit status 2.
    EXPECT_EQ(runFrom(dir, "--replay .", "folder.txt"), 2);
    EXPECT_NE(readAll(dir / "folder.txt").find("is a directory"), std::string::npos) << readAll(dir / "folder.txt");
    std::filesystem::remove_all(dir);
}
