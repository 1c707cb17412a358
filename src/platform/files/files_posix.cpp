// The file calls of POSIX systems, the browser's too (files.cpp holds what every system
// shares).
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/files/files_internal.h"
#include "platform/platform.h"

namespace {

void noteError(int error) { setFileError(std::strerror(error)); }

std::string envValue(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

}  // namespace

std::string findExecutableDir() {
    char path[4096];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return "";
    path[n] = 0;
    const char* slash = std::strrchr(path, '/');
    if (!slash) return "";
    return slash == path ? std::string("/") : std::string(path, static_cast<size_t>(slash - path));
}

void changeDirectory(const std::string& dir) {
    int changed = chdir(dir.c_str());
    (void)changed;
}

FolderEnvironment currentFolderEnvironment() {
    FolderEnvironment env;
    env.xdgDataHome = envValue("XDG_DATA_HOME");
    env.home = envValue("HOME");
    return env;
}

bool folderWritable(const std::string& dir) { return !dir.empty() && access(dir.c_str(), W_OK | X_OK) == 0; }

// Non-blocking, so a FIFO or a device planted under one of the game's names never stalls it.
// Reading takes regular files only; writing refuses FIFOs and sockets and truncates only once
// the file is known to be an ordinary one.
FILE* openStream(const std::string& path, bool writing) {
    int flags = writing ? O_WRONLY | O_CREAT : O_RDONLY;
    int fd = open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) {
        noteError(errno);
        return nullptr;
    }
    struct stat info;
    bool usable = fstat(fd, &info) == 0;
    if (usable && !writing) usable = S_ISREG(info.st_mode);
    if (usable && writing) usable = !S_ISFIFO(info.st_mode) && !S_ISSOCK(info.st_mode);
    if (!usable) {
        close(fd);
        setFileError("not a regular file");
        return nullptr;
    }
    if (writing && S_ISREG(info.st_mode) && ftruncate(fd, 0) != 0) {
        noteError(errno);
        close(fd);
        return nullptr;
    }
    FILE* f = fdopen(fd, writing ? "wb" : "rb");
    if (!f) {
        noteError(errno);
        close(fd);
    }
    return f;
}

void useUtf8Arguments(int&, char**&) {}

std::string absolutePath(const std::string& path) {
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return error ? path : absolute.string();
}

bool pathExists(const std::string& path) {
    struct stat info;
    return lstat(path.c_str(), &info) == 0;
}

bool folderMissing(const std::string& dir) {
    struct stat info;
    return stat(dir.c_str(), &info) != 0 && errno == ENOENT;
}

namespace {

// The folder that holds path's last name ("." for a bare name).
std::string parentOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

// Creates the folder and any missing parents; the player's data folder is private (0700).
// Each new folder's entry is synced in its parent, so that a power cut never loses the folder
// together with a record saved into it.
bool makeFolders(const std::string& dir) {
    for (size_t i = 1; i <= dir.size(); i++) {
        if (i < dir.size() && dir[i] != '/') continue;
        std::string part = dir.substr(0, i);
        if (mkdir(part.c_str(), 0700) == 0) {
            if (!syncNewFolderEntry(parentOf(part))) return false;
        } else if (errno != EEXIST) {
            noteError(errno);
            return false;
        }
    }
    struct stat info;
    if (stat(dir.c_str(), &info) != 0) {
        noteError(errno);
        return false;
    }
    if (!S_ISDIR(info.st_mode)) setFileError("not a folder");
    return S_ISDIR(info.st_mode);
}

bool commitFolder(const std::string& dir) {
    int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        noteError(errno);
        return false;
    }
    bool ok = fsync(fd) == 0;
    int error = errno;
    close(fd);
    // Some file systems cannot sync a folder at all: nothing more can be done there.
    if (!ok && (error == EINVAL || error == ENOTSUP)) ok = true;
    if (!ok) noteError(error);
    return ok;
}

PathKind pathKind(const std::string& path) {
    struct stat info;
    if (stat(path.c_str(), &info) != 0) {
        if (errno == ENOENT) return PathKind::Missing;
        noteError(errno);
        return PathKind::Unknown;
    }
    if (S_ISREG(info.st_mode)) return PathKind::Regular;
    return S_ISDIR(info.st_mode) ? PathKind::Folder : PathKind::Other;
}

std::string makeTempDir(const std::string& parent, const std::string& stem) {
    std::string pattern = parent + "/" + stem + "-XXXXXX";
    if (mkdtemp(pattern.data())) return pattern;
    noteError(errno);
    return "";
}

Stream* createTemporaryFile(const std::string& dir, const std::string& prefix, std::string& path) {
    std::string pattern = inFolder(dir, prefix) + "XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back(0);
    // mkostemp creates with O_EXCL: a name that already exists (a planted symlink too) is
    // never opened, another one is tried.
    int fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        noteError(errno);
        return nullptr;
    }
    FILE* f = fdopen(fd, "wb");
    if (!f) {
        noteError(errno);
        close(fd);
        unlink(name.data());
        return nullptr;
    }
    path = name.data();
    return new Stream{f, true, false, path};
}

int lockFolder(const std::string& dir, int waitMillis) {
    if (!pathExists(dir) && !makeFolders(dir)) return -1;
    int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        noteError(errno);
        return -1;
    }
    for (int waited = 0;; waited += 5) {
        if (flock(fd, LOCK_EX | LOCK_NB) == 0) return fd;
        // Some file systems have no locks: go on unlocked rather than never saving.
        if (errno != EWOULDBLOCK && errno != EINTR) return fd;
        if (waited >= waitMillis) break;
        usleep(5000);
    }
    close(fd);
    setFileError("another copy of the game holds the folder");
    return folderLockBusy;
}

void unlockFolder(int lock) {
    if (lock >= 0) close(lock);
}

std::vector<std::string> listFolder(const std::string& dir, const std::string& prefix, size_t most) {
    std::vector<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (names.size() < most) {
            dirent* entry = readdir(d);
            if (!entry) break;
            if (std::strcmp(entry->d_name, ".") && std::strcmp(entry->d_name, "..") &&
                std::strncmp(entry->d_name, prefix.c_str(), prefix.size()) == 0)
                names.push_back(entry->d_name);
        }
        closedir(d);
    }
    return names;
}

int64_t fileSize(FILE* file) {
    struct stat info;
    if (fstat(fileno(file), &info) != 0) return 0;
    return static_cast<int64_t>(info.st_size);
}

bool commitToDisk(FILE* file) { return fsync(fileno(file)) == 0; }

bool renameFile(const std::string& from, const std::string& to) {
    if (std::rename(from.c_str(), to.c_str()) == 0) {
#ifdef __EMSCRIPTEN__
        webStorageChanged();
#endif
        return true;
    }
    noteError(errno);
    return false;
}

bool deleteFile(const std::string& path) {
    bool ok = std::remove(path.c_str()) == 0;
    if (!ok) noteError(errno);
#ifdef __EMSCRIPTEN__
    if (ok) webStorageChanged();
#endif
    return ok;
}
