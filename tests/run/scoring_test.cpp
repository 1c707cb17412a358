// Score, extra lives, popups and the base sequence.
#include "run_fixture.h"

// A life is given for each threshold crossed, and nextLifeScore moves up by 20000 for each one:
// 19000 plus 25000 is 44000, which passes both 20000 and 40000, so there are 5 lives and the next
// threshold is 60000.
TEST_F(RunTest, ExtraLives) {
    const struct {
        int score, points, lives, next;
    } cases[] = {
        {19000, 999, 3, 20000},
        {19000, 1000, 4, 40000},
        {19000, 5000, 4, 40000},
        {19000, 25000, 5, 60000},
    };
    for (auto c : cases) {
        resetTestRun();
        score = c.score;
        addScore(c.points, 100, 200);
        EXPECT_EQ(lives, c.lives) << c.points;
        EXPECT_EQ(nextLifeScore, c.next) << c.points;
        EXPECT_EQ(oneUpTimer, c.lives > 3 ? 1.2f : 0.0f);
    }
}

// Slot 0 is busy, so the popup goes into slot 1; when every slot is busy, the score still rises
// but no popup is shown.
TEST_F(RunTest, PopupsFillTheFirstFreeSlotAndAFullPoolShowsNothing) {
    pointPopups[0].life = 0.5f;
    addScore(150, 1000, 400);
    EXPECT_EQ(pointPopups[1].value, 150);
    EXPECT_EQ(pointPopups[1].x, 1000);
    EXPECT_EQ(pointPopups[1].y, 400);
    EXPECT_EQ(pointPopups[1].life, 1.25f);
    for (TPointPopup& p : pointPopups) p.life = 1;
    addScore(500, 0, 0);
    EXPECT_EQ(score, 650);
    for (const TPointPopup& p : pointPopups) EXPECT_NE(p.value, 500);
}

TEST_F(RunTest, BaseBonusCountUp) {
    baseTimer = 7.281818f;
    baseBonus = baseBonusLeft = 100;
    baseStep();
    EXPECT_EQ(score, 1);  // the target after one step is 99
    EXPECT_EQ(baseBonusLeft, 99);
    int last = score;
    while (baseTimer > 0.6f) {
        baseStep();
        EXPECT_GE(score, last);
        last = score;
    }
    EXPECT_EQ(score, 100);
    EXPECT_EQ(baseBonusLeft, 0);
    EXPECT_EQ(hiScore, 100);
    while (baseTimer > 0) {
        EXPECT_EQ(level, 1);
        baseStep();
        EXPECT_EQ(score, 100);
    }
    EXPECT_EQ(level, 2);
    EXPECT_EQ(musicIndex, 1);
}

// Adding the bonus to 18000 gives 23000, which crosses 20000 for one extra life.
TEST_F(RunTest, BigBaseBonusCanGiveALife) {
    score = 18000;
    baseTimer = 7.281818f;
    baseBonus = baseBonusLeft = 5000;
    while (baseTimer > 0) baseStep();
    EXPECT_EQ(score, 23000);
    EXPECT_EQ(lives, 4);
}

// Leaving level 2 or 4 raises maxEnergy from 5 to 6, adds one energy and sets a 2-second flash;
// musicIndex becomes the old level mod 4, so leaving level 4 wraps it to 0.
TEST_F(RunTest, LevelAdvanceAddsAnEnergyCellAtOddLevels) {
    const struct {
        int level, maxEnergyAfter, energyAfter;
        float flash;
    } cases[] = {{1, 5, 4, 0}, {2, 6, 5, 2}, {3, 5, 4, 0}, {4, 6, 5, 2}};
    for (auto c : cases) {
        resetTestRun();
        level = c.level;
        energy = 4;
        baseTimer = stepDt / 2;
        baseStep();
        EXPECT_EQ(level, c.level + 1);
        EXPECT_EQ(musicIndex, c.level % 4);
        EXPECT_EQ(maxEnergy, c.maxEnergyAfter);
        EXPECT_EQ(energy, c.energyAfter);
        EXPECT_EQ(energyUpTimer, c.flash);
    }
}

// Every base step clears a jump request; the player falls, lands on the ground, gets normal
// gravity back and stands even over a pit.
TEST_F(RunTest, PlayerSettlesDuringTheBaseSequence) {
    baseTimer = 5;
    float g = groundY(cameraX + playerX);
    playerY = g - 150;
    playerVY = -100;
    airborne = 1;
    gravity = 1198.2249f * 1.09375f;
    jumpRequest = 1;
    int steps = 0;
    while (airborne && steps < 200) {
        baseStep();
        steps++;
        EXPECT_EQ(jumpRequest, 0);
    }
    EXPECT_EQ(playerY, g);
    EXPECT_EQ(playerVY, 0);
    EXPECT_EQ(gravity, 1198.2249f);
    // Even over a pit the player stands.
    overPit = 1;
    baseStep();
    EXPECT_EQ(playerY, g);
}

// The popup rises 35/60 px in one step while its 0.01 life runs out, and after that it no longer
// moves.
TEST_F(RunTest, PopupsRiseAndFade) {
    pointPopups[3] = {100, 400, 0.01f, 69};
    updatePointPopups();
    EXPECT_FLOAT_EQ(pointPopups[3].y, 400 - 0.58333337f);
    EXPECT_LE(pointPopups[3].life, 0);
    updatePointPopups();
    EXPECT_FLOAT_EQ(pointPopups[3].y, 400 - 0.58333337f);  // gone: no longer moves
}
