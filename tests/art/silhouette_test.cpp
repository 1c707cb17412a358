// The pictures whose hits are tested against traced outlines show those outlines: what the
// player sees is what hits. Also the boulder's round shape (its hit circle has radius 64) and
// where the player sheet puts the beast's feet and mouth.
#include <gtest/gtest.h>

#include <cmath>

#include "art_test_util.h"
#include "hazards/shapes.h"
#include "platform/platform.h"

namespace {

bool insideOutline(const HitOutline& outline, float px, float py) {
    for (int i = 0; i < outline.count; i++) {
        const HitStrip& s = outline.strips[i];
        if (py > s.top && py < s.bottom && px > s.left && px < s.right) return true;
    }
    return false;
}

// Share of the cell's pixels whose opacity (alpha >= 128) matches the outline at their centre.
double agreement(Pixmap* pix, int cellX, int w, int h, const HitOutline& outline) {
    int agree = 0;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            bool solid = alphaAt(pix, cellX + x, y) >= 128;
            agree += solid == insideOutline(outline, x + 0.5f, y + 0.5f);
        }
    return static_cast<double>(agree) / (w * h);
}

struct SilhouetteCase {
    const char* name;
    int cell, cellWidth, cellHeight;
    HitOutline (*outline)();
};

HitOutline zokFrame0() { return zokOutline(0); }
HitOutline zokFrame1() { return zokOutline(1); }

const SilhouetteCase silhouettes[] = {
    {"rock_low.png", 0, 128, 69, lowRockOutline},  {"rock_tall.png", 0, 91, 140, tallRockOutline},
    {"ufo_anim.png", 0, 144, 110, saucerOutline},  {"ufo_anim.png", 1, 144, 110, saucerOutline},
    {"ufo_anim.png", 2, 144, 110, saucerOutline},  {"ovnix_anim.png", 0, 150, 132, ovnixOutline},
    {"ovnix_anim.png", 1, 150, 132, ovnixOutline}, {"ovnix_anim.png", 2, 150, 132, ovnixOutline},
    {"zok_anim.png", 0, 448, 294, zokFrame0},      {"zok_anim.png", 1, 448, 294, zokFrame1},
};

TEST(ArtSilhouette, PicturesMatchTheirHitOutlines) {
    for (const SilhouetteCase& c : silhouettes) {
        SCOPED_TRACE(std::string(c.name) + " cell " + std::to_string(c.cell));
        PixmapHandle pix(c.name);
        ASSERT_NE(pix.get(), nullptr);
        EXPECT_GE(agreement(pix.get(), c.cell * c.cellWidth, c.cellWidth, c.cellHeight, c.outline()), 0.95);
    }
}

// The two dragon cells follow their own outlines, not each other's: the wings really move.
TEST(ArtSilhouette, DragonCellsAreTheTwoWingPoses) {
    PixmapHandle pix("zok_anim.png");
    ASSERT_NE(pix.get(), nullptr);
    EXPECT_LT(agreement(pix.get(), 0, 448, 294, zokOutline(1)), 0.95);
    EXPECT_LT(agreement(pix.get(), 448, 448, 294, zokOutline(0)), 0.95);
}

// The boulder rolls on its outline radius (read from its pixels at load) and is hit as a
// circle of radius 64 about its centre: its edge must lie close to that circle all round.
TEST(ArtSilhouette, BoulderIsRoundAboutItsCentre) {
    PixmapHandle pix("masso.png");
    ASSERT_NE(pix.get(), nullptr);
    int w = pixmapWidth(pix.get()), h = pixmapHeight(pix.get());
    for (int i = 0; i < 360; i += 5) {
        float s = static_cast<float>(std::sin(i * 0.017453292519943295));
        float c = static_cast<float>(std::cos(i * 0.017453292519943295));
        float m = 0.0f;
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++)
                if (alphaAt(pix.get(), x, y) >= 128)
                    m = std::max(m, (x - (w - 1) / 2.0f) * s + (y - (h - 1) / 2.0f) * c);
        EXPECT_GT(m + 0.5f, 57.0f) << "angle " << i;
        EXPECT_LT(m + 0.5f, 65.0f) << "angle " << i;
    }
}

// The game draws a player cell with its bottom centre on the feet; bullets leave 102 px ahead
// and 81 px up, from the beast's mouth.
TEST(ArtSilhouette, PlayerStandsOnTheCellBottomWithItsMouthAtTheMuzzle) {
    PixmapHandle pix("rororu_anim.png");
    ASSERT_NE(pix.get(), nullptr);
    for (int cell = 1; cell <= 4; cell++) {
        SCOPED_TRACE("cell " + std::to_string(cell));
        int x0 = cell * 256;
        EXPECT_GT(opaqueCount(pix.get(), x0 + 128 - 100, 201, 200, 4), 10) << "feet off the ground";
        EXPECT_GT(opaqueCount(pix.get(), x0 + 128 + 86, 205 - 86, 16, 10), 60) << "no mouth at the muzzle";
        // the beast keeps near the contact box sideways
        EXPECT_EQ(opaqueCount(pix.get(), x0, 97, 128 - 112, 108), 0);
        EXPECT_EQ(opaqueCount(pix.get(), x0 + 128 + 112, 97, 16, 108), 0);
    }
}

}  // namespace

namespace {

// A figure that touches its cell's edge is clipped there when drawn.
TEST(ArtSilhouette, PlayerCellsLeaveTheirTopAndSidesClear) {
    PixmapHandle pix("rororu_anim.png");
    ASSERT_NE(pix.get(), nullptr);
    for (int cell = 0; cell < 8; cell++) {
        SCOPED_TRACE("cell " + std::to_string(cell));
        EXPECT_EQ(opaqueCount(pix.get(), cell * 256, 0, 256, 1), 0);
        EXPECT_EQ(opaqueCount(pix.get(), cell * 256, 0, 1, 205), 0);
        EXPECT_EQ(opaqueCount(pix.get(), cell * 256 + 255, 0, 1, 205), 0);
    }
}

}  // namespace
