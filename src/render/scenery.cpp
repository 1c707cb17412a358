// The landscape behind the action, rebuilt every frame from closed-form curves so that any camera
// position can be drawn without history: sky and stars, far ridges in the level's colours, a mid
// building, near hills, the ground and its soil bands. Only the two buildings keep state.
#include <algorithm>
#include <cmath>
#include <vector>

#include "assets/assets.h"
#include "base/maths.h"
#include "platform/platform.h"
#include "render/render.h"
#include "run/run.h"

SceneryState sceneryState;

namespace {

struct Rgb {
    int r, g, b;
};

// Crest and body colours of the far ridges, by (level - 1) mod 5.
const Rgb ridgeCrestColours[5] = {{0, 32, 222}, {110, 35, 180}, {155, 48, 35}, {20, 110, 145}, {120, 110, 155}};
const Rgb ridgeBodyColours[5] = {{0, 149, 149}, {170, 70, 155}, {210, 110, 45}, {45, 175, 180}, {185, 170, 210}};

float sinDeg(float degrees) { return maths::sinToFloat(static_cast<double>(degrees) * degToRad); }

int paletteIndex() {
    int p = (level - 1) % 5;
    return p < 0 ? p + 5 : p;
}

// The landscape's layers reach down to the canvas bottom and are opaque, and each hides most of
// the one before. Each column is drawn only down to where the later layers cover it (with a row
// to spare, as a renderer may round an edge lying on a pixel centre either way); the pixels that
// stay in view are exactly those of drawing every column down to the bottom, and the canvas is
// filled about once instead of six times over. A pixel row is covered when its centre lies at or
// below a top edge; a column whose top lies within a hair of a pixel centre keeps its own top, so
// the renderer decides its first row as it always did.
int firstRow(float top) { return static_cast<int>(std::ceil(static_cast<double>(top) - 0.5)); }

bool nearPixelCentre(float top) {
    double t = static_cast<double>(top) - 0.5;
    return std::fabs(t - std::nearbyint(t)) < 1.0 / 64.0;
}

// Where a layer of column-wide columns with these tops covers the canvas from, taken into
// cover (the first row covered by it or anything drawn after it).
void coverWith(int* cover, const float* tops, int columnWidth) {
    for (int px = 0; px < canvasWidth; px++)
        cover[px] = std::min(cover[px], std::max(firstRow(tops[px / columnWidth]), 0));
}

Image* palazzoImage(int index) { return (index >= 0 && index <= 1) ? palazzoImages[index] : nullptr; }

void drawStars() {
    for (int i = 0; i < 90; ++i) {
        int sx0 = (197 * i + 13 * i * i + 37) % canvasWidth;
        float drift = static_cast<float>(i & 1) * 0.035f + 0.025f;
        float a = static_cast<float>(sx0) - drift * cameraX;
        a = a - std::floor(a * 0.0007320644f) * canvasWidth;
        int x = static_cast<int>(a);
        int y = (11 * i * i + 71 * i) % 418;
        if (i & 1) {
            setColor(225, 235, 255);
        } else {
            setColor(125, 145, 180);
        }
        drawRect(static_cast<float>(x), static_cast<float>(y), 1, 1);
    }
}

float soilY(float o, float top) {
    return top - 3.0f * sinDeg(0.78f * o) - (8.0f * sinDeg(0.36f * o + 20.0f) + 11.0f * sinDeg(0.14f * o + 75.0f));
}

// The tops of the layers that reach the canvas bottom, column by column, in drawing order.
struct LayerTops {
    float crest[683], body[683];          // far ridges, 2 pixels a column
    float darkHill[456], lightHill[456];  // near hills, 3 pixels
    float ground[1366];                   // 1 pixel
    float soil[456];                      // 3 pixels
};

void workOutTops(LayerTops& t) {
    float r0 = 0.15f * cameraX;
    for (int x = 0; x <= 1364; x += 2) {
        float r = static_cast<float>(x) + r0;
        float y1 = 407.0f - (42.0f * sinDeg(0.21f * r + 18.0f) + 27.0f * sinDeg(0.47f * r + 61.0f) +
                             14.0f * sinDeg(0.93f * r + 7.0f) + 6.0f * sinDeg(1.72f * r + 141.0f));
        t.crest[x / 2] = y1;
        t.body[x / 2] = y1 + 16.0f + 3.0f * sinDeg(0.88f * r + 8.0f) + 7.0f * sinDeg(0.36f * r + 44.0f);
    }
    r0 = 0.35f * cameraX;
    for (int x = 0; x <= 1365; x += 3) {
        float r = static_cast<float>(x) + r0;
        float y1 = 536.0f - (62.0f * std::fabs(sinDeg(0.44f * r)) + 18.0f * std::fabs(sinDeg(1.25f * r)));
        t.darkHill[x / 3] = y1;
        t.lightHill[x / 3] = y1 + 10.0f + 14.0f * std::fabs(sinDeg(0.81f * r));
    }
    for (int x = 0; x <= 1365; ++x) t.ground[x] = groundY(cameraX + static_cast<float>(x));
    float m = 0.85f * cameraX;
    for (int x = 0; x <= 1365; x += 3) t.soil[x / 3] = soilY(static_cast<float>(x) + m, 693.0f);
}

// Fills pixel columns from first rows to needs, where a column's pixels from its first row down
// to its need must be filled and those below may be (the later layers paint over them), those
// above never. Mesa's llvmpipe shades 4 by 4 pixel blocks and handles each primitive again in
// every 64-pixel tile it touches, so tall columns one to three pixels wide, or short wide
// rectangles, cost it several times their area. So the layer is worked in bands of 16 rows: the
// columns filled over the whole band make rectangles that go on down from band to band as long
// as they stay inside the filled run, with only the run's newly filled edges starting new ones;
// the columns whose first row lies inside the band are filled to its end, a rectangle per run of
// the same first row. Every edge lies on a whole row or column, so no renderer can round it.
struct ColumnFill {
    int first[canvasWidth], need[canvasWidth];
};

struct OpenRect {
    int left, right, top;
};

constexpr int bandRows = 16;

int roundUpTo4(int row) { return (row + 3) / 4 * 4; }

// Ends a rectangle at row, or sooner: at the first 4-row boundary under its columns' deepest need.
void closeRect(const ColumnFill& fill, const OpenRect& r, int row) {
    int deepest = 0;
    for (int px = r.left; px < r.right; px++) deepest = std::max(deepest, fill.need[px]);
    int bottom = std::min({row, roundUpTo4(deepest), canvasHeight});
    if (bottom > r.top)
        drawRect(static_cast<float>(r.left), static_cast<float>(r.top), static_cast<float>(r.right - r.left),
                 static_cast<float>(bottom - r.top));
}

void fillColumns(const ColumnFill& fill) {
    constexpr int skippable = 8;  // unneeded columns a run may bridge
    static std::vector<OpenRect> open, kept, runs;
    open.clear();
    int firstBand = canvasHeight, end = 0;
    for (int px = 0; px < canvasWidth; px++) {
        firstBand = std::min(firstBand, fill.first[px]);
        end = std::max(end, fill.need[px]);
    }
    firstBand -= firstBand % bandRows;
    // Columns whose first row lies inside a band: down to the band's end.
    for (int px = 0; px < canvasWidth;) {
        int first = fill.first[px];
        int next = px + 1;
        if (first % bandRows != 0 && fill.need[px] > first) {
            while (next < canvasWidth && fill.first[next] == first && fill.need[next] > first) next++;
            int bandEnd = first - first % bandRows + bandRows;
            drawRect(static_cast<float>(px), static_cast<float>(first), static_cast<float>(next - px),
                     static_cast<float>(bandEnd - first));
        }
        px = next;
    }
    for (int y0 = firstBand; y0 < end; y0 += bandRows) {
        // Runs of columns filled over the whole band, from a needed column to the last needed one.
        runs.clear();
        for (int px = 0; px < canvasWidth;) {
            if (fill.first[px] > y0 || fill.need[px] <= y0) {
                px++;
                continue;
            }
            int last = px + 1;
            for (int x = px + 1; x < canvasWidth && fill.first[x] <= y0 && x - last < skippable; x++)
                if (fill.need[x] > y0) last = x + 1;
            runs.push_back(OpenRect{px, last, y0});
            px = last;
        }
        // Rectangles lying inside a run go on; the others end here. Both lists are in column order.
        kept.clear();
        size_t run = 0;
        for (const OpenRect& r : open) {
            while (run < runs.size() && runs[run].right <= r.left) run++;
            if (run < runs.size() && runs[run].left <= r.left && r.right <= runs[run].right) {
                kept.push_back(r);
            } else {
                closeRect(fill, r, y0);
            }
        }
        // The parts of the runs not under a going rectangle start new ones.
        open.clear();
        size_t k = 0;
        for (const OpenRect& rn : runs) {
            int x = rn.left;
            for (; k < kept.size() && kept[k].left < rn.right; k++) {
                if (kept[k].left > x) open.push_back(OpenRect{x, kept[k].left, y0});
                open.push_back(kept[k]);
                x = kept[k].right;
            }
            if (x < rn.right) open.push_back(OpenRect{x, rn.right, y0});
        }
    }
    for (const OpenRect& r : open) closeRect(fill, r, canvasHeight);
}

// One layer of columns. A column's pixels must be filled from its first row down to where the
// later layers cover it (with a row to spare, as a renderer may round an edge lying on a pixel
// centre either way). A column whose top lies near a pixel centre keeps its own rectangle from
// that top down to the row under it, so that the renderer decides its first row as it would for
// the whole column; under that row it is filled with the others.
void drawLayer(const float* tops, int columnWidth, const int* cover) {
    static ColumnFill fill;
    int columns = (canvasWidth + columnWidth - 1) / columnWidth;
    for (int c = 0; c < columns; c++) {
        int left = c * columnWidth, right = std::min(left + columnWidth, canvasWidth);
        int need = 0;
        for (int px = left; px < right; px++) need = std::max(need, cover[px]);
        need = std::min(need + 1, canvasHeight);
        float top = tops[c];
        int first = firstRow(top);
        if (nearPixelCentre(top)) {
            first++;
            int end = std::min(first, need);
            if (static_cast<float>(end) > top)
                drawRect(static_cast<float>(left), top, static_cast<float>(right - left),
                         static_cast<float>(end) - top);
        }
        first = std::max(first, 0);
        for (int px = left; px < right; px++) {
            fill.first[px] = first;
            fill.need[px] = need;
        }
    }
    fillColumns(fill);
}

// The covers under each layer: what the layers after it hide.
struct LayerCovers {
    int crest[1366], body[1366], darkHill[1366], lightHill[1366], ground[1366], soil[1366];
};

void workOutCovers(const LayerTops& t, LayerCovers& c) {
    std::fill(std::begin(c.soil), std::end(c.soil), canvasHeight);
    std::copy(std::begin(c.soil), std::end(c.soil), c.ground);
    coverWith(c.ground, t.soil, 3);
    std::copy(std::begin(c.ground), std::end(c.ground), c.lightHill);
    coverWith(c.lightHill, t.ground, 1);
    std::copy(std::begin(c.lightHill), std::end(c.lightHill), c.darkHill);
    coverWith(c.darkHill, t.lightHill, 3);
    std::copy(std::begin(c.darkHill), std::end(c.darkHill), c.body);
    coverWith(c.body, t.darkHill, 3);
    std::copy(std::begin(c.body), std::end(c.body), c.crest);
    coverWith(c.crest, t.body, 2);
}

// The line along the soil's top: a 6 by 2 dash every 6 pixels. Side-by-side dashes that cover
// the same two pixel rows (neither edge near a pixel centre) are one rectangle.
void drawSoilLine() {
    float m = 0.85f * cameraX;
    setColor(126, 77, 42);
    float runX = 0, runY = 0;
    int runW = 0, runRow = 0;
    bool runMergeable = false;
    for (int x = 0; x <= 1362; x += 6) {
        float fx = static_cast<float>(x);
        float y = soilY(fx + m, 692.0f);
        bool mergeable = !nearPixelCentre(y) && !nearPixelCentre(y + 2.0f);
        if (runW > 0 && runMergeable && mergeable && firstRow(y) == runRow) {
            runW += 6;
            continue;
        }
        if (runW > 0) drawRect(runX, runY, static_cast<float>(runW), 2);
        runX = fx;
        runY = y;
        runW = 6;
        runRow = firstRow(y);
        runMergeable = mergeable;
    }
    if (runW > 0) drawRect(runX, runY, static_cast<float>(runW), 2);
}

// Fresh look for the mid building: random numbers drawn in this fixed order.
void pickMidLook() {
    midPalazzoTintChannel = rnd(0, 2);
    midPalazzoTintValue = rnd(195, 235);
    midPalazzoIndex = rnd(0, 1);
    midPalazzoMirror = rnd(0, 1);
    midPalazzoBaseY = rnd(510, 555);
}

}  // namespace

