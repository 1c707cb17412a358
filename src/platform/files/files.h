#pragma once
// The game's folder, file streams and folder calls; an empty stream is nullptr.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct Stream;

// The folder of the game's files (settings, hiscore.txt, the two reports), no trailing slash:
// the executable's directory when it is writable and not an installed copy, else the player's
// data folder (see chooseFilesFolder). The working directory is always the executable's
// directory.
const std::string& appDir();
// path made absolute against the working directory; path itself when that cannot be done.
std::string absolutePath(const std::string& path);
const std::string& executableDir();
// main's arguments in UTF-8, as every path here is: Windows hands main its ANSI code page,
// which cannot spell every folder name, so there they are read again from the wide command
// line. Elsewhere argv is left as it is.
void useUtf8Arguments(int& argc, char**& argv);
void setAppDir(const std::string& dir);  // tests and tools only: write the game's files elsewhere

// What the choice of folder looks at, gathered by the caller so that every branch can be tried
// on any machine.
struct FolderEnvironment {
    std::string xdgDataHome;  // $XDG_DATA_HOME, empty when unset
    std::string home;         // $HOME, empty when unset
    std::string appData;      // %APPDATA% (roaming application data), on Windows only
};
FolderEnvironment currentFolderEnvironment();
using FolderProbe = std::function<bool(const std::string& dir)>;
bool folderWritable(const std::string& dir);
// The probe the game uses: the folder is writable and holds no installed.txt (the mark of a copy
// installed by the setup program, whose files belong in the player's own folder).
bool filesBesideExecutable(const std::string& exeDir);
// exeDir when the probe finds it writable; otherwise %APPDATA%\Fangorama when appData is set
// (Windows), else $XDG_DATA_HOME/fangorama (by default ~/.local/share/fangorama); the folder
// need not exist yet. Forward slashes. Empty when there is no usable folder.
std::string chooseFilesFolder(const std::string& exeDir, const FolderProbe& writable, const FolderEnvironment& env);
std::string userFilesFolder(const FolderEnvironment& env);  // the second choice alone

// Opening never blocks: reading takes regular files only, writing refuses FIFOs and sockets.
Stream* readFile(const std::string& path);
Stream* writeFile(const std::string& path);  // create or truncate
// Writes a fresh temporary file beside path; closeStream renames it over path when every write
// went well (else deletes it). Whatever is planted under the name (a symlink too) is replaced,
// never written through. The game's own folder is created when missing, as for writeFile.
Stream* replaceFile(const std::string& path);
// path cut before its last name: the folder as it is written before a name, its separator
// kept ("dir/", "/", "" for a bare name), and the name. With windowsForms (the game on
// Windows) a backslash ends a folder too, and so does a drive's colon: the folders of
// C:\x\bug.replay, \\?\C:\x\bug.replay and C:bug.replay are "C:\x\", "\\?\C:\x\" and "C:".
struct PathSplit {
    std::string folder;
    std::string name;
};
PathSplit splitPath(const std::string& path, bool windowsForms);
// A new file dir/prefixXXXXXX under a name no one else has (never through a symlink); its
// name goes to path. A dir that ends in its separator (see splitPath), or an empty one (the
// working directory), is taken as it stands.
Stream* createTemporaryFile(const std::string& dir, const std::string& prefix, std::string& path);
int64_t streamSize(Stream* stream);
bool streamEof(Stream* stream);
int readInt(Stream* stream);  // 32-bit little-endian
void writeInt(Stream* stream, int value);
// Up to size bytes as they are; fewer at the end of the file, 0 there or on a read error (then
// false from streamReadFailed, with the reason in fileError()).
size_t readBytes(Stream* stream, char* data, size_t size);
bool streamReadFailed(Stream* stream);
void writeBytes(Stream* stream, const char* data, size_t size);
// Up to a line feed, carriage returns dropped; at most maxBytes bytes are taken.
std::string readLine(Stream* stream, size_t maxBytes = SIZE_MAX);
void writeLine(Stream* stream, const std::string& line);  // then CR LF
// The failures below leave their reason (the first error of the stream) in fileError().
bool syncStream(Stream* stream);  // flush to disk; false on any write error so far
// What was written so far is handed to the system (not yet to the disk): a crash of the game
// then keeps it. False on any write error so far.
bool flushStream(Stream* stream);
bool closeStream(Stream* stream);    // flushes and closes; false on any write error
void abandonStream(Stream* stream);  // closes; a replaceFile temporary is deleted, its name left alone
bool renameFile(const std::string& from, const std::string& to);  // replaces the target
// The folder's entries (a rename into it) reach the disk; false with the reason otherwise, also
// while a new folder made earlier (makeFolders) has not reached the disk in its parent.
bool syncFolder(const std::string& dir);
bool deleteFile(const std::string& path);
bool pathExists(const std::string& path);  // anything under that name, a dangling symlink too
// Names, without . and ..; with a prefix only the names that start with it, at most `most`.
std::vector<std::string> listFolder(const std::string& dir, const std::string& prefix = "", size_t most = SIZE_MAX);
// What a path names, following symlinks. Other: a FIFO, a device, a socket.
enum class PathKind { Missing, Regular, Folder, Other, Unknown };
PathKind pathKind(const std::string& path);  // Unknown (reason in fileError()): cannot be looked at
// Creates the folder and any missing parents; each new folder's entry is synced to the disk.
// False with the reason when it cannot be made.
bool makeFolders(const std::string& dir);
// An exclusive lock on a folder (created when missing) between copies of the game, waited
// for at most waitMillis (0: tried once, never waits); folderLockBusy when another copy kept
// it, -1 when the folder cannot be opened.
constexpr int folderLockBusy = -2;
int lockFolder(const std::string& dir, int waitMillis);
void unlockFolder(int lock);
const std::string& fileError();  // why the last file operation failed
// Fault injection for tests: every later file operation of that kind fails with the given
// error number (an errno value) until FileFault::None is set again; with onlyPath, a folder
// sync fails only for that folder.
enum class FileFault { None, Write, Sync, FolderSync };
void injectFileFault(FileFault fault, int error, const std::string& onlyPath = "");
// Creates a new empty directory PARENT/STEM-<random>; its path, or "" when none could be made.
std::string makeTempDir(const std::string& parent, const std::string& stem);
