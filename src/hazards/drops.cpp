#include "hazards/hazards.h"
#include "platform/platform.h"

// Not built yet: placeholder bodies until this subsystem lands.

bool dropPoop(THazard& h) { return false; }
bool fireEnemyShot(THazard& h) { return false; }
void updatePoops(float dt) {}
void updateEnemyShots(float dt) {}
