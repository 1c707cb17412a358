// The landscape behind the action, rebuilt every frame from closed-form curves so that any camera
// position can be drawn without history: sky and stars, far ridges in the level's colours, a mid
// building, near hills, the ground and its soil bands. Only the two buildings keep state.
#include <algorithm>
#include <cmath>

#include "assets/assets.h"
#include "platform/maths.h"
#include "platform/platform.h"
#include "render/render.h"
#include "run/run.h"

int sceneryReady = 0;
float midPalazzoLastCameraX = 0;
float midPalazzoX = 0;
int midPalazzoIndex = 0;
int midPalazzoBaseY = 0;
int midPalazzoTintChannel = 0;
int midPalazzoTintValue = 0;
int midPalazzoMirror = 0;
float palazzoLastCameraX = 0;
float palazzoX = 0;
int palazzoIndex = 0;
int palazzoDrop = 0;
int palazzoTintChannel = 0;
int palazzoTintValue = 0;
int palazzoMirror = 0;

namespace {

struct Rgb {
    int r, g, b;
};

// Crest and body colours of the far ridges, by (level - 1) mod 5.
const Rgb ridgeCrestColours[5] = {
    {0, 32, 222}, {110, 35, 180}, {155, 48, 35}, {20, 110, 145}, {120, 110, 155}};
const Rgb ridgeBodyColours[5] = {
    {0, 149, 149}, {170, 70, 155}, {210, 110, 45}, {45, 175, 180}, {185, 170, 210}};

float sinDeg(float degrees) {
    return static_cast<float>(maths::sin(static_cast<double>(degrees) * degToRad));
}

int paletteIndex() {
    int p = (level - 1) % 5;
    return p < 0 ? p + 5 : p;
}

// Side-by-side columns of one colour become one rectangle while they cover the same pixel rows,
// so the landscape costs a few hundred rectangles instead of thousands. The rows a rectangle
// covers are decided one way by OpenGL (pixel centres) and another by the software renderer
// (edges cut down to whole pixels); columns merge only when both agree, and a column whose edge
// lies within a hair of a pixel centre stays on its own, as the renderer's own rounding may tip
// it either way. The merged rectangle keeps the first column's top and height, so its rows are
// exactly that column's.
struct ColumnRows {
    int cutTop, cutHeight;   // whole-pixel rows
    int centreTop, centreEnd;  // rows whose centres it covers
};

struct ColumnRun {
    bool open = false;
    bool mergeable = false;
    float x = 0, y = 0, w = 0, h = 0;
    ColumnRows rows{};
};

bool columnRows(float y, float h, ColumnRows& rows) {
    float bottom = y + h;  // as the vertex batch works it out
    rows.cutTop = static_cast<int>(y);
    rows.cutHeight = std::max(static_cast<int>(bottom - y), 1);
    double top = static_cast<double>(y) - 0.5, end = static_cast<double>(bottom) - 0.5;
    constexpr double hair = 1.0 / 64.0;
    if (std::fabs(top - std::nearbyint(top)) < hair || std::fabs(end - std::nearbyint(end)) < hair)
        return false;
    rows.centreTop = static_cast<int>(std::ceil(top));
    rows.centreEnd = static_cast<int>(std::ceil(end));
    return true;
}

bool sameRows(const ColumnRows& a, const ColumnRows& b) {
    return a.cutTop == b.cutTop && a.cutHeight == b.cutHeight && a.centreTop == b.centreTop &&
           a.centreEnd == b.centreEnd;
}

void endColumnRun(ColumnRun& run) {
    if (run.open) drawRect(run.x, run.y, run.w, run.h);
    run.open = false;
}

// Adds the column (x, y, w, h) to the run; x follows on from the previous column's right edge.
void addColumn(ColumnRun& run, float x, float y, float w, float h) {
    ColumnRows rows{};
    bool mergeable = columnRows(y, h, rows);
    if (run.open && run.mergeable && mergeable && sameRows(run.rows, rows)) {
        run.w += w;
        return;
    }
    endColumnRun(run);
    run = ColumnRun{true, mergeable, x, y, w, h, rows};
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

void drawRidges() {
    const Rgb& crest = ridgeCrestColours[paletteIndex()];
    const Rgb& body = ridgeBodyColours[paletteIndex()];
    float r0 = 0.15f * cameraX;
    // The crest and body columns of one x never overlap another x, so all crests may go first.
    float bodyTops[683];
    ColumnRun run;
    setColor(crest.r, crest.g, crest.b);
    for (int x = 0; x <= 1364; x += 2) {
        float fx = static_cast<float>(x);
        float r = fx + r0;
        float y1 = 407.0f - (42.0f * sinDeg(0.21f * r + 18.0f) + 27.0f * sinDeg(0.47f * r + 61.0f) +
                             14.0f * sinDeg(0.93f * r + 7.0f) + 6.0f * sinDeg(1.72f * r + 141.0f));
        addColumn(run, fx, y1, 2, canvasHeight - y1);
        bodyTops[x / 2] = y1 + 16.0f + 3.0f * sinDeg(0.88f * r + 8.0f) + 7.0f * sinDeg(0.36f * r + 44.0f);
    }
    endColumnRun(run);
    setColor(body.r, body.g, body.b);
    for (int x = 0; x <= 1364; x += 2) {
        float y2 = bodyTops[x / 2];
        addColumn(run, static_cast<float>(x), y2, 2, canvasHeight - y2);
    }
    endColumnRun(run);
}

void drawHills() {
    float r0 = 0.35f * cameraX;
    float lightTops[456];
    ColumnRun run;
    setColor(0, 149, 0);
    for (int x = 0; x <= 1365; x += 3) {
        float fx = static_cast<float>(x);
        float r = fx + r0;
        float y1 = 536.0f - (62.0f * std::fabs(sinDeg(0.44f * r)) +
                             18.0f * std::fabs(sinDeg(1.25f * r)));
        addColumn(run, fx, y1, 3, canvasHeight - y1);
        lightTops[x / 3] = y1 + 10.0f + 14.0f * std::fabs(sinDeg(0.81f * r));
    }
    endColumnRun(run);
    setColor(0, 222, 68);
    for (int x = 0; x <= 1365; x += 3) {
        float y2 = lightTops[x / 3];
        addColumn(run, static_cast<float>(x), y2, 3, canvasHeight - y2);
    }
    endColumnRun(run);
}

float soilY(float o, float top) {
    return top - 3.0f * sinDeg(0.78f * o) -
           (8.0f * sinDeg(0.36f * o + 20.0f) + 11.0f * sinDeg(0.14f * o + 75.0f));
}

void drawGround() {
    ColumnRun run;
    setColor(158, 95, 49);
    for (int x = 0; x <= 1365; ++x) {
        float fx = static_cast<float>(x);
        float y = groundY(cameraX + fx);
        addColumn(run, fx, y, 1, canvasHeight - y);
    }
    endColumnRun(run);
    float m = 0.85f * cameraX;
    setColor(102, 61, 33);
    for (int x = 0; x <= 1365; x += 3) {
        float fx = static_cast<float>(x);
        float y = soilY(fx + m, 693.0f);
        addColumn(run, fx, y, 3, canvasHeight - y);
    }
    endColumnRun(run);
    setColor(126, 77, 42);
    for (int x = 0; x <= 1362; x += 6) {
        float fx = static_cast<float>(x);
        float y = soilY(fx + m, 692.0f);
        addColumn(run, fx, y, 6, 2);
    }
    endColumnRun(run);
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
    drawStars();
    drawRidges();
    drawMidBuilding();
    drawHills();
    drawGround();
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
