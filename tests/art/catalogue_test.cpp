// Every picture of the game is embedded, decodes, has its exact size and cell layout, is an
// 8-bit RGBA PNG and uses real transparency.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>

#include "art_test_util.h"
#include "platform/platform.h"

namespace {

// One picture file and its layout: cells frames of cellWidth by cellHeight side by side in one
// row, except the 128-cell font, which these tests lay out as 16 columns by 8 rows.
struct Entry {
    const char* name;
    int cellWidth, cellHeight, cells;  // sheet = cells side by side
};

// All 46 images: 26 single pictures, 7 sheets and 13 array pictures.
const Entry catalogue[] = {
    {"vite.png", 30, 33, 1},
    {"gameover.png", 484, 64, 1},
    {"1up.png", 98, 54, 1},
    {"fuel.png", 55, 64, 1},
    {"fireup.png", 64, 59, 1},
    {"rocket.png", 64, 58, 1},
    {"missile.png", 32, 32, 1},
    {"zok.png", 640, 314, 1},
    {"gloop.png", 89, 117, 1},
    {"polvere.png", 64, 17, 1},
    {"bullet.png", 24, 10, 1},
    {"bulletexplo.png", 38, 32, 1},
    {"esplosione.png", 128, 108, 1},
    {"air.png", 7, 7, 1},
    {"caution.png", 33, 40, 1},
    {"verticalpoop.png", 17, 49, 1},
    {"poop.png", 40, 35, 1},
    {"slime1.png", 27, 14, 1},
    {"slime2.png", 32, 31, 1},
    {"slime3.png", 42, 24, 1},
    {"dragon3.png", 291, 114, 1},
    {"dragon1.png", 101, 96, 1},
    {"dragon2.png", 84, 49, 1},
    {"masso.png", 125, 128, 1},
    {"rock_low.png", 128, 69, 1},
    {"rock_tall.png", 91, 140, 1},
    {"zok_anim.png", 448, 294, 2},
    {"rororu_anim.png", 256, 205, 8},
    {"hud_font.png", 20, 20, 128},
    {"ufo_anim.png", 144, 110, 3},
    {"ovnix_anim.png", 150, 132, 3},
    {"tara_anim.png", 58, 145, 2},
    {"spaceghost_anim.png", 120, 180, 2},
    {"palazzo1.png", 248, 421, 1},
    {"palazzo2.png", 234, 450, 1},
    {"tara1.png", 43, 30, 1},
    {"tara2.png", 47, 68, 1},
    {"tara3.png", 32, 19, 1},
    {"tara4.png", 90, 27, 1},
    {"tara5.png", 30, 66, 1},
    {"spaceghost_head.png", 41, 42, 1},
    {"spaceghost_leg.png", 119, 43, 1},
    {"spaceghost_arm.png", 72, 37, 1},
    {"frammento1.png", 41, 25, 1},
    {"frammento2.png", 43, 36, 1},
    {"frammento3.png", 38, 36, 1},
};

// The display that DisplayTest opens once for the suite is needed here, since loadPixmap,
// loadImage and loadAnimImage decode through it.
class ArtCatalogue : public DisplayTest {};

TEST_F(ArtCatalogue, HoldsExactlyTheGamesImages) {
    // The set drops duplicate names, so the count of 46 fails if a name is listed twice.
    std::set<std::string> listed;
    for (const Entry& e : catalogue) listed.insert(e.name);
    EXPECT_EQ(listed.size(), 46u);
    std::set<std::string> embedded;
    // Only names ending in ".png" are compared, so embedded sounds and the TrueType font are left
    // out; the sets must then match both ways, with no listed image missing and no embedded image
    // unlisted.
    for (const std::string& name : embeddedNames())
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0) embedded.insert(name);
    EXPECT_EQ(embedded, listed);
}

TEST_F(ArtCatalogue, EveryImageIsAn8BitRgbaPngOfItsSize) {
    for (const Entry& e : catalogue) {
        SCOPED_TRACE(e.name);
        const EmbeddedFile* file = embeddedFind(e.name);
        ASSERT_NE(file, nullptr);
        PngHeader header = readPngHeader(*file);
        ASSERT_TRUE(header.valid);
        // The expected size follows from the cell layout, e.g. hud_font.png at 20 by 20 must be
        // 320 by 160, and rororu_anim.png 8 × 256 = 2048 wide.
        EXPECT_EQ(header.width, e.cellWidth * (e.cells == 128 ? 16 : e.cells));
        EXPECT_EQ(header.height, e.cellHeight * (e.cells == 128 ? 8 : 1));
        // In a PNG header, bit depth 8 with colour type 6 means 8-bit RGBA, so each picture
        // carries its own alpha channel.
        EXPECT_EQ(header.bitDepth, 8);
        EXPECT_EQ(header.colourType, 6);
    }
}

