// The headless software canvas: its coverage rule, its row-by-row rectangles against its own
// triangles, and its blending, probed on whole frames.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <vector>

#include "platform/platform.h"
#include "platform/video/video_internal.h"

namespace {

SDL_Vertex corner(float x, float y, SDL_Color c, float u = 0.0f, float v = 0.0f) {
    return SDL_Vertex{SDL_FPoint{x, y}, c, SDL_FPoint{u, v}};
}

// A rectangle as the batch pushes one: corners clockwise from the first, triangles 0-1-2, 0-2-3.
std::vector<SDL_Vertex> rectangle(float x0, float y0, float x1, float y1, SDL_Color c, float u0 = 0.0f, float v0 = 0.0f,
                                  float u1 = 0.0f, float v1 = 0.0f) {
    return {corner(x0, y0, c, u0, v0), corner(x1, y0, c, u1, v0), corner(x1, y1, c, u1, v1), corner(x0, y1, c, u0, v1)};
}

const int quadIndices[6] = {0, 1, 2, 0, 2, 3};

// Clears to the given colour, draws, presents, and returns the whole presented frame.
std::vector<uint32_t> frame(const std::function<void()>& draw, uint32_t background = 0xff000000u) {
    drawFlush();
    canvasClear(background);
    canvasSetClip(SDL_Rect{0, 0, canvasWidth, canvasHeight});
    draw();
    flip(0);
    std::vector<uint32_t> pixels(static_cast<size_t>(canvasWidth) * canvasHeight);
    for (int y = 0; y < canvasHeight; y++)
        for (int x = 0; x < canvasWidth; x++) pixels[static_cast<size_t>(y) * canvasWidth + x] = canvasPixel(x, y);
    return pixels;
}

uint32_t at(const std::vector<uint32_t>& f, int x, int y) { return f[static_cast<size_t>(y) * canvasWidth + x]; }

class Canvas : public ::testing::Test {
protected:
    void SetUp() override {
        headlessSetDisplayFails(0, 0);
        if (!graphicsOpen()) {
            ASSERT_TRUE(graphics(canvasWidth, canvasHeight, 0, 60, 0));
        }
        ASSERT_TRUE(canvasIsOpen());
        // Every texel different: a texel taken from the wrong place shows.
        std::vector<uint32_t> texels(64 * 64);
        for (int y = 0; y < 64; y++)
            for (int x = 0; x < 64; x++)
                texels[static_cast<size_t>(y) * 64 + x] =
                    (static_cast<uint32_t>(x % 3 == 0 ? 128 : 255) << 24) | (x * 4u << 16) | (y * 4u << 8) | 77u;
        nearest = canvasCreateTexture(64, 64, texels.data(), false);
        smooth = canvasCreateTexture(64, 64, texels.data(), true);
    }
    void TearDown() override {
        canvasSetShapePaths(true);
        canvasDestroyTexture(nearest);
        canvasDestroyTexture(smooth);
    }
    CanvasTexture* nearest = nullptr;
    CanvasTexture* smooth = nullptr;
};

}  // namespace

// Which pixels an edge through pixel centres takes: the left and bottom edges' ones, as the
// desktop's renderer does on its window, so a tiling draws every pixel once.
TEST_F(Canvas, CentresOnLeftAndBottomEdgesAreCovered) {
    struct Case {
        float x0, y0, x1, y1;
        int left, top, right, bottom;  // the pixels covered, inclusive
    } cases[] = {
        {10, 10, 20, 20, 10, 10, 19, 19},              // whole pixels
        {10.5f, 10.5f, 20.5f, 20.5f, 10, 11, 19, 20},  // centres on every edge
        {10.4f, 10.6f, 20.4f, 20.6f, 10, 11, 19, 20},
        {10.6f, 10.4f, 20.6f, 20.4f, 11, 10, 20, 19},
        {0, 760, 1366, 768, 0, 760, 1365, 767},  // the bottom row and the right column
    };
    SDL_Color white{255, 255, 255, 255};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x0 << "," << c.y0 << " - " << c.x1 << "," << c.y1);
        std::vector<SDL_Vertex> quad = rectangle(c.x0, c.y0, c.x1, c.y1, white);
        for (bool quadPath : {true, false}) {
            canvasSetShapePaths(quadPath);
            auto f = frame([&] { canvasDrawTriangles(nullptr, SDL_BLENDMODE_BLEND, quad.data(), quadIndices, 6); });
            int drawn = 0;
            for (int y = std::max(0, c.top - 2); y <= std::min(canvasHeight - 1, c.bottom + 2); y++)
                for (int x = std::max(0, c.left - 2); x <= std::min(canvasWidth - 1, c.right + 2); x++) {
                    bool inside = x >= c.left && x <= c.right && y >= c.top && y <= c.bottom;
                    ASSERT_EQ(at(f, x, y) == 0xffffffffu, inside) << x << "," << y << " quad path " << quadPath;
                    drawn += inside;
                }
            EXPECT_EQ(drawn, (c.right - c.left + 1) * (c.bottom - c.top + 1));
        }
    }
}

