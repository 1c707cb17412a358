#include "run/run.h"
#include "platform/platform.h"

// Not built yet: placeholder bodies until this subsystem lands.

void playerHit(int damage) {}
void tryPlayerHit(int damage) {}