void setLevelTint(int channel, int value) {
    if (level <= 4) {
        setColor(255, 255, 255);
    } else if (channel == 0) {
        setColor(value, 255, 255);
    } else if (channel == 1) {
        setColor(255, value, 255);
    } else {
        setColor(255, 255, value);
    }
}

void drawScenery() {
    // The sky is the black the canvas was cleared to: black drawn over it changes no pixel.
    // Every layer is opaque.
    setAlpha(1.0f);
    drawStars();
    static LayerTops tops;
    static LayerCovers covers;
    workOutTops(tops);
    workOutCovers(tops, covers);
    const Rgb& crest = ridgeCrestColours[paletteIndex()];
    const Rgb& body = ridgeBodyColours[paletteIndex()];
    setColor(crest.r, crest.g, crest.b);
    drawLayer(tops.crest, 2, covers.crest);
    setColor(body.r, body.g, body.b);
    drawLayer(tops.body, 2, covers.body);
    drawMidBuilding();
    setColor(0, 149, 0);
    drawLayer(tops.darkHill, 3, covers.darkHill);
    setColor(0, 222, 68);
    drawLayer(tops.lightHill, 3, covers.lightHill);
    setColor(158, 95, 49);
    drawLayer(tops.ground, 1, covers.ground);
    setColor(102, 61, 33);
    drawLayer(tops.soil, 3, covers.soil);
    drawSoilLine();
}

