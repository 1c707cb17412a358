#include "storage/safe_write.h"

#include "platform/platform.h"

namespace {

constexpr size_t leftoverBatch = 64;  // temporaries of killed copies removed per write

// Temporary files of copies that were killed mid-write, a batch at a time so that a folder full
// of them never holds up a frame. Only called under the folder lock, so no other copy is
// writing one.
void removeLeftovers(const std::string& dir, const std::string& prefix) {
    for (const std::string& name : listFolder(dir, prefix, leftoverBatch)) deleteFile(dir + "/" + name);
}

}  // namespace

Written writeFileSafely(const SafeWrite& request, std::string& why) {
    int lock = lockFolder(request.dir, request.lockWait);
    if (lock == folderLockBusy && request.lockWait == 0) return Written::Busy;
    if (lock < 0) {
        why = fileError();
        return Written::Failed;
    }
    removeLeftovers(request.dir, request.prefix);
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
