#pragma once
// Every run of a benchmark says which build it measures (type and flags, from CMake) in its
// context lines: figures from an -O2 and an -O3 build differ by up to two times.
#include <benchmark/benchmark.h>

inline const bool buildReported = (benchmark::AddCustomContext("build", FANGORAMA_BUILD), true);
