// Staged frames saved as PNGs for looking at, not checked. Disabled by default; run with
//   FANGORAMA_REVIEW_DIR=/some/dir test_render --gtest_also_run_disabled_tests
//       --gtest_filter='ReviewShots.*'
// They use the game's own images and fonts (loadAssets), then the stand-ins with none at all.
#include <cstdlib>

#include "hazards/hazards.h"
#include "place_hazard.h"
#include "render_support.h"
#include "run/run.h"

using namespace rendertest;

namespace {

// Joins the file name to FANGORAMA_REVIEW_DIR, or to /tmp when that variable is unset.
std::string reviewPath(const std::string& name) {
    const char* dir = std::getenv("FANGORAMA_REVIEW_DIR");
    return std::string(dir ? dir : "/tmp") + "/" + name;
}

class ReviewShots : public RenderTest {
protected:
    // The base set-up empties every image and font handle. The saved values are put back and
    // loadAssets then loads the game's own images and fonts into them.
    void SetUp() override {
        RenderTest::SetUp();
        saved.restore();
        loadAssets();
    }
    // The loaded assets are freed and their handles emptied before the base tear-down puts back
    // the values saved when the fixture was built.
    void TearDown() override {
        releaseAssets();
        RenderTest::TearDown();
    }
    // Frees what loadAssets loaded and empties every handle.
    void releaseAssets() {
        // Only handles in the image table are walked; empty ones are skipped, so calling this
        // twice frees nothing the second time.
        for (Image** h : saved.images) {
            if (*h) freeImage(*h);
            *h = nullptr;
        }
        if (smallFont) freeFont(smallFont);
        if (largeFont) freeFont(largeFont);
        smallFont = nullptr;
        largeFont = nullptr;
    }
    // A failed ASSERT here ends only this helper, not the test body that called it.
    void save(const std::string& name) { ASSERT_TRUE(saveCanvasPng(reviewPath(name))); }
};

// A hazard at a screen x; a tara placed this way has already come on.
THazard& place(int slot, HazardKind kind, float screenX, float y, float w, float drawW, float drawH) {
    // Turns the screen x into a world x by adding cameraX. taraEntered is set for every kind,
    // which also lets a fuel can be drawn at once.
    THazard& h = placeHazard(slot, kind, cameraX + screenX, y, w, drawW, drawH);
    h.taraEntered = 1;
    return h;
}

// Every kind of hazard once, on the ground or in the air, plus a pit under the player's path.
void stageEveryKind() {
    // 612 is the flat ground line that resetRunState puts the player on.
    float g = 612;
    place(0, Pit, 700, g, 150, 150, 0).routeKey = 4;
    place(1, LowRock, 90, g - 69, 128, 128, 69);
    place(2, Zok, 850, 20, 448, 448, 294).phase = 30;
    place(3, Gloop, 560, g - 117, 89, 89, 117);
    place(4, TallRock, 1000, g - 140, 91, 91, 140);
    place(5, Ufo, 400, 150, 144, 144, 110);
    place(6, Ufo, 150, 250, 150, 150, 132).extraUfo = 1;
    THazard& masso = place(7, Masso, 1180, g - 128, 125, 125, 128);
    masso.phase = 40;
    THazard& tara = place(8, Tara, 880, g - 145, 58, 58, 145);
    tara.routeKey = 6;
    tara.taraTouched = 1;
    place(9, Fuel, 1280, g - 64, 55, 55, 64);
    place(10, SpaceGhost, 1220, 300, 120, 120, 180).phase = 1;
    place(11, Pickup, 620, 330, 64, 64, 59);
    place(12, Pickup, 980, 380, 64, 64, 58).rocketPickup = 1;
}

// Fills each pool with fixed patterns made from the index. For example, slime 5 sits at cameraX +
// 485, y 569. World positions add cameraX; the shots' x and y do not.
void stagePools() {
    for (int i = 0; i < 24; ++i) {
        slimes[i] = TSlime{
            cameraX + 300.0f + 37.0f * i, 560.0f + (i % 4) * 9.0f, 0, 0, 1, 1, i % 3, static_cast<float>(i * 41), 0,
            1.0f + (i % 3) * 0.2f};
    }
    for (int i = 0; i < 14; ++i) {
        TDragonBit b{};
        b.x = cameraX + 120.0f + 85.0f * i;
        b.y = 660.0f;
        b.alive = 1;
        b.kind = i;
        b.angle = static_cast<float>(i * 25);
        dragonBits[i] = b;
    }
    for (int i = 0; i < 200; ++i) {
        // Blood particle 30, for example, lands at cameraX + 550, y 450.
        bloodParticles[i] = TBloodParticle{cameraX + 500.0f + (i * 7) % 160, 420.0f + (i * 13) % 90, 0,    0,
                                           0.05f + (i % 10) * 0.05f,         3.0f + i % 3,           i % 4};
    }
    poops[0] = TPoop{cameraX + 1010.0f, 250.0f, 0, 1, 0, 0};
    poops[1] = TPoop{cameraX + 1100.0f, 612.0f - 25.0f, 0, 1, 1, 0};
    enemyShots[0] = TEnemyShot{cameraX + 225.0f, 400.0f, 1};
    enemyShots[1] = TEnemyShot{cameraX + 240.0f, 470.0f, 1};
    for (int i = 0; i < 6; ++i) {
        TShot s{};
        s.alive = 1;
        s.kind = i % 3;
        s.powered = i == 3;
        s.x = 420.0f + 60.0f * i;
        s.y = 470.0f - 30.0f * (i % 3);
        shots[i] = s;
    }
    // Shot 6 is left dead with only its explosion puff running.
    shots[6].exploLife = 0.15f;
    shots[6].exploX = cameraX + 900.0f;
    shots[6].exploY = 470.0f;
    blastX[0] = cameraX + 1060.0f;
    blastY[0] = 520.0f;
    blastLife[0] = 0.3f;
    pointPopups[0] = TPointPopup{cameraX + 1080.0f, 440.0f, 1, 100};
    pointPopups[1] = TPointPopup{cameraX + 640.0f, 300.0f, 0.4f, 250};
}

}  // namespace

