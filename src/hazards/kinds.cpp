// The table of hazard kinds.
#include "hazards/kinds.h"

#include "assets/assets.h"
#include "audio/audio.h"
#include "run/run.h"

namespace {

HitOutline lowRock(int) { return lowRockOutline(); }
HitOutline tallRock(int) { return tallRockOutline(); }
HitOutline saucer(int) { return saucerOutline(); }
HitOutline ovnix(int) { return ovnixOutline(); }

// Indexed by kind. The pit's width and the gloop's size are drawn at birth; pickups take the
// size of their picture.
const HazardKind kinds[hazardKindCount] = {
    /* Pit */ {0, 0, 0, 0, nullptr, 100, nullptr, 0, false, nullptr},
    /* LowRock */ {128, 128, 69, 61, lowRock, 100, &esplosioneSound, 2, false, &lowRockImage},
    /* Zok */ {448, 448, 294, 0, zokOutline, 500, &morteNemiciSound, 0, true, &zokAnim},
    /* Gloop */ {0, 0, 0, 0, nullptr, 300, &spaltSound, 5, true, &gloopImage},
    /* TallRock */ {91, 91, 140, 127, tallRock, 100, &esplosioneSound, 3, false, &tallRockImage},
    /* Ufo */ {144, 144, 110, 0, saucer, 700, &morteNemiciSound, 0, true, &ufoAnim},
    /* Masso */ {125, 125, 128, 0, nullptr, 250, &esplosioneSound, 3, false, &massoImage},
    /* Tara */ {58, 58, 145, 141, nullptr, 100, nullptr, 0, false, &taraAnim},
    /* Fuel */ {55, 55, 64, 62, nullptr, 100, nullptr, 0, false, &fuelImage},
    /* SpaceGhost */ {120, 120, 180, 163, nullptr, 100, nullptr, 0, false, &spaceGhostAnim},
    /* Pickup */ {0, 0, 0, 0, nullptr, 100, nullptr, 0, false, &fireUpImage},
};
const HazardKind ovnixKind = {150, 150, 132, 0, ovnix, 700, &morteNemiciSound, 0, true, &ovnixAnim};

}  // namespace

const HazardKind& kindOf(const THazard& h) {
    if (h.kind == Ufo && h.extraUfo == 1) return ovnixKind;
    return h.kind >= 0 && h.kind < hazardKindCount ? kinds[h.kind] : kinds[Pit];
}

void takeKindSize(THazard& h) {
    const HazardKind& k = kindOf(h);
    h.w = k.w;
    h.drawW = k.drawW;
    h.drawH = k.drawH;
}

float groundTop(const THazard& h) { return groundY(h.x + kindOf(h).w / 2) - kindOf(h).groundSink; }
