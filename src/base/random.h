#pragma once
// The one random generator: a seed gives the same numbers on every machine.

void seedRnd(int seed);
int rnd(int low, int high);  // uniform, inclusive at both ends; one generator, fixed algorithm

// The generator's whole state, to put a run back exactly as it was (the automated player's
// planner plays ahead and then returns).
unsigned long long rndState();
void setRndState(unsigned long long state);
