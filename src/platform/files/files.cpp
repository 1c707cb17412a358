// The game's folders and plain file streams. The system's own calls (opening, locking, listing,
// renaming) are in files_posix.cpp and files_windows.cpp.
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/files/files_internal.h"
#include "platform/platform.h"

namespace {

std::string appDirectory = ".";
std::string exeDirectory = ".";
std::string lastError;
FileFault injectedFault = FileFault::None;
int injectedError = 0;
std::string injectedPath;  // the fault strikes only there; everywhere when empty
// Folders that hold a new folder whose entry failed to reach the disk: each later folder sync
// syncs them again first, and fails while they do.
std::vector<std::string> unsyncedFolders;

// The injected fault of that kind, if any: its error number, else 0.
int faultOf(FileFault fault, const std::string& path = "") {
    if (fault != injectedFault || (!injectedPath.empty() && path != injectedPath)) return 0;
    return injectedError;
}

bool syncOneFolder(const std::string& dir) {
    if (int error = faultOf(FileFault::FolderSync, dir)) {
        setFileError(std::strerror(error));
        return false;
    }
    return commitFolder(dir);
}

// The stream's first failure is the one it reports.
void streamFailed(Stream* stream, int error) {
    if (!stream->failed || stream->error.empty()) stream->error = error ? std::strerror(error) : "write error";
    stream->failed = true;
}

}  // namespace

void injectFileFault(FileFault fault, int error, const std::string& onlyPath) {
    injectedFault = fault;
    injectedError = error;
    injectedPath = onlyPath;
}

void initAppDir() {
#ifdef __EMSCRIPTEN__
    // A browser page has no executable's folder: the game's files live in the browser's storage.
    exeDirectory = "/";
    setAppDir(webAppDir());
#else
    std::string dir = findExecutableDir();
    if (dir.empty()) return;
    exeDirectory = dir;
    changeDirectory(dir);
    // With no usable folder at all the files stay beside the executable: reading still works,
    // and each failed write says why.
    std::string chosen = chooseFilesFolder(dir, filesBesideExecutable, currentFolderEnvironment());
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
    changeDirectory(clean);
}

void setFileError(const std::string& why) { lastError = why; }

const std::string& fileError() { return lastError; }

// Regular files only: anything else under the name counts as unreadable.
Stream* readFile(const std::string& path) {
    FILE* f = openStream(path, false);
    if (!f) return nullptr;
    return new Stream{f, false, false, path};
}

namespace {

// The game's own folder is created on first need: an installed game's data folder does not
// exist until something is written there.
bool inMissingAppDir(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos || path.substr(0, slash) != appDirectory) return false;
    return folderMissing(appDirectory);
}

}  // namespace

Stream* writeFile(const std::string& path) {
    if (inMissingAppDir(path)) makeFolders(appDirectory);
    FILE* f = openStream(path, true);
    if (!f) return nullptr;
    return new Stream{f, true, false, path};
}

Stream* replaceFile(const std::string& path) {
    if (inMissingAppDir(path)) makeFolders(appDirectory);
#ifdef _WIN32
    PathSplit split = splitPath(path, true);
#else
    PathSplit split = splitPath(path, false);
#endif
    std::string temporary;
    Stream* stream = createTemporaryFile(split.folder, "." + split.name + "-", temporary);
    if (stream) stream->replacing = path;
    return stream;
}

PathSplit splitPath(const std::string& path, bool windowsForms) {
    size_t cut = path.find_last_of(windowsForms ? "/\\" : "/");
    bool drive = path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]));
    if (cut == std::string::npos && windowsForms && drive) cut = 1;  // C:name, in C:'s working folder
    if (cut == std::string::npos) return {"", path};
    return {path.substr(0, cut + 1), path.substr(cut + 1)};
}

std::string inFolder(const std::string& dir, const std::string& name) {
    if (dir.empty()) return name;
    char last = dir.back();
#ifdef _WIN32
    if (last == '\\' || last == ':') return dir + name;
#endif
    return last == '/' ? dir + name : dir + "/" + name;
}

