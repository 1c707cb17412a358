// The three ways the game draws text: block letters made of squares (no asset needed), the HUD
// image font cut from hud_font.png, and the outlined TrueType text. Each falls back to the one
// before it when its asset is missing.
#include <algorithm>
#include <cctype>

#include "assets/assets.h"
#include "platform/platform.h"
#include "render/render.h"

namespace {

// One glyph: seven two-digit row masks, top to bottom; 16 is the leftmost of five columns.
const char* const blankGlyph = "00000000000000";

// Any character without a case, lowercase letters included, gets the blank glyph, so callers
// upper-case first; the blank glyph draws nothing but still takes its full advance in
// drawBlockText.
const char* blockGlyph(char ch) {
    switch (ch) {
    case '!': return "04040404040004";
    case '\'': return "04040800000000";
    case '-': return "00000031000000";
    case '.': return "00000000001212";
    case '0': return "14171921251714";
    case '1': return "04120404040414";
    case '2': return "14170102040831";
    case '3': return "30010106011730";
    case '4': return "02061018310202";
    case '5': return "31163001011714";
    case '6': return "06081630171714";
    case '7': return "31010204080808";
    case '8': return "14171714171714";
    case '9': return "14171715010212";
    case ':': return "00040400040400";
    case 'A': return "14171731171717";
    case 'B': return "30171730171730";
    case 'C': return "15161616161615";
    case 'D': return "30171717171730";
    case 'E': return "31161630161631";
    case 'F': return "31161630161616";
    case 'G': return "15161623171715";
    case 'H': return "17171731171717";
    case 'I': return "31040404040431";
    case 'J': return "07020202181812";
    case 'K': return "17182024201817";
    case 'L': return "16161616161631";
    case 'M': return "17272121171717";
    case 'N': return "17252119171717";
    case 'O': return "14171717171714";
    case 'P': return "30171730161616";
    case 'Q': return "14171717211813";
    case 'R': return "30171730201817";
    case 'S': return "15161614010130";
    case 'T': return "31040404040404";
    case 'U': return "17171717171714";
    case 'V': return "17171717171004";
    case 'W': return "17171721212717";
    case 'X': return "17171004101717";
    case 'Y': return "17171004040404";
    case 'Z': return "31010204081631";
    case '_': return "00000000000031";
    default: return blankGlyph;
    }
}

}  // namespace

// Each character is a 5 by 7 grid of p-pixel squares with a 6p advance, so one empty column of
// squares separates letters and n characters span 6np - p pixels.
void drawBlockText(const std::string& text, int x, int y, int p) {
    // Lit squares side by side in a row are one rectangle (the same pixels) where nothing turns or
    // scales them.
    bool joinSquares = plainTransform();
    for (char raw : text) {
        char ch = static_cast<char>(std::toupper(static_cast<unsigned char>(raw)));
        const char* glyph = blockGlyph(ch);
        for (int r = 0; r < 7; ++r) {
            // The two digits give a decimal value of 0 to 31; 16 >> c tests column c, so a value
            // such as 24 (16 + 8) lights columns 0 and 1.
            int v = (glyph[2 * r] - '0') * 10 + (glyph[2 * r + 1] - '0');
            for (int c = 0; c < 5;) {
                if (!(v & (16 >> c))) {
                    c++;
                    continue;
                }
                // The run reaches over neighbouring lit columns only when joinSquares is set;
                // otherwise every lit square is its own rectangle, which a rotation or scale then
                // moves on its own.
                int end = c + 1;
                while (joinSquares && end < 5 && (v & (16 >> end))) end++;
                drawRect(static_cast<float>(x + c * p), static_cast<float>(y + r * p),
                         static_cast<float>((end - c) * p), static_cast<float>(p));
                c = end;
            }
        }
        // The advance is the same for every character, blank or lit.
        x += 6 * p;
    }
}

