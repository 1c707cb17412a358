/*
 * Holds the Italian and English form of every text in one array built from the same list that
 * numbers the Text enum, so a Text's value indexes its row. The language in use is one shared
 * setting, Italian until setLanguage changes it.
 */
#include "base/texts.h"

#include <cstring>
#include <initializer_list>

namespace {

struct Entry {
    const char* italian;
    const char* english;
};

const Entry entries[] = {
#define TEXT(name, italian, english) {italian, english},
#include "base/text_list.h"
#undef TEXT
};
// Fails the build if the list and the enum ever differ in length.
static_assert(sizeof entries / sizeof entries[0] == static_cast<size_t>(Text::count));

Language language = Language::Italian;

}  // namespace

void setLanguage(Language chosen) { language = chosen; }

Language currentLanguage() { return language; }

const char* textIn(Text text, Language in) {
    // There is no bounds check: text must be below Text::count.
    const Entry& entry = entries[static_cast<int>(text)];
    return in == Language::English ? entry.english : entry.italian;
}

const char* textFor(Text text) { return textIn(text, language); }

const char* languageCode(Language in) { return in == Language::English ? "en" : "it"; }

// Only an exact "it" or "en" matches; on failure out is left as it was. code goes straight to
// strcmp, so it must not be null.
bool languageFromCode(const char* code, Language& out) {
    for (Language candidate : {Language::Italian, Language::English}) {
        if (std::strcmp(code, languageCode(candidate)) == 0) {
            out = candidate;
            return true;
        }
    }
    return false;
}
