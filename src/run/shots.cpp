#include "run/run.h"
#include "platform/platform.h"

// Not built yet: placeholder bodies until this subsystem lands.

void spawnPickup(float cx, float cy) {}
void collectPickup(THazard& p) {}
void throwPickup() {}
void updateThrownPickup(float dt) {}
void startSuperMode() {}