// Translucent triangles that share edges, drawn over black: a pixel blended twice would be
// brighter than one blended once, a pixel left out stays black.
TEST_F(Canvas, ATilingBlendsEveryPixelOnce) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> jitter(-9.0f, 9.0f);
    const int cells = 12;
    const float left = 100, top = 100, size = 30;
    std::vector<SDL_Vertex> points;
    SDL_Color half{255, 255, 255, 128};
    for (int j = 0; j <= cells; j++)
        for (int i = 0; i <= cells; i++) {
            // Inner points wander, some onto pixel centres; the border stays straight.
            bool border = i == 0 || j == 0 || i == cells || j == cells;
            float x = left + i * size + (border ? 0 : jitter(random));
            float y = top + j * size + (border ? 0 : jitter(random));
            if (!border && (i + j) % 4 == 0) {
                x = std::floor(x) + 0.5f;
                y = std::floor(y) + 0.5f;
            }
            points.push_back(corner(x, y, half));
        }
    std::vector<int> indices;
    for (int j = 0; j < cells; j++)
        for (int i = 0; i < cells; i++) {
            int a = j * (cells + 1) + i, b = a + 1, c = a + cells + 2, d = a + cells + 1;
            // Both diagonals and both windings.
            if ((i + j) % 2) {
                indices.insert(indices.end(), {a, b, c, a, c, d});
            } else {
                indices.insert(indices.end(), {a, d, b, b, d, c});
            }
        }
    auto f = frame([&] {
        canvasDrawTriangles(nullptr, SDL_BLENDMODE_BLEND, points.data(), indices.data(),
                            static_cast<int>(indices.size()));
    });
    const uint32_t once = 0xff808080u;  // white at 128 over black, alpha over opaque
    float right = left + cells * size, bottom = top + cells * size;
    for (int y = 90; y < 480; y++)
        for (int x = 90; x < 480; x++) {
            bool inside = x + 0.5f >= left && x + 0.5f < right && y + 0.5f > top && y + 0.5f <= bottom;
            ASSERT_EQ(at(f, x, y), inside ? once : 0xff000000u) << x << "," << y;
        }
}

// Rectangles go row by row; the triangles they are made of must give the same frame.
TEST_F(Canvas, RectanglesDrawAsTheirTriangles) {
    struct Corners {
        float x0, y0, x1, y1;
    };
    struct Texels {
        int u0, v0, u1, v1;  // u0 == u1 and v0 == v1: a plain colour
    };
    const Texels plain{0, 0, 0, 0}, whole{0, 0, 64, 64};
    const SDL_Color white{255, 255, 255, 255};
    const SDL_BlendMode over = SDL_BLENDMODE_BLEND;
    struct Case {
        const char* what;
        Corners at;
        Texels cell;
        bool smooth;
        SDL_Color colour;
        SDL_BlendMode mode;
    } cases[] = {
        {"fill", {10.3f, 20.7f, 300.2f, 200.5f}, plain, false, {200, 100, 50, 255}, over},
        {"translucent fill", {10.5f, 20.5f, 300.5f, 200.5f}, plain, false, {200, 100, 50, 90}, over},
        {"sprite", {100, 100, 164, 164}, whole, false, white, over},
        {"sprite at half pixels", {100.5f, 100.5f, 164.5f, 164.5f}, whole, false, white, over},
        {"sprite at a fraction", {100.3f, 99.8f, 164.3f, 163.8f}, whole, false, white, over},
        {"mirrored", {164, 100, 100, 164}, whole, false, white, over},
        {"upside down", {100, 164, 164, 100}, whole, false, white, over},
        {"half size", {100.2f, 100.2f, 132.2f, 132.2f}, whole, false, white, over},
        {"twice the size", {100.25f, 100.25f, 228.25f, 228.25f}, whole, false, white, over},
        {"tinted and faded", {100, 100, 164, 164}, whole, false, {128, 200, 64, 170}, over},
        {"smooth and scaled", {50.3f, 60.6f, 150.3f, 130.6f}, {3, 5, 40, 30}, true, white, over},
        {"light", {100, 100, 164, 164}, whole, false, {255, 255, 255, 200}, SDL_BLENDMODE_ADD},
        {"shade", {100, 100, 164, 164}, whole, false, white, SDL_BLENDMODE_MOD},
        {"solid", {100, 100, 164, 164}, whole, false, {255, 255, 255, 100}, SDL_BLENDMODE_NONE},
        {"past the canvas", {-20.5f, 700.5f, 1400.5f, 800.5f}, whole, false, white, over},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool textured = c.cell.u0 != c.cell.u1 || c.cell.v0 != c.cell.v1;
        const CanvasTexture* tex = textured ? (c.smooth ? smooth : nearest) : nullptr;
        std::vector<SDL_Vertex> quad = rectangle(c.at.x0, c.at.y0, c.at.x1, c.at.y1, c.colour, c.cell.u0 / 64.0f,
                                                 c.cell.v0 / 64.0f, c.cell.u1 / 64.0f, c.cell.v1 / 64.0f);
        std::vector<uint32_t> frames[2];
        for (int path = 0; path < 2; path++) {
            canvasSetShapePaths(path == 0);
            frames[path] = frame([&] { canvasDrawTriangles(tex, c.mode, quad.data(), quadIndices, 6); }, 0xff405060u);
        }
        int differ = 0;
        for (size_t i = 0; i < frames[0].size(); i++) differ += frames[0][i] != frames[1][i];
        EXPECT_EQ(differ, 0);
        EXPECT_NE(frames[0], frame([] {}, 0xff405060u)) << "nothing drawn";
    }
}

