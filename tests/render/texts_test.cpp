// The text table: both languages complete, and every text drawn in block letters made of letters
// the block font has (a missing one would draw as a gap).
#include "base/texts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "render/render.h"

namespace {

bool blockGlyphExists(char ch) {
    if (ch == ' ') return true;
    for (int row = 0; row < 7; row++)
        for (int col = 0; col < 5; col++)
            if (blockCellLit(ch, row, col)) return true;
    return false;
}

}  // namespace

TEST(Texts, EveryTextHasBothLanguagesInLettersTheGameCanDraw) {
    for (int i = 0; i < static_cast<int>(Text::count); i++) {
        Text text = static_cast<Text>(i);
        // The title's credit line is drawn with the font, not block letters.
        bool fontText = text == Text::credit;
        for (Language language : {Language::Italian, Language::English}) {
            std::string shown = textIn(text, language);
            SCOPED_TRACE("text " + std::to_string(i) + " in " + languageCode(language) + ": " + shown);
            EXPECT_FALSE(shown.empty());
            if (fontText) continue;
            for (char ch : shown) EXPECT_TRUE(blockGlyphExists(ch)) << "no block letter for '" << ch << "'";
        }
    }
}

TEST(Texts, TheLanguageIsChosenByItsCodeAndItalianIsTheDefault) {
    EXPECT_EQ(currentLanguage(), Language::Italian);
    EXPECT_STREQ(textFor(Text::pauseWord), "PAUSA");
    Language language = Language::Italian;
    ASSERT_TRUE(languageFromCode("en", language));
    EXPECT_EQ(language, Language::English);
    setLanguage(language);
    EXPECT_STREQ(textFor(Text::pauseWord), "PAUSE");
    setLanguage(Language::Italian);
    for (const char* odd : {"", "EN", "fr", "english", "en "}) EXPECT_FALSE(languageFromCode(odd, language)) << odd;
}