// Out-of-grid cells are unlit rather than read past the glyph's fourteen digits; the decoding is
// the same as drawBlockText's.
bool blockCellLit(char ch, int row, int col) {
    if (row < 0 || row >= 7 || col < 0 || col >= 5) return false;
    const char* glyph = blockGlyph(static_cast<char>(std::toupper(static_cast<unsigned char>(ch))));
    int v = (glyph[2 * row] - '0') * 10 + (glyph[2 * row + 1] - '0');
    return (v & (16 >> col)) != 0;
}

// Three passes, each drawn over the one before: a dark copy shifted down and right by p, a red
// copy shifted down by p, then the yellow letters on top.
void drawTitleText(const std::string& text, int x, int y, int p) {
    setColor(45, 18, 54);
    drawBlockText(text, x + p, y + p, p);
    setColor(199, 61, 43);
    drawBlockText(text, x, y + p, p);
    setColor(255, 213, 78);
    drawBlockText(text, x, y, p);
}

// The cell index is the character's own code; lowercase folds onto uppercase by subtracting 32
// (for example 'a' at 97 gives 65, the cell of 'A').
int hudFontCell(char ch) {
    if (ch == '*' || ch == '+' || ch == '-' || ch == '.') return ch;
    if (ch >= '0' && ch <= '9') return ch;
    if (ch >= 'A' && ch <= 'Z') return ch;
    if (ch >= 'a' && ch <= 'z') return ch - 32;
    if (ch == ':') return 59;  // the sheet's colon mark; cell 58 holds the missing-glyph box
    return -1;
}

void drawHudText(const std::string& text, int x, int y, float scale, int spacing, bool black, bool red) {
    if (!hudFont) {
        // Block letters stand in; the black flag is ignored and the caller's colour stays.
        if (red) setColor(255, 40, 40);
        // The square size is twice the scale truncated to an integer, never below 1: scale 1.5
        // gives 3-pixel squares.
        drawBlockText(text, x, y, std::max(1, static_cast<int>(scale + scale)));
        return;
    }
    if (black) {
        setColor(0, 0, 0);
    } else if (red) {
        setColor(255, 40, 40);
    } else {
        setColor(255, 255, 255);
    }
    // Each character takes 16 pixels per unit of scale plus the spacing: scale 1 and spacing 2
    // give an 18-pixel step.
    float step = scale * 16.0f + static_cast<float>(spacing);
    for (size_t i = 0; i < text.size(); ++i) {
        int cell = hudFontCell(text[i]);
        if (cell < 0) continue;
        // The offset comes from the character's index, so a character with no cell leaves an empty
        // slot of one step.
        int offset = static_cast<int>(static_cast<float>(i) * step);
        drawImage(hudFont, static_cast<float>(x + offset), static_cast<float>(y), cell);
    }
}

void drawOutlinedText(const std::string& text, int x, int y, bool red, bool outline, float size) {
    Font* font = nullptr;
    // The large font is used only from size 2 up and when it is loaded; otherwise the small font,
    // if loaded; with neither, the HUD text path below is taken.
    if (size >= 2.0f && largeFont) {
        font = largeFont;
    } else if (smallFont) {
        font = smallFont;
    }
    if (font) {
        setImageFont(font);
        float fx = static_cast<float>(x);
        float fy = static_cast<float>(y);
        // The outline is three black copies below the text, offset left, right and further right,
        // drawn first so the coloured text lies over them.
        if (outline) {
            setColor(0, 0, 0);
            drawText(text, fx - 1.0f, fy + 1.0f);
            drawText(text, fx + 1.0f, fy + 1.0f);
            drawText(text, fx + 2.0f, fy + 2.0f);
        }
        if (red) {
            setColor(255, 40, 40);
        } else {
            setColor(255, 255, 255);
        }
        drawText(text, fx, fy);
        setImageFont(nullptr);
        return;
    }
    // Without a font, the outline is one black copy offset by 2 pixels, and the size is passed on
    // as the HUD scale.
    if (outline) drawHudText(text, x + 2, y + 2, size, 0, true, false);
    drawHudText(text, x, y, size, 0, false, red);
}
