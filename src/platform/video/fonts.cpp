// Image fonts: a TrueType file rasterised by FreeType into a glyph atlas (printable ASCII),
// sampled smoothly; and the built-in default font, drawn from its dot table.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <memory>
#include <set>

#include "platform/platform.h"
#include "platform/video/default_font.h"
#include "platform/video/video_internal.h"

namespace {

// Glyphs cover printable ASCII only, 32 to 126, giving 95 entries; character c is stored at index
// c - firstChar, and every lookup first checks that c is in range.
constexpr int firstChar = 32, lastChar = 126, charCount = lastChar - firstChar + 1;
// Each glyph's cell gets this many spare pixels, and its bitmap sits half of them in from the
// cell's corner, so smooth sampling at a glyph's edge reads transparent pixels rather than a
// neighbour.
constexpr int glyphPadding = 2;

// A glyph with an empty rect draws nothing, but its advance still moves the pen.
struct Glyph {
    TexRect rect;   // in the font's texture; empty for blanks
    int left, top;  // offset of the bitmap from the pen's top-left
    int advance;
};

}  // namespace

struct Font {
    // The display generation the texture was made for; a font whose generation differs from
    // displayGeneration() is not drawn with.
    int generation;
    TextureRef texture;
    Glyph glyphs[charCount];
    int lineHeight;
};

namespace {

FT_Library library = nullptr;
// Only fonts made by loadImageFont; freeFont ignores any pointer not in this set, including the
// default font.
std::set<Font*> liveFonts;
Font* current = nullptr;
std::unique_ptr<Font> defaultFont;

struct Bitmap {
    int width, height;
    std::vector<uint8_t> coverage;
};

// Packs the glyph bitmaps into the smallest square texture that holds them, after the white
// block, and uploads it.
bool buildAtlas(Font& font, const Bitmap (&bitmaps)[charCount], bool smooth) {
    // Tries square sizes 64, 128, up to 4096, and returns false if the glyphs fit none of them.
    for (int size = 64; size <= 4096; size *= 2) {
        // The first row starts past the white block and is at least as tall as it, so glyphs never
        // overlap the block in the top-left corner.
        int x = whiteBlock + glyphPadding, y = 0, rowHeight = whiteBlock + glyphPadding;
        bool fits = true;
        for (int i = 0; i < charCount && fits; i++) {
            const Bitmap& b = bitmaps[i];
            if (b.width == 0 || b.height == 0) {
                font.glyphs[i].rect = TexRect{0, 0, 0, 0};
                continue;
            }
            // A glyph that would pass the right edge starts a new row at x = 0, below the tallest
            // glyph of the row so far.
            if (x + b.width + glyphPadding > size) {
                x = 0;
                y += rowHeight;
                rowHeight = 0;
            }
            if (b.height + glyphPadding > rowHeight) rowHeight = b.height + glyphPadding;
            if (y + rowHeight > size || x + b.width + glyphPadding > size) fits = false;
            font.glyphs[i].rect = TexRect{x + glyphPadding / 2, y + glyphPadding / 2, b.width, b.height};
            x += b.width + glyphPadding;
        }
        if (!fits) continue;
        std::vector<uint32_t> argb(static_cast<size_t>(size) * size, 0);
        // Opaque white square; draw.cpp samples its centre as the texture coordinates for
        // untextured shapes.
        for (int py = 0; py < whiteBlock; py++)
            for (int px = 0; px < whiteBlock; px++) argb[static_cast<size_t>(py) * size + px] = 0xffffffffu;
        for (int i = 0; i < charCount; i++) {
            const Bitmap& b = bitmaps[i];
            const TexRect& r = font.glyphs[i].rect;
            for (int py = 0; py < b.height; py++)
                for (int px = 0; px < b.width; px++) {
                    uint32_t a = b.coverage[static_cast<size_t>(py) * b.width + px];
                    // White with the coverage as alpha: the colour set at drawing tints it.
                    argb[static_cast<size_t>(r.y + py) * size + r.x + px] = (a << 24) | 0x00ffffffu;
                }
        }
        font.texture = createTexture(size, size, argb.data(), smooth);
        return textureMade(font.texture);
    }
    return false;
}

Font* buildDefaultFont() {
    auto font = std::make_unique<Font>();
    font->generation = displayGeneration();
    font->lineHeight = defaultCellHeight;
    // Static and shared across calls, so every field is reassigned for each glyph before use.
    static Bitmap bitmaps[charCount];
    for (int i = 0; i < charCount; i++) {
        Bitmap& b = bitmaps[i];
        b.width = defaultGlyphColumns;
        b.height = defaultGlyphRows;
        b.coverage.assign(static_cast<size_t>(b.width) * b.height, 0);
        bool any = false;
        for (int row = 0; row < defaultGlyphRows; row++)
            for (int col = 0; col < defaultGlyphColumns; col++)
                if (defaultGlyphDot(static_cast<char>(firstChar + i), col, row)) {
                    b.coverage[static_cast<size_t>(row) * b.width + col] = 255;
                    any = true;
                }
        // A glyph with no dots becomes zero-sized, so buildAtlas gives it an empty rect; it still
        // advances one cell.
        if (!any) b.width = b.height = 0;
        font->glyphs[i].left = 0;
        font->glyphs[i].top = 1;
        font->glyphs[i].advance = defaultCellWidth;
    }
    // On failure defaultFont keeps its old value, so activeFont tries to build again on the next
    // call.
    if (!buildAtlas(*font, bitmaps, false)) return nullptr;
    defaultFont = std::move(font);
    return defaultFont.get();
}

// The font text is drawn with: the selected one while it belongs to the open display, else the
// built-in one (made on first use for each display).
Font* activeFont() {
    // A selected font left over from a previous display is passed over for the default font.
    if (current && current->generation == displayGeneration()) return current;
    if (defaultFont && defaultFont->generation == displayGeneration()) return defaultFont.get();
    if (!displayOpen()) return nullptr;
    return buildDefaultFont();
}

int advanceOf(const Font& font, unsigned char c) {
    if (c < firstChar || c > lastChar) return 0;
    return font.glyphs[c - firstChar].advance;
}

}  // namespace

