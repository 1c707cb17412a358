// Where the game keeps its files: beside the executable when that folder is writable, otherwise
// in the player's own data folder.
#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <unistd.h>
#endif

#include <cctype>
#include <cstdlib>

#include "platform/internal.h"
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

// %APPDATA%\Fangorama with forward slashes, when %APPDATA% is a drive path (C:\...) or a share
// (\\server\...).
std::string appDataFolder(std::string appData) {
    for (char& c : appData)
        if (c == '\\') c = '/';
    bool drive = appData.size() >= 3 && std::isalpha(static_cast<unsigned char>(appData[0])) &&
                 appData[1] == ':' && appData[2] == '/';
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

FolderEnvironment currentFolderEnvironment() {
    FolderEnvironment env;
#ifdef _WIN32
    const wchar_t* appData = _wgetenv(L"APPDATA");
    if (appData) env.appData = utf8Path(appData);
#else
    env.xdgDataHome = envValue("XDG_DATA_HOME");
    env.home = envValue("HOME");
#endif
    return env;
}

#ifdef _WIN32
// Windows' access() only sees the read-only attribute, not the folder's permissions (a normal
// user cannot write under Program Files): try to create a file there, deleted on close.
bool folderWritable(const std::string& dir) {
    if (dir.empty()) return false;
    std::wstring probe = widePath(dir + "/.fangorama-write-test-" + std::to_string(GetCurrentProcessId()));
    HANDLE file = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    CloseHandle(file);
    return true;
}
#else
bool folderWritable(const std::string& dir) {
    return !dir.empty() && access(dir.c_str(), W_OK | X_OK) == 0;
}
#endif

std::string chooseFilesFolder(const std::string& exeDir, const FolderProbe& writable,
                              const FolderEnvironment& env) {
    // A build tree or an unpacked portable copy keeps everything together, as it always has.
    if (!exeDir.empty() && writable(exeDir)) return exeDir;
    // An installed copy: the player's own folder, created when first needed.
    return userFilesFolder(env);
}