// Pixels are counted over the whole decoded sheet, not per cell: somewhere there must be one fully
// clear (alpha 0) and one fully opaque (alpha 255) pixel.
TEST_F(ArtCatalogue, EveryImageDecodesWithRealTransparency) {
    for (const Entry& e : catalogue) {
        SCOPED_TRACE(e.name);
        PixmapHandle pix(e.name);
        ASSERT_NE(pix.get(), nullptr);
        int w = pixmapWidth(pix.get()), h = pixmapHeight(pix.get());
        int clear = 0, solid = 0;
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++) {
                uint32_t a = readPixel(pix.get(), x, y) >> 24;
                clear += a == 0;
                solid += a == 255;
            }
        EXPECT_GT(clear, 0) << "no transparent pixel";
        EXPECT_GT(solid, 0) << "no opaque pixel";
    }
}

TEST_F(ArtCatalogue, SheetsCutIntoExactlyTheirCells) {
    for (const Entry& e : catalogue) {
        SCOPED_TRACE(e.name);
        if (e.cells == 1) {
            Image* image = loadImage(e.name, 0);
            ASSERT_NE(image, nullptr);
            EXPECT_EQ(imageWidth(image), e.cellWidth);
            EXPECT_EQ(imageHeight(image), e.cellHeight);
            freeImage(image);
            continue;
        }
        Image* sheet = loadAnimImage(e.name, e.cellWidth, e.cellHeight, 0, e.cells, 0);
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(imageFrames(sheet), e.cells);
        EXPECT_EQ(imageWidth(sheet), e.cellWidth);
        EXPECT_EQ(imageHeight(sheet), e.cellHeight);
        freeImage(sheet);
        // Asking for one frame more than listed must fail, which together with the frame count
        // above pins each sheet to exactly its number of cells.
        EXPECT_EQ(loadAnimImage(e.name, e.cellWidth, e.cellHeight, 0, e.cells + 1, 0), nullptr);
    }
}

// Every cell of an animation holds a picture: an empty cell would blink out in play.
TEST_F(ArtCatalogue, NoAnimationCellIsEmpty) {
    for (const Entry& e : catalogue) {
        // The font's empty cells are held by the font test instead; the remaining sheets lie in
        // one row, so each cell starts at y 0.
        if (e.cells == 1 || e.cells == 128) continue;
        SCOPED_TRACE(e.name);
        PixmapHandle pix(e.name);
        ASSERT_NE(pix.get(), nullptr);
        for (int cell = 0; cell < e.cells; cell++)
            EXPECT_GT(opaqueCount(pix.get(), cell * e.cellWidth, 0, e.cellWidth, e.cellHeight), 100) << "cell " << cell;
    }
}

// Every picture keeps a clear border inside its frame (2 pixels; 1 in one under 12 pixels
// across), so none is cut by its own edges and its ink outline shows all round. Not held to it:
// the pictures whose silhouettes are the hit outlines (the silhouette tests hold those), the
// building fronts that fill their frames, and the bottom edge under those who stand on it.
TEST_F(ArtCatalogue, PicturesKeepClearOfTheirFrames) {
    const std::set<std::string> exempt = {"rock_low.png", "rock_tall.png", "ufo_anim.png", "ovnix_anim.png",
                                          "zok_anim.png", "zok.png",       "palazzo1.png", "palazzo2.png"};
    const std::set<std::string> standing = {"rororu_anim.png", "tara_anim.png", "spaceghost_anim.png"};
    for (const Entry& e : catalogue) {
        if (exempt.count(e.name)) continue;
        SCOPED_TRACE(e.name);
        PixmapHandle pix(e.name);
        ASSERT_NE(pix.get(), nullptr);
        const int columns = e.cells == 128 ? 16 : e.cells;
        // The margin is 1 when either side is under 12 pixels: air.png at 7 by 7 and bullet.png at
        // 24 by 10 get 1, poop.png at 40 by 35 gets 2.
        const int margin = std::min(e.cellWidth, e.cellHeight) < 12 ? 1 : 2;
        const int bottom = standing.count(e.name) ? 0 : margin;
        for (int cell = 0; cell < e.cells; cell++) {
            // For the font's cell 17 this gives column 1 and row 1, so x0 = 20 and y0 = 20; for
            // one-row sheets y0 stays 0.
            int x0 = cell % columns * e.cellWidth, y0 = cell / columns * e.cellHeight;
            int inked = 0;
            for (int y = 0; y < e.cellHeight; y++)
                for (int x = 0; x < e.cellWidth; x++) {
                    // With bottom 0 the last test, y >= cellHeight, never holds, so the standing
                    // figures' bottom rows go unchecked.
                    bool ring = x < margin || x >= e.cellWidth - margin || y < margin || y >= e.cellHeight - bottom;
                    // Any alpha above 0 counts here, stricter than the 128 used for opaque
                    // elsewhere, so even faint edge pixels in the ring fail.
                    inked += ring && alphaAt(pix.get(), x0 + x, y0 + y) > 0;
                }
            EXPECT_EQ(inked, 0) << "cell " << cell << ": pixels in the outer " << margin << " px";
        }
    }
}

}  // namespace
