#pragma once
// What is fixed per hazard kind, one row each: spawning takes the size from it, the hits the
// outline, the points, the sound of its end and the damage of a touch, the drawing the picture.
// The ovnix (a Ufo with extraUfo 1) has a row of its own.
#include "hazards/shapes.h"
#include "run/state.h"

struct Image;
struct Sound;

struct HazardInfo {
    HazardKind kind;                   // the row's own kind (rows stand in kind order)
    const char* name;                  // for reports: the soak, the invariants, the tests
    float w, drawW, drawH;             // size at birth; 0: worked out when it is born
    float groundSink;                  // stands on the ground, its top groundSink above it; 0: does not
    HitOutline (*outline)(int frame);  // traced hit outline; nullptr: a shape of its own
    int points;                        // for destroying it
    Sound* const* endSound;            // played when it is destroyed; nullptr: none
    int touchDamage;                   // energy a touch takes; 0: all of it
    bool dropsPickup;                  // may leave a pickup when destroyed
    Image* const* picture;             // its image (a sheet for the animated ones); nullptr: none
};

const HazardInfo& kindOf(const THazard& h);
const HazardInfo& kindInfo(HazardKind kind);
const char* kindName(HazardKind kind);

// Gives h the size of its kind (set h.kind, and extraUfo for an ovnix, first).
void takeKindSize(THazard& h);
// The top of a hazard that stands on the ground with its centre at h.x + w / 2.
float groundTop(const THazard& h);