// Ovals go as one convex shape each; the fans of triangles they are made of must give the same
// frame (their rims never put a corner exactly on a pixel centre here).
TEST_F(Canvas, OvalsDrawAsTheirTriangles) {
    struct Case {
        float x, y, w, h, turn, alpha;
    } cases[] = {
        {600, 100, 100, 50, 0, 1.0f},        {10.3f, 20.7f, 7, 7, 0, 1.0f},     {300.6f, 400.2f, 75, 40, 33, 0.5f},
        {-40.2f, 700.1f, 300, 120, 0, 0.7f}, {0, 0, 1366, 768, 0, 0.3f},        {900.1f, 300.9f, 3, 200, 80, 1.0f},
        {500.4f, 500.4f, 64, 15, 172, 0.6f}, {700.25f, 200.75f, 1, 1, 0, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " " << c.w << "x" << c.h << " turned " << c.turn);
        std::vector<uint32_t> frames[2];
        for (int path = 0; path < 2; path++) {
            canvasSetShapePaths(path == 0);
            frames[path] = frame(
                [&] {
                    setColor(200, 120, 40);
                    setAlpha(c.alpha);
                    setRotation(c.turn);
                    drawOval(c.x, c.y, c.w, c.h);
                    drawFlush();
                    setRotation(0);
                    setAlpha(1.0f);
                    setColor(255, 255, 255);
                },
                0xff405060u);
        }
        int differ = 0;
        for (size_t i = 0; i < frames[0].size(); i++) differ += frames[0][i] != frames[1][i];
        EXPECT_EQ(differ, 0);
    }
}

// Each mode as the desktop renderer sets it up, rounded to the nearest level term by term.
TEST_F(Canvas, BlendModes) {
    struct Case {
        SDL_BlendMode mode;
        SDL_Color source;
        uint32_t below, want;
    } cases[] = {
        {SDL_BLENDMODE_BLEND, {255, 255, 255, 128}, 0xff000000u, 0xff808080u},
        {SDL_BLENDMODE_BLEND, {0, 0, 255, 64}, 0xffc86432u, 0xff964b65u},
        {SDL_BLENDMODE_BLEND, {10, 20, 30, 0}, 0xff123456u, 0xff123456u},
        {SDL_BLENDMODE_BLEND, {1, 1, 1, 128}, 0xff020202u, 0xff020202u},  // 1 + 1, not round(1.498)
        {SDL_BLENDMODE_ADD, {200, 100, 10, 128}, 0xff909090u, 0xfff4c295u},
        {SDL_BLENDMODE_MOD, {128, 255, 0, 77}, 0xff80ff40u, 0xff40ff00u},
        {SDL_BLENDMODE_NONE, {1, 2, 3, 4}, 0xffffffffu, 0x04010203u},
    };
    for (const Case& c : cases) {
        std::vector<SDL_Vertex> quad = rectangle(10, 10, 20, 20, c.source);
        auto f = frame([&] { canvasDrawTriangles(nullptr, c.mode, quad.data(), quadIndices, 6); }, c.below);
        EXPECT_EQ(at(f, 15, 15), c.want) << std::hex << "mode " << c.mode << " below " << c.below;
    }
}

// Corners no renderer could place (not a number, infinite, far beyond the canvas) draw nothing
// and hurt nothing; neither do flat triangles or an empty clip.
TEST_F(Canvas, OddShapesDrawNothing) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    SDL_Color white{255, 255, 255, 255};
    std::vector<std::vector<SDL_Vertex>> shapes = {
        rectangle(nan, 10, 20, 20, white),      rectangle(10, 10, inf, 20, white),
        rectangle(-inf, -inf, inf, inf, white), rectangle(-3e9f, 10, 3e9f, 20, white),
        rectangle(10, 10, 10, 200, white),      rectangle(10, 10, 200, 10, white),
    };
    for (bool quadPath : {true, false}) {
        canvasSetShapePaths(quadPath);
        for (const auto& shape : shapes) {
            auto f = frame([&] { canvasDrawTriangles(nullptr, SDL_BLENDMODE_BLEND, shape.data(), quadIndices, 6); });
            EXPECT_EQ(f, frame([] {}));
        }
    }
    std::vector<SDL_Vertex> quad = rectangle(10, 10, 200, 200, white);
    auto f = frame([&] {
        canvasSetClip(SDL_Rect{50, 50, 0, 10});
        canvasDrawTriangles(nullptr, SDL_BLENDMODE_BLEND, quad.data(), quadIndices, 6);
    });
    EXPECT_EQ(f, frame([] {}));
}
