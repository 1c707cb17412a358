#pragma once
// Shared set-up for the drawing tests: an open headless display, a clean run state, every image
// and font handle emptied (and put back afterwards), small made-up images, and pixel probes.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <cstdlib>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "assets/assets.h"
#include "platform/platform.h"
#include "render/render.h"
#include "run/state.h"

namespace rendertest {

struct Rgb {
    int r, g, b;
};

inline Rgb pixel(int x, int y) {
    uint32_t v = canvasPixel(x, y);
    return {static_cast<int>((v >> 16) & 255), static_cast<int>((v >> 8) & 255), static_cast<int>(v & 255)};
}

inline bool near(Rgb a, Rgb b, int tolerance = 2) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

inline std::string describe(Rgb c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

#define EXPECT_PIXEL(x, y, ...)                                                                            \
    do {                                                                                                   \
        ::rendertest::Rgb got_ = ::rendertest::pixel((x), (y));                                            \
        ::rendertest::Rgb want_ = ::rendertest::Rgb{__VA_ARGS__};                                          \
        EXPECT_TRUE(::rendertest::near(got_, want_))                                                       \
            << "pixel (" << (x) << ", " << (y) << ") is " << ::rendertest::describe(got_) << ", expected " \
            << ::rendertest::describe(want_);                                                              \
    } while (0)

#define EXPECT_NOT_PIXEL(x, y, ...)                                                                    \
    do {                                                                                               \
        ::rendertest::Rgb got_ = ::rendertest::pixel((x), (y));                                        \
        ::rendertest::Rgb want_ = ::rendertest::Rgb{__VA_ARGS__};                                      \
        EXPECT_FALSE(::rendertest::near(got_, want_))                                                  \
            << "pixel (" << (x) << ", " << (y) << ") should not be " << ::rendertest::describe(want_); \
    } while (0)

constexpr Rgb black{0, 0, 0};
constexpr Rgb white{255, 255, 255};

// Every image and font handle the drawers read.
struct SavedHandles {
    std::vector<Image**> images;
    std::vector<Image*> imageValues;
    Font* small = nullptr;
    Font* large = nullptr;

    SavedHandles() {
        for (int i = 0; i < imageTableCount; ++i) images.push_back(imageTable[i].handle);
        for (Image** h : images) imageValues.push_back(*h);
        small = smallFont;
        large = largeFont;
    }
    void clearAll() {
        for (Image** h : images) *h = nullptr;
        smallFont = nullptr;
        largeFont = nullptr;
    }
    void restore() {
        for (size_t i = 0; i < images.size(); ++i) *images[i] = imageValues[i];
        smallFont = small;
        largeFont = large;
    }
};

// A made-up image registered in the embedded store under its own name and loaded as a sheet of
// cells. colour(x, y) gives each pixel of the whole sheet as ARGB.
inline Image* makeImage(const std::string& name, int width, int height, int cellW, int cellH,
                        const std::function<uint32_t(int, int)>& colour) {
    static std::deque<std::vector<unsigned char>> keep;  // the store keeps pointers to the bytes
    std::vector<unsigned char> rgba(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint32_t c = colour(x, y);
            unsigned char* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
            p[0] = (c >> 16) & 255;
            p[1] = (c >> 8) & 255;
            p[2] = c & 255;
            p[3] = (c >> 24) & 255;
        }
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr);
    std::vector<unsigned char> bytes(size);
    png_image_write_to_memory(&image, bytes.data(), &size, 0, rgba.data(), 0, nullptr);
    bytes.resize(size);
    keep.push_back(std::move(bytes));
    static int serial = 0;
    std::string unique = std::to_string(++serial) + "_" + name;  // never replaces an entry
    embeddedAdd(unique, keep.back().data(), static_cast<int>(keep.back().size()));
    int cells = (width / cellW) * (height / cellH);
    if (cells == 1) return loadImage(unique, 0);
    return loadAnimImage(unique, cellW, cellH, 0, cells, 0);
}

inline uint32_t argb(int r, int g, int b, int a = 255) {
    return (static_cast<uint32_t>(a) << 24) | (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) |
           static_cast<uint32_t>(b);
}

// A plain run state: a new game's, with the player exactly on the flat ground line, no mud, no
// high score and nothing drawn yet.
inline void resetRunState() {
    resetRun();
    runState.playerY = 612;
    runState.mud = 0;
    programState = {.titleScreen = 0, .hiScore = 0};
    fuelTutorialShown = 0;
    sceneryReady = 0;
}

// Every test starts on an open display with no images or fonts and a plain run state.
class RenderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!graphicsOpen()) {
            ASSERT_TRUE(graphics(1366, 768, 0, 60, 0));
        }
    }
    void SetUp() override {
        saved.clearAll();
        resetRunState();
        headlessSetTime(0);
        setBlend(BlendAlpha);
        setColor(255, 255, 255);
        setAlpha(1);
        setHandle(0, 0);
        setScale(1, 1);
        setRotation(0);
    }
    void TearDown() override {
        for (Image* image : made) freeImage(image);
        saved.restore();
    }
    // Clears, runs the drawing, presents, so that canvasPixel reads the result.
    template <typename F>
    void render(F draw) {
        cls();
        draw();
        flip(1);
    }
    Image* image(const std::string& name, int width, int height, int cellW, int cellH,
                 const std::function<uint32_t(int, int)>& colour) {
        Image* result = makeImage(name, width, height, cellW, cellH, colour);
        made.push_back(result);
        return result;
    }
    SavedHandles saved;
    std::vector<Image*> made;
};

}  // namespace rendertest
