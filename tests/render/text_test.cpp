// Block letters, the HUD image font and the outlined text, with their fallbacks.
#include "render_support.h"

using namespace rendertest;

// A HUD font sheet in which only a few cells hold anything: '0', 'A' and cell 59 (the colon
// mark) are filled white; cell 58 and every other cell stay empty.
class TextTest : public RenderTest {
protected:
    Image* sparseHudFont() {
        return image("hudfont.png", 320, 160, 20, 20, [](int x, int y) {
            int cell = (y / 20) * 16 + x / 20;
            return (cell == '0' || cell == 'A' || cell == 59) ? argb(255, 255, 255) : 0u;
        });
    }
};

TEST_F(TextTest, BlockGlyphsFillTheirSquares) {
    struct Case {
        char ch;
        const char* rows;
    };
    const Case cases[] = {{'5', "31163001011714"}, {'M', "17272121171717"}, {':', "00040400040400"},
                          {'Q', "14171717211813"}, {'4', "02061018310202"}, {'\'', "04040800000000"}};
    for (const Case& c : cases) {
        render([&] {
            setColor(255, 255, 255);
            drawBlockText(std::string(1, c.ch), 100, 100, 4);
        });
        for (int r = 0; r < 7; ++r) {
            int v = (c.rows[2 * r] - '0') * 10 + (c.rows[2 * r + 1] - '0');
            for (int col = 0; col < 5; ++col) {
                bool set = (v & (16 >> col)) != 0;
                SCOPED_TRACE(std::string("glyph ") + c.ch + " row " + std::to_string(r) + " column " +
                             std::to_string(col));
                int px = 100 + col * 4;
                int py = 100 + r * 4;
                // Both corners of the square, so that its size is checked too.
                if (set) {
                    EXPECT_PIXEL(px, py, 255, 255, 255);
                    EXPECT_PIXEL(px + 3, py + 3, 255, 255, 255);
                } else {
                    EXPECT_PIXEL(px + 1, py + 1, 0, 0, 0);
                }
            }
        }
    }
}

TEST_F(TextTest, BlockTextIgnoresCaseAndKeepsPlaceForUnknownCharacters) {
    auto snapshot = [&](const std::string& text) {
        render([&] {
            setColor(255, 255, 255);
            drawBlockText(text, 50, 60, 3);
        });
        std::vector<uint32_t> pixels;
        for (int y = 60; y < 60 + 21; ++y) {
            for (int x = 50; x < 50 + 18 * 12; ++x) pixels.push_back(canvasPixel(x, y));
        }
        return pixels;
    };
    EXPECT_EQ(snapshot("Rororu e schiattato"), snapshot("RORORU E SCHIATTATO"));

    // '#' has no glyph: nothing drawn, but the '1' after it sits one advance (6p) further on.
    render([] {
        setColor(255, 255, 255);
        drawBlockText("#1", 100, 100, 2);
    });
    for (int x = 100; x < 110; ++x) {
        for (int y = 100; y < 114; ++y) EXPECT_PIXEL(x, y, 0, 0, 0);
    }
    EXPECT_PIXEL(112 + 4, 100, 255, 255, 255);  // '1' row 0 is column 2 only
    EXPECT_PIXEL(112 + 2, 100, 0, 0, 0);
}

TEST_F(TextTest, EmptyTextDrawsNothing) {
    render([] {
        drawBlockText("", 10, 10, 4);
        drawTitleText("", 10, 10, 8);
        drawHudText("", 10, 10, 1, 1, false, true);
        drawOutlinedText("", 10, 10, false, true, 2);
    });
    EXPECT_EQ(lastFrameStats().primitives, 0);
}

