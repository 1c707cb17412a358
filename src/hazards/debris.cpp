#include "hazards/hazards.h"
#include "platform/platform.h"

// Not built yet: placeholder bodies until this subsystem lands.

void spawnSlime(float x, float y, float vx, float vy, int kind, bool randomZoom) {}
void spawnDebris(float x, float y, float vx, float vy, int kind) {}
void gloopBurst(THazard& h) {}
void rockBurst(THazard& h) {}
void zokBurst(THazard& h) {}
void ghostBurst(THazard& h) {}
void taraBurst(THazard& h) {}
void updateSlimes(float dt) {}
void updateDragonBits(float dt) {}
Image* slimeImage(int kind) { return nullptr; }
Image* debrisImage(int kind) { return nullptr; }
float debrisScale(int kind) { return 0; }
