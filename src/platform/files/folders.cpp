// Where the game keeps its files: beside the executable when that folder is writable, otherwise
// in the player's own data folder.
// The system's probe and environment are in files_posix.cpp and files_windows.cpp.
#include <cctype>

#include "platform/platform.h"

namespace {

bool absolute(const std::string& path) { return !path.empty() && path[0] == '/'; }

std::string withoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// $XDG_DATA_HOME/fangorama, or ~/.local/share/fangorama when it is unset or relative (the XDG
// rules say a relative value is to be ignored).
std::string xdgFolder(const FolderEnvironment& env) {
    if (absolute(env.xdgDataHome)) return withoutTrailingSlash(env.xdgDataHome) + "/fangorama";
    if (absolute(env.home)) {
        std::string home = withoutTrailingSlash(env.home);
        return (home == "/" ? "" : home) + "/.local/share/fangorama";
    }
    return "";
}

// %APPDATA%\Fangorama with forward slashes, when %APPDATA% is a drive path (C:\...) or a share
// (\\server\...).
std::string appDataFolder(std::string appData) {
    for (char& c : appData)
        if (c == '\\') c = '/';
    bool drive = appData.size() >= 3 && std::isalpha(static_cast<unsigned char>(appData[0])) && appData[1] == ':' &&
                 appData[2] == '/';
    bool share = appData.size() > 2 && appData[0] == '/' && appData[1] == '/';
    if (!drive && !share) return "";
    return withoutTrailingSlash(appData) + "/Fangorama";
}

}  // namespace

std::string userFilesFolder(const FolderEnvironment& env) {
    // Other systems' user folders (the browser's storage) slot in here.
    if (!env.appData.empty()) return appDataFolder(env.appData);
    return xdgFolder(env);
}

bool filesBesideExecutable(const std::string& exeDir) {
    // The setup program leaves this file beside an installed copy: a player's record must outlive
    // an uninstall or an update of the program folder, even one the player may write to.
    return !pathExists(exeDir + "/installed.txt") && folderWritable(exeDir);
}

std::string chooseFilesFolder(const std::string& exeDir, const FolderProbe& writable, const FolderEnvironment& env) {
    // A build tree or an unpacked portable copy keeps everything together, as it always has.
    if (!exeDir.empty() && writable(exeDir)) return exeDir;
    // An installed copy: the player's own folder, created when first needed.
    return userFilesFolder(env);
}