TEST_F(TextTest, HudFontCellsAndAdvance) {
    EXPECT_EQ(hudFontCell('A'), 'A');
    EXPECT_EQ(hudFontCell('z'), 'Z');
    EXPECT_EQ(hudFontCell('7'), '7');
    EXPECT_EQ(hudFontCell(':'), 59);
    EXPECT_EQ(hudFontCell('-'), '-');
    EXPECT_EQ(hudFontCell(' '), -1);
    EXPECT_EQ(hudFontCell('!'), -1);

    hudFont = sparseHudFont();
    ASSERT_NE(hudFont, nullptr);
    // Advance 16 * 1 + 1 = 17: 'A' at 100, ':' at 117, 'A' at 134, space at 151, 'a' at 168.
    render([] { drawHudText("A:A a", 100, 200, 1, 1, false, true); });
    const Rgb red{255, 40, 40};
    EXPECT_PIXEL(105, 205, red.r, red.g, red.b);
    EXPECT_PIXEL(122, 205, red.r, red.g, red.b);  // the colon comes from cell 59
    EXPECT_PIXEL(139, 205, red.r, red.g, red.b);
    EXPECT_PIXEL(156, 205, 0, 0, 0);              // the space is a gap of one advance
    EXPECT_PIXEL(173, 205, red.r, red.g, red.b);  // lower case uses the capital's cell
    EXPECT_PIXEL(188, 205, 0, 0, 0);

    // Black wins over red; plain text is white.
    render([] {
        setColor(255, 255, 255);
        drawRect(0, 0, 400, 100);
        drawHudText("A", 10, 10, 1, 0, true, true);
        drawHudText("A", 10, 150, 1, 0, false, false);
    });
    EXPECT_PIXEL(15, 15, 0, 0, 0);
    EXPECT_PIXEL(15, 155, 255, 255, 255);
}

TEST_F(TextTest, HudTextFallsBackToBlockLetters) {
    ASSERT_EQ(hudFont, nullptr);
    // Scale 0.4 gives squares of max(1, int(0.8)) = 1 pixel; red sets the red tint.
    render([] { drawHudText("1", 100, 300, 0.4f, 0, false, true); });
    EXPECT_PIXEL(102, 300, 255, 40, 40);
    EXPECT_PIXEL(103, 300, 0, 0, 0);
    EXPECT_PIXEL(102, 306, 255, 40, 40);  // '1' row 6 spans columns 1..3
    EXPECT_PIXEL(101, 306, 255, 40, 40);

    // Not red: the caller's colour stays, and the black flag has no effect.
    render([] {
        setColor(10, 200, 10);
        drawHudText("1", 100, 300, 1, 0, true, false);
    });
    EXPECT_PIXEL(104, 300, 10, 200, 10);
    EXPECT_PIXEL(105, 301, 10, 200, 10);
}

TEST_F(TextTest, OutlinedTextWithoutFontsUsesTheHudFont) {
    hudFont = sparseHudFont();
    ASSERT_NE(hudFont, nullptr);
    for (bool red : {false, true}) {
        render([&] {
            setColor(255, 255, 255);
            drawRect(0, 0, 400, 200);
            drawOutlinedText("0", 100, 100, red, true, 1);
        });
        Rgb face = red ? Rgb{255, 40, 40} : white;
        EXPECT_PIXEL(105, 105, face.r, face.g, face.b);
        EXPECT_PIXEL(121, 121, 0, 0, 0);  // the black copy 2 pixels down and right
        EXPECT_PIXEL(99, 99, 255, 255, 255);
    }
}

TEST_F(TextTest, OutlinedTextAtSizeTwoUsesTheSmallFontWhenTheLargeIsMissing) {
    if (!embeddedFind("squared.ttf")) GTEST_SKIP() << "squared.ttf is not embedded yet";
    Font* font = loadImageFont("squared.ttf", 31, 4);
    ASSERT_NE(font, nullptr);
    smallFont = font;
    largeFont = nullptr;
    auto snapshot = [&](float size) {
        render([&] { drawOutlinedText("5000", 100, 100, false, true, size); });
        std::vector<uint32_t> pixels;
        for (int y = 90; y < 160; ++y) {
            for (int x = 90; x < 260; ++x) pixels.push_back(canvasPixel(x, y));
        }
        return pixels;
    };
    std::vector<uint32_t> small = snapshot(1);
    EXPECT_EQ(snapshot(2), small);
    bool any = false;
    for (uint32_t p : small) any = any || (p & 0xFFFFFF) != 0;
    EXPECT_TRUE(any);
    smallFont = nullptr;
    freeFont(font);
}
