#pragma once
// Shared between the files room's own files (and the start-up in core.cpp).
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/files/files.h"

// ---- files.cpp ----
// Finds the executable's directory, makes it the working directory and chooses the folder of
// the game's files.
void initAppDir();
void setFileError(const std::string& why);  // what fileError() reports next
// dir/name; a dir that already ends in its separator (or a drive's colon on Windows) gets none
// more, an empty dir leaves the name as it is (the working directory).
std::string inFolder(const std::string& dir, const std::string& name);
// Syncs a new folder's entry in its parent; when that fails the parent is synced again by every
// later syncFolder, which fails until it succeeds (a save then says why, and is tried again).
bool syncNewFolderEntry(const std::string& parent);

// ---- files_posix.cpp, files_windows.cpp: the system's file calls ----
struct Stream {
    FILE* file;
    bool writing;
    bool failed;  // a write (or flush) has gone wrong since the stream was opened
    std::string path;
    std::string error = "";      // why it first failed
    std::string replacing = "";  // replaceFile: the name path is renamed to at close
};
std::string findExecutableDir();  // "" when it cannot be found
void changeDirectory(const std::string& dir);
// A stream on a regular file (reading) or a new or truncated one (writing) that never blocks;
// nullptr, with the reason in fileError(), otherwise.
FILE* openStream(const std::string& path, bool writing);
bool folderMissing(const std::string& dir);  // nothing under that name at all
int64_t fileSize(FILE* file);                // 0 when unknown
bool commitToDisk(FILE* file);               // the written bytes reach the disk (errno set when not)
bool commitFolder(const std::string& dir);   // the folder's entries reach the disk (reason noted when not)
#ifdef _WIN32
std::wstring widePath(const std::string& utf8);  // for the wide-character Windows file calls
std::string utf8Path(const wchar_t* wide);
#endif

#ifdef __EMSCRIPTEN__
// ---- web.cpp: the browser build ----
const char* webAppDir();                       // the game's folder in the browser's storage
void webStorageChanged();                      // a file was renamed or removed: write it out
void webFileWritten(const std::string& path);  // a written file was closed
#endif
