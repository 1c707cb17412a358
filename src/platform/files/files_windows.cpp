// The file calls of Windows (files.cpp holds what every system shares). Paths are UTF-8 with
// forward slashes in the game; here they become UTF-16 for the wide-character calls, so any
// user name works. Files are opened sharing read, write and delete, so that another copy of
// the game can still replace the record while this one reads it.
#define WIN32_LEAN_AND_MEAN
// shellapi.h needs windows.h first.
// clang-format off
#include <windows.h>
#include <shellapi.h>
// clang-format on
#include <fcntl.h>
#include <io.h>

#include <cctype>
#include <cstdio>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "platform/files/files_internal.h"
#include "platform/platform.h"

namespace {

constexpr DWORD shareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Windows' own words for the error, in one line.
void noteError(DWORD error) {
    wchar_t* text = nullptr;
    DWORD n =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, error, 0, reinterpret_cast<LPWSTR>(&text), 0, nullptr);
    std::string why = n && text ? utf8Path(text) : "";
    if (text) LocalFree(text);
    while (!why.empty() && (std::isspace(static_cast<unsigned char>(why.back())) || why.back() == '.')) why.pop_back();
    setFileError(why.empty() ? "Windows error " + std::to_string(error) : why);
}

// A C stream that owns the handle from now on; nullptr (handle closed) when none can be made.
FILE* streamOnHandle(HANDLE handle, bool writing) {
    int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), writing ? 0 : _O_RDONLY);
    if (fd < 0) {
        setFileError("no file descriptor left");
        CloseHandle(handle);
        return nullptr;
    }
    FILE* f = _fdopen(fd, writing ? "wb" : "rb");
    if (!f) {
        setFileError("no stream left");
        _close(fd);
    }
    return f;
}

