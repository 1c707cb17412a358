#include "shell/shell.h"
#include "platform/platform.h"

// Not built yet: placeholder bodies until this subsystem lands.

void newGame() {}
void reachBase() {}
void skipToLevelEnd() {}
void continueAfterDeath() {}
