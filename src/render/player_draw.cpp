#include "render/render.h"
#include "platform/platform.h"

// Not built yet: placeholder bodies until this subsystem lands.

void drawPlayer() {}
float groundTilt(float x) { return 0; }
