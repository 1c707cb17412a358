// The HUD, the overlay panels with their conditions, and the 1UP sign.
#include "render_support.h"

using namespace rendertest;

namespace {

using HudTest = RenderTest;

constexpr Rgb hudRed{255, 40, 40};
constexpr Rgb frameGrey{100, 100, 100};
constexpr Rgb energyGreen{50, 220, 65};
constexpr Rgb mudDark{48, 29, 18};
constexpr Rgb mudBrown{165, 100, 52};

}  // namespace

TEST_F(HudTest, LabelsAndNumbersWithoutImages) {
    score = 12345;
    hiScore = 0;
    lives = 3;
    level = 7;
    render(drawHud);
    EXPECT_PIXEL(641, 9, hudRed.r, hudRed.g, hudRed.b);  // "PUNTI": 'P' row 0 is columns 0..3
    // The score's 5 digits start at (1366 - 85) / 2 = 640; '1' row 0 is column 2.
    EXPECT_PIXEL(645, 32, hudRed.r, hudRed.g, hudRed.b);
    EXPECT_PIXEL(641, 32, 0, 0, 0);
    // The high score "0" is right-aligned at 1348 - 17 = 1331; '0' row 0 starts at column 1.
    EXPECT_PIXEL(1333, 32, hudRed.r, hudRed.g, hudRed.b);
    EXPECT_PIXEL(1331, 32, 0, 0, 0);
    EXPECT_PIXEL(1213, 9, hudRed.r, hudRed.g, hudRed.b);  // "HI-SCORE"
    EXPECT_PIXEL(13, 21, 255, 255, 255);                  // "VITE": 'V' row 0 is 10001
    EXPECT_PIXEL(15, 21, 0, 0, 0);
    EXPECT_PIXEL(13, 48, 255, 255, 255);    // "FANGO"
    EXPECT_PIXEL(20, 75, 255, 255, 255);    // "ENERGIA": 'E' row 0 is 11111
    EXPECT_PIXEL(14, 77, 0, 0, 0);          // ... row 1 is 10000
    EXPECT_PIXEL(13, 104, 255, 255, 255);   // "LIVELLO"
    EXPECT_PIXEL(117, 104, 255, 255, 255);  // level 7: '7' row 0 is 11111
    // Spare lives without vite.png: the number 2 in red block letters ('2' row 0 is 01110).
    EXPECT_PIXEL(119, 21, hudRed.r, hudRed.g, hudRed.b);
    EXPECT_PIXEL(117, 21, 0, 0, 0);
}

TEST_F(HudTest, LifeIconsShowSpareLivesOnly) {
    lifeImage = image("vite.png", 30, 33, 30, 33, [](int, int) { return argb(0, 0, 255); });
    ASSERT_NE(lifeImage, nullptr);
    lives = 3;
    render(drawHud);
    EXPECT_PIXEL(120, 10, 0, 0, 255);
    EXPECT_PIXEL(152, 10, 0, 0, 255);
    EXPECT_PIXEL(184, 10, 0, 0, 0);
    lives = 1;
    render(drawHud);
    EXPECT_PIXEL(120, 10, 0, 0, 0);
}

TEST_F(HudTest, BarsKeepTheirGeometry) {
    struct Case {
        int maxEnergy;
        int lastFrameColumn;  // right column of the ammunition frame
        int lastSlotFill;     // a pixel inside the last slot's fill
    };
    // 5 slots of 27 pixels make 135; 16 slots of 26.25 pixels keep the total at 420.
    for (Case c : {Case{5, 247, 230}, Case{16, 532, 520}}) {
        SCOPED_TRACE("maxEnergy " + std::to_string(c.maxEnergy));
        maxEnergy = c.maxEnergy;
        energy = c.maxEnergy;
        render(drawHud);
        EXPECT_PIXEL(c.lastFrameColumn, 55, frameGrey.r, frameGrey.g, frameGrey.b);
        EXPECT_PIXEL(c.lastFrameColumn - 1, 55, mudDark.r, mudDark.g, mudDark.b);
        EXPECT_PIXEL(c.lastFrameColumn + 1, 55, 0, 0, 0);
        EXPECT_PIXEL(c.lastSlotFill, 80, energyGreen.r, energyGreen.g, energyGreen.b);
        // With 26.25-pixel slots the last slot's edges fall between pixels; probe past them.
        if (c.maxEnergy == 5) EXPECT_PIXEL(c.lastFrameColumn, 80, frameGrey.r, frameGrey.g, frameGrey.b);
        EXPECT_PIXEL(c.lastFrameColumn + 2, 80, 0, 0, 0);
    }
}

