#pragma once
// Helpers shared by the art tests: a display for the loaders, PNG header reading and pixel
// counting over decoded pixmaps.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/platform.h"

// Image and font loaders need an open display; the headless one serves.
class DisplayTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(graphics(canvasWidth, canvasHeight, 0, 60, 0)); }
    static void TearDownTestSuite() { endGraphics(); }
};

struct PngHeader {
    bool valid = false;
    int width = 0, height = 0, bitDepth = 0, colourType = 0;
};

inline PngHeader readPngHeader(const EmbeddedFile& file) {
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    PngHeader h;
    if (file.length < 29) return h;
    for (int i = 0; i < 8; i++)
        if (file.data[i] != signature[i]) return h;
    if (std::string(reinterpret_cast<const char*>(file.data + 12), 4) != "IHDR") return h;
    auto be32 = [&](int at) {
        return static_cast<int>((uint32_t(file.data[at]) << 24) | (uint32_t(file.data[at + 1]) << 16) |
                                (uint32_t(file.data[at + 2]) << 8) | uint32_t(file.data[at + 3]));
    };
    h.width = be32(16);
    h.height = be32(20);
    h.bitDepth = file.data[24];
    h.colourType = file.data[25];
    h.valid = true;
    return h;
}

// Owns a decoded pixmap for the length of a test.
class PixmapHandle {
public:
    explicit PixmapHandle(const std::string& name) : pixmap_(loadPixmap(name)) {}
    ~PixmapHandle() { freePixmap(pixmap_); }
    PixmapHandle(const PixmapHandle&) = delete;
    PixmapHandle& operator=(const PixmapHandle&) = delete;
    Pixmap* get() const { return pixmap_; }

private:
    Pixmap* pixmap_;
};

inline int alphaAt(Pixmap* pix, int x, int y) { return static_cast<int>(readPixel(pix, x, y) >> 24); }

inline int opaqueCount(Pixmap* pix, int x0, int y0, int w, int h) {
    int n = 0;
    for (int y = y0; y < y0 + h; y++)
        for (int x = x0; x < x0 + w; x++) n += alphaAt(pix, x, y) >= 128;
    return n;
}
