#pragma once
// Inside the platform: platformInit and platformShutdown bring the sound layer up and down.
#include "platform/platform.h"

void audioLayerInit(Backend backend);
void audioLayerShutdown();
