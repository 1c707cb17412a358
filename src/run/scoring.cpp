#include "run/run.h"
#include "platform/platform.h"

// Not built yet: placeholder bodies until this subsystem lands.

void addScore(int points, float x, float y) {}
void checkExtraLives() {}