TEST_F(HudTest, EnergySlotColours) {
    struct Case {
        const char* what;
        int energy;
        float taraOk;
        float energyUp;
        Rgb firstSlot;
        Rgb lastSlot;
    };
    const Case cases[] = {
        {"three of five", 3, 0, 0, energyGreen, frameGrey},
        {"low energy is red", 2, 0, 0, {240, 65, 40}, frameGrey},
        {"Tara flash, even tenth", 3, 5.95f, 0, {120, 255, 125}, frameGrey},
        {"Tara flash, odd tenth", 3, 5.85f, 0, {20, 125, 35}, frameGrey},
        {"last slot flashes white", 3, 0, 0.1f, energyGreen, white},
        {"last slot between flashes", 3, 0, 0.2f, energyGreen, frameGrey},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        energy = c.energy;
        taraOkTimer = c.taraOk;
        energyUpTimer = c.energyUp;
        render(drawHud);
        EXPECT_PIXEL(120, 80, c.firstSlot.r, c.firstSlot.g, c.firstSlot.b);
        EXPECT_PIXEL(226, 80, c.lastSlot.r, c.lastSlot.g, c.lastSlot.b);
        EXPECT_PIXEL(140, 80, 0, 0, 0);  // the gap between slots 0 and 1
    }
}

TEST_F(HudTest, AmmunitionFillDividesByAtLeastOneHundred) {
    // A full store of 85 fills 85 % of the 130-pixel inside; from 100 on a full store fills it.
    mud = 85;
    maxMud = 85;
    render(drawHud);
    EXPECT_PIXEL(220, 55, mudBrown.r, mudBrown.g, mudBrown.b);
    EXPECT_PIXEL(235, 55, mudDark.r, mudDark.g, mudDark.b);
    mud = 100;
    maxMud = 100;
    render(drawHud);
    EXPECT_PIXEL(245, 55, mudBrown.r, mudBrown.g, mudBrown.b);
}

TEST_F(HudTest, PanelsFollowTheirConditions) {
    struct Case {
        const char* what;
        int dying;
        float deathTimer;
        int lives;
        int gameOver;
        float baseTimer;
        bool deathPanel, lastLifeWarning, basePanel, gameOverPanel;
    };
    const Case cases[] = {
        {"after a death", 1, 0, 2, 0, 0, true, false, false, false},
        {"death on the last life", 1, 0, 1, 0, 0, true, true, false, false},
        {"no lives left", 1, 0, 0, 0, 0, false, false, false, false},
        {"death sequence still running", 1, 0.5f, 2, 0, 0, false, false, false, false},
        {"game over wins over the death panel", 1, 0, 2, 1, 0, false, false, false, true},
        {"base reached", 0, 0, 2, 0, 1, false, false, true, false},
        {"game over hides the base panel", 0, 0, 2, 1, 1, false, false, false, true},
    };
    const Rgb titleRed{255, 105, 100};
    const Rgb yellow{255, 220, 80};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetRunState();
        dying = c.dying;
        deathTimer = c.deathTimer;
        lives = c.lives;
        gameOver = c.gameOver;
        baseTimer = c.baseTimer;
        drawFrame();
        // The death title starts at (1369 - 18 * 31) / 2 = 405, 17 pixels higher on the last life.
        int titleY = c.lastLifeWarning ? 333 : 350;
        if (c.deathPanel) {
            EXPECT_PIXEL(406, titleY + 1, titleRed.r, titleRed.g, titleRed.b);
        } else {
            EXPECT_NOT_PIXEL(406, 351, titleRed.r, titleRed.g, titleRed.b);
            EXPECT_NOT_PIXEL(406, 334, titleRed.r, titleRed.g, titleRed.b);
        }
        if (c.lastLifeWarning) {
            EXPECT_PIXEL(477, 416, yellow.r, yellow.g, yellow.b);
        } else {
            EXPECT_NOT_PIXEL(477, 416, yellow.r, yellow.g, yellow.b);
        }
        if (c.basePanel) {
            EXPECT_PIXEL(559, 278, yellow.r, yellow.g, yellow.b);  // "BASE RAGGIUNTA" at 558
            EXPECT_PIXEL(515, 262, 12, 17, 30);                    // opaque panel
        } else {
            EXPECT_NOT_PIXEL(559, 278, yellow.r, yellow.g, yellow.b);
        }
        if (c.gameOverPanel) {
            EXPECT_PIXEL(581, 337, titleRed.r, titleRed.g, titleRed.b);  // block "GAME OVER"
        } else {
            EXPECT_NOT_PIXEL(581, 337, titleRed.r, titleRed.g, titleRed.b);
        }
    }
}

