#pragma once
// The logic step: one fixed step of 1/60 s that drives the run and the hazards, and the passes
// where the two meet (shots and the player against hazards).

#include "run/run.h"

void logicStep(const StepInput& in);
void updateShots();  // shot flight and the shot hit pass
bool contactPass();  // player against hazards; true: the player died
