#pragma once
// The one random generator: a seed gives the same numbers on every machine.

void seedRnd(int seed);
int rnd(int low, int high);  // uniform, inclusive at both ends; one generator, fixed algorithm
