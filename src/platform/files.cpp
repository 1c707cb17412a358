// The executable's directory and plain file streams.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/internal.h"
#include "platform/platform.h"

struct Stream {
    FILE* file;
    bool writing;
    bool failed;  // a write (or flush) has gone wrong since the stream was opened
    std::string path;
};

namespace {

std::string appDirectory = ".";
std::string exeDirectory = ".";

}  // namespace

void initAppDir() {
#ifdef __EMSCRIPTEN__
    // A browser page has no executable's folder: the game's files live in the browser's storage.
    exeDirectory = "/";
    setAppDir(webAppDir());
#else
    char path[4096];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return;
    path[n] = 0;
    const char* slash = std::strrchr(path, '/');
    if (!slash) return;
    std::string dir = slash == path ? std::string("/") : std::string(path, static_cast<size_t>(slash - path));
    exeDirectory = dir;
    int changed = chdir(dir.c_str());
    (void)changed;
    // With no usable folder at all the files stay beside the executable: reading still works,
    // and each failed write says why.
    std::string chosen = chooseFilesFolder(dir, folderWritable, currentFolderEnvironment());
    appDirectory = chosen.empty() ? dir : chosen;
#endif
}

const std::string& appDir() { return appDirectory; }

const std::string& executableDir() { return exeDirectory; }

void setAppDir(const std::string& dir) {
    // The path is kept as given (a backslash is a plain character in a file name here).
    std::string clean = dir;
    while (clean.size() > 1 && clean.back() == '/') clean.pop_back();
    appDirectory = clean;
    // The game's files are opened relative to the working directory as well.
    int changed = chdir(clean.c_str());
    (void)changed;
}

namespace {

std::string lastError;

void noteError(int error) { lastError = std::strerror(error); }

// Non-blocking, so a FIFO or a device planted under one of the game's names never stalls it.
FILE* openStream(const std::string& path, int flags, const char* mode) {
    int fd = open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) {
        noteError(errno);
        return nullptr;
    }
    struct stat info;
    bool usable = fstat(fd, &info) == 0;
    if (usable && (flags & O_ACCMODE) == O_RDONLY) usable = S_ISREG(info.st_mode);
    if (usable && (flags & O_ACCMODE) != O_RDONLY) usable = !S_ISFIFO(info.st_mode) && !S_ISSOCK(info.st_mode);
    if (!usable) {
        close(fd);
        lastError = "not a regular file";
        return nullptr;
    }
    if ((flags & O_ACCMODE) != O_RDONLY && S_ISREG(info.st_mode) && ftruncate(fd, 0) != 0) {
        noteError(errno);
        close(fd);
        return nullptr;
    }
    FILE* f = fdopen(fd, mode);
    if (!f) {
        noteError(errno);
        close(fd);
    }
    return f;
}

}  // namespace

const std::string& fileError() { return lastError; }

bool pathExists(const std::string& path) {
    struct stat info;
    return lstat(path.c_str(), &info) == 0;
}

// Regular files only: anything else under the name counts as unreadable.
Stream* readFile(const std::string& path) {
    FILE* f = openStream(path, O_RDONLY, "rb");
    if (!f) return nullptr;
    return new Stream{f, false, false, path};
}

// Creates the folder and any missing parents; the player's data folder is private (0700).
bool makeFolders(const std::string& dir) {
    for (size_t i = 1; i <= dir.size(); i++) {
        if (i < dir.size() && dir[i] != '/') continue;
        std::string part = dir.substr(0, i);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    struct stat info;
    return stat(dir.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

namespace {

// The game's own folder is created on first need: an installed game's data folder does not
// exist until something is written there.
bool inMissingAppDir(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos || path.substr(0, slash) != appDirectory) return false;
    struct stat info;
    return stat(appDirectory.c_str(), &info) != 0 && errno == ENOENT;
}

}  // namespace

Stream* writeFile(const std::string& path) {
    if (inMissingAppDir(path)) makeFolders(appDirectory);
    // Truncated only once it is known to be an ordinary file.
    FILE* f = openStream(path, O_WRONLY | O_CREAT, "wb");
    if (!f) return nullptr;
    return new Stream{f, true, false, path};
}

Stream* createTemporaryFile(const std::string& dir, const std::string& prefix, std::string& path) {
    std::string pattern = dir + "/" + prefix + "XXXXXX";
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
    if (!pathExists(dir)) makeFolders(dir);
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
    lastError = "another copy of the game holds the folder";
    return -1;
}

void unlockFolder(int lock) {
    if (lock < 0) return;
    fsync(lock);  // the rename made under the lock reaches the disk as well
    close(lock);
}

std::vector<std::string> listFolder(const std::string& dir) {
    std::vector<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* entry = readdir(d))
            if (std::strcmp(entry->d_name, ".") && std::strcmp(entry->d_name, ".."))
                names.push_back(entry->d_name);
        closedir(d);
    }
    return names;
}

int64_t streamSize(Stream* stream) {
    if (!stream) return 0;
    std::fflush(stream->file);
    struct stat info;
    if (fstat(fileno(stream->file), &info) != 0) return 0;
    return static_cast<int64_t>(info.st_size);
}

// Reading a write stream would only set its error flag: there is nothing to read.
bool streamEof(Stream* stream) {
    if (!stream || stream->writing) return true;
    int c = std::fgetc(stream->file);
    if (c == EOF) return true;
    std::ungetc(c, stream->file);
    return false;
}

int readInt(Stream* stream) {
    if (!stream || stream->writing) return 0;
    unsigned char bytes[4] = {0, 0, 0, 0};
    // A short read leaves the missing bytes zero.
    size_t got = std::fread(bytes, 1, 4, stream->file);
    (void)got;
    uint32_t value = static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                     static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
    return static_cast<int>(value);
}

void writeInt(Stream* stream, int value) {
    if (!stream) return;
    uint32_t v = static_cast<uint32_t>(value);
    unsigned char bytes[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                              static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
    if (std::fwrite(bytes, 1, 4, stream->file) != 4) stream->failed = true;
}

std::string readLine(Stream* stream, size_t maxBytes) {
    std::string line;
    if (!stream || stream->writing) return line;
    int c;
    for (size_t taken = 0; taken < maxBytes && (c = std::fgetc(stream->file)) != EOF && c != '\n'; taken++)
        if (c != '\r') line.push_back(static_cast<char>(c));
    return line;
}

void writeLine(Stream* stream, const std::string& line) {
    if (!stream) return;
    if (std::fwrite(line.data(), 1, line.size(), stream->file) != line.size() ||
        std::fwrite("\r\n", 1, 2, stream->file) != 2)
        stream->failed = true;
}

bool syncStream(Stream* stream) {
    if (!stream) return false;
    if (std::fflush(stream->file) != 0 || std::ferror(stream->file)) stream->failed = true;
    if (fsync(fileno(stream->file)) != 0) stream->failed = true;
    return !stream->failed;
}

bool closeStream(Stream* stream) {
    if (!stream) return false;
    bool ok = !stream->failed;
    if (std::fflush(stream->file) != 0 || std::ferror(stream->file)) ok = false;
    if (std::fclose(stream->file) != 0) ok = false;
#ifdef __EMSCRIPTEN__
    if (stream->writing) webFileWritten(stream->path);
#endif
    delete stream;
    return ok;
}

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
#ifdef __EMSCRIPTEN__
    if (ok) webStorageChanged();
#endif
    return ok;
}
