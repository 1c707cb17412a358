#include "hazards/hazards.h"
#include "platform/platform.h"

// Not built yet: placeholder bodies until this subsystem lands.

void spawnNext() {}
void spawnFuel() {}
float flyerAhead(const THazard& h) { return 0; }
