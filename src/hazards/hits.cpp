#include "hazards/hazards.h"
#include "platform/platform.h"

// Not built yet: placeholder bodies until this subsystem lands.

bool hazardHit(const THazard& h, float rx, float ry, float rw, float rh) { return false; }
void shotOutcome(TShot& shot, THazard& h) {}
void contactOutcome(THazard& h) {}
void jumpOver(THazard& h) {}
