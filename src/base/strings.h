#pragma once
// String helpers: decimal conversion and ASCII case.
#include <string>

std::string intToString(int value);
int stringToInt(const std::string& text);  // leading blanks, optional sign, digits; else 0
std::string upperCase(const std::string& text);
std::string lowerCase(const std::string& text);
bool startsWith(const std::string& text, const std::string& prefix);