TEST_F(ReviewShots, DISABLED_BusyLevelFive) {
    level = 5;
    // 74300 puts base 5, at world x 75000, at screen x 700.
    cameraX = 4 * 15000 + 14300;  // base 5 at screen x 700
    playerX = 330;
    playerY = groundY(cameraX + playerX);
    superTimer = 4;
    lives = 4;
    maxEnergy = 9;
    energy = 2;
    mud = 70;
    maxMud = 120;
    score = 81234;
    hiScore = 95000;
    oneUpTimer = 1;
    stageEveryKind();
    stagePools();
    // With sceneryReady at 0 the buildings are placed afresh. palazzoLastCameraX equal to cameraX
    // gives the front building no camera movement this frame.
    sceneryReady = 0;
    palazzoX = 1100;
    palazzoIndex = 1;
    palazzoLastCameraX = cameraX;
    drawFrame();
    save("review_busy_level5.png");
}

TEST_F(ReviewShots, DISABLED_LastLifeDeathPanel) {
    cameraX = 3000;
    lives = 1;
    dying = 1;
    // On the last life, with the death timer at 0, the frame shows the death panel.
    deathTimer = 0;
    energy = 0;
    playerY = groundY(cameraX + playerX);
    drawFrame();
    save("review_death_last_life.png");
}

TEST_F(ReviewShots, DISABLED_SinkingIntoAPit) {
    // Camera 4500 puts the pit opening at screen x 380 to 550. pitGroundY is taken at its middle,
    // 465, and the player is 40 below it.
    cameraX = 5000 - 500;
    place(0, Pit, 380, 612, 170, 170, 0).routeKey = 2;
    inPit = 1;
    pitLeft = 380;
    pitRight = 550;
    pitGroundY = groundY(cameraX + 465);
    playerX = 465;
    playerY = pitGroundY + 40;
    drawFrame();
    save("review_pit.png");
}

TEST_F(ReviewShots, DISABLED_StandInsWithoutAssets) {
    releaseAssets();
    level = 2;
    cameraX = 2000;
    playerX = 330;
    playerY = groundY(cameraX + playerX);
    stageEveryKind();
    stagePools();
    baseTimer = 2;
    baseBonusLeft = 345;
    oneUpTimer = 1;
    drawFrame();
    save("review_standins.png");
}
