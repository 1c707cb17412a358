// World objects: base markers, hazards (pits, Tara, the fuel hint, every stand-in drawing),
// the player (cells, blinking, the pit clipping, the shape figure), shots, popups, blood, slimes,
// and the scenery's palette and buildings.
#include <cmath>

#include "place_hazard.h"
#include "render_support.h"
#include "run/run.h"

using namespace rendertest;

namespace {

constexpr Rgb acidGreen{0, 222, 68};

class WorldTest : public RenderTest {
protected:
    // Pixels of one colour in a screen column.
    int columnCount(int x, Rgb colour) {
        int n = 0;
        for (int y = 0; y < 768; ++y) n += near(pixel(x, y), colour) ? 1 : 0;
        return n;
    }
    int primitivesOf(void (*draw)()) {
        render(draw);
        return lastFrameStats().primitives;
    }
};

// A sheet whose cells each have their own flat colour, so that a probe tells the cell drawn.
uint32_t cellColour(int cell) { return argb(30 * cell, 255 - 30 * cell, 100); }
Rgb cellRgb(int cell) { return {30 * cell, 255 - 30 * cell, 100}; }

}  // namespace

TEST_F(WorldTest, BaseMarkerPadPostSignAndLabel) {
    cameraX = 15000 - 683;  // base 1 at screen x 683
    render(drawBaseMarkers);
    EXPECT_PIXEL(780, 550, 60, 67, 82);     // post (c + 95, 500, 8, 112)
    EXPECT_PIXEL(700, 475, 32, 45, 70);     // sign (c + 10, 472, 180, 34)
    EXPECT_PIXEL(749, 483, 224, 232, 240);  // "BASE 1" centred: starts at 683 + 100 - 35 = 748
    // The pad's left end carries a yellow dash; 32 columns on there is none.
    float gy = groundY(cameraX + 403);
    EXPECT_PIXEL(403, static_cast<int>(gy + 1.5f), 196, 205, 214);
    EXPECT_PIXEL(403, static_cast<int>(gy + 15.0f), 230, 187, 48);
    gy = groundY(cameraX + 435);
    EXPECT_PIXEL(435, static_cast<int>(gy + 15.0f), 75, 78, 88);
}

TEST_F(WorldTest, BaseMarkersAreCulledBySign) {
    struct Case {
        float screenX;
        bool drawn;
    };
    for (Case c : {Case{-320, true}, Case{-321, false}, Case{1686, true}, Case{1687, false}}) {
        SCOPED_TRACE("base at screen x " + std::to_string(c.screenX));
        cameraX = 15000 - c.screenX;
        EXPECT_EQ(primitivesOf(drawBaseMarkers) > 0, c.drawn);
    }
    // Below the first level base 1 and base 2 are the only candidates.
    cameraX = 0;
    EXPECT_EQ(primitivesOf(drawBaseMarkers), 0);
}

TEST_F(WorldTest, PitColumnsHaveTheirDepth) {
    placeHazard(0, Pit, 1000, 600, 100, 100, 0).routeKey = 3;
    render(drawHazards);
    // Column 50 (the middle) is about 72.4 pixels deep, column 56 about 50.1; both start at
    // the ground line of their own column.
    EXPECT_NEAR(columnCount(1050, acidGreen), 72, 1);
    EXPECT_NEAR(columnCount(1056, acidGreen), 50, 1);
    EXPECT_PIXEL(1050, static_cast<int>(groundY(1050) + 1), acidGreen.r, acidGreen.g, acidGreen.b);
    EXPECT_EQ(columnCount(1000, acidGreen), 1);  // the edges are 1 pixel deep

    // A second pit with the same key, level and width looks the same.
    placeHazard(1, Pit, 1200, 600, 100, 100, 0).routeKey = 3;
    render(drawHazards);
    // Edges are decided by pixel centres: where the ground line falls between centres may add
    // or take a pixel.
    for (int j : {5, 20, 50, 77, 98}) {
        EXPECT_NEAR(columnCount(1000 + j, acidGreen), columnCount(1200 + j, acidGreen), 1) << j;
    }

    hazards[1].alive = 0;
    hazards[0].w = 0.9f;
    EXPECT_EQ(primitivesOf(drawHazards), 0);
}

