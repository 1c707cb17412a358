/*
 * Checks the names a client sends before they are stored. A player name is capped at 256 raw
 * bytes, decoded strictly into code points, refused if any is a control or invisible formatting
 * character, trimmed of blank code points at both ends, held to 16 code points, and re-encoded
 * from the trimmed range only. A system name is checked byte by byte for printable ASCII and
 * copied unchanged.
 */
#include "server/names.h"

#include <cstdint>
#include <vector>

namespace {

// The code points of text, or false when it is not valid UTF-8 (overlong forms, surrogates
// and values past U+10FFFF included).
bool decodeUtf8(const std::string& text, std::vector<uint32_t>& points) {
    size_t i = 0;
    while (i < text.size()) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits give the count of continuation bytes: 0xxxxxxx none, 110xxxxx
        // one, 1110xxxx two, 11110xxx three; a stray continuation byte or a lead of 0xF8 or above
        // gives -1.
        int extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
        if (extra < 0) return false;
        uint32_t cp = extra == 0 ? c : extra == 1 ? c & 0x1F : extra == 2 ? c & 0x0F : c & 0x07;
        for (int k = 1; k <= extra; k++) {
            // A sequence cut off by the end of the text is refused rather than read past the
            // string.
            if (i + k >= text.size()) return false;
            unsigned char next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (next & 0x3F);
        }
        static const uint32_t least[] = {0, 0x80, 0x800, 0x10000};
        // least holds the smallest value each length may encode, which refuses overlong forms: C0
        // 80 decodes to 0 with one extra byte, below 0x80.
        if (cp < least[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        points.push_back(cp);
        i += extra + 1;
    }
    return true;
}

bool isControl(uint32_t cp) {
    // Besides the C0 and C1 controls this catches the line and paragraph separators, the
    // byte-order mark, the zero-width characters and directional marks, and the bidirectional
    // embedding, override and isolate marks.
    return cp < 0x20 || (cp >= 0x7F && cp < 0xA0) || cp == 0x2028 || cp == 0x2029 || cp == 0xFEFF ||
           (cp >= 0x200B && cp <= 0x200F) || (cp >= 0x202A && cp <= 0x202E) || (cp >= 0x2066 && cp <= 0x2069);
}

bool isBlank(uint32_t cp) { return cp == ' ' || cp == 0xA0 || cp == 0x3000 || (cp >= 0x2000 && cp <= 0x200A); }

void appendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace

bool cleanPlayerName(const std::string& raw, std::string& out, std::string& error) {
    std::vector<uint32_t> points;
    // The byte cap bounds the decoding work before any code point is counted; 16 code points of
    // four bytes each need only 64 bytes.
    if (raw.size() > 256 || !decodeUtf8(raw, points)) {
        error = raw.size() > 256 ? "the name is longer than 16 characters" : "the name is not valid UTF-8";
        return false;
    }
    for (uint32_t cp : points) {
        if (isControl(cp)) {
            error = "the name holds a control character";
            return false;
        }
    }
    size_t first = 0, last = points.size();
    while (first < last && isBlank(points[first])) first++;
    while (last > first && isBlank(points[last - 1])) last--;
    if (first == last) {
        error = "the name is empty";
        return false;
    }
    // Counted in code points after trimming, so 16 letters with blanks around them pass, and one
    // emoji counts as one.
    if (last - first > 16) {
        error = "the name is longer than 16 characters";
        return false;
    }
    out.clear();
    for (size_t i = first; i < last; i++) appendUtf8(out, points[i]);
    return true;
}

bool cleanSystemName(const std::string& raw, std::string& out, std::string& error) {
    if (raw.size() > 32) {
        error = "the system name is longer than 32 characters";
        return false;
    }
    for (char c : raw) {
        // char may be signed, so bytes of 0x80 and above read as negative and fail the first test.
        if (c < 0x20 || c > 0x7E) {
            error = "the system name holds a character other than printable ASCII";
            return false;
        }
    }
    out = raw;
    return true;
}
