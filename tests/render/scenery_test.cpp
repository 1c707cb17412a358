// The landscape is drawn from merged columns; it must give exactly the pixels of drawing every
// column as its own rectangle, at any camera position and on every palette.
#include <cmath>
#include <vector>

#include "render_support.h"
#include "run/run.h"

using namespace rendertest;

namespace {

// Sine of an angle in degrees, computed in double and narrowed to float.
float sinDeg(float degrees) {
    return static_cast<float>(std::sin(static_cast<double>(degrees) * 0.017453292519943295));
}

// Height of the soil line at offset o: top minus three summed sines. It is used with top 693 for
// the soil layer and 692 for its crust.
float soilY(float o, float top) {
    return top - 3.0f * sinDeg(0.78f * o) - (8.0f * sinDeg(0.36f * o + 20.0f) + 11.0f * sinDeg(0.14f * o + 75.0f));
}

// The landscape one rectangle per column, in the plain order of its layers (no buildings).
void drawSceneryByColumns() {
    // The ridge colours for each of the five palettes.
    static const Rgb crests[5] = {{0, 32, 222}, {110, 35, 180}, {155, 48, 35}, {20, 110, 145}, {120, 110, 155}};
    static const Rgb bodies[5] = {{0, 149, 149}, {170, 70, 155}, {210, 110, 45}, {45, 175, 180}, {185, 170, 210}};
    setColor(0, 0, 0);
    drawRect(0, 0, 1366, 768);
    for (int i = 0; i < 90; ++i) {
        float a = static_cast<float>((197 * i + 13 * i * i + 37) % 1366) -
                  (static_cast<float>(i & 1) * 0.035f + 0.025f) * cameraX;
        a = a - std::floor(a * 0.0007320644f) * 1366.0f;
        if (i & 1) {
            setColor(225, 235, 255);
        } else {
            setColor(125, 145, 180);
        }
        drawRect(static_cast<float>(static_cast<int>(a)), static_cast<float>((11 * i * i + 71 * i) % 418), 1, 1);
    }
    // The double modulo keeps p in 0..4; level 6 gives palette 0 again.
    int p = ((level - 1) % 5 + 5) % 5;
    // The ridge is drawn in 2-pixel columns at parallax 0.15. The body starts below the crest, and
    // both run down to 768.
    for (int x = 0; x <= 1364; x += 2) {
        float fx = static_cast<float>(x), r = fx + 0.15f * cameraX;
        float y1 = 407.0f - (42.0f * sinDeg(0.21f * r + 18.0f) + 27.0f * sinDeg(0.47f * r + 61.0f) +
                             14.0f * sinDeg(0.93f * r + 7.0f) + 6.0f * sinDeg(1.72f * r + 141.0f));
        setColor(crests[p].r, crests[p].g, crests[p].b);
        drawRect(fx, y1, 2, 768.0f - y1);
        float y2 = y1 + 16.0f + 3.0f * sinDeg(0.88f * r + 8.0f) + 7.0f * sinDeg(0.36f * r + 44.0f);
        setColor(bodies[p].r, bodies[p].g, bodies[p].b);
        drawRect(fx, y2, 2, 768.0f - y2);
    }
    for (int x = 0; x <= 1365; x += 3) {
        float fx = static_cast<float>(x), r = fx + 0.35f * cameraX;
        float y1 = 536.0f - (62.0f * std::fabs(sinDeg(0.44f * r)) + 18.0f * std::fabs(sinDeg(1.25f * r)));
        setColor(0, 149, 0);
        drawRect(fx, y1, 3, 768.0f - y1);
        float y2 = y1 + 10.0f + 14.0f * std::fabs(sinDeg(0.81f * r));
        setColor(0, 222, 68);
        drawRect(fx, y2, 3, 768.0f - y2);
    }
    // The ground is drawn one column per pixel, from groundY at the world x.
    for (int x = 0; x <= 1365; ++x) {
        float y = groundY(cameraX + static_cast<float>(x));
        setColor(158, 95, 49);
        drawRect(static_cast<float>(x), y, 1, 768.0f - y);
    }
    float m = 0.85f * cameraX;
    // The soil is drawn in 3-pixel columns at parallax 0.85. The crust above it uses 6-pixel,
    // 2-pixel-tall stripes one pixel higher.
    for (int x = 0; x <= 1365; x += 3) {
        float y = soilY(static_cast<float>(x) + m, 693.0f);
        setColor(102, 61, 33);
        drawRect(static_cast<float>(x), y, 3, 768.0f - y);
    }
    for (int x = 0; x <= 1362; x += 6) {
        float y = soilY(static_cast<float>(x) + m, 692.0f);
        setColor(126, 77, 42);
        drawRect(static_cast<float>(x), y, 6, 2);
    }
}

// Reads the whole canvas row by row, so index i is pixel (i % width, i / width).
std::vector<uint32_t> canvas() {
    std::vector<uint32_t> pixels;
    pixels.reserve(static_cast<size_t>(canvasWidth) * canvasHeight);
    for (int y = 0; y < canvasHeight; ++y)
        for (int x = 0; x < canvasWidth; ++x) pixels.push_back(canvasPixel(x, y));
    return pixels;
}

class SceneryTest : public RenderTest {};

}  // namespace

TEST_F(SceneryTest, MergedColumnsGiveThePixelsOfOneRectanglePerColumn) {
    // Camera positions from the start of the track to late levels, with fractions, as play
    // leaves them; every palette comes round.
    std::vector<float> cameras = {0.0f, 0.5f, 1234.25f, 15000.0f * 3 + 777.75f, 150000.0f};
    // A fixed-seed linear congruential generator adds 30 repeatable cameras. Its top 24 bits are
    // scaled into 0..120000.
    uint32_t state = 12345;
    for (int i = 0; i < 30; ++i) {
        state = state * 1664525u + 1013904223u;
        cameras.push_back(static_cast<float>(state >> 8) / 16777216.0f * 120000.0f);
    }
    int run = 0;
    for (float camera : cameras) {
        SCOPED_TRACE("cameraX " + std::to_string(camera));
        cameraX = camera;
        // The level cycles 1..6, so level 6 also checks the wrap back to palette 0.
        level = 1 + run++ % 6;
        render(drawSceneryByColumns);
        std::vector<uint32_t> want = canvas();
        render(drawScenery);
        std::vector<uint32_t> got = canvas();
        int differing = 0, first = -1;
        // Counts the differing pixels and keeps the first one for the failure message.
        for (size_t i = 0; i < want.size(); ++i) {
            if (want[i] == got[i]) continue;
            if (first < 0) first = static_cast<int>(i);
            differing++;
        }
        EXPECT_EQ(differing, 0) << "first at (" << first % canvasWidth << ", " << first / canvasWidth << ")";
    }
}
