#pragma once
// A file of the game's folder replaced whole or not at all: the new contents go to a fresh
// temporary file beside it, reach the disk, and are renamed over the old file, the folder then
// synced, all under the folder lock, so a crash, a full disk or another copy of the game writing
// at the same moment never leaves a half-written file.
#include <functional>
#include <string>

struct Stream;

enum class Replace { Yes, KeepOld, Refuse };
enum class Written { Yes, Busy, Failed };

struct SafeWrite {
    std::string dir;     // the folder (created when missing)
    std::string name;    // the file's name in it
    std::string prefix;  // of the temporary files
    int lockWait = 0;    // milliseconds to wait for another copy holding the folder (0: none)
    std::function<void(Stream*)> write;
    // Under the lock, with the new file written and before the rename: Yes renames it in,
    // KeepOld drops it (the file on disk is to stay; not a failure), Refuse drops it and fails
    // with the reason in why. Empty: always Yes.
    std::function<Replace(std::string& why)> check;
};

// Yes when the file holds the new contents, or the check kept the old one. Busy when another
// copy holds the folder and lockWait is 0. Failed, with the reason in why, otherwise: the old
// file is then untouched (or, when only the folder sync failed, holds the new contents not yet
// known to be on disk).
Written writeFileSafely(const SafeWrite& request, std::string& why);
// Under the folder lock (not waited for), a batch of the temporaries that killed copies left in
// dir: of the record, the options and the reports. Each write clears a batch too.
void clearLeftovers(const std::string& dir);
