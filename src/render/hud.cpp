#include "render/render.h"
#include "platform/platform.h"

// Not built yet: placeholder bodies until this subsystem lands.

void drawHud() {}
void drawDeathPanel() {}
void drawBasePanel() {}
void drawGameOverPanel() {}
void drawOneUpSign() {}
