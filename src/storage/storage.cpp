#include "storage/storage.h"

#include <algorithm>
#include <cstdio>

#include "platform/platform.h"
#include "run/state.h"
#include "storage/safe_write.h"

static_assert(hiScoreMask1 != hiScoreMask2, "the two settings words must differ");

int savedHiScore = 0;
int nextSaveTime = 0;

namespace {

constexpr int saveIntervalMs = 1000;  // unforced saves during play, at most once a second
constexpr int failedRetryMs = 5000;   // after a failed save, the next try waits this long
constexpr int busyRetryMs = 250;      // another copy holds the folder: try again soon
// Another copy of the game saving in the same folder: only the last save before the game ends
// waits for it; saves during play never wait, so a frame is never held up.
constexpr int exitLockWaitMs = 2000;
constexpr size_t legacyLineMax = 4096;  // hiscore.txt holds one short number
const char* const temporaryPrefix = ".settings-";

// The record is read from and saved to the files folder, unless the settings file there
// exists but cannot be read: then the player's own folder, or nowhere (empty).
bool redirected = false;
std::string redirectDir;
bool filesFolderOnly = false;  // a tool's run: never the player's own folder
bool saveFailing = false;      // the last save failed: forced saves wait for the retry time too
std::string lastReport;

std::string settingsPath() { return recordFolder() + "/settings"; }

// One line on stderr for each new kind of trouble, not one a frame.
void report(const std::string& line) {
    if (line == lastReport) return;
    lastReport = line;
    std::fprintf(stderr, "fangorama: %s\n", line.c_str());
}

enum class Record { Missing, Unreadable, Damaged, Valid };

Record readRecord(const std::string& path, int& value) {
    value = 0;
    Stream* settings = readFile(path);
    if (!settings) {
        if (!pathExists(path)) return Record::Missing;
        // Another copy of the game may have renamed its record in just now: look once more.
        settings = readFile(path);
        if (!settings) return Record::Unreadable;
    }
    // Any size other than 8 bytes is a damaged file.
    Record result = Record::Damaged;
    if (streamSize(settings) == 8) {
        int word0 = readInt(settings);
        int word1 = readInt(settings);
        int decoded = word0 ^ hiScoreMask1;
        if (decoded >= 0 && (word0 ^ (hiScoreMask1 ^ hiScoreMask2)) == word1) {
            value = decoded;
            result = Record::Valid;
        }
    }
    closeStream(settings);
    return result;
}

enum class Saved { Yes, Busy, Failed };

// Writes the record through a fresh temporary file renamed over the settings file (see
// safe_write.h), so a crash or a full disk never leaves a half-written record. Under the folder
// lock the current file is read again first: a higher record saved meanwhile by another copy of
// the game is kept. Busy when another copy holds the folder longer than lockWait; Failed (with a
// report) on any failure.
Saved writeSettings(int value, int lockWait) {
    const std::string recordDir = recordFolder();
    if (recordDir.empty()) {
        // Redirected to nowhere: loadHiScore has said so already.
        if (!redirected) report("no folder to keep the high score in (set HOME or XDG_DATA_HOME)");
        return Saved::Failed;
    }
    SafeWrite request;
    request.dir = recordDir;
    request.name = "settings";
    request.prefix = temporaryPrefix;
    request.lockWait = lockWait;
    request.write = [value](Stream* stream) {
        writeInt(stream, value ^ hiScoreMask1);
        writeInt(stream, value ^ hiScoreMask2);
    };
    request.check = [value](std::string& why) {
        int current = 0;
        switch (readRecord(settingsPath(), current)) {
        case Record::Unreadable: why = settingsPath() + " cannot be read and is left alone"; return Replace::Refuse;
        case Record::Valid: return current > value ? Replace::KeepOld : Replace::Yes;  // a higher record stays
        default: return Replace::Yes;
        }
    };
    std::string why;
    switch (writeFileSafely(request, why)) {
    case Written::Yes: return Saved::Yes;
    case Written::Busy: return Saved::Busy;
    case Written::Failed: break;
    }
    report("cannot save the high score in " + recordDir + ": " + why);
    return Saved::Failed;
}

void attemptSave(int now, int lockWait) {
    switch (writeSettings(hiScore, lockWait)) {
    case Saved::Yes:
        savedHiScore = hiScore;
        saveFailing = false;
        nextSaveTime = clockAdd(now, saveIntervalMs);
        break;
    case Saved::Busy:
        // savedHiScore stays behind: tried again shortly, forced or not.
        saveFailing = true;
        nextSaveTime = clockAdd(now, busyRetryMs);
        break;
    case Saved::Failed:
        saveFailing = true;
        nextSaveTime = clockAdd(now, failedRetryMs);
        break;
    }
}

// Reads the record of recordDir; false when its settings file exists but cannot be read.
bool loadFrom() {
    int value = 0;
    switch (readRecord(settingsPath(), value)) {
    case Record::Valid: hiScore = savedHiScore = value; return true;
    case Record::Damaged:
        // Ignored, and overwritten by the first record of the run; no fall back to hiscore.txt.
        return true;
    case Record::Unreadable: return false;
    case Record::Missing: break;
    }

    Stream* legacy = readFile(recordFolder() + "/hiscore.txt");
    if (!legacy) return true;
    int legacyValue = stringToInt(readLine(legacy, legacyLineMax));
    hiScore = legacyValue < 0 ? 0 : legacyValue;
    closeStream(legacy);

    // Carry the old record over into the settings file at once.
    if (hiScore > savedHiScore) attemptSave(milliSecs(), 0);
    return true;
}

}  // namespace

