// The one random generator: PCG32 (fixed algorithm and fixed range reduction), so that a seed
// gives the same numbers on every machine and standard library.
#include "base/random.h"

#include <cstdint>

namespace {

uint64_t rngState = 0x853c49e6748fea9bULL;
constexpr uint64_t rngIncrement = 1442695040888963407ULL;

uint32_t next32() {
    uint64_t old = rngState;
    rngState = old * 6364136223846793005ULL + rngIncrement;
    uint32_t shifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    uint32_t rot = static_cast<uint32_t>(old >> 59u);
    return (shifted >> rot) | (shifted << ((32u - rot) & 31u));
}

}  // namespace

void seedRnd(int seed) {
    rngState = 0;
    next32();
    rngState += static_cast<uint64_t>(static_cast<uint32_t>(seed)) + 0x9e3779b97f4a7c15ULL;
    next32();
}

int rnd(int low, int high) {
    if (high < low) {
        int t = low;
        low = high;
        high = t;
    }
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(high) - low) + 1;
    // Multiply-shift maps 32 random bits onto the span without the modulo's bias toward
    // small values for the spans the game uses.
    uint64_t pick = (static_cast<uint64_t>(next32()) * span) >> 32;
    return static_cast<int>(low + static_cast<int64_t>(pick));
}

unsigned long long rndState() { return rngState; }

void setRndState(unsigned long long state) { rngState = state; }
