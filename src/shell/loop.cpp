#include "shell/shell.h"
#include "platform/platform.h"

// Not built yet: placeholder bodies until this subsystem lands.

FrameLoop frameLoop;

bool startUp(Backend backend, int seed) { return false; }
bool framePass() { return false; }
void quitSequence() {}
