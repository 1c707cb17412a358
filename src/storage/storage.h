#pragma once
// The high score between runs: the 8-byte settings file and the legacy hiscore.txt.
#include <string>

extern int savedHiScore;  // the value last written to (or read from) the settings file
extern int nextSaveTime;  // milliSecs value before which an unforced save is skipped

// The settings file holds the high score twice, XORed with two different masks, so that a
// damaged or hand-edited file is noticed and ignored.
constexpr int hiScoreMask1 = 0x3A5C96E1;
constexpr int hiScoreMask2 = 0x6D1B47F2;

void loadHiScore();
// Tools (the runner) keep every file inside their files folder: when its settings file cannot
// be read, the record is not kept at all (one line) rather than moved to the player's own folder.
void keepRecordInFilesFolder(bool keep);
// The folder the record is kept in since the last loadHiScore: the files folder, or the
// player's own when the settings file there cannot be read; empty when it can be kept nowhere.
std::string recordFolder();
// force: save now rather than at most once a second (death, game over). After a failed save
// the next try waits a few seconds, forced or not.
void saveHiScore(bool force);
// The last save before the game ends: tried even while saving has been failing.
void saveHiScoreBeforeExit();
// A record another copy of the game stored (another tab of the browser build): shown at once
// and taken as saved, so that this copy saves only a record that beats it. True when it beats
// the record in this copy's own settings file, which the caller then replaces with the stored one.
bool takeStoredHiScore(int value);
// While held, neither save writes anything: a demo's score is not the player's record.
void holdRecord(bool held);
// The record kept in dir's settings file, for tools; false with the reason when the file is
// missing, unreadable or damaged.
bool readStoredHiScore(const std::string& dir, int& value, std::string& why);
