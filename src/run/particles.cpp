#include "run/run.h"
#include "platform/platform.h"

// Not built yet: placeholder bodies until this subsystem lands.

void spawnBlood(float x, float y, int color, int count) {}
void updateBlood(float dt) {}
void blastAt(float x, float y) {}
