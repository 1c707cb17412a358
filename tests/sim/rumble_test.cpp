// A pad with motors feels a lost life and, more lightly, a hazard blown up by the player's
// fire; a hit that destroys nothing does not rumble, and the rumble changes nothing the game
// reads.
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "hazards/hazards.h"
#include "hazards/kinds.h"
#include "place_hazard.h"
#include "platform/platform.h"
#include "run/run.h"
#include "run/state.h"
#include "shell/shell.h"
#include "sim/scratch_app_dir.h"
#include "virtual_pad.h"

namespace {

struct Rumble {
    Uint16 low, high;
};
std::vector<Rumble> rumbles;

int SDLCALL recordRumble(void*, Uint16 low, Uint16 high) {
    rumbles.push_back({low, high});
    return 0;
}

TEST(Rumble, ALostLifeAndAnExplosionRumbleThePad) {
    ScratchAppDir dir("rumble");
    ASSERT_TRUE(startUp(Backend::Headless, 5)) << platformError();
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    int index = attachVirtualPad(recordRumble);
    ASSERT_GE(index, 0) << SDL_GetError();
    keyDown(KeyEnter);  // the pad arrives
    rumbles.clear();

    // A masso's first hit only chips it: no rumble. Its third blows it up: a light one.
    TShot shot;
    shot.alive = 1;
    THazard& masso = placeHazard(0, Masso, 900, 540, 80, 80);
    shotOutcome(shot, masso);
    EXPECT_TRUE(rumbles.empty());
    masso.rockHits = 2;
    shotOutcome(shot, masso);
    ASSERT_EQ(rumbles.size(), 1u);
    Rumble light = rumbles[0];
    EXPECT_GT(light.low + light.high, 0);

    // A hit that leaves energy: nothing. The lost life: a stronger rumble.
    energy = 3;
    playerHit(1);
    EXPECT_EQ(rumbles.size(), 1u);
    playerHit(energy);
    EXPECT_EQ(dying, 1);
    ASSERT_EQ(rumbles.size(), 2u);
    EXPECT_GT(rumbles[1].low, light.low);
    EXPECT_GT(rumbles[1].high, light.high);

    SDL_JoystickDetachVirtual(index);
    platformShutdown();
    ASSERT_TRUE(platformInit(Backend::Headless));
}

}  // namespace
