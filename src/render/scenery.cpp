#include "render/render.h"
#include "platform/platform.h"

// Not built yet: placeholder bodies until this subsystem lands.

int sceneryReady = 0;
float midPalazzoLastCameraX = 0;
float midPalazzoX = 0;
int midPalazzoIndex = 0;
int midPalazzoBaseY = 0;
int midPalazzoTintChannel = 0;
int midPalazzoTintValue = 0;
int midPalazzoMirror = 0;
float palazzoLastCameraX = 0;
float palazzoX = 0;
int palazzoIndex = 0;
int palazzoDrop = 0;
int palazzoTintChannel = 0;
int palazzoTintValue = 0;
int palazzoMirror = 0;

void drawScenery() {}
void drawMidBuilding() {}
void drawFrontBuilding() {}
void setLevelTint(int channel, int value) {}
