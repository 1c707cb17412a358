#include "hazards/hazards.h"
#include "platform/platform.h"

// Not built yet: placeholder bodies until this subsystem lands.

void updateHazards() {}
float dipSlope(float x) { return 0; }
float zokFlightY(const THazard& h) { return 0; }
float massoY(float cx, float angle) { return 0; }
