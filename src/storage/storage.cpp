#include "storage/storage.h"

#include "platform/platform.h"
#include "run/state.h"

static_assert(hiScoreMask1 != hiScoreMask2, "the two settings words must differ");

int savedHiScore = 0;
int nextSaveTime = 0;

namespace {

std::string settingsPath() { return appDir() + "/settings"; }

// Writes the two words to a temporary file beside the settings file and renames it over the
// old one, so a crash or a full disk never leaves a half-written record: either the old file or
// the new one is there, whole. Returns false (and removes the temporary file) on any failure.
bool writeSettings(int value) {
    std::string temporary = appDir() + "/settings.tmp";
    Stream* stream = writeFile(temporary);
    if (!stream) return false;
    writeInt(stream, value ^ hiScoreMask1);
    writeInt(stream, value ^ hiScoreMask2);
    bool ok = syncStream(stream);
    ok = closeStream(stream) && ok;
    if (ok) ok = renameFile(temporary, settingsPath());
    if (!ok) deleteFile(temporary);
    return ok;
}

}  // namespace

void loadHiScore() {
    hiScore = 0;
    savedHiScore = 0;
    if (Stream* settings = readFile(settingsPath())) {
        // Any size other than 8 bytes is a damaged file: ignored, and overwritten by the first
        // record of the run. A damaged file does not fall back to hiscore.txt.
        if (streamSize(settings) == 8) {
            int word0 = readInt(settings);
            int word1 = readInt(settings);
            int value = word0 ^ hiScoreMask1;
            if (value >= 0 && (word0 ^ (hiScoreMask1 ^ hiScoreMask2)) == word1) hiScore = value;
        }
        closeStream(settings);
        savedHiScore = hiScore;
        return;
    }

    Stream* legacy = readFile(appDir() + "/hiscore.txt");
    if (!legacy) return;
    int value = stringToInt(readLine(legacy));
    hiScore = value < 0 ? 0 : value;
    closeStream(legacy);

    // Carry the old record over into the settings file at once.
    if (hiScore > savedHiScore) {
        nextSaveTime = milliSecs() + 1000;
        if (writeSettings(hiScore)) savedHiScore = hiScore;
    }
}

void saveHiScore(bool force) {
    if (hiScore <= savedHiScore) return;
    int now = milliSecs();
    if (!force && now < nextSaveTime) return;
    nextSaveTime = now + 1000;
    // A failed write leaves savedHiScore behind, so a later frame tries again.
    if (writeSettings(hiScore)) savedHiScore = hiScore;
}
