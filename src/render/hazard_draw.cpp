#include "render/render.h"
#include "platform/platform.h"

// Not built yet: placeholder bodies until this subsystem lands.

int fuelTutorialShown = 0;

void drawHazards() {}