void drawMidBuilding() {
    float d = cameraX - midPalazzoLastCameraX;
    float shift = 0;
    if (!sceneryReady || d < 0 || d > canvasWidth) {
        // First draw, or the camera jumped: place it anew, possibly right on screen.
        sceneryReady = 1;
        midPalazzoX = static_cast<float>(rnd(300, 1866));
        pickMidLook();
    } else {
        shift = d * 0.25f;
    }
    midPalazzoLastCameraX = cameraX;
    midPalazzoX -= shift;

    Image* image = palazzoImage(midPalazzoIndex);
    if (!image) return;
    if (midPalazzoX + static_cast<float>(imageWidth(image)) * 0.5f < 0) {
        // Gone past the left edge: the next one waits beyond the right edge.
        midPalazzoX = static_cast<float>(rnd(180, 850) + canvasWidth);
        pickMidLook();
        image = palazzoImage(midPalazzoIndex);
        if (!image) return;
    }
    if (midPalazzoX >= canvasWidth) return;

    float width = static_cast<float>(imageWidth(image));
    float height = static_cast<float>(imageHeight(image));
    setLevelTint(midPalazzoTintChannel, midPalazzoTintValue);
    setAlpha(1.0f);
    setHandle(0, 0);
    setRotation(0);
    float x = midPalazzoX;
    if (midPalazzoMirror) {
        setScale(-0.5f, 0.5f);
        x = midPalazzoX + width * 0.5f;
    } else {
        setScale(0.5f, 0.5f);
    }
    drawImage(image, x, static_cast<float>(midPalazzoBaseY) - height * 0.5f);
    setScale(1, 1);
    setColor(255, 255, 255);
}

