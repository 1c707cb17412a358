// Game flow: the start values of a new game, the base bonus, the level skip and the continue.
#include <gtest/gtest.h>

#include "audio/audio.h"
#include "place_hazard.h"
#include "platform/platform.h"
#include "render/render.h"
#include "run/run.h"
#include "run/state.h"
#include "shell/shell.h"

namespace {

// The player's world x, the camera's offset plus the screen x; after newGame playerX is 256, so
// cameraX 5000 puts the player at 5256.
float worldX() { return cameraX + playerX; }

TEST(Flow, NewGameResetsTheRunButNotTheRecord) {
    // A run in a late, messy state.
    score = 54321;
    // The record is set above the score, so keeping 60000 afterwards shows newGame leaves the
    // record as it was.
    hiScore = 60000;
    titleScreen = 0;
    level = 4;
    lives = 0;
    gameOver = 1;
    dying = 1;
    maxMud = 100;
    mud = 3;
    skipKeyCount = 3;
    musicIndex = 3;
    superMusicOn = 1;
    cameraX = 44000;
    // High indexes such as 7, 63 and 1000 check that the reset reaches deep into each array, not
    // just its first slots.
    blastLife[7] = 0.5f;
    hazards[5].alive = 1;
    hazards[5].kind = Ufo;
    poops[2].alive = 1;
    shots[63].exploLife = 0.2f;
    bloodParticles[1000].life = 1;
    // The pointer aims at a hazard that newGame clears, so it must come back null.
    thrownPickup = &hazards[5];

    // The same seed is set again before the scenery checks, so those checks can repeat newGame's
    // draws.
    seedRnd(42);
    newGame();

    EXPECT_EQ(hiScore, 60000);
    EXPECT_EQ(titleScreen, 0);
    EXPECT_EQ(score, 0);
    EXPECT_EQ(level, 1);
    EXPECT_EQ(lives, 3);
    EXPECT_EQ(gameOver, 0);
    EXPECT_EQ(dying, 0);
    EXPECT_EQ(maxMud, 85.0f);
    EXPECT_EQ(mud, 85.0f);
    EXPECT_EQ(energy, 5);
    EXPECT_EQ(maxEnergy, 5);
    EXPECT_EQ(skipKeyCount, 0);
    EXPECT_EQ(musicIndex, 0);
    EXPECT_EQ(superMusicOn, 0);
    EXPECT_EQ(musicChannel, 0);
    EXPECT_EQ(cameraX, 0.0f);
    EXPECT_EQ(playerX, 256.0f);
    EXPECT_EQ(playerY, groundY(256));
    EXPECT_EQ(nextSpawnX, spawnSlotX(0));
    EXPECT_EQ(gravity, 1198.2249f);
    EXPECT_EQ(runSpeed, 245.0f);
    EXPECT_EQ(nextLifeScore, 20000);
    EXPECT_EQ(lastPitEnd, -10000.0f);
    EXPECT_EQ(thrownPickup, nullptr);
    EXPECT_EQ(blastLife[7], 0.0f);
    EXPECT_EQ(hazards[5].alive, 0);
    EXPECT_EQ(hazards[5].kind, Pit);
    EXPECT_EQ(poops[2].alive, 0);
    EXPECT_EQ(shots[63].exploLife, 0.0f);
    EXPECT_EQ(bloodParticles[1000].life, 0.0f);

    // The front building's random draws, in their order.
    seedRnd(42);
    // The expected values are drawn in the same order newGame drew them, so reordering the draws
    // in newGame breaks these checks.
    EXPECT_EQ(palazzoX, static_cast<float>(rnd(900, 2600) + 1366));
    EXPECT_EQ(palazzoTintChannel, rnd(0, 2));
    EXPECT_EQ(palazzoTintValue, rnd(195, 235));
    EXPECT_EQ(palazzoIndex, rnd(0, 1));
    EXPECT_EQ(palazzoDrop, rnd(0, 100));
    EXPECT_EQ(palazzoMirror, rnd(0, 1));
    EXPECT_EQ(palazzoLastCameraX, 0.0f);
    EXPECT_EQ(sceneryReady, 0);
}

TEST(Flow, BaseBonusGrowsWithTheHeightAboveGround) {
    struct Case {
        float height;
        // Heights of zero or less give the floor of 100. 100 gives 2622 and 120 gives 3127. 194.27
        // reaches the cap of 5000, and 400 stays at it.
        int bonus;
    } cases[] = {{0, 100}, {-30, 100}, {100, 2622}, {120, 3127}, {194.27f, 5000}, {400, 5000}};
    for (const Case& c : cases) {
        newGame();
        cameraX = 3000;
        // The y axis points down, so subtracting the height from the ground line lifts the player
        // above it.
        playerY = groundY(worldX()) - c.height;
        // A pending jump, a live poop and a live enemy shot are set so the checks can show
        // reachBase clears them.
        jumpRequest = 1;
        poops[0].alive = 1;
        enemyShots[47].alive = 1;
        reachBase();
        EXPECT_EQ(baseBonus, c.bonus) << c.height;
        EXPECT_EQ(baseBonusLeft, c.bonus) << c.height;
        // The base sequence lasts the same time whatever the height.
        EXPECT_EQ(baseTimer, 7.281818f);
        EXPECT_EQ(jumpRequest, 0);
        EXPECT_EQ(poops[0].alive, 0);
        EXPECT_EQ(enemyShots[47].alive, 0);
        EXPECT_EQ(musicChannel, 0);
        EXPECT_EQ(superMusicOn, 0);
    }
}

TEST(Flow, EveryBaseAddsFiveToTheMudCapacity) {
    newGame();
    reachBase();
    reachBase();
    // Two bases take the mud capacity from 85 to 95.
    EXPECT_EQ(maxMud, 95.0f);  // the start of level 3
    newGame();
    EXPECT_EQ(maxMud, 85.0f);
}

TEST(Flow, LevelSkipPutsThePlayerAtTheBaseMidJump) {
    newGame();
    level = 2;
    score = 1234;
    lives = 2;
    mud = 40;
    cameraX = 17000;
    hazards[0].alive = 1;
    shots[0].alive = 1;
    slimes[0].alive = 1;
    dragonBits[0].alive = 1;
    bloodParticles[0].life = 1;
    pointPopups[0].life = 1;
    lastPitEnd = 17500;
    runDistance = 99;
    // In the air: the bonus counts the height above the ground at the base.
    playerY = groundY(2 * 15000) - 120;

    // On level 2 the skip goes to world x 30000. The player is 120 above the ground there, so the
    // bonus is 3127, the same as the 120 case in the base-bonus table.
    skipToLevelEnd();

    EXPECT_EQ(worldX(), 30000.0f);
    // The spawn index is set to 100, the first slot past the base.
    EXPECT_EQ(spawnIndex, 100);
    EXPECT_EQ(nextSpawnX, spawnSlotX(100));
    EXPECT_EQ(lastPitEnd, -10000.0f);
    EXPECT_EQ(runDistance, 0.0f);
    EXPECT_EQ(hazards[0].alive, 0);
    EXPECT_EQ(shots[0].alive, 0);
    EXPECT_EQ(slimes[0].alive, 0);
    EXPECT_EQ(dragonBits[0].alive, 0);
    EXPECT_EQ(bloodParticles[0].life, 0.0f);
    EXPECT_EQ(pointPopups[0].life, 0.0f);
    EXPECT_EQ(baseTimer, 7.281818f);
    EXPECT_EQ(baseBonus, 3127);
    // The level rises only when the base sequence ends.
    EXPECT_EQ(level, 2);
    EXPECT_EQ(score, 1234);
    EXPECT_EQ(lives, 2);
    EXPECT_EQ(mud, 40.0f);
}

TEST(Flow, ContinueRemovesOnlyThePitThePlayerFellInto) {
    newGame();
    cameraX = 5000;                         // the player stands at world x 5256
    placeHazard(0, Pit, 5200, 0, 120);      // under the player
    // This pit spans 5256 to 5356, and the one below spans 5100 to 5256. Both survive, so a pit
    // whose edge just touches the player's x does not count as the one fallen into.
    placeHazard(1, Pit, 5256, 0, 100);      // its left edge exactly at the player
    placeHazard(2, Pit, 5100, 0, 156);      // its right edge exactly at the player
    placeHazard(3, LowRock, 5200, 0, 120);  // not a pit
    lives = 2;
    dying = 1;
    inPit = 1;
    energy = 0;
    maxMud = 95;
    mud = 2;
    firePower = 2;
    rocketsOn = 1;
    playerY = 700;
    playerVY = 300;

    continueAfterDeath();

    EXPECT_EQ(hazards[0].alive, 0);
    EXPECT_EQ(hazards[1].alive, 1);
    EXPECT_EQ(hazards[2].alive, 1);
    EXPECT_EQ(hazards[3].alive, 1);
    EXPECT_EQ(dying, 0);
    EXPECT_EQ(inPit, 0);
    EXPECT_EQ(energy, maxEnergy);
    EXPECT_EQ(mud, 95.0f);
    EXPECT_EQ(invulnTimer, 2.0f);
    EXPECT_EQ(fireCooldown, 0.25f);
    EXPECT_EQ(firePower, 0);
    EXPECT_EQ(rocketsOn, 0);
    EXPECT_EQ(playerY, groundY(5256));
    EXPECT_EQ(playerVY, 0.0f);
    // The camera stays put, so the run resumes where the player died.
    EXPECT_EQ(cameraX, 5000.0f);  // the run goes on where it stopped
    EXPECT_EQ(lives, 2);

    // Without lives a continue is a new game.
    lives = 0;
    // A nonzero score shows that a continue with no lives left resets everything a new game does.
    score = 10;
    continueAfterDeath();
    EXPECT_EQ(lives, 3);
    EXPECT_EQ(score, 0);
}

}  // namespace
