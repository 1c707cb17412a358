/*
 * Keeps leaderboard runs as replay files in dir/outbox, each named for a stamp in seconds and a
 * board name. putInOutbox trims the folder using outboxRuns and removeFromOutbox, then moves a
 * finished replay in under a name not yet taken. outboxRuns lists and parses the entries, oldest
 * first, for readOutboxRun to load and removeFromOutbox to delete.
 */
#include "storage/outbox.h"

#include <algorithm>
#include <cstdio>

#include "platform/platform.h"
#include "storage/options.h"

namespace {

const char* const suffix = ".replay";

// "<digits>-<NAME>.replay" -> NAME with its spaces; false for any other name.
bool nameOfEntry(const std::string& file, std::string& name) {
    // Take '1700000000-RO_RORU.replay': dash is 10 and ext is 18, so the name is the 7 bytes
    // 'RO_RORU', read as 'RO RORU'. The first dash ends the stamp, so a name holding a dash fails
    // boardNameUsable.
    size_t dash = file.find('-');
    size_t ext = file.size() >= 7 ? file.size() - 7 : std::string::npos;
    if (dash == std::string::npos || dash == 0 || ext == std::string::npos || file.compare(ext, 7, suffix) != 0 ||
        dash >= ext)
        return false;
    for (size_t i = 0; i < dash; i++)
        if (file[i] < '0' || file[i] > '9') return false;
    name = file.substr(dash + 1, ext - dash - 1);
    std::replace(name.begin(), name.end(), '_', ' ');
    return boardNameUsable(name);
}

}  // namespace

std::string outboxFolder(const std::string& dir) { return dir + "/outbox"; }

std::vector<OutboxRun> outboxRuns(const std::string& dir) {
    std::vector<std::string> files = listFolder(outboxFolder(dir));
    // Oldest first: the seconds, then the name (the stamps may differ in length).
    std::sort(files.begin(), files.end(), [](const std::string& a, const std::string& b) {
        // The position of the first dash is the stamp's length, so '999-A' sorts before '1000-A'.
        // Stamps of equal length compare as numbers would.
        size_t da = a.find('-'), db = b.find('-');
        if (da != db) return da < db;
        return a < b;
    });
    std::vector<OutboxRun> runs;
    for (const std::string& file : files) {
        std::string name;
        if (nameOfEntry(file, name)) runs.push_back({outboxFolder(dir) + "/" + file, name});
    }
    return runs;
}

OutboxRun putInOutbox(const std::string& dir, const std::string& replayPath, const std::string& name,
                      long long unixSeconds, std::string& why) {
    std::string folder = outboxFolder(dir);
    if (!makeFolders(folder)) {
        why = "cannot make " + folder + ": " + fileError();
        return {};
    }
    std::vector<OutboxRun> waiting = outboxRuns(dir);
    // Removes the oldest runs until 19 are left, making room for the new one; with 22 waiting, i
    // runs from 0 to 2. Files that do not parse as runs are not counted.
    for (size_t i = 0; i + outboxMost <= waiting.size(); i++) {
        std::fprintf(stderr, "fangorama: the outbox is full: %s is let go\n", waiting[i].path.c_str());
        removeFromOutbox(waiting[i]);
    }
    std::string file = name;
    std::replace(file.begin(), file.end(), ' ', '_');
    // A name already taken (two runs in one second) is never replaced: the next second is used.
    OutboxRun run;
    // A negative time starts at 0. The empty path forces one pass, then the stamp grows while the
    // path exists.
    for (long long stamp = std::max(unixSeconds, 0LL); run.path.empty() || pathExists(run.path); stamp++)
        run = {folder + "/" + std::to_string(stamp) + "-" + file + suffix, name};
    if (!renameFile(replayPath, run.path)) {
        why = "cannot move the run into " + folder + ": " + fileError();
        return {};
    }
    // Syncs the folder so the rename reaches the disk before the entry is returned.
    syncFolder(folder);
    return run;
}

bool readOutboxRun(const OutboxRun& run, std::string& bytes, std::string& why) {
    Stream* stream = readFile(run.path);
    if (!stream) {
        why = "cannot read " + run.path + ": " + fileError();
        return false;
    }
    long long size = streamSize(stream);
    // A negative size is refused with the same message. 8 << 20 is 8 MiB.
    if (size < 0 || size > outboxRunMostBytes) {
        closeStream(stream);
        why = run.path + " is too large to be a run";
        return false;
    }
    bytes.assign(static_cast<size_t>(size), '\0');
    // An empty file skips readBytes. A short read counts as a failure.
    size_t got = size > 0 ? readBytes(stream, bytes.data(), bytes.size()) : 0;
    bool failed = streamReadFailed(stream) || got != bytes.size();
    closeStream(stream);
    if (failed) {
        why = "cannot read " + run.path + ": " + fileError();
        return false;
    }
    return true;
}

void removeFromOutbox(const OutboxRun& run) {
    if (!deleteFile(run.path))
        std::fprintf(stderr, "fangorama: cannot remove %s: %s\n", run.path.c_str(), fileError().c_str());
}