void drawFrontBuilding() {
    float d = cameraX - palazzoLastCameraX;
    palazzoLastCameraX = cameraX;
    if (d < 0 || d > canvasWidth) {
        palazzoX = static_cast<float>(rnd(900, 2600) + canvasWidth);
    } else {
        palazzoX -= d * 1.3f;
    }

    Image* image = palazzoImage(palazzoIndex);
    if (!image) return;
    if (palazzoX + static_cast<float>(imageWidth(image)) < 0) {
        palazzoX = static_cast<float>(rnd(1800, 4200) + canvasWidth);
        palazzoTintChannel = rnd(0, 2);
        palazzoTintValue = rnd(195, 235);
        palazzoIndex = rnd(0, 1);
        palazzoMirror = rnd(0, 1);
        palazzoDrop = rnd(0, 100);
        image = palazzoImage(palazzoIndex);
        if (!image) return;
    }
    if (palazzoX >= canvasWidth) return;

    int width = imageWidth(image);
    int height = imageHeight(image);
    setLevelTint(palazzoTintChannel, palazzoTintValue);
    setAlpha(1.0f);
    setHandle(0, 0);
    setRotation(0);
    float x = palazzoX;
    if (palazzoMirror) {
        setScale(-1, 1);
        x = palazzoX + static_cast<float>(width);
    } else {
        setScale(1, 1);
    }
    drawImage(image, x, static_cast<float>(canvasHeight - height + palazzoDrop));
    setScale(1, 1);
    setColor(255, 255, 255);
}