bool isFolder(const std::string& path) {
    DWORD attributes = GetFileAttributesW(widePath(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

std::wstring widePath(const std::string& utf8) {
    int n = MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, nullptr, 0);
    if (n <= 0) return std::wstring();
    std::wstring wide(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, wide.data(), n);
    wide.resize(static_cast<size_t>(n - 1));
    return wide;
}

std::string utf8Path(const wchar_t* wide) {
    int n = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    if (n <= 0) return std::string();
    std::string utf8(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide, -1, utf8.data(), n, nullptr, nullptr);
    utf8.resize(static_cast<size_t>(n - 1));
    return utf8;
}

void useUtf8Arguments(int& argc, char**& argv) {
    static std::vector<std::string> texts;
    static std::vector<char*> pointers;
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!wide) return;
    texts.clear();
    for (int i = 0; i < count; i++) texts.push_back(utf8Path(wide[i]));
    LocalFree(wide);
    pointers.clear();
    for (std::string& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    argc = count;
    argv = pointers.data();
}

std::string findExecutableDir() {
    wchar_t path[32768];
    DWORD n = GetModuleFileNameW(nullptr, path, static_cast<DWORD>(std::size(path)));
    if (n == 0 || n >= std::size(path)) return "";
    std::string dir = utf8Path(path);
    for (char& c : dir)
        if (c == '\\') c = '/';
    size_t slash = dir.find_last_of('/');
    if (slash == std::string::npos) return "";
    dir.resize(slash);
    if (dir.size() == 2 && dir[1] == ':') dir += '/';  // a drive root keeps its slash
    return dir;
}

// GetFullPathNameW rather than std::filesystem, which may read the narrow name in the ANSI code
// page instead of UTF-8.
std::string absolutePath(const std::string& path) {
    std::wstring wide = widePath(path);
    DWORD size = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (size == 0) return path;
    std::wstring full(size, L'\0');
    DWORD length = GetFullPathNameW(wide.c_str(), size, full.data(), nullptr);
    if (length == 0 || length >= size) return path;
    full.resize(length);
    return utf8Path(full.c_str());
}

void changeDirectory(const std::string& dir) { SetCurrentDirectoryW(widePath(dir).c_str()); }

FolderEnvironment currentFolderEnvironment() {
    FolderEnvironment env;
    if (const wchar_t* appData = _wgetenv(L"APPDATA")) env.appData = utf8Path(appData);
    return env;
}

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

// Reading takes files on disk only (not a device such as CON, nor a pipe); writing refuses
// pipes and truncates only once the file is known to be on disk. A folder cannot be opened.
FILE* openStream(const std::string& path, bool writing) {
    HANDLE handle = CreateFileW(widePath(path).c_str(), writing ? GENERIC_WRITE : GENERIC_READ, shareAll, nullptr,
                                writing ? OPEN_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        noteError(GetLastError());
        return nullptr;
    }
    DWORD type = GetFileType(handle);
    if (writing ? type == FILE_TYPE_PIPE : type != FILE_TYPE_DISK) {
        CloseHandle(handle);
        setFileError("not a regular file");
        return nullptr;
    }
    if (writing && type == FILE_TYPE_DISK && !SetEndOfFile(handle)) {
        noteError(GetLastError());
        CloseHandle(handle);
        return nullptr;
    }
    return streamOnHandle(handle, writing);
}

// Anything under that name; a symbolic link is not followed.
bool pathExists(const std::string& path) {
    return GetFileAttributesW(widePath(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool folderMissing(const std::string& dir) {
    if (GetFileAttributesW(widePath(dir).c_str()) != INVALID_FILE_ATTRIBUTES) return false;
    DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

// Creates the folder and any missing parents (a drive or a network share is never made); the
// new folders inherit the permissions of their parent, which keep a user's folders private.
bool makeFolders(const std::string& dir) {
    for (size_t i = 1; i <= dir.size(); i++) {
        if (i < dir.size() && dir[i] != '/' && dir[i] != '\\') continue;
        std::string part = dir.substr(0, i);
        if (isFolder(part) || isFolder(part + "/")) continue;
        if (!CreateDirectoryW(widePath(part).c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) {
            noteError(GetLastError());
            return false;
        }
    }
    if (!isFolder(dir)) setFileError("not a folder");
    return isFolder(dir);
}

// Renames are written through to the disk already (renameFile), and a new folder's entry with
// them; Windows has no call that syncs a folder.
bool commitFolder(const std::string&) { return true; }

PathKind pathKind(const std::string& path) {
    DWORD attributes = GetFileAttributesW(widePath(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return PathKind::Missing;
        noteError(error);
        return PathKind::Unknown;
    }
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return PathKind::Folder;
    // A device name (CON, NUL) or a pipe is no file on a disk.
    HANDLE handle = CreateFileW(widePath(path).c_str(), 0, shareAll, nullptr, OPEN_EXISTING, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return PathKind::Regular;
    DWORD type = GetFileType(handle);
    CloseHandle(handle);
    return type == FILE_TYPE_DISK ? PathKind::Regular : PathKind::Other;
}

namespace {

// Six letters or digits, as mkstemp uses.
std::string randomSuffix() {
    static std::random_device entropy;
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string suffix;
    for (int i = 0; i < 6; i++) suffix += letters[entropy() % (sizeof letters - 1)];
    return suffix;
}

}  // namespace

std::string makeTempDir(const std::string& parent, const std::string& stem) {
    for (int attempt = 0; attempt < 100; attempt++) {
        std::string path = parent + "/" + stem + "-" + randomSuffix();
        if (CreateDirectoryW(widePath(path).c_str(), nullptr)) return path;
        DWORD error = GetLastError();
        if (error != ERROR_ALREADY_EXISTS) {
            noteError(error);
            return "";
        }
    }
    setFileError("every name tried is taken");
    return "";
}

Stream* createTemporaryFile(const std::string& dir, const std::string& prefix, std::string& path) {
    // CREATE_NEW never opens a name that already exists (a planted link too): another one is
    // tried.
    for (int attempt = 0; attempt < 100; attempt++) {
        std::string name = inFolder(dir, prefix) + randomSuffix();
        HANDLE handle = CreateFileW(widePath(name).c_str(), GENERIC_WRITE, shareAll, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle == INVALID_HANDLE_VALUE) {
            DWORD error = GetLastError();
            if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) continue;
            noteError(error);
            return nullptr;
        }
        FILE* f = streamOnHandle(handle, true);
        if (!f) {
            DeleteFileW(widePath(name).c_str());
            return nullptr;
        }
        path = name;
        return new Stream{f, true, false, path};
    }
    setFileError("every name tried is taken");
    return nullptr;
}

// Windows locks byte ranges of files, not folders: the first byte of a hidden file in the
// folder stands for it. The lock goes with the handle, also when the process dies.
int lockFolder(const std::string& dir, int waitMillis) {
    if (!pathExists(dir) && !makeFolders(dir)) return -1;
    std::wstring lockFile = widePath(dir + "/.folder-lock");
    HANDLE handle = CreateFileW(lockFile.c_str(), GENERIC_READ | GENERIC_WRITE, shareAll, nullptr, OPEN_ALWAYS,
                                FILE_ATTRIBUTE_HIDDEN, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        noteError(GetLastError());
        return -1;
    }
    // The attribute is given only to a new file: one made plain before (copied, or by an older
    // game) is hidden now.
    DWORD attributes = GetFileAttributesW(lockFile.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_HIDDEN))
        SetFileAttributesW(lockFile.c_str(), attributes | FILE_ATTRIBUTE_HIDDEN);
    for (int waited = 0;; waited += 5) {
        OVERLAPPED at = {};
        bool locked = LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at);
        // A file system with no locks: go on unlocked rather than never saving.
        if (locked || GetLastError() != ERROR_LOCK_VIOLATION) {
            int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), 0);
            if (fd < 0) {
                setFileError("no file descriptor left");
                CloseHandle(handle);
            }
            return fd;
        }
        if (waited >= waitMillis) break;
        Sleep(5);
    }
    CloseHandle(handle);
    setFileError("another copy of the game holds the folder");
    return folderLockBusy;
}

// Closing the handle lets the lock go. A rename made under the lock was written through to
// the disk already (renameFile).
void unlockFolder(int lock) {
    if (lock >= 0) _close(lock);
}

std::vector<std::string> listFolder(const std::string& dir, const std::string& prefix, size_t most) {
    std::vector<std::string> names;
    if (most == 0) return names;
    WIN32_FIND_DATAW entry;
    HANDLE find = FindFirstFileW(widePath(dir + "/*").c_str(), &entry);
    if (find == INVALID_HANDLE_VALUE) return names;
    do {
        std::string name = utf8Path(entry.cFileName);
        if (name != "." && name != ".." && name.compare(0, prefix.size(), prefix) == 0) names.push_back(name);
    } while (names.size() < most && FindNextFileW(find, &entry));
    FindClose(find);
    return names;
}

int64_t fileSize(FILE* file) {
    int64_t size = _filelengthi64(_fileno(file));
    return size < 0 ? 0 : size;
}

bool commitToDisk(FILE* file) { return _commit(_fileno(file)) == 0; }

// Replaces the target in one step, as POSIX rename does, so the old record stays whole until
// the new one is in place; written through to the disk before it returns.
bool renameFile(const std::string& from, const std::string& to) {
    if (MoveFileExW(widePath(from).c_str(), widePath(to).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    noteError(GetLastError());
    return false;
}

bool deleteFile(const std::string& path) {
    if (DeleteFileW(widePath(path).c_str())) return true;
    noteError(GetLastError());
    return false;
}
