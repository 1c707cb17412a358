#pragma once
// The automated players' shared pieces (autoplay.cpp) and the planning player (planner.cpp).
#include "sim/autoplay.h"

struct THazard;

// Title, game over and the death panel, the same for every player: true when the keys for one
// of them are set and play is not on.
bool autoplayScreenKeys(Autoplayer& ap, AutoplayKeys& keys);
AutoplayKeys plannerDecide(Autoplayer& ap);
bool shootable(const THazard& h);
