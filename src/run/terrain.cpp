#include "run/run.h"
#include "platform/platform.h"

// Not built yet: placeholder bodies until this subsystem lands.

float groundY(float x) { return 0; }
float dipOffset(float x) { return 0; }
float spawnSlotX(int i) { return 0; }
int hashA(int a, int b) { return 0; }
int hashB(int a, int b) { return 0; }
void scrollStep() {}