TEST_F(HudTest, PanelRectangles) {
    // The death and game-over panels are translucent, the base panel opaque.
    render([] {
        lives = 2;
        drawDeathPanel();
    });
    EXPECT_PIXEL(365, 330, 10, 14, 24);
    EXPECT_PIXEL(1002, 439, 10, 14, 24);
    EXPECT_PIXEL(1003, 439, 0, 0, 0);
    EXPECT_PIXEL(365, 327, 0, 0, 0);
    render(drawBasePanel);
    EXPECT_PIXEL(513, 259, 12, 17, 30);
    EXPECT_PIXEL(852, 383, 12, 17, 30);
    EXPECT_PIXEL(853, 383, 0, 0, 0);
    render(drawGameOverPanel);
    EXPECT_PIXEL(413, 312, 10, 14, 24);
    EXPECT_PIXEL(952, 455, 10, 14, 24);
    EXPECT_PIXEL(952, 456, 0, 0, 0);
    // The prompt, centred: "PREMI INVIO PER RIPARTIRE" (25 characters) starts at 534.
    EXPECT_PIXEL(534, 420, 255, 255, 255);
}

TEST_F(HudTest, GameOverImageIsCentred) {
    gameOverImage = image("gameover.png", 484, 64, 484, 64, [](int, int) { return argb(0, 200, 0); });
    ASSERT_NE(gameOverImage, nullptr);
    render(drawGameOverPanel);
    EXPECT_PIXEL(441, 328, 0, 200, 0);
    EXPECT_PIXEL(924, 391, 0, 200, 0);
    EXPECT_NOT_PIXEL(440, 330, 0, 200, 0);
    EXPECT_NOT_PIXEL(925, 330, 0, 200, 0);
}

TEST_F(HudTest, BaseBonusWithoutFontsIsCentredAsAGroup) {
    baseBonusLeft = 5000;
    render(drawBasePanel);
    // No hudFont and no largeFont: gx = (1284 - 128) / 2 = 578; "BONUS" in white block letters
    // of 2-pixel squares at (578, 322), the number at gx + 82 = 660, y 313.
    EXPECT_PIXEL(579, 323, 255, 255, 255);  // 'B' row 0 is 11110
    EXPECT_PIXEL(587, 323, 12, 17, 30);
    // '5' row 0 is 11111; with no fonts at all the number's colour is whatever the caller had.
    EXPECT_NOT_PIXEL(663, 314, 12, 17, 30);
}

TEST_F(HudTest, OneUpSign) {
    playerX = 300;
    playerY = 600;
    oneUpTimer = 1;
    // No image, no HUD font: "1UP" in white block letters at (282, 321).
    render(drawOneUpSign);
    EXPECT_PIXEL(287, 322, 255, 255, 255);  // '1' row 0 is column 2
    EXPECT_PIXEL(283, 322, 0, 0, 0);
    oneUpTimer = 0.1f;  // fading: alpha 0.4
    render(drawOneUpSign);
    EXPECT_PIXEL(287, 322, 102, 102, 102);
    oneUpTimer = 0;
    render(drawOneUpSign);
    EXPECT_PIXEL(287, 322, 0, 0, 0);

    oneUpImage = image("1up.png", 98, 54, 98, 54, [](int, int) { return argb(0, 200, 0); });
    ASSERT_NE(oneUpImage, nullptr);
    oneUpTimer = 1;
    render(drawOneUpSign);
    EXPECT_PIXEL(251, 321, 0, 200, 0);  // x - 98 / 2
    EXPECT_PIXEL(348, 374, 0, 200, 0);
    EXPECT_PIXEL(250, 321, 0, 0, 0);
}
