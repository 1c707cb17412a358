// The TrueType face and the HUD image font.
#include <ft2build.h>
#include <gtest/gtest.h>
#include FT_FREETYPE_H

#include <string>

#include "art_test_util.h"
#include "platform/platform.h"

namespace {

// The display is needed for loadImageFont and the HUD pixmap; the FreeType test reads the embedded
// bytes itself.
class ArtFont : public DisplayTest {};

TEST_F(ArtFont, TrueTypeFaceCoversPrintableAsciiAtBothGameSizes) {
    const EmbeddedFile* file = embeddedFind("squared.ttf");
    ASSERT_NE(file, nullptr);
    FT_Library library = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    FT_Face face = nullptr;
    ASSERT_EQ(FT_New_Memory_Face(library, file->data, file->length, 0, &face), 0);
    EXPECT_EQ(std::string(face->family_name), "Fangorama Squared");
    EXPECT_TRUE(FT_IS_SCALABLE(face));
    EXPECT_GT(face->ascender, 0);
    EXPECT_LT(face->descender, 0);
    // In font units the line height must at least span ascender to descender, so the line gap is
    // never negative.
    EXPECT_GE(face->height, face->ascender - face->descender);
    for (int size : {31, 40}) {
        SCOPED_TRACE("size " + std::to_string(size));
        ASSERT_EQ(FT_Set_Pixel_Sizes(face, 0, size), 0);
        // FreeType size metrics are 26.6 fixed point; adding 63 before the shift rounds up to
        // whole pixels, e.g. 1601 gives 26, not 25.
        int ascent = static_cast<int>((face->size->metrics.ascender + 63) >> 6);
        int descent = static_cast<int>((-face->size->metrics.descender + 63) >> 6);
        for (int ch = 32; ch <= 126; ch++) {
            SCOPED_TRACE(std::string("char ") + static_cast<char>(ch));
            // Index 0 is FreeType's missing glyph, so every printable ASCII character from space
            // to tilde must be in the face.
            ASSERT_NE(FT_Get_Char_Index(face, ch), 0u);
            ASSERT_EQ(FT_Load_Char(face, ch, FT_LOAD_RENDER), 0);
            FT_GlyphSlot g = face->glyph;
            EXPECT_GT(g->advance.x, 0);
            // A space must advance but draws nothing, so its bitmap goes unchecked.
            if (ch == ' ') continue;
            EXPECT_GT(g->bitmap.width, 0u);
            EXPECT_GT(g->bitmap.rows, 0u);
            EXPECT_LE(g->bitmap_top, ascent);  // inside the line
            // Rows below the baseline are the bitmap's rows less its top; both parts must fit the
            // rounded line so no glyph pokes out above or below.
            EXPECT_LE(static_cast<int>(g->bitmap.rows) - g->bitmap_top, descent);
        }
        // legible: capitals stand about two thirds of the size tall
        ASSERT_EQ(FT_Load_Char(face, 'H', FT_LOAD_RENDER), 0);
        // Integer arithmetic asks for at least 18 rows at size 31 and 24 at size 40.
        EXPECT_GE(static_cast<int>(face->glyph->bitmap.rows), size * 6 / 10);
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}

TEST_F(ArtFont, LoadsAsTheGamesImageFonts) {
    for (int size : {31, 40}) {
        Font* font = loadImageFont("squared.ttf", size, 4);
        ASSERT_NE(font, nullptr) << size;
        setImageFont(font);
        EXPECT_GT(textWidth("5000"), 0.0f);
        setImageFont(nullptr);
        freeFont(font);
    }
}

// HUD image font: cell n is character n; 0..32 empty, the glyphs white so the colour tints
// them, lower case repeating the capitals, 59 the colon, every other cell a placeholder box.
TEST_F(ArtFont, HudFontCellsHoldTheirCharacters) {
    PixmapHandle pix("hud_font.png");
    ASSERT_NE(pix.get(), nullptr);
    // Cells lie 16 to a row, 20 pixels square: 'A' (65) is column 1, row 4, so its top left is
    // (20, 80).
    auto cellPixel = [&](int n, int x, int y) { return readPixel(pix.get(), (n % 16) * 20 + x, (n / 16) * 20 + y); };
    auto sameCell = [&](int a, int b) {
        for (int y = 0; y < 20; y++)
            for (int x = 0; x < 20; x++)
                if (cellPixel(a, x, y) != cellPixel(b, x, y)) return false;
        return true;
    };
    auto inked = [&](int n) { return opaqueCount(pix.get(), (n % 16) * 20, (n / 16) * 20, 20, 20); };
    // Only pixels of alpha 128 or more count, so cells 0 to 32 may still hold fainter ones.
    for (int n = 0; n <= 32; n++) EXPECT_EQ(inked(n), 0) << n;
    for (int n = 33; n < 128; n++) {
        EXPECT_GT(inked(n), 0) << n;
        for (int y = 0; y < 20; y++)
            for (int x = 0; x < 20; x++) {
                uint32_t p = cellPixel(n, x, y);
                // Every pixel with any alpha must have all three colour bytes at 255, whatever its
                // alpha.
                if (p >> 24) {
                    EXPECT_EQ(p & 0xffffffu, 0xffffffu) << "cell " << n << " not white";
                }
            }
    }
    for (int n = 'a'; n <= 'z'; n++) EXPECT_TRUE(sameCell(n, n - 32)) << static_cast<char>(n);
    const std::string shown = "!*+-.0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    const int placeholder = '"';
    for (char c : shown) EXPECT_FALSE(sameCell(c, placeholder)) << c;
    // Cell 59 must hold its own glyph, while ':' (58) is checked below as a placeholder.
    EXPECT_FALSE(sameCell(59, placeholder));
    for (int n : {int('#'), int(':'), int('<'), int('@'), int('['), int('~'), 127})
        EXPECT_TRUE(sameCell(n, placeholder)) << n;
    EXPECT_FALSE(sameCell('0', 'O'));
}

}  // namespace
