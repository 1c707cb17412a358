// The table of hazard kinds.
#include "hazards/kinds.h"

#include <iterator>

#include "assets/assets.h"
#include "audio/audio.h"
#include "run/run.h"

namespace {

// Each wrapper drops the frame argument so a frame-free outline fits the row's HitOutline (*)(int)
// pointer; zokOutline already takes a frame and goes into its row as it is.
HitOutline lowRock(int) { return lowRockOutline(); }
HitOutline tallRock(int) { return tallRockOutline(); }
HitOutline saucer(int) { return saucerOutline(); }
HitOutline ovnix(int) { return ovnixOutline(); }

// One row per kind, in kind order. The pit's width and the gloop's size are drawn at birth;
// pickups take the size of their picture.
constexpr HazardInfo kinds[] = {
    {.kind = Pit,
     .name = "pit",
     .w = 0,
     .drawW = 0,
     .drawH = 0,
     .groundSink = 0,
     .outline = nullptr,
     .points = 100,
     .endSound = nullptr,
     .touchDamage = 0,
     .dropsPickup = false,
     .picture = nullptr},
    {.kind = LowRock,
     .name = "low rock",
     .w = 128,
     .drawW = 128,
     .drawH = 69,
     .groundSink = 61,
     .outline = lowRock,
     .points = 100,
     .endSound = &esplosioneSound,
     .touchDamage = 2,
     .dropsPickup = false,
     .picture = &lowRockImage},
    {.kind = Zok,
     .name = "dragon",
     .w = 448,
     .drawW = 448,
     .drawH = 294,
     .groundSink = 0,
     .outline = zokOutline,
     .points = 500,
     .endSound = &morteNemiciSound,
     .touchDamage = 0,
     .dropsPickup = true,
     .picture = &zokAnim},
    {.kind = Gloop,
     .name = "slime",
     .w = 0,
     .drawW = 0,
     .drawH = 0,
     .groundSink = 0,
     .outline = nullptr,
     .points = 300,
     .endSound = &spaltSound,
     .touchDamage = 5,
     .dropsPickup = true,
     .picture = &gloopImage},
    {.kind = TallRock,
     .name = "tall rock",
     .w = 91,
     .drawW = 91,
     .drawH = 140,
     .groundSink = 127,
     .outline = tallRock,
     .points = 100,
     .endSound = &esplosioneSound,
     .touchDamage = 3,
     .dropsPickup = false,
     .picture = &tallRockImage},
    {.kind = Ufo,
     .name = "saucer",
     .w = 144,
     .drawW = 144,
     .drawH = 110,
     .groundSink = 0,
     .outline = saucer,
     .points = 700,
     .endSound = &morteNemiciSound,
     .touchDamage = 0,
     .dropsPickup = true,
     .picture = &ufoAnim},
    {.kind = Masso,
     .name = "boulder",
     .w = 125,
     .drawW = 125,
     .drawH = 128,
     .groundSink = 0,
     .outline = nullptr,
     .points = 250,
     .endSound = &esplosioneSound,
     .touchDamage = 3,
     .dropsPickup = false,
     .picture = &massoImage},
    {.kind = Tara,
     .name = "tara",
     .w = 58,
     .drawW = 58,
     .drawH = 145,
     .groundSink = 141,
     .outline = nullptr,
     .points = 100,
     .endSound = nullptr,
     .touchDamage = 0,
     .dropsPickup = false,
     .picture = &taraAnim},
    {.kind = Fuel,
     .name = "fuel",
     .w = 55,
     .drawW = 55,
     .drawH = 64,
     .groundSink = 62,
     .outline = nullptr,
     .points = 100,
     .endSound = nullptr,
     .touchDamage = 0,
     .dropsPickup = false,
     .picture = &fuelImage},
    {.kind = SpaceGhost,
     .name = "ghost",
     .w = 120,
     .drawW = 120,
     .drawH = 180,
     .groundSink = 163,
     .outline = nullptr,
     .points = 100,
     .endSound = nullptr,
     .touchDamage = 0,
     .dropsPickup = false,
     .picture = &spaceGhostAnim},
    {.kind = Pickup,
     .name = "pickup",
     .w = 0,
     .drawW = 0,
     .drawH = 0,
     .groundSink = 0,
     .outline = nullptr,
     .points = 100,
     .endSound = nullptr,
     .touchDamage = 0,
     .dropsPickup = false,
     .picture = &fireUpImage},
};
// Adding a hazard kind without a row here stops the build, so kindInfo can index by kind with no
// gaps.
static_assert(std::size(kinds) == hazardKindCount, "every hazard kind needs its row in kinds[]");

// Checked at compile time: a row whose kind maps to another index fails the static_assert below,
// which keeps kinds[kindIndex(k)].kind == k for every k.
constexpr bool rowsInKindOrder() {
    for (int i = 0; i < hazardKindCount; i++)
        if (kindIndex(kinds[i].kind) != i) return false;
    return true;
}
static_assert(rowsInKindOrder(), "the rows of kinds[] stand in kind order");

// Kept outside kinds[] because it shares the kind Ufo, so neither static_assert checks it; only
// kindOf ever returns it.
constexpr HazardInfo ovnixKind = {.kind = Ufo,
                                  .name = "ovnix",
                                  .w = 150,
                                  .drawW = 150,
                                  .drawH = 132,
                                  .groundSink = 0,
                                  .outline = ovnix,
                                  .points = 700,
                                  .endSound = &morteNemiciSound,
                                  .touchDamage = 0,
                                  .dropsPickup = true,
                                  .picture = &ovnixAnim};

}  // namespace

// An index outside 0 to hazardKindCount - 1 falls back to the pit's row instead of reading past
// the array.
const HazardInfo& kindInfo(HazardKind kind) {
    int i = kindIndex(kind);
    return i >= 0 && i < hazardKindCount ? kinds[i] : kinds[kindIndex(Pit)];
}

// Only a Ufo whose extraUfo is exactly 1 gets the ovnix row; a Ufo with any other extraUfo, and
// every other kind, goes through kindInfo.
const HazardInfo& kindOf(const THazard& h) { return h.kind == Ufo && h.extraUfo == 1 ? ovnixKind : kindInfo(h.kind); }

// Takes a bare kind, so an ovnix is reported by the Ufo row's name, "saucer".
const char* kindName(HazardKind kind) { return kindInfo(kind).name; }

// Rows with size 0 (pit, slime, pickup) leave h at 0 here, so their makers set the size themselves
// afterwards.
void takeKindSize(THazard& h) {
    const HazardInfo& k = kindOf(h);
    h.w = k.w;
    h.drawW = k.drawW;
    h.drawH = k.drawH;
}

// Samples the ground under the centre using the row's width, not h.w, then raises by groundSink: a
// low rock at x 1000 reads groundY(1064) and sits 61 above it. Rows with groundSink 0 get the
// ground line itself.
float groundTop(const THazard& h) { return groundY(h.x + kindOf(h).w / 2) - kindOf(h).groundSink; }
