#pragma once
// The game's texts in its languages, from one table (text_list.h). Italian is the default.

enum class Text {
#define TEXT(name, italian, english) name,
#include "base/text_list.h"
#undef TEXT
    count
};

enum class Language { Italian, English };
constexpr int languageCount = 2;

// The language every text is shown in, for the whole program (a setting of the player's).
void setLanguage(Language language);
Language currentLanguage();

const char* textFor(Text text);                    // in the current language
const char* textIn(Text text, Language language);  // in the given one
const char* languageCode(Language language);       // "it", "en": how the options file names it
bool languageFromCode(const char* code, Language& language);
