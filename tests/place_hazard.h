#pragma once
// The one way tests put a hazard on the track: alive in pool slot `slot`, of the given kind, its
// box in world coordinates (top-left x, y; hit width w) and drawn w by h. Everything else is at
// its fresh value.
#include <ostream>

#include "run/state.h"

// A kind as the tests print it when an expectation fails.
inline std::ostream& operator<<(std::ostream& out, HazardKind kind) { return out << static_cast<int>(kind); }

inline THazard& placeHazard(int slot, HazardKind kind, float x, float y, float w, float h = 0) {
    THazard& hz = hazards[slot];
    hz = THazard();
    hz.alive = 1;
    hz.kind = kind;
    hz.x = x;
    hz.y = y;
    hz.w = w;
    hz.drawW = w;
    hz.drawH = h;
    return hz;
}

// The same, drawn drawW wide where a kind is drawn wider or narrower than it hits.
inline THazard& placeHazard(int slot, HazardKind kind, float x, float y, float w, float drawW, float drawH) {
    THazard& hz = placeHazard(slot, kind, x, y, w, drawH);
    hz.drawW = drawW;
    return hz;
}