std::string recordFolder() { return redirected ? redirectDir : appDir(); }

void keepRecordInFilesFolder(bool keep) { filesFolderOnly = keep; }

void loadHiScore() {
    hiScore = 0;
    savedHiScore = 0;
    saveFailing = false;
    lastReport.clear();
    redirected = false;
    if (pathExists(appDir())) clearLeftovers(appDir());  // a folder still to be made holds none
    if (loadFrom()) return;

    // A settings file that exists but cannot be read (no permission, not a regular file) is
    // left alone: the record is kept in the player's own folder instead.
    std::string unreadable = settingsPath() + " (" + fileError() + ")";
    std::string userDir = userFilesFolder(currentFolderEnvironment());
    redirected = true;
    if (filesFolderOnly || userDir.empty() || userDir == appDir()) {
        report("cannot read " + unreadable + "; it is left alone and no new record can be kept");
        redirectDir.clear();
        return;
    }
    report("cannot read " + unreadable + "; it is left alone and the high score is kept in " + userDir);
    redirectDir = userDir;
    hiScore = savedHiScore = 0;
    if (!loadFrom()) {
        report("cannot read " + settingsPath() + " either; no new record can be kept");
        redirectDir.clear();
        hiScore = savedHiScore = 0;
    }
}

namespace {

void save(bool force, bool lastChance) {
    if (hiScore <= savedHiScore) return;
    int now = milliSecs();
    // While saving fails, even forced saves wait for the retry time; the last one before the
    // game ends always tries.
    if (!lastChance && (!force || saveFailing) && !clockReached(now, nextSaveTime)) return;
    attemptSave(now, lastChance ? exitLockWaitMs : 0);
}

}  // namespace

namespace {
bool recordHeld = false;
}  // namespace

void holdRecord(bool held) { recordHeld = held; }

void saveHiScore(bool force) {
    if (!recordHeld) save(force, false);
}

void saveHiScoreBeforeExit() {
    if (!recordHeld) save(true, true);
}

bool takeStoredHiScore(int value) {
    hiScore = std::max(hiScore, value);
    savedHiScore = std::max(savedHiScore, value);
    int current = 0;
    return readRecord(settingsPath(), current) != Record::Valid || value > current;
}

bool readStoredHiScore(const std::string& dir, int& value, std::string& why) {
    std::string path = dir + "/settings";
    switch (readRecord(path, value)) {
    case Record::Valid: return true;
    case Record::Missing: why = path + " does not exist"; break;
    case Record::Unreadable: why = "cannot read " + path + ": " + fileError(); break;
    case Record::Damaged: why = path + " is damaged"; break;
    }
    return false;
}
