// String helpers: decimal conversion and ASCII case.
#include "base/strings.h"

#include <climits>
#include <cstdint>

std::string intToString(int value) { return std::to_string(value); }

int stringToInt(const std::string& text) {
    // Skips the six blanks that isspace accepts in the C locale.
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r' ||
                               text[i] == '\v' || text[i] == '\f'))
        i++;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        i++;
    }
    // Accumulate the magnitude with room to spare and clamp, so long digit runs saturate
    // instead of overflowing.
    int64_t magnitude = 0;
    // Stops at the first non-digit, so "12ab" gives 12, and text with no digits, such as "abc" or
    // "-", gives 0.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; i++) {
        magnitude = magnitude * 10 + (text[i] - '0');
        // The cap is INT_MAX + 1, the magnitude of INT_MIN, so "-99999999999" gives INT_MIN and
        // "99999999999" is cut to INT_MAX below.
        if (magnitude > static_cast<int64_t>(INT_MAX) + 1) magnitude = static_cast<int64_t>(INT_MAX) + 1;
    }
    int64_t value = negative ? -magnitude : magnitude;
    // Only a positive value can exceed INT_MAX; -2147483648 fits as it is.
    if (value > INT_MAX) return INT_MAX;
    return static_cast<int>(value);
}

std::string upperCase(const std::string& text) {
    std::string out = text;
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

std::string lowerCase(const std::string& text) {
    std::string out = text;
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool startsWith(const std::string& text, const std::string& prefix) {
    // An empty prefix always matches.
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}
