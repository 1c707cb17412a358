#pragma once
// The built-in default font's dot table (default_font.cpp).
constexpr int defaultGlyphColumns = 5;
constexpr int defaultGlyphRows = 9;
constexpr int defaultCellWidth = 6;    // advance
constexpr int defaultCellHeight = 10;  // line height; the glyph starts one row down

bool defaultGlyphDot(char c, int column, int row);
