#include "render/render.h"
#include "platform/platform.h"

// Not built yet: placeholder bodies until this subsystem lands.

void drawFrame() {}
void drawBaseMarkers() {}
void drawSlimes() {}
void drawDragonBits() {}
void drawBlood() {}
void drawPoops() {}
void drawEnemyShots() {}
void drawShots() {}
void drawBlasts() {}
void drawPointPopups() {}
