// The game's folders and plain file streams. The system's own calls (opening, locking, listing,
// renaming) are in files_posix.cpp and files_windows.cpp.
#include <cstdio>
#include <cstring>

#include "platform/files/files_internal.h"
#include "platform/platform.h"

namespace {

std::string appDirectory = ".";
std::string exeDirectory = ".";
std::string lastError;

}  // namespace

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
    if (!commitToDisk(stream->file)) stream->failed = true;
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