Font* loadImageFont(const std::string& name, int size, int style) {
    // Only pixel sizes from 1 to 512 are accepted.
    if (!displayOpen() || size <= 0 || size > 512) return nullptr;
    const EmbeddedFile* file = embeddedFind(name);
    if (!file) return nullptr;
    // The FreeType library is made once, on the first load, and kept until shutdownFonts.
    if (!library && FT_Init_FreeType(&library) != 0) {
        library = nullptr;
        return nullptr;
    }
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(library, file->data, file->length, 0, &face) != 0) return nullptr;
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size)) != 0) {
        FT_Done_Face(face);
        return nullptr;
    }
    auto font = std::make_unique<Font>();
    font->generation = displayGeneration();
    // FreeType metrics are 26.6 fixed point; adding 63 and shifting by 6 rounds up, e.g. an
    // ascender of 1000 (15.625 pixels) gives 16.
    int ascent = static_cast<int>((face->size->metrics.ascender + 63) >> 6);
    font->lineHeight = static_cast<int>((face->size->metrics.height + 63) >> 6);
    static Bitmap bitmaps[charCount];
    for (int i = 0; i < charCount; i++) {
        Bitmap& b = bitmaps[i];
        b.width = b.height = 0;
        b.coverage.clear();
        Glyph& g = font->glyphs[i];
        g.left = g.top = g.advance = 0;
        if (FT_Load_Char(face, static_cast<FT_ULong>(firstChar + i), FT_LOAD_RENDER) != 0) continue;
        FT_GlyphSlot slot = face->glyph;
        // Adding 32 rounds the advance to the nearest pixel instead of up.
        g.advance = static_cast<int>((slot->advance.x + 32) >> 6);
        g.left = slot->bitmap_left;
        // Turns the baseline-relative bitmap top into an offset from the line's top: ascent 16
        // with bitmap_top 11 gives 5.
        g.top = ascent - slot->bitmap_top;
        const FT_Bitmap& bm = slot->bitmap;
        // A glyph rendered in any mode but 8-bit grey keeps its advance but gets no bitmap.
        if (bm.pixel_mode != FT_PIXEL_MODE_GRAY) continue;
        b.width = static_cast<int>(bm.width);
        b.height = static_cast<int>(bm.rows);
        b.coverage.resize(static_cast<size_t>(b.width) * b.height);
        // Rows are read at the bitmap's pitch, which may be wider than its width.
        for (int y = 0; y < b.height; y++)
            for (int x = 0; x < b.width; x++)
                b.coverage[static_cast<size_t>(y) * b.width + x] = bm.buffer[y * bm.pitch + x];
    }
    FT_Done_Face(face);
    // On failure the unique_ptr deletes the font.
    if (!buildAtlas(*font, bitmaps, true)) return nullptr;
    liveFonts.insert(font.get());
    // The caller now holds the font and must hand it to freeFont, or shutdownFonts deletes it.
    return font.release();
}

void freeFont(Font* font) {
    if (!font || !liveFonts.count(font)) return;
    if (current == font) current = nullptr;
    liveFonts.erase(font);
    destroyTexture(font->texture);
    delete font;
}

void setImageFont(Font* font) { current = font; }

// Textures go, but loaded Font objects stay registered; their generation no longer matches a new
// display, so text falls back to the default font, which is rebuilt on first use.
void releaseDisplayFonts() {
    for (Font* font : liveFonts) destroyTexture(font->texture);
    if (defaultFont) destroyTexture(defaultFont->texture);
    defaultFont.reset();
}

void shutdownFonts() {
    for (Font* font : liveFonts) {
        destroyTexture(font->texture);
        delete font;
    }
    liveFonts.clear();
    current = nullptr;
    defaultFont.reset();
    if (library) FT_Done_FreeType(library);
    library = nullptr;
}

float textWidth(const std::string& text) {
    int width = 0;
    // A missing or stale font is measured as the default font, matching what drawText would use.
    if (current && current->generation == displayGeneration()) {
        for (unsigned char c : text) width += advanceOf(*current, c);
    } else {
        // The default font's advance is fixed, display or not.
        for (unsigned char c : text)
            if (c >= firstChar && c <= lastChar) width += defaultCellWidth;
    }
    return static_cast<float>(width);
}

void drawText(const std::string& text, float x, float y) {
    if (!displayDrawing()) return;
    Font* font = activeFont();
    if (!font || !textureMade(font->texture)) return;
    float hx, hy;
    currentHandle(hx, hy);
    int pen = 0;
    for (unsigned char c : text) {
        // Characters outside the atlas are skipped and add no advance.
        if (c < firstChar || c > lastChar) continue;
        const Glyph& g = font->glyphs[c - firstChar];
        if (g.rect.w > 0)
            drawQuad(font->texture, g.rect, x, y, -hx + pen + g.left, -hy + g.top, static_cast<float>(g.rect.w),
                     static_cast<float>(g.rect.h));
        pen += g.advance;
    }
}
