// Where the game keeps its files: beside the executable when that folder is writable, otherwise
// in the player's own data folder.
#include <unistd.h>

#include <cstdlib>

#include "platform/platform.h"

namespace {

std::string envValue(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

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

}  // namespace

std::string userFilesFolder(const FolderEnvironment& env) {
    // Other systems' user folders (the roaming application data, the browser's storage) slot
    // in here.
    return xdgFolder(env);
}

FolderEnvironment currentFolderEnvironment() {
    FolderEnvironment env;
    env.xdgDataHome = envValue("XDG_DATA_HOME");
    env.home = envValue("HOME");
    return env;
}

bool folderWritable(const std::string& dir) {
    return !dir.empty() && access(dir.c_str(), W_OK | X_OK) == 0;
}

std::string chooseFilesFolder(const std::string& exeDir, const FolderProbe& writable,
                              const FolderEnvironment& env) {
    // A build tree or an unpacked portable copy keeps everything together, as it always has.
    if (!exeDir.empty() && writable(exeDir)) return exeDir;
    // An installed copy: the player's own folder, created when first needed.
    return userFilesFolder(env);
}
