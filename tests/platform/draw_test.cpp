// The drawing contract, probed pixel by pixel on headless renders.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

#include "platform/platform.h"

extern "C" const FgEmbeddedEntry fg_table_fixture[];

namespace {

struct Rgb {
    int r, g, b;
};

Rgb probe(int x, int y) {
    uint32_t p = canvasPixel(x, y);
    return Rgb{static_cast<int>((p >> 16) & 255), static_cast<int>((p >> 8) & 255), static_cast<int>(p & 255)};
}

bool isBlack(int x, int y) {
    Rgb c = probe(x, y);
    return c.r == 0 && c.g == 0 && c.b == 0;
}

::testing::AssertionResult colourNear(int x, int y, Rgb want, int tolerance = 0) {
    Rgb c = probe(x, y);
    if (std::abs(c.r - want.r) <= tolerance && std::abs(c.g - want.g) <= tolerance &&
        std::abs(c.b - want.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is (" << c.r << ", " << c.g << ", " << c.b
                                         << "), wanted (" << want.r << ", " << want.g << ", " << want.b << ")";
}

const Rgb red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255}, white{255, 255, 255}, black{0, 0, 0};

void resetState() {
    setColor(255, 255, 255);
    setAlpha(1.0f);
    setBlend(BlendAlpha);
    setRotation(0.0f);
    setScale(1.0f, 1.0f);
    setHandle(0.0f, 0.0f);
    setViewport(0, 0, canvasWidth, canvasHeight);
    setImageFont(nullptr);
    setBatching(true);
    headlessSetDrawing(true);
}

// Clears, runs the drawing and presents, so the probes read the result.
void render(const std::function<void()>& draw) {
    cls();
    draw();
    flip(0);
    resetState();
}

class Draw : public ::testing::Test {
protected:
    void SetUp() override {
        embeddedAddTable(fg_table_fixture);
        headlessSetDisplayFails(0, 0);
        if (!graphicsOpen()) {
            ASSERT_TRUE(graphics(canvasWidth, canvasHeight, 0, 60, 0));
        }
        resetState();
    }
};

struct Box {
    int x0, y0, x1, y1;  // inclusive pixel bounds that must be covered
};

// Checks that the box is filled and the ring of pixels just outside it is not.
void expectFilledBox(const Box& b, const char* what) {
    SCOPED_TRACE(what);
    for (int x = b.x0; x <= b.x1; x++) {
        EXPECT_FALSE(isBlack(x, b.y0)) << x << "," << b.y0;
        EXPECT_FALSE(isBlack(x, b.y1)) << x << "," << b.y1;
        EXPECT_TRUE(isBlack(x, b.y0 - 1)) << x << "," << b.y0 - 1;
        EXPECT_TRUE(isBlack(x, b.y1 + 1)) << x << "," << b.y1 + 1;
    }
    for (int y = b.y0; y <= b.y1; y++) {
        EXPECT_FALSE(isBlack(b.x0, y)) << b.x0 << "," << y;
        EXPECT_FALSE(isBlack(b.x1, y)) << b.x1 << "," << y;
        EXPECT_TRUE(isBlack(b.x0 - 1, y)) << b.x0 - 1 << "," << y;
        EXPECT_TRUE(isBlack(b.x1 + 1, y)) << b.x1 + 1 << "," << y;
    }
}

}  // namespace

TEST_F(Draw, RectGeometry) {
    struct Case {
        const char* what;
        float hx, hy, rotation, sx, sy;
        float x, y, w, h;
        Box covered;
    } cases[] = {
        {"plain", 0, 0, 0, 1, 1, 100, 50, 20, 10, {100, 50, 119, 59}},
        {"handle shifts up-left", 10, 5, 0, 1, 1, 100, 50, 20, 10, {90, 45, 109, 54}},
        {"scale grows from the position", 0, 0, 0, 2, 3, 100, 50, 10, 10, {100, 50, 119, 79}},
        {"handle is scaled too", 5, 5, 0, 2, 2, 100, 50, 10, 10, {90, 40, 109, 59}},
        {"negative x scale mirrors leftward", 0, 0, 0, -1, 1, 100, 50, 20, 10, {80, 50, 99, 59}},
        {"negative y scale mirrors upward", 0, 0, 0, 1, -1, 100, 50, 20, 10, {100, 40, 119, 49}},
        {"90 degrees turns clockwise", 0, 0, 90, 1, 1, 100, 50, 40, 10, {90, 50, 99, 89}},
        {"-90 degrees turns anticlockwise", 0, 0, -90, 1, 1, 100, 50, 40, 10, {100, 10, 109, 49}},
        {"180 degrees around the handle", 20, 10, 180, 1, 1, 100, 50, 40, 20, {80, 40, 119, 59}},
    };
    for (const Case& c : cases) {
        render([&] {
            setHandle(c.hx, c.hy);
            setRotation(c.rotation);
            setScale(c.sx, c.sy);
            drawRect(c.x, c.y, c.w, c.h);
        });
        expectFilledBox(c.covered, c.what);
    }
}

TEST_F(Draw, ViewportClips) {
    render([] {
        setViewport(500, 100, 10, 20);
        drawRect(480, 80, 60, 60);
    });
    expectFilledBox({500, 100, 509, 119}, "clipped rect");
    // The clip is part of the state: a later draw outside it shows nothing.
    render([] {
        setViewport(0, 0, 10, 10);
        drawRect(100, 100, 10, 10);
        drawRect(5, 5, 10, 10);
    });
    EXPECT_TRUE(isBlack(105, 105));
    EXPECT_FALSE(isBlack(9, 9));
    EXPECT_TRUE(isBlack(10, 10));
}

TEST_F(Draw, OvalIsTheInscribedEllipse) {
    render([] {
        setColor(0, 255, 0);
        drawOval(600, 100, 100, 50);
    });
    EXPECT_TRUE(colourNear(650, 125, green));
    for (auto [x, y] : {std::pair{601, 125}, {698, 125}, {650, 101}, {650, 148}}) {
        EXPECT_FALSE(isBlack(x, y)) << "edge midpoint " << x << "," << y;
    }
    for (auto [x, y] :
         {std::pair{599, 125}, {701, 125}, {650, 98}, {650, 151}, {603, 103}, {696, 103}, {603, 146}, {696, 146}}) {
        EXPECT_TRUE(isBlack(x, y)) << "outside " << x << "," << y;
    }
}

TEST_F(Draw, ScreenWideOvalIsSmooth) {
    render([] { drawOval(0, 0, 1366, 768); });
    // Every pixel whose centre lies more than 1.5 px inside the true ellipse is covered and every
    // one more than 1.5 px outside is not: no visible facets. (Coverage itself goes by pixel
    // centres, half a pixel either way, so a tighter bound would test it rather than the oval.)
    int holes = 0, spills = 0;
    for (int y = 0; y < 768; y++)
        for (int x = 0; x < 1366; x++) {
            double px = x + 0.5 - 683, py = y + 0.5 - 384;
            double f = px * px / (683.0 * 683.0) + py * py / (384.0 * 384.0) - 1;
            double gx = 2 * px / (683.0 * 683.0), gy = 2 * py / (384.0 * 384.0);
            double distance = f / std::sqrt(gx * gx + gy * gy);  // signed, in pixels, near the edge
            if (distance < -1.5 && isBlack(x, y)) holes++;
            if (distance > 1.5 && !isBlack(x, y)) spills++;
        }
    EXPECT_EQ(holes, 0);
    EXPECT_EQ(spills, 0);
}

TEST_F(Draw, AlphaBlendsSourceOverDestination) {
    render([] {
        setColor(200, 100, 50);
        drawRect(100, 300, 20, 20);
        setColor(0, 0, 255);
        setAlpha(0.25f);
        drawRect(100, 300, 20, 20);
    });
    // source * a + destination * (1 - a)
    EXPECT_TRUE(colourNear(110, 310, Rgb{150, 75, 101}, 2));
}

TEST_F(Draw, ImagePixelsHandleAndColour) {
    Image* img = loadImage("quadrants.png");
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(imageWidth(img), 10);
    EXPECT_EQ(imageHeight(img), 10);
    EXPECT_EQ(imageFrames(img), 1);
    EXPECT_EQ(imageHandleX(img), 0.0f);
    render([&] {
        drawImage(img, 700, 100);
        setImageHandle(img, 5, 5);
        drawImage(img, 800, 100);
        setImageHandle(img, 0, 0);
        setColor(128, 64, 255);
        drawImage(img, 900, 100);
    });
    // At its top-left corner, exactly as stored.
    EXPECT_TRUE(colourNear(700, 100, red));
    EXPECT_TRUE(colourNear(709, 100, green));
    EXPECT_TRUE(colourNear(700, 109, blue));
    EXPECT_TRUE(colourNear(709, 109, white));
    EXPECT_TRUE(isBlack(710, 100));
    EXPECT_TRUE(isBlack(699, 100));
    EXPECT_TRUE(isBlack(700, 110));
    // The image's own handle moves it, the global handle does not.
    EXPECT_TRUE(colourNear(795, 95, red));
    EXPECT_TRUE(colourNear(804, 104, white));
    EXPECT_TRUE(isBlack(794, 95));
    // The colour multiplies the pixels.
    EXPECT_TRUE(colourNear(905, 105, Rgb{128, 64, 255}, 1));
    EXPECT_TRUE(colourNear(900, 100, Rgb{128, 0, 0}, 1));
    EXPECT_TRUE(colourNear(905, 100, Rgb{0, 64, 0}, 1));
    freeImage(img);
}

TEST_F(Draw, ImageRotationMirroringAndNearestSampling) {
    Image* img = loadImage("quadrants.png");
    ASSERT_NE(img, nullptr);
    render([&] {
        setRotation(90);
        drawImage(img, 100, 100);
        setRotation(0);
        setScale(-1, 1);
        drawImage(img, 200, 100);
        setScale(1, -1);
        drawImage(img, 300, 100);
        setScale(3, 3);
        drawImage(img, 400, 100);
    });
    // 90 degrees clockwise: the top edge now runs down the left... of the position.
    EXPECT_TRUE(colourNear(97, 102, red));
    EXPECT_TRUE(colourNear(97, 107, green));
    EXPECT_TRUE(colourNear(92, 102, blue));
    EXPECT_TRUE(colourNear(92, 107, white));
    // Mirrored left-right and top-bottom.
    EXPECT_TRUE(colourNear(197, 102, red));
    EXPECT_TRUE(colourNear(192, 102, green));
    EXPECT_TRUE(colourNear(302, 97, red));
    EXPECT_TRUE(colourNear(302, 92, blue));
    // Scaled three times with hard edges: every pixel of the row is pure red or pure green.
    for (int x = 400; x < 430; x++) EXPECT_TRUE(colourNear(x, 101, x < 415 ? red : green)) << x;
    for (int y = 100; y < 130; y++) EXPECT_TRUE(colourNear(401, y, y < 115 ? red : blue)) << y;
    freeImage(img);
}

TEST_F(Draw, ImageAlphaAndGlobalAlphaCombine) {
    Image* img = loadImage("halfalpha.png");
    ASSERT_NE(img, nullptr);
    render([&] {
        setColor(255, 0, 0);
        drawRect(100, 400, 20, 10);
        setColor(255, 255, 255);
        drawImage(img, 100, 400);
        setAlpha(0.5f);
        drawImage(img, 110, 400);
    });
    EXPECT_TRUE(colourNear(101, 401, Rgb{255, 128, 128}, 2));  // alpha 128 / 255
    EXPECT_TRUE(colourNear(111, 401, Rgb{255, 64, 64}, 2));    // and a half again
    freeImage(img);
}

TEST_F(Draw, AnimImageCells) {
    const Rgb colours[6] = {red, green, blue, {255, 255, 0}, {0, 255, 255}, {255, 0, 255}};
    Image* all = loadAnimImage("sheet.png", 4, 4, 0, 6);
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(imageFrames(all), 6);
    EXPECT_EQ(imageWidth(all), 4);
    EXPECT_EQ(imageHeight(all), 4);
    Image* tail = loadAnimImage("sheet.png", 4, 4, 2, 3);
    ASSERT_NE(tail, nullptr);
    EXPECT_EQ(imageFrames(tail), 3);
    render([&] {
        for (int i = 0; i < 6; i++) drawImage(all, 100 + i * 10, 500, i);
        for (int i = 0; i < 3; i++) drawImage(tail, 100 + i * 10, 520, i);
        drawImage(all, 100, 540, 6);  // no such cell: nothing
        drawImage(all, 110, 540, -1);
    });
    for (int i = 0; i < 6; i++) {
        EXPECT_TRUE(colourNear(100 + i * 10, 500, colours[i])) << "cell " << i;
        EXPECT_TRUE(colourNear(103 + i * 10, 503, colours[i])) << "cell " << i;
        EXPECT_TRUE(isBlack(104 + i * 10, 500)) << "cell " << i;
    }
    for (int i = 0; i < 3; i++) EXPECT_TRUE(colourNear(101 + i * 10, 521, colours[2 + i]));
    EXPECT_TRUE(isBlack(101, 541));
    EXPECT_TRUE(isBlack(111, 541));

    struct Short {
        int cellWidth, cellHeight, first, count;
    } tooFew[] = {{4, 4, 0, 7}, {4, 4, 4, 3}, {5, 5, 0, 3}, {13, 4, 0, 1}, {4, 4, 0, 0}, {0, 4, 0, 1}};
    for (const Short& s : tooFew)
        EXPECT_EQ(loadAnimImage("sheet.png", s.cellWidth, s.cellHeight, s.first, s.count), nullptr)
            << s.cellWidth << "x" << s.cellHeight << " from " << s.first << " count " << s.count;
    Image* partial = loadAnimImage("sheet.png", 5, 5, 0, 2);  // the leftover strips are dropped
    ASSERT_NE(partial, nullptr);
    EXPECT_EQ(imageFrames(partial), 2);
    freeImage(partial);
    freeImage(all);
    freeImage(tail);
}

TEST_F(Draw, RotatedCellsDoNotBleedFromTheirNeighbours) {
    Image* sheet = loadAnimImage("sheet.png", 4, 4, 0, 6);
    ASSERT_NE(sheet, nullptr);
    setImageHandle(sheet, 2, 2);
    render([&] {
        for (int i = 0; i < 8; i++) {
            setRotation(i * 37.0f + 3.0f);
            setScale(9.7f, 8.3f);
            drawImage(sheet, 100 + i * 60, 650, 4);  // cyan, between blue, yellow and magenta
        }
    });
    int cyan = 0;
    for (int y = 610; y < 690; y++)
        for (int x = 60; x < 600; x++) {
            Rgb c = probe(x, y);
            EXPECT_EQ(c.r, 0) << x << "," << y;
            if (c.g == 255 && c.b == 255) cyan++;
        }
    EXPECT_GT(cyan, 8 * 30 * 30);
    freeImage(sheet);
}

// Images loaded as one batch are packed together at its end onto a page of their own size; they
// draw exactly as images loaded one at a time do, and nothing of the batch draws before its end.
TEST_F(Draw, ImagesLoadedAsABatchDrawAsSingleLoadsDo) {
    auto scene = [](const std::vector<Image*>& images) {
        for (size_t i = 0; i < images.size(); i++)
            for (int frame = 0; frame < imageFrames(images[i]); frame++) {
                setRotation(static_cast<float>(i * 29 + frame * 7));
                setScale(1.5f, 1.25f);
                drawImage(images[i], 20.0f + 26.0f * frame + 0.5f, 20.0f + 22.0f * static_cast<float>(i), frame);
            }
    };
    auto load = [](std::vector<Image*>& images) {
        for (int i = 0; i < 12; i++)
            images.push_back(i % 3 ? loadAnimImage("sheet.png", 4, 4, i % 4, 6 - i % 4) : loadImage("quadrants.png"));
    };
    std::vector<Image*> single, batched;
    load(single);
    render([&] { scene(single); });
    std::vector<uint32_t> want;
    for (int y = 0; y < 300; y++)
        for (int x = 0; x < 200; x++) want.push_back(canvasPixel(x, y));

    // A fresh display has no pages yet, so the batch opens its own (one of another size in
    // between: a display of the same size would reopen on the pages of the last).
    ASSERT_TRUE(graphics(64, 64, 0, 60, 0));
    ASSERT_TRUE(graphics(canvasWidth, canvasHeight, 0, 60, 0));
    beginImageBatch();
    load(batched);
    Image* dropped = loadImage("quadrants.png");
    freeImage(dropped);  // let go of before the end: its cells are never packed
    render([&] { scene(batched); });
    for (int y = 0; y < 300; y += 3)
        for (int x = 0; x < 200; x += 3) ASSERT_TRUE(isBlack(x, y)) << x << "," << y;
    EXPECT_TRUE(endImageBatch());
    EXPECT_TRUE(endImageBatch());  // no batch open: nothing to do
    render([&] { scene(batched); });
    int differing = 0;
    size_t i = 0;
    for (int y = 0; y < 300; y++)
        for (int x = 0; x < 200; x++) differing += canvasPixel(x, y) != want[i++];
    EXPECT_EQ(differing, 0);
    for (Image* image : batched) freeImage(image);
    for (Image* image : single) freeImage(image);
}

// A switch between the window and full screen closes the display and opens one of the same size;
// the images, fonts and frames of the display opened so are those of a fresh one, whatever the
// platform keeps in between, and a mode that cannot be set fails as it would on a fresh start.
TEST_F(Draw, ADisplayReopenedForASwitchIsAFreshOne) {
    struct Loaded {
        std::vector<Image*> images;
        Font* font = nullptr;
    };
    auto load = [](Loaded& loaded) {
        loaded.font = loadImageFont("bars.ttf", 30, 4);
        beginImageBatch();
        loaded.images.push_back(loadImage("quadrants.png"));
        loaded.images.push_back(loadAnimImage("sheet.png", 4, 4, 1, 5));
        // Before the batch ends none of them draws, however they were loaded.
        render([&] { drawImage(loaded.images[0], 10, 10); });
        EXPECT_TRUE(isBlack(11, 11));
        EXPECT_TRUE(endImageBatch());
        loaded.images.push_back(loadAnimImage("sheet.png", 4, 4, 0, 3));  // a single load
        setImageHandle(loaded.images[0], 5, 5);
        for (Image* image : loaded.images) ASSERT_NE(image, nullptr);
        ASSERT_NE(loaded.font, nullptr);
    };
    auto frame = [](const Loaded& loaded) {
        render([&] {
            for (size_t i = 0; i < loaded.images.size(); i++)
                for (int f = 0; f < imageFrames(loaded.images[i]); f++) {
                    setRotation(static_cast<float>(17 * f));
                    setScale(2.0f, 1.5f);
                    drawImage(loaded.images[i], 30.0f + 20.0f * f, 30.0f + 30.0f * static_cast<float>(i), f);
                }
            resetState();
            setImageFont(loaded.font);
            drawText("I I", 200, 20);
            setImageFont(nullptr);
            drawText("PREMI INVIO", 200, 80);
        });
        std::vector<uint32_t> pixels;
        for (int y = 0; y < 160; y++)
            for (int x = 0; x < 400; x++) pixels.push_back(canvasPixel(x, y));
        return pixels;
    };
    auto release = [](Loaded& loaded) {
        for (Image* image : loaded.images) freeImage(image);
        freeFont(loaded.font);
        loaded = Loaded{};
    };

    // The frame of a fresh display (one of another size comes first).
    ASSERT_TRUE(graphics(64, 64, 0, 60, 0));
    ASSERT_TRUE(graphics(canvasWidth, canvasHeight, 0, 60, 0));
    Loaded last;
    load(last);
    const std::vector<uint32_t> want = frame(last);
    auto sizes = [](const Loaded& loaded) {
        std::vector<int> all;
        for (Image* image : loaded.images)
            all.insert(all.end(), {imageWidth(image), imageHeight(image), imageFrames(image)});
        return all;
    };
    const std::vector<int> wantSizes = sizes(last);

    struct Step {
        const char* what;
        int depth, windowFails, fullScreenFails;
        bool opens;
    } steps[] = {
        {"to full screen", 32, 0, 0, true},
        {"back to the window", 0, 0, 0, true},
        {"full screen that cannot be had", 32, 0, 1, false},
        {"the window again after the failure", 0, 0, 1, true},
        {"full screen again", 32, 0, 0, true},
        {"a window that cannot be had", 0, 1, 0, false},
        {"back to full screen", 32, 1, 0, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        endGraphics();
        headlessSetDisplayFails(step.windowFails, step.fullScreenFails);
        ASSERT_EQ(graphics(canvasWidth, canvasHeight, step.depth, 60, 0), step.opens);
        if (!step.opens) {
            EXPECT_FALSE(graphicsOpen());
            EXPECT_EQ(loadImage("quadrants.png"), nullptr);
            continue;
        }
        // What was loaded for the display before is gone with it.
        render([&] { drawImage(last.images[0], 10, 10); });
        EXPECT_TRUE(isBlack(11, 11));
        release(last);
        load(last);
        EXPECT_EQ(sizes(last), wantSizes);
        EXPECT_EQ(imageHandleX(last.images[0]), 5.0f);
        EXPECT_EQ(imageHandleX(last.images[1]), 0.0f);
        EXPECT_EQ(frame(last), want);
    }
    release(last);
    headlessSetDisplayFails(0, 0);
}

TEST_F(Draw, ImagesBelongToTheDisplay) {
    Image* img = loadImage("quadrants.png");
    ASSERT_NE(img, nullptr);
    ASSERT_TRUE(graphics(canvasWidth, canvasHeight, 0, 60, 0));
    render([&] { drawImage(img, 100, 100); });  // a stale image draws nothing
    EXPECT_TRUE(isBlack(101, 101));
    EXPECT_EQ(imageWidth(img), 10);
    freeImage(img);
    endGraphics();
    EXPECT_FALSE(graphicsOpen());
    EXPECT_EQ(loadImage("quadrants.png"), nullptr);  // no display, no images
    EXPECT_EQ(loadImageFont("bars.ttf", 20, 4), nullptr);
    drawRect(0, 0, 10, 10);  // harmless with no display
    flip(1);
}

// Images decoded ahead on the worker are the images a direct load gives, and a file replaced or
// hidden after the decoding began is loaded as the store holds it at load time.
TEST_F(Draw, ImagesDecodedAheadFollowTheStoreAtLoadTime) {
    const EmbeddedFile sheetFile = *embeddedFind("sheet.png");
    const EmbeddedFile* quadrants = embeddedFind("quadrants.png");
    ASSERT_NE(quadrants, nullptr);
    auto drawn = [](Image* img) {
        render([&] { drawImage(img, 100, 100); });
        std::vector<uint32_t> pixels;
        for (int y = 0; y < 12; y++)
            for (int x = 0; x < 12; x++) pixels.push_back(canvasPixel(99 + x, 99 + y));
        return pixels;
    };
    Image* direct = loadImage("quadrants.png");
    ASSERT_NE(direct, nullptr);
    std::vector<uint32_t> want = drawn(direct);

    decodeImagesAhead();
    embeddedAdd("sheet.png", quadrants->data, quadrants->length);
    Image* ahead = loadImage("quadrants.png");
    Image* replaced = loadImage("sheet.png");
    stopImagesAhead();
    ASSERT_NE(ahead, nullptr);
    ASSERT_NE(replaced, nullptr);
    EXPECT_EQ(drawn(ahead), want);
    EXPECT_EQ(drawn(replaced), want);

    decodeImagesAhead();
    embeddedHide("quadrants.png");
    EXPECT_EQ(loadImage("quadrants.png"), nullptr);
    embeddedRestoreAll();
    stopImagesAhead();
    embeddedAdd("sheet.png", sheetFile.data, sheetFile.length);
    for (Image* img : {direct, ahead, replaced}) freeImage(img);
}

TEST_F(Draw, MissingAndBrokenFilesGiveEmptyHandles) {
    static const unsigned char notPng[] = "not a png at all";
    embeddedAdd("broken.png", notPng, sizeof notPng);
    EXPECT_EQ(loadImage("absent.png"), nullptr);
    EXPECT_EQ(loadImage("broken.png"), nullptr);
    EXPECT_EQ(loadAnimImage("absent.png", 4, 4, 0, 1), nullptr);
    EXPECT_EQ(loadPixmap("broken.png"), nullptr);
    EXPECT_EQ(loadImageFont("absent.ttf", 20, 4), nullptr);
    EXPECT_EQ(loadImageFont("broken.png", 20, 4), nullptr);
    embeddedHide("quadrants.png");
    EXPECT_EQ(loadImage("quadrants.png"), nullptr);
    embeddedRestoreAll();
    // Empty handles are accepted everywhere.
    drawImage(nullptr, 0, 0);
    freeImage(nullptr);
    freeFont(nullptr);
    freePixmap(nullptr);
    setImageHandle(nullptr, 1, 1);
    EXPECT_EQ(imageWidth(nullptr), 0);
    EXPECT_EQ(imageFrames(nullptr), 0);
    EXPECT_EQ(readPixel(nullptr, 0, 0), 0u);
}

TEST_F(Draw, PixmapsReadArgb) {
    endGraphics();  // pixmaps need no display
    Pixmap* pm = loadPixmap("quadrants.png");
    ASSERT_NE(pm, nullptr);
    EXPECT_EQ(pixmapWidth(pm), 10);
    EXPECT_EQ(pixmapHeight(pm), 10);
    EXPECT_EQ(readPixel(pm, 0, 0), 0xffff0000u);
    EXPECT_EQ(readPixel(pm, 9, 0), 0xff00ff00u);
    EXPECT_EQ(readPixel(pm, 0, 9), 0xff0000ffu);
    EXPECT_EQ(readPixel(pm, 9, 9), 0xffffffffu);
    EXPECT_EQ(readPixel(pm, 10, 0), 0u);
    EXPECT_EQ(readPixel(pm, 0, -1), 0u);
    freePixmap(pm);
    Pixmap* half = loadPixmap("halfalpha.png");
    ASSERT_NE(half, nullptr);
    EXPECT_EQ(readPixel(half, 1, 1), 0x80ffffffu);
    freePixmap(half);
}

TEST_F(Draw, TrueTypeText) {
    // bars.ttf at 100 px: "I" is a bar 40 px wide and 80 px tall, 10 px from the pen, advance 60;
    // the ascent is 80, so the bar starts at the top of the text.
    Font* font = loadImageFont("bars.ttf", 100, 4);
    ASSERT_NE(font, nullptr);
    setImageFont(font);
    EXPECT_EQ(textWidth("I"), 60.0f);
    EXPECT_EQ(textWidth("I I"), 145.0f);
    EXPECT_EQ(textWidth(""), 0.0f);
    render([&] {
        setImageFont(font);
        setColor(255, 0, 0);
        drawText("II", 100, 200);
        setImageFont(font);
        setColor(0, 255, 0);
        setHandle(0, 80);  // text takes the global handle
        setRotation(90);
        drawText("I", 400, 200);
    });
    EXPECT_TRUE(colourNear(130, 240, red));
    EXPECT_TRUE(colourNear(190, 240, red));
    EXPECT_TRUE(isBlack(105, 240));
    EXPECT_TRUE(isBlack(165, 240));
    EXPECT_TRUE(isBlack(130, 196));
    EXPECT_TRUE(colourNear(130, 204, red));
    // Turned clockwise about the handle at the bar's foot: the bar now runs from x 400 to 480
    // and from y 210 to 250.
    EXPECT_TRUE(colourNear(440, 230, green));
    EXPECT_TRUE(colourNear(478, 212, green));
    EXPECT_TRUE(isBlack(440, 205));
    EXPECT_TRUE(isBlack(440, 253));
    EXPECT_TRUE(isBlack(397, 230));
    freeFont(font);
}

TEST_F(Draw, DefaultFontWhenNoneSelected) {
    setImageFont(nullptr);
    EXPECT_EQ(textWidth("abc"), 18.0f);
    EXPECT_EQ(textWidth("PREMI INVIO"), 66.0f);
    render([] {
        setColor(255, 255, 255);
        drawText("I", 100, 100);
        drawText("L", 106, 100);
    });
    // "I": a bar of three dots on the top row of the glyph, one row below the text's top.
    EXPECT_TRUE(isBlack(102, 100));
    EXPECT_TRUE(colourNear(101, 101, white));
    EXPECT_TRUE(colourNear(103, 101, white));
    EXPECT_TRUE(isBlack(100, 101));
    EXPECT_TRUE(colourNear(102, 104, white));
    // "L": its foot runs across five dots on the seventh row.
    for (int x = 106; x < 111; x++) EXPECT_TRUE(colourNear(x, 107, white)) << x;
    EXPECT_TRUE(isBlack(111, 107));
    // A freed font falls back to the default one.
    Font* font = loadImageFont("bars.ttf", 20, 4);
    ASSERT_NE(font, nullptr);
    setImageFont(font);
    freeFont(font);
    EXPECT_EQ(textWidth("abc"), 18.0f);
}

TEST_F(Draw, BatchingMergesCallsAndMatchesUnbatchedPixels) {
    Image* img = loadImage("quadrants.png");
    Image* sheet = loadAnimImage("sheet.png", 4, 4, 0, 6);
    ASSERT_NE(img, nullptr);
    ASSERT_NE(sheet, nullptr);
    auto scene = [&] {
        for (int i = 0; i < 200; i++) {
            setColor(i % 256, (i * 7) % 256, (i * 13) % 256);
            setAlpha(i % 3 == 0 ? 0.5f : 1.0f);
            drawRect(static_cast<float>(i * 5 % 600), static_cast<float>(i * 3 % 300), 30, 20);
            if (i % 10 == 0) {
                setRotation(i * 1.5f);
                drawImage(i % 20 ? img : sheet, static_cast<float>(i * 3), 100, i % 20 ? 0 : i % 6);
                setRotation(0);
                drawOval(static_cast<float>(i * 2), 200, 25, 15);
            }
        }
        setAlpha(1.0f);
        setColor(255, 255, 255);
        drawText("BATCH 123", 10, 10);
    };
    render(scene);
    DrawStats batched = lastFrameStats();
    std::vector<uint32_t> first;
    for (int y = 0; y < 330; y++)
        for (int x = 0; x < 640; x++) first.push_back(canvasPixel(x, y));

    setBatching(false);
    cls();
    scene();
    flip(0);
    DrawStats single = lastFrameStats();
    setBatching(true);
    int differing = 0;
    size_t i = 0;
    for (int y = 0; y < 330; y++)
        for (int x = 0; x < 640; x++) differing += canvasPixel(x, y) != first[i++];

    EXPECT_EQ(batched.primitives, 200 + 20 + 20 + 8);
    EXPECT_EQ(single.primitives, batched.primitives);
    EXPECT_EQ(single.drawCalls, single.primitives);
    EXPECT_LE(batched.drawCalls, 3);
    EXPECT_EQ(differing, 0);
    freeImage(img);
    freeImage(sheet);
}

TEST_F(Draw, DrawingSwitchedOffDropsEverything) {
    render([] { drawRect(10, 10, 5, 5); });
    headlessSetDrawing(false);
    EXPECT_FALSE(headlessDrawingEnabled());
    cls();
    drawRect(100, 10, 5, 5);
    drawOval(100, 10, 5, 5);
    drawText("x", 100, 10);
    flip(1);
    headlessSetDrawing(true);
    EXPECT_EQ(lastFrameStats().primitives, 0);
    EXPECT_FALSE(isBlack(11, 11));  // the canvas still shows the last frame drawn
    EXPECT_TRUE(isBlack(101, 11));
}

TEST_F(Draw, ForcedDisplayFailures) {
    headlessSetDisplayFails(1, 0);
    EXPECT_FALSE(graphics(canvasWidth, canvasHeight, 0, 60, 0));
    EXPECT_FALSE(graphicsOpen());
    EXPECT_TRUE(graphics(canvasWidth, canvasHeight, 32, 60, 0));
    headlessSetDisplayFails(0, 1);
    EXPECT_FALSE(graphics(canvasWidth, canvasHeight, 32, 60, 0));
    EXPECT_FALSE(platformError().empty());
    EXPECT_TRUE(graphics(canvasWidth, canvasHeight, 0, 60, 0));
    headlessSetDisplayFails(0, 0);
}

TEST_F(Draw, SavedCanvasPngHoldsThePresentedFrame) {
    render([] {
        setColor(10, 200, 30);
        drawRect(3, 4, 2, 2);
    });
    char pattern[] = "/tmp/fangorama_canvas_XXXXXX";
    int fd = mkstemp(pattern);
    ASSERT_GE(fd, 0);
    close(fd);
    ASSERT_TRUE(saveCanvasPng(pattern));
    std::ifstream in(pattern, std::ios::binary);
    static std::vector<unsigned char> bytes;
    bytes.assign(std::istreambuf_iterator<char>(in), {});
    std::remove(pattern);
    embeddedAdd("canvas-copy.png", bytes.data(), static_cast<int>(bytes.size()));
    Pixmap* pm = loadPixmap("canvas-copy.png");
    ASSERT_NE(pm, nullptr);
    EXPECT_EQ(pixmapWidth(pm), canvasWidth);
    EXPECT_EQ(pixmapHeight(pm), canvasHeight);
    EXPECT_EQ(readPixel(pm, 4, 5), 0xff0ac81eu);
    EXPECT_EQ(readPixel(pm, 5, 5), 0xff000000u);
    freePixmap(pm);
    EXPECT_FALSE(saveCanvasPng("/nonexistent-dir/x.png"));
}