TEST_F(WorldTest, TaraTurnsToThePlayerOnceTouchedOrPassed) {
    // Each cell: left half red, right half blue.
    taraAnim = image("tara_anim.png", 116, 145, 58, 145,
                     [](int x, int) { return (x % 58) < 29 ? argb(255, 0, 0) : argb(0, 0, 255); });
    ASSERT_NE(taraAnim, nullptr);
    struct Case {
        const char* what;
        int touched;
        int jumpState;
        float playerScreenX;
        bool mirrored;
    };
    const Case cases[] = {
        {"untouched", 0, 0, 600, false},
        {"touched, player to her right", 1, 0, 600, true},
        {"jumped over, player to her right", 0, 2, 600, true},
        {"touched, player to her left", 1, 0, 400, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        THazard& h = placeHazard(0, Tara, 500, 300, 58, 58, 145);
        h.taraTouched = c.touched;
        h.jumpState = c.jumpState;
        playerX = c.playerScreenX;
        render(drawHazards);
        Rgb left = c.mirrored ? Rgb{0, 0, 255} : Rgb{255, 0, 0};
        Rgb right = c.mirrored ? Rgb{255, 0, 0} : Rgb{0, 0, 255};
        EXPECT_PIXEL(505, 350, left.r, left.g, left.b);
        EXPECT_PIXEL(552, 350, right.r, right.g, right.b);
    }
}

TEST_F(WorldTest, HintArrows) {
    cautionImage = image("caution.png", 33, 40, 33, 40, [](int, int) { return argb(0, 90, 255); });
    taraAnim = image("tara_anim.png", 116, 145, 58, 145, [](int, int) { return argb(255, 0, 0); });
    ASSERT_NE(cautionImage, nullptr);
    // The tutorial Tara of level 1 (route keys 5..9) has the arrow 6 pixels above her, centred.
    placeHazard(0, Tara, 500, 300, 58, 58, 145).routeKey = 7;
    render(drawHazards);
    EXPECT_PIXEL(513, 254, 0, 90, 255);
    EXPECT_PIXEL(544, 293, 0, 90, 255);
    EXPECT_PIXEL(513, 295, 0, 0, 0);
    hazards[0].routeKey = 10;
    render(drawHazards);
    EXPECT_PIXEL(520, 270, 0, 0, 0);

    // Fuel: only the first can that comes on screen takes the arrow, and keeps it.
    hazards[0].alive = 0;
    THazard& offScreen = placeHazard(1, Fuel, 2000, 500, 55, 55, 64);
    offScreen.taraEntered = 1;
    THazard& first = placeHazard(2, Fuel, 700, 500, 55, 55, 64);
    first.taraEntered = 1;
    THazard& second = placeHazard(3, Fuel, 900, 500, 55, 55, 64);
    second.taraEntered = 1;
    render(drawHazards);
    EXPECT_EQ(fuelTutorialShown, 1);
    EXPECT_EQ(offScreen.fuelTutorial, 0);
    EXPECT_EQ(first.fuelTutorial, 1);
    EXPECT_EQ(second.fuelTutorial, 0);
    EXPECT_PIXEL(727, 470, 0, 90, 255);
    EXPECT_PIXEL(927, 470, 0, 0, 0);
    EXPECT_PIXEL(727, 532, 255, 80, 80);  // the can's stand-in oval

    // A can that has not entered yet is not drawn and takes nothing.
    resetRunState();
    placeHazard(0, Fuel, 700, 500, 55, 55, 64);
    render(drawHazards);
    EXPECT_EQ(fuelTutorialShown, 0);
    EXPECT_EQ(lastFrameStats().primitives, 0);
}

TEST_F(WorldTest, HazardStandInsWithoutImages) {
    struct Case {
        const char* what;
        HazardKind kind;
        float w, drawW, drawH;
        int probeX, probeY;  // relative to the hazard's screen position (100, 100)
        Rgb colour;
    };
    const Case cases[] = {
        {"low rock", LowRock, 128, 128, 69, 64, 45, {92, 75, 86}},
        {"low rock highlight", LowRock, 128, 128, 69, 40, 8, {177, 154, 142}},
        {"dragon", Zok, 448, 448, 294, 224, 205, {130, 140, 65}},
        {"gloop", Gloop, 89, 89, 117, 44, 58, {226, 211, 116}},
        {"tall rock", TallRock, 91, 91, 140, 10, 10, {120, 85, 70}},
        {"tall rock's trimmed edge", TallRock, 91, 91, 140, 3, 10, {0, 0, 0}},
        {"saucer rim", Ufo, 64, 64, 27, 32, 13, {195, 205, 215}},
        {"saucer light 0", Ufo, 64, 64, 27, 13, 17, {255, 220, 60}},
        {"saucer light 1", Ufo, 64, 64, 27, 23, 17, {255, 75, 45}},
        {"boulder rim", Masso, 125, 125, 128, 1, 64, {70, 43, 26}},
        {"boulder body", Masso, 125, 125, 128, 30, 64, {143, 92, 54}},
        {"pickup", Pickup, 64, 64, 59, 10, 10, {255, 210, 40}},
        {"fuel", Fuel, 55, 55, 64, 27, 32, {255, 80, 80}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetRunState();
        THazard& h = placeHazard(0, c.kind, 100, 100, c.w, c.drawW, c.drawH);
        h.taraEntered = 1;
        render(drawHazards);
        EXPECT_PIXEL(100 + c.probeX, 100 + c.probeY, c.colour.r, c.colour.g, c.colour.b);
    }
    // Tara and the space ghost have no stand-in.
    for (HazardKind kind : {Tara, SpaceGhost}) {
        resetRunState();
        placeHazard(0, kind, 100, 100, 60, 60, 145);
        EXPECT_EQ(primitivesOf(drawHazards), 0) << kindIndex(kind);
    }
}

TEST_F(WorldTest, HazardsAreCulledByTheirSpan) {
    struct Case {
        float x, w;
        bool drawn;
    };
    // Left edge exactly at 1366 is still drawn; a right edge at -0.5 is not.
    for (Case c :
         {Case{1366, 64, true}, Case{1366.5f, 64, false}, Case{-10.5f, 10, false}, Case{-10.5f, 10.5f, true}}) {
        resetRunState();
        placeHazard(0, Pickup, c.x, 100, c.w, c.w, 59);
        EXPECT_EQ(primitivesOf(drawHazards) > 0, c.drawn) << c.x << " " << c.w;
    }
}

TEST_F(WorldTest, ExtraSaucerFallsBackToTheOrdinarySheet) {
    ufoAnim = image("ufo_anim.png", 432, 110, 144, 110, [](int, int) { return argb(0, 0, 250); });
    ASSERT_NE(ufoAnim, nullptr);
    placeHazard(0, Ufo, 100, 100, 150, 150, 132).extraUfo = 1;
    render(drawHazards);
    EXPECT_PIXEL(150, 150, 0, 0, 250);
}

TEST_F(WorldTest, PlayerCells) {
    animImage = image("rororu_anim.png", 2048, 205, 256, 205, [](int x, int) { return cellColour(x / 256); });
    ASSERT_NE(animImage, nullptr);
    struct Case {
        const char* what;
        float camera, screenX, lift, invuln, speed;
        int cell;  // -1: nothing drawn
    };
    const Case cases[] = {
        {"run cycle start", 0, 256, 0, 0, 1, 1},
        {"run cycle after 80 pixels", 80, 256, 0, 0, 1, 4},
        {"in the air", 0, 256, 50, 0, 1, 5},
        {"dash at the right limit", 0, 612, 0, 0, 1, 5},
        {"dash, second cell", 30, 612, 0, 0, 1, 6},
        {"right limit after holding back", 30, 612, 0, 0, 0.99f, 2},
        {"hurt", 0, 256, 0, 1.75f, 1, 7},
        {"blink while protected", 0, 256, 0, 1.0f, 1, -1},
        {"shown between blinks", 0, 256, 0, 1.1f, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetRunState();
        cameraX = c.camera;
        playerX = c.screenX;
        playerY = groundY(cameraX + playerX) - c.lift;
        invulnTimer = c.invuln;
        speedFactor = c.speed;
        render(drawPlayer);
        int x = static_cast<int>(playerX);
        int y = static_cast<int>(playerY) - 100;
        if (c.cell < 0) {
            EXPECT_EQ(lastFrameStats().primitives, 0);
        } else {
            Rgb want = cellRgb(c.cell);
            EXPECT_PIXEL(x, y, want.r, want.g, want.b);
        }
    }
}

TEST_F(WorldTest, DashDustAndSuperTint) {
    // The back of each cell is left empty so that the dust behind the figure shows.
    animImage = image("rororu_anim.png", 2048, 205, 256, 205,
                      [](int x, int) { return x % 256 < 100 ? 0u : argb(255, 255, 255); });
    polvereImage = image("polvere.png", 64, 17, 64, 17, [](int, int) { return argb(200, 200, 0); });
    ASSERT_NE(polvereImage, nullptr);
    playerX = 612;
    playerY = groundY(cameraX + playerX);
    // Dust sits 80 pixels behind the centre line, its bottom 3 pixels below the feet.
    render(drawPlayer);
    int dustX = 612 - 80;
    int dustY = static_cast<int>(playerY) + 3 - 8;
    EXPECT_PIXEL(dustX - 30, dustY, 200, 200, 0);

    // Super mode (after its first second): tinted and 1.2 times the size.
    superTimer = 5;
    playerX = 400;
    playerY = groundY(cameraX + playerX);
    render(drawPlayer);
    int feet = static_cast<int>(playerY);
    EXPECT_PIXEL(400, feet - 100, 255, 150, 150);
    EXPECT_PIXEL(400, feet - 240, 255, 150, 150);  // the big figure is 246 pixels tall
    superTimer = 0;
    render(drawPlayer);
    EXPECT_PIXEL(400, feet - 240, 0, 0, 0);
}

TEST_F(WorldTest, PlayerSinkingIntoAPitIsClipped) {
    // Only cell 7 (the hurt pose) is white, so white pixels prove that it is the cell drawn.
    animImage = image("rororu_anim.png", 2048, 205, 256, 205,
                      [](int x, int) { return x / 256 == 7 ? argb(255, 255, 255) : argb(255, 0, 0); });
    ASSERT_NE(animImage, nullptr);
    inPit = 1;
    pitLeft = 600;
    pitRight = 700;
    pitGroundY = 600;
    playerX = 650;
    playerY = 700;  // 100 below the ground line: fully turned over, centred at (650, 597.5)
    render(drawPlayer);
    EXPECT_PIXEL(560, 590, 255, 255, 255);  // above the ground line: whole figure
    EXPECT_PIXEL(720, 590, 255, 255, 255);
    EXPECT_PIXEL(560, 620, 0, 0, 0);  // below it, outside the opening
    EXPECT_PIXEL(720, 610, 0, 0, 0);
    EXPECT_PIXEL(650, 650, 255, 255, 255);  // inside the opening, within 63 pixels
    EXPECT_PIXEL(650, 670, 0, 0, 0);        // deeper than 63 pixels

    // An empty opening hides everything below the ground line.
    pitLeft = 700;
    pitRight = 700;
    render(drawPlayer);
    EXPECT_PIXEL(650, 590, 255, 255, 255);
    EXPECT_PIXEL(650, 610, 0, 0, 0);
}

TEST_F(WorldTest, PlayerShapeFigureWithoutTheSheet) {
    playerX = 300;
    playerY = 612;
    for (float super : {0.0f, 5.0f}) {
        SCOPED_TRACE(super > 0 ? "super mode" : "normal");
        superTimer = super;
        render(drawPlayer);
        EXPECT_PIXEL(295, 584, 109, 158, 125);  // body
        EXPECT_PIXEL(325, 590, 88, 125, 99);    // head
        EXPECT_PIXEL(341, 570, 226, 205, 143);  // snout
        EXPECT_PIXEL(333, 581, 250, 244, 205);  // eye
        EXPECT_PIXEL(336, 580, 15, 23, 30);     // pupil
    }
    // No overturned pose without the sheet.
    superTimer = 0;
    dying = 1;
    EXPECT_EQ(primitivesOf(drawPlayer), 0);
}

TEST_F(WorldTest, ShotsPuffsAndPopups) {
    shots[0].alive = 1;
    shots[0].kind = 0;
    shots[0].x = 100;
    shots[0].y = 100;
    shots[1].alive = 1;
    shots[1].kind = 2;
    shots[1].x = 200;
    shots[1].y = 100;
    render(drawShots);
    EXPECT_PIXEL(105, 102, 255, 230, 115);  // bullet stand-in
    EXPECT_PIXEL(203, 103, 255, 180, 70);   // missile stand-in

    // A dead shot whose puff still runs shows the puff only, centred on its world position.
    bulletExploImage = image("bulletexplo.png", 38, 32, 38, 32, [](int, int) { return argb(255, 255, 255); });
    ASSERT_NE(bulletExploImage, nullptr);
    resetRunState();
    cameraX = 1000;
    shots[0].x = 100;
    shots[0].y = 100;
    shots[0].exploLife = 0.3f;  // alpha 1, scale 0.675: about 25 x 21 pixels
    shots[0].exploX = 1500;
    shots[0].exploY = 300;
    render(drawShots);
    EXPECT_PIXEL(500, 300, 255, 255, 255);
    EXPECT_PIXEL(510, 300, 255, 255, 255);
    EXPECT_PIXEL(515, 300, 0, 0, 0);
    EXPECT_PIXEL(102, 102, 0, 0, 0);

    // Popups never go above y 8. No fonts: block letters at the caller's colour.
    resetRunState();
    pointPopups[0].life = 2;  // fully opaque
    pointPopups[0].value = 100;
    pointPopups[0].x = 330;
    pointPopups[0].y = 3;
    render([] {
        setColor(255, 255, 255);
        drawPointPopups();
    });
    EXPECT_PIXEL(304, 8, 255, 255, 255);  // '1' row 0 is column 2, at x - 30 = 300
    EXPECT_PIXEL(304, 7, 0, 0, 0);
}

TEST_F(WorldTest, BloodSlimesAndPoops) {
    bloodParticles[0] = TBloodParticle{100, 100, 0, 0, 0.1f, 4, 1};
    bloodParticles[1] = TBloodParticle{120, 100, 0, 0, 0.25f, 4, 3};
    bloodParticles[2] = TBloodParticle{140, 100, 0, 0, 1, 4, 0};
    render(drawBlood);
    EXPECT_PIXEL(101, 101, 14, 58, 12);    // green at alpha 0.4
    EXPECT_PIXEL(121, 101, 255, 175, 35);  // orange, opaque from life 0.25
    EXPECT_PIXEL(141, 101, 190, 25, 30);   // blood red

    // A slime without its image is still turned and scaled about its centre.
    slimes[0].alive = 1;
    slimes[0].kind = 0;  // 27 x 14
    slimes[0].x = 200;
    slimes[0].y = 200;
    slimes[0].zoom = 2;
    slimes[0].angle = 90;
    render(drawSlimes);
    EXPECT_PIXEL(200, 222, 96, 220, 96);
    EXPECT_PIXEL(220, 200, 0, 0, 0);

    // Poops are culled at screen x -40.
    poops[0].alive = 1;
    poops[0].x = -41;
    poops[0].y = 500;
    EXPECT_EQ(primitivesOf(drawPoops), 0);
    poops[0].x = -40;
    EXPECT_EQ(primitivesOf(drawPoops), 1);
}

TEST_F(WorldTest, RidgePaletteFollowsTheLevel) {
    struct Case {
        int level;
        Rgb crest, body;
    };
    const Case cases[] = {{1, {0, 32, 222}, {0, 149, 149}},
                          {2, {110, 35, 180}, {170, 70, 155}},
                          {5, {120, 110, 155}, {185, 170, 210}},
                          {6, {0, 32, 222}, {0, 149, 149}}};
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        level = c.level;
        render(drawScenery);
        // At cameraX 0 the ridge line is at y 364.9 at the left edge, its body from 386.2.
        EXPECT_PIXEL(1, 375, c.crest.r, c.crest.g, c.crest.b);
        EXPECT_PIXEL(1, 395, c.body.r, c.body.g, c.body.b);
        EXPECT_PIXEL(1, 300, 0, 0, 0);
    }
}

TEST_F(WorldTest, LevelTintStartsAtLevelFive) {
    for (int lvl : {4, 5}) {
        level = lvl;
        render([] {
            setLevelTint(1, 200);
            drawRect(0, 0, 10, 10);
            setLevelTint(0, 210);
            drawRect(10, 0, 10, 10);
            setLevelTint(2, 220);
            drawRect(20, 0, 10, 10);
        });
        bool tinted = lvl >= 5;
        EXPECT_PIXEL(5, 5, 255, tinted ? 200 : 255, 255);
        EXPECT_PIXEL(15, 5, tinted ? 210 : 255, 255, 255);
        EXPECT_PIXEL(25, 5, 255, 255, tinted ? 220 : 255);
    }
}

TEST_F(WorldTest, BuildingsMoveWithTheCameraEvenWithoutImages) {
    seedRnd(1234);
    drawMidBuilding();
    EXPECT_EQ(sceneryReady, 1);
    EXPECT_GE(midPalazzoX, 300);
    EXPECT_LE(midPalazzoX, 1866);
    float mid = midPalazzoX;
    palazzoX = 2000;
    palazzoLastCameraX = 0;
    cameraX = 100;
    drawMidBuilding();
    drawFrontBuilding();
    EXPECT_FLOAT_EQ(midPalazzoX, mid - 25);
    EXPECT_FLOAT_EQ(palazzoX, 2000 - 130);
    // A camera jump backwards places the front building beyond the right edge again.
    cameraX = 50;
    drawFrontBuilding();
    EXPECT_GE(palazzoX, 900 + 1366);
    EXPECT_LE(palazzoX, 2600 + 1366);
}

TEST_F(WorldTest, FrontBuildingMirroredAndTinted) {
    // Left half white, right half blue; mirrored, the blue half comes first.
    palazzoImages[0] = image("palazzo1.png", 248, 421, 248, 421,
                             [](int x, int) { return x < 124 ? argb(255, 255, 255) : argb(0, 0, 255); });
    ASSERT_NE(palazzoImages[0], nullptr);
    level = 5;
    palazzoIndex = 0;
    palazzoMirror = 1;
    palazzoX = 500;
    palazzoDrop = 10;
    palazzoTintChannel = 2;
    palazzoTintValue = 200;
    palazzoLastCameraX = cameraX;
    render(drawFrontBuilding);
    EXPECT_PIXEL(505, 400, 0, 0, 200);
    EXPECT_PIXEL(740, 400, 255, 255, 200);
    EXPECT_PIXEL(740, 357, 255, 255, 200);  // top edge at 768 - 421 + 10
    EXPECT_PIXEL(740, 356, 0, 0, 0);
    EXPECT_PIXEL(748, 400, 0, 0, 0);
}
