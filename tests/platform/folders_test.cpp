// Where the game keeps its files: beside the executable when it can, else the player's folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/platform.h"

namespace fs = std::filesystem;

TEST(Folders, ChoiceBetweenTheExecutablesFolderAndTheUsersDataFolder) {
    struct Case {
        const char* what;
        bool exeWritable;
        FolderEnvironment env;
        std::string expected;
    } cases[] = {
        {"build tree or portable copy", true, {"/home/p/.data", "/home/p", ""}, "/opt/fangorama"},
        {"writable even with no home", true, {"", "", ""}, "/opt/fangorama"},
        {"installed, XDG_DATA_HOME set", false, {"/home/p/.data", "/home/p", ""}, "/home/p/.data/fangorama"},
        {"XDG_DATA_HOME with a trailing slash", false, {"/xdg/", "/home/p", ""}, "/xdg/fangorama"},
        {"installed, XDG_DATA_HOME unset", false, {"", "/home/p", ""}, "/home/p/.local/share/fangorama"},
        {"a relative XDG_DATA_HOME is ignored", false, {"rel/data", "/home/p", ""}, "/home/p/.local/share/fangorama"},
        {"home is the root", false, {"", "/", ""}, "/.local/share/fangorama"},
        {"no usable folder at all", false, {"", "", ""}, ""},
        {"a relative HOME is no folder", false, {"", "home/p", ""}, ""},
        // Windows: the roaming application data folder, written with forward slashes.
        {"Windows, portable copy", true, {"", "", "C:\\Users\\p\\AppData\\Roaming"}, "/opt/fangorama"},
        {"Windows, under Program Files",
         false,
         {"", "", "C:\\Users\\p\\AppData\\Roaming"},
         "C:/Users/p/AppData/Roaming/Fangorama"},
        {"APPDATA with a trailing backslash", false, {"", "", "D:\\Data\\"}, "D:/Data/Fangorama"},
        {"APPDATA on a network share", false, {"", "", "\\\\server\\home\\p"}, "//server/home/p/Fangorama"},
        {"a relative APPDATA is no folder", false, {"", "", "Roaming"}, ""},
        {"a drive without a folder path is no folder", false, {"", "", "C:"}, ""},
    };
    for (const Case& c : cases) {
        std::string probed;
        auto probe = [&](const std::string& dir) {
            probed = dir;
            return c.exeWritable;
        };
        EXPECT_EQ(chooseFilesFolder("/opt/fangorama", probe, c.env), c.expected) << c.what;
        EXPECT_EQ(probed, "/opt/fangorama") << c.what;
    }
}

TEST(Folders, TheProbeSeesReadOnlyFolders) {
    char pattern[] = "/tmp/fangorama_folders_XXXXXX";
    std::string dir = mkdtemp(pattern);
    EXPECT_TRUE(folderWritable(dir));
    EXPECT_FALSE(folderWritable(dir + "/missing"));
    EXPECT_FALSE(folderWritable(""));
    chmod(dir.c_str(), 0500);
    if (geteuid() != 0) {
        EXPECT_FALSE(folderWritable(dir));  // root writes anywhere
    }
    chmod(dir.c_str(), 0700);
    fs::remove_all(dir);
}

TEST(Folders, AnInstalledCopyKeepsNoFilesBesideItself) {
    char pattern[] = "/tmp/fangorama_folders_XXXXXX";
    std::string dir = mkdtemp(pattern);
    EXPECT_TRUE(filesBesideExecutable(dir));
    std::fclose(std::fopen((dir + "/installed.txt").c_str(), "w"));
    EXPECT_FALSE(filesBesideExecutable(dir));
    EXPECT_FALSE(filesBesideExecutable(dir + "/missing"));
    fs::remove_all(dir);
}

TEST(Folders, TheFilesFolderIsCreatedOnFirstWriteAndKeptAsGiven) {
    char pattern[] = "/tmp/fangorama_folders_XXXXXX";
    std::string root = mkdtemp(pattern);
    std::string original = appDir();

    // A backslash is an ordinary character in a Linux file name: the path stays as given.
    std::string dir = root + "/share/back\\slash/fangorama";
    setAppDir(dir);
    EXPECT_EQ(appDir(), dir);
    Stream* s = writeFile(dir + "/settings");
    ASSERT_NE(s, nullptr);
    writeInt(s, 5);
    EXPECT_TRUE(closeStream(s));
    EXPECT_EQ(fs::file_size(dir + "/settings"), 4u);
    EXPECT_EQ(fs::status(dir).permissions() & fs::perms::all, fs::perms::owner_all);

    // Only the game's own folder is made; other missing folders still fail.
    EXPECT_EQ(writeFile(root + "/elsewhere/file"), nullptr);
    EXPECT_FALSE(fs::exists(root + "/elsewhere"));

    setAppDir(original);
    fs::remove_all(root);
}
