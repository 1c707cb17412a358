// Poops and enemy shots: launch, fall, landing, pits, contact and the poop jump.
#include "hazard_fixture.h"

namespace {

class DropTest : public HazardTest {
protected:
    static THazard& zokAt(float x, float y) { return placeHazard(0, Zok, x, y, 448, 294); }
    // Runs poop updates until the poop lands or dies; returns the steps taken.
    static int fallUntilSettled(TPoop& p) {
        int steps = 0;
        while (p.alive && !p.landed && steps < 1000) {
            updatePoops(stepDt);
            steps++;
        }
        return steps;
    }
};

TEST_F(DropTest, PoopLandsOnTheGround) {
    cameraX = 2000;
    playerX = 900;  // well away
    THazard& z = zokAt(3000, 40);
    ASSERT_TRUE(dropPoop(z));
    TPoop& p = poops[0];
    EXPECT_EQ(p.x, 3000 + 0.55f * 448);
    EXPECT_FLOAT_EQ(p.y, 40 + 258.72f);
    EXPECT_EQ(p.fallSpeed, 40);
    fallUntilSettled(p);
    EXPECT_EQ(p.alive, 1);
    EXPECT_EQ(p.landed, 1);
    EXPECT_EQ(p.y, groundY(p.x + 20) - 25);
    float y = p.y;
    updatePoops(stepDt);
    EXPECT_EQ(p.y, y);  // a landed poop stays
}

TEST_F(DropTest, PoopFallsThroughAPit) {
    cameraX = 2000;
    playerX = 900;
    THazard& z = zokAt(3000, 40);
    placeHazard(1, Pit, 3000 + 0.55f * 448 - 50, 612, 150, 0);
    dropPoop(z);
    TPoop& p = poops[0];
    int steps = 0;
    float lastY = 0;
    while (p.alive && steps < 1000) {
        lastY = p.y;
        updatePoops(stepDt);
        EXPECT_EQ(p.landed, 0);
        steps++;
    }
    EXPECT_EQ(p.alive, 0);
    EXPECT_LE(lastY, 768);  // freed once it passes the bottom of the screen
    EXPECT_GT(lastY + 20, 768);
}

TEST_F(DropTest, PoopContact) {
    struct Case {
        const char* name;
        float super, invuln;
        bool landed;
        int alive, energy;
    };
    const Case cases[] = {
        {"falling, hits", 0, 0, false, 0, 4},
        {"landed, hits", 0, 0, true, 0, 4},
        {"super mode squashes it", 3, 0, true, 0, 5},
        {"protected: it stays", 0, 0.5f, true, 1, 5},
    };
    for (const Case& c : cases) {
        resetHazardWorld();
        superTimer = c.super;
        invulnTimer = c.invuln;
        TPoop& p = poops[0];
        p.alive = 1;
        p.landed = c.landed ? 1 : 0;
        p.x = playerX - 20;  // camera at 0
        p.y = c.landed ? groundY(p.x + 20) - 25 : 500;
        p.fallSpeed = 40;
        updatePoops(stepDt);
        EXPECT_EQ(p.alive, c.alive) << c.name;
        EXPECT_EQ(p.jumpState, -1) << c.name;
        EXPECT_EQ(energy, c.energy) << c.name;
    }
}

TEST_F(DropTest, PoopBoxEdges) {
    // The landed box runs from x + 4 to x + 36; the player's from playerX - 81 to + 81.
    struct Case {
        float x;
        bool landed;
        bool hit;
    };
    const Case cases[] = {
        {256 + 81 - 4, true, false},
        {256 + 81 - 4.5f, true, true},
        {256 - 81 - 36, true, false},
        {256 - 81 - 11.5f - 17, false, false},  // the falling streak is narrower
        {256 - 81 - 11.5f - 16.5f, false, true},
    };
    for (const Case& c : cases) {
        resetHazardWorld();
        invulnTimer = 0;
        TPoop& p = poops[0];
        p.alive = 1;
        p.landed = c.landed ? 1 : 0;
        p.x = c.x;
        p.y = 560;
        p.fallSpeed = c.landed ? 0 : -39.2f;  // a falling one barely moves in this step
        updatePoops(stepDt);
        EXPECT_EQ(energy, c.hit ? 4 : 5) << c.x << (c.landed ? " landed" : " falling");
    }
}

TEST_F(DropTest, PoopJumpOver) {
    struct Step {
        float px;
        bool air;
        float feet;
        int jumpState;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        int score;
    };
    const float x = 2000;  // the poop's left edge; it is 40 wide
    // clang-format off
    const std::vector<Case> cases = {
        {"cleared", {{x - 81, true, 500, 0}, {x - 60, true, 500, 1}, {x + 40 + 81, true, 560, 2}}, 100},
        {"feet below its top", {{x - 60, true, 600, -1}, {x + 40 + 81, false, 613, -1}}, 0},
        {"walked past", {{x - 60, false, 613, -1}, {x + 121, false, 613, -1}}, 0},
        {"backed off", {{x - 60, true, 500, 1}, {x - 81, true, 500, 0}}, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        resetHazardWorld();
        TPoop& p = poops[0];
        p.alive = 1;
        p.landed = 1;
        p.x = x;
        p.y = 590;
        int k = 0;
        for (const Step& s : c.steps) {
            cameraX = s.px - playerX;
            airborne = s.air ? 1 : 0;
            playerY = s.feet;
            invulnTimer = 1;  // contact is not the point here
            updatePoops(stepDt);
            EXPECT_EQ(p.jumpState, s.jumpState) << c.name << ", step " << k++;
        }
        EXPECT_EQ(score, c.score) << c.name;
    }
}

TEST_F(DropTest, EnemyShot) {
    THazard& o = placeHazard(0, Ufo, 1000, 300, 150, 132);
    o.extraUfo = 1;
    ASSERT_TRUE(fireEnemyShot(o));
    TEnemyShot& s = enemyShots[0];
    EXPECT_EQ(s.x, 1075);
    EXPECT_EQ(s.y, 300 + 132 - 8);
    updateEnemyShots(stepDt);
    EXPECT_FLOAT_EQ(s.y, 424 + 520 * stepDt);

    // A miss vanishes when it reaches the ground under it.
    int steps = 0;
    while (s.alive && steps < 200) {
        updateEnemyShots(stepDt);
        steps++;
    }
    EXPECT_EQ(s.alive, 0);
    EXPECT_GE(s.y + 16, groundY(1075));
    EXPECT_LT(s.y + 16 - 520 * stepDt, groundY(1075));

    // A hit costs 2 energy; in super mode it only vanishes.
    for (float super : {0.0f, 3.0f}) {
        resetHazardWorld();
        superTimer = super;
        TEnemyShot& e = enemyShots[0];
        e.alive = 1;
        e.x = playerX;
        e.y = playerY - 60;
        updateEnemyShots(stepDt);
        EXPECT_EQ(e.alive, 0);
        EXPECT_EQ(energy, super > 0 ? 5 : 3);
    }

    // A fatal hit stops the pass: later shots do not move this step.
    resetHazardWorld();
    energy = 2;
    enemyShots[0] = {playerX, playerY - 60, 1};
    enemyShots[1] = {playerX + 400, 100, 1};
    updateEnemyShots(stepDt);
    EXPECT_EQ(dying, 1);
    EXPECT_EQ(enemyShots[1].y, 100);
}

TEST_F(DropTest, FullPoolsRefuse) {
    THazard& z = zokAt(1000, 50);
    for (TPoop& p : poops) p.alive = 1;
    for (TEnemyShot& s : enemyShots) s.alive = 1;
    EXPECT_FALSE(dropPoop(z));
    EXPECT_FALSE(fireEnemyShot(z));
}

}  // namespace
