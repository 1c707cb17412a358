#include "shell/shell.h"
#include "platform/platform.h"

// Not built yet: placeholder bodies until this subsystem lands.

int fullScreen = 0;

bool toggleFullScreen() { return false; }