bool syncFolder(const std::string& dir) {
    while (!unsyncedFolders.empty()) {
        const std::string& parent = unsyncedFolders.front();
        if (!syncOneFolder(parent)) {
            setFileError("a new folder in " + parent + " is not on the disk yet: " + fileError());
            return false;
        }
        unsyncedFolders.erase(unsyncedFolders.begin());
    }
    return syncOneFolder(dir);
}

bool syncNewFolderEntry(const std::string& parent) {
    if (syncFolder(parent)) return true;
    if (std::find(unsyncedFolders.begin(), unsyncedFolders.end(), parent) == unsyncedFolders.end())
        unsyncedFolders.push_back(parent);
    return false;
}

int64_t streamSize(Stream* stream) {
    if (!stream) return 0;
    std::fflush(stream->file);
    return fileSize(stream->file);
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
    if (std::fwrite(bytes, 1, 4, stream->file) != 4) streamFailed(stream, errno);
}

std::string readLine(Stream* stream, size_t maxBytes) {
    std::string line;
    if (!stream || stream->writing) return line;
    int c;
    for (size_t taken = 0; taken < maxBytes && (c = std::fgetc(stream->file)) != EOF && c != '\n'; taken++)
        if (c != '\r') line.push_back(static_cast<char>(c));
    return line;
}

size_t readBytes(Stream* stream, char* data, size_t size) {
    if (!stream || stream->writing) return 0;
    errno = 0;
    size_t got = std::fread(data, 1, size, stream->file);
    if (got < size && std::ferror(stream->file)) streamFailed(stream, errno ? errno : EIO);
    return got;
}

bool streamReadFailed(Stream* stream) {
    if (!stream || stream->writing || !stream->failed) return false;
    setFileError(stream->error);
    return true;
}

void writeBytes(Stream* stream, const char* data, size_t size) {
    if (stream && std::fwrite(data, 1, size, stream->file) != size) streamFailed(stream, errno);
}

void writeLine(Stream* stream, const std::string& line) {
    if (!stream) return;
    if (std::fwrite(line.data(), 1, line.size(), stream->file) != line.size() ||
        std::fwrite("\r\n", 1, 2, stream->file) != 2)
        streamFailed(stream, errno);
}

bool flushStream(Stream* stream) {
    if (!stream) return false;
    if (!stream->writing) return true;
    if (int error = faultOf(FileFault::Write)) streamFailed(stream, error);
    errno = 0;
    if (std::fflush(stream->file) != 0 || std::ferror(stream->file)) streamFailed(stream, errno);
    return !stream->failed;
}

bool syncStream(Stream* stream) {
    if (!stream) return false;
    if (flushStream(stream) && stream->writing) {
        int error = faultOf(FileFault::Sync);
        if (error || !commitToDisk(stream->file)) streamFailed(stream, error ? error : errno);
    }
    if (stream->failed) setFileError(stream->error);
    return !stream->failed;
}

bool closeStream(Stream* stream) {
    if (!stream) return false;
    flushStream(stream);
    errno = 0;
    if (std::fclose(stream->file) != 0) streamFailed(stream, errno);
    bool ok = !stream->failed;
    if (!ok) setFileError(stream->error);
    std::string written = stream->path;
    if (!stream->replacing.empty()) {
        if (ok) {
            ok = renameFile(stream->path, stream->replacing);
            written = stream->replacing;
        }
        if (!ok) {
            std::string why = fileError();
            deleteFile(stream->path);
            setFileError(why);
        }
    }
#ifdef __EMSCRIPTEN__
    if (stream->writing) webFileWritten(written);
#endif
    (void)written;
    delete stream;
    return ok;
}

void abandonStream(Stream* stream) {
    if (!stream) return;
    std::fclose(stream->file);
    if (!stream->replacing.empty()) deleteFile(stream->path);
    delete stream;
}
