#include "storage/safe_write.h"

#include "platform/platform.h"

namespace {

constexpr size_t leftoverBatch = 64;  // temporaries of killed copies removed per write
// Hidden names looked at per write: the scan stops there, however full the folder.
constexpr size_t hiddenNamesLooked = 4096;
// The temporaries of every file the game replaces in its folder.
const char* const temporaryPrefixes[] = {".settings-", ".options-", ".audio_debug.txt-", ".resources_debug.txt-"};

bool isTemporary(const std::string& name) {
    for (const char* prefix : temporaryPrefixes)
        if (name.rfind(prefix, 0) == 0) return true;
    return false;
}

// Temporary files of copies that were killed mid-write, of every kind, a batch at a time and
// from a bounded look at the folder, so that a folder full of them never holds up a frame.
// Only called under the folder lock, so no other copy is writing a record or options.
void removeLeftovers(const std::string& dir) {
    size_t removed = 0;
    for (const std::string& name : listFolder(dir, ".", hiddenNamesLooked)) {
        if (removed == leftoverBatch) break;
        if (isTemporary(name) && deleteFile(dir + "/" + name)) removed++;
    }
}

}  // namespace

void clearLeftovers(const std::string& dir) {
    int lock = lockFolder(dir, 0);
    if (lock < 0) return;  // another copy holds it: the next write clears them
    removeLeftovers(dir);
    unlockFolder(lock);
}

Written writeFileSafely(const SafeWrite& request, std::string& why) {
    int lock = lockFolder(request.dir, request.lockWait);
    if (lock == folderLockBusy && request.lockWait == 0) return Written::Busy;
    if (lock < 0) {
        why = fileError();
        return Written::Failed;
    }
    removeLeftovers(request.dir);
    std::string temporary;
    Stream* stream = createTemporaryFile(request.dir, request.prefix, temporary);
    bool ok = stream != nullptr;
    if (ok) {
        request.write(stream);
        ok = syncStream(stream);
        ok = closeStream(stream) && ok;
    }
    why = ok ? "" : fileError();
    Replace verdict = ok && request.check ? request.check(why) : Replace::Yes;
    if (ok && verdict == Replace::Refuse) {
        ok = false;
    } else if (ok && verdict == Replace::KeepOld) {
        deleteFile(temporary);
    } else if (ok) {
        ok = renameFile(temporary, request.dir + "/" + request.name);
        if (!ok) why = fileError();
        if (ok && !syncFolder(request.dir)) {
            why = "the folder could not be synced: " + fileError();
            stream = nullptr;  // renamed already: no temporary left to delete
            ok = false;
        }
    }
    if (!ok && stream) deleteFile(temporary);
    unlockFolder(lock);
    return ok ? Written::Yes : Written::Failed;
}
