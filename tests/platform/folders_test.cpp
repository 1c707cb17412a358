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

// A file replaced through a temporary: the temporary is made in the named file's own folder,
// however the path is written. Windows writes folders with either slash, a drive letter and
// the \\?\ prefix; on Linux only '/' ends a folder.
TEST(Folders, PathFormsSplitBeforeTheLastName) {
    struct Case {
        const char* path;
        bool windowsForms;
        const char* folder;
        const char* name;
    } cases[] = {
        {"bug.replay", false, "", "bug.replay"},
        {"./bug.replay", false, "./", "bug.replay"},
        {"/bug.replay", false, "/", "bug.replay"},
        {"/home/p/Spiel Ordner ÄÖü/bug.replay", false, "/home/p/Spiel Ordner ÄÖü/", "bug.replay"},
        {"/tmp/back\\slash.replay", false, "/tmp/", "back\\slash.replay"},
        {"C:bug.replay", false, "", "C:bug.replay"},
        {"bug.replay", true, "", "bug.replay"},
        {".\\bug.replay", true, ".\\", "bug.replay"},
        {"C:\\Games\\bug.replay", true, "C:\\Games\\", "bug.replay"},
        {"C:/Games/bug.replay", true, "C:/Games/", "bug.replay"},
        {"C:\\Games/sub\\bug.replay", true, "C:\\Games/sub\\", "bug.replay"},
        {"C:\\Games\\sub/bug.replay", true, "C:\\Games\\sub/", "bug.replay"},
        {"C:\\bug.replay", true, "C:\\", "bug.replay"},
        {"C:bug.replay", true, "C:", "bug.replay"},
        {"\\\\?\\C:\\Games\\bug.replay", true, "\\\\?\\C:\\Games\\", "bug.replay"},
        {"\\\\server\\share\\bug.replay", true, "\\\\server\\share\\", "bug.replay"},
        {"Z:\\home\\p\\Spiel Ordner ÄÖü\\bug.replay", true, "Z:\\home\\p\\Spiel Ordner ÄÖü\\", "bug.replay"},
    };
    for (const Case& c : cases) {
        PathSplit split = splitPath(c.path, c.windowsForms);
        EXPECT_EQ(split.folder, c.folder) << c.path << (c.windowsForms ? " (Windows)" : "");
        EXPECT_EQ(split.name, c.name) << c.path << (c.windowsForms ? " (Windows)" : "");
    }
}

// The same on the disk: a bare name, a relative and an absolute path, and a folder with spaces
// and letters beyond ASCII are each replaced, with no temporary left beside them.
TEST(Folders, AFileIsReplacedWhateverFormItsPathTakes) {
    char pattern[] = "/tmp/fangorama_forms_XXXXXX";
    std::string root = mkdtemp(pattern);
    fs::create_directories(root + "/Spiel Ordner ÄÖü");
    std::string before = fs::current_path();
    fs::current_path(root);
    for (std::string path : {std::string("bare.replay"), std::string("./dot.replay"),
                             root + "/Spiel Ordner ÄÖü/abs.replay", std::string("Spiel Ordner ÄÖü/../rel.replay")}) {
        for (int value : {1, 2}) {  // made, then replaced
            Stream* s = replaceFile(path);
            ASSERT_NE(s, nullptr) << path << ": " << fileError();
            writeInt(s, value);
            ASSERT_TRUE(closeStream(s)) << path << ": " << fileError();
        }
        Stream* in = readFile(path);
        ASSERT_NE(in, nullptr) << path;
        EXPECT_EQ(readInt(in), 2) << path;
        closeStream(in);
    }
    fs::current_path(before);
    int entries = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        EXPECT_NE(entry.path().filename().string()[0], '.') << "left behind: " << entry.path();
        entries++;
    }
    EXPECT_EQ(entries, 5);  // the folder and the four files
    fs::remove_all(root);
}
