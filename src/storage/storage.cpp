#include "storage/storage.h"

// Not built yet: placeholder bodies until this subsystem lands.

int savedHiScore = 0;
int nextSaveTime = 0;

void loadHiScore() {}
void saveHiScore(bool force) {}
