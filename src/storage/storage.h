#pragma once
// The high score between runs: the 8-byte settings file and the legacy hiscore.txt.

extern int savedHiScore;
extern int nextSaveTime;

void loadHiScore();
void saveHiScore(bool force);
