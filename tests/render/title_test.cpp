// The title frame: title block, credit line, the prompt blinking on the clock.
#include "render_support.h"

using namespace rendertest;

namespace {

using TitleTest = RenderTest;

}  // namespace

TEST_F(TitleTest, LayoutAndThreePassTitle) {
    headlessSetTime(0);
    drawTitle();
    // "Fangorama" (9 letters) is centred: x = (1366 - 48 * 9) / 2 = 467, upper case 'F'.
    EXPECT_PIXEL(468, 240, 255, 213, 78);   // face, row 0 of 'F'
    EXPECT_PIXEL(468, 300, 199, 61, 43);    // depth: row 6 one square lower
    EXPECT_PIXEL(478, 300, 45, 18, 54);     // shadow: one square lower and to the right
    EXPECT_PIXEL(552, 347, 255, 255, 255);  // "PREMI INVIO" at (551, 346)
    EXPECT_PIXEL(570, 400, 180, 190, 210);  // "F11: SCHERMO INTERO" at (569, 399)

    // The credit line ends where the title block ends, at 467 + 432 = 899.
    int minX = 1366, maxX = -1;
    for (int y = 300; y < 340; ++y) {
        for (int x = 200; x < 1160; ++x) {
            if (near(pixel(x, y), Rgb{220, 225, 235}, 12)) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
            }
        }
    }
    ASSERT_GE(maxX, 0) << "no credit line found";
    EXPECT_LE(maxX, 898);
    EXPECT_GE(maxX, 880);
    EXPECT_LT(minX, 800);
}

TEST_F(TitleTest, PromptBlinksOnTheClock) {
    struct Case {
        int millis;
        bool shown;
    };
    for (Case c :
         {Case{0, true}, Case{399, true}, Case{400, false}, Case{799, false}, Case{800, true}, Case{1234967, false}}) {
        SCOPED_TRACE("at " + std::to_string(c.millis) + " ms");
        headlessSetTime(c.millis);
        drawTitle();
        if (c.shown) {
            EXPECT_PIXEL(552, 347, 255, 255, 255);
        } else {
            EXPECT_NOT_PIXEL(552, 347, 255, 255, 255);
        }
    }
}
