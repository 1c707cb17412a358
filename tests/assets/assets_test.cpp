// Loading the images and fonts: the boulder outline table, the resources report, and handles of
// files that fail to load.
#include "assets/assets.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace {

// buildMassoProfile writes one float per degree, so the buffer is sized to 360 first; pixels go
// row by row with alpha in the top byte.
std::vector<float> profileOf(const std::vector<uint32_t>& pixels, int width, int height) {
    std::vector<float> profile(360);
    buildMassoProfile(pixels.data(), width, height, profile.data());
    return profile;
}

TEST(MassoProfile, FixturesGiveTheOutlineByDegree) {
    // 64 is the value a degree keeps when no opaque pixel reaches out that way.
    const float none = 64.0f;
    // Fully transparent: nothing anywhere.
    for (float r : profileOf(std::vector<uint32_t>(25, 0x00ffffffu), 5, 5)) EXPECT_EQ(r, none);

    // One opaque pixel at the exact centre of an odd-sized image reaches 0: also nothing.
    std::vector<uint32_t> centre(25, 0);
    // Index y × width + x = 12 is (2, 2), the centre of a 5 by 5 image, measured at (w - 1) / 2 =
    // 2.
    centre[2 * 5 + 2] = 0xff000000u;
    for (float r : profileOf(centre, 5, 5)) EXPECT_EQ(r, none);

    // Alpha 128 counts as opaque, 127 does not. A pixel 2 right of the centre: angle 90 points
    // right (x = sin), 0 points down (y = cos).
    std::vector<uint32_t> right(25, 0);
    right[2 * 5 + 4] = 0x80123456u;
    std::vector<float> p = profileOf(right, 5, 5);
    // The pixel centre lies 2 to the right and half a pixel is added, giving 2.5; at 270 it lies
    // behind the centre, so nothing.
    EXPECT_EQ(p[90], 2.5f);
    EXPECT_EQ(p[270], none);
    EXPECT_EQ(p[0], none);  // straight down the pixel is level with the centre: no reach
    // At 60 degrees the projection is 2 × sin 60 ≈ 1.732, plus 0.5 about 2.232.
    EXPECT_NEAR(p[60], 2.0f * static_cast<float>(std::sin(60 * 0.017453292519943295)) + 0.5f, 1e-6);
    right[2 * 5 + 4] = 0x7f123456u;
    for (float r : profileOf(right, 5, 5)) EXPECT_EQ(r, none);

    // An even-sized image is measured from between its middle pixels.
    std::vector<uint32_t> corner(16, 0);
    // Pixel (3, 3) of a 4 by 4 image, whose centre is (1.5, 1.5): the pixel lies 1.5 right and 1.5
    // down.
    corner[3 * 4 + 3] = 0xffffffffu;
    p = profileOf(corner, 4, 4);
    EXPECT_EQ(p[0], 2.0f);   // 1.5 down + 0.5
    EXPECT_EQ(p[90], 2.0f);  // 1.5 right + 0.5
    // Diagonally the projection is 1.5 × √2 ≈ 2.121, plus 0.5 about 2.621; straight up at 180 the
    // pixel lies behind the centre, so nothing.
    EXPECT_NEAR(p[45], 1.5f * std::sqrt(2.0f) + 0.5f, 1e-5);
    EXPECT_EQ(p[180], none);
}

class Assets : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp fills in the XXXXXX in place and makes a fresh folder; as the app folder it
        // receives the resources_debug.txt that each load writes.
        char pattern[] = "/tmp/fangorama_assets_XXXXXX";
        dir = mkdtemp(pattern);
        setAppDir(dir);
        ASSERT_TRUE(graphics(canvasWidth, canvasHeight, 0, 60, 0)) << platformError();
    }
    void TearDown() override {
        // Every embeddedHide is undone so the next test sees all embedded files, and the handles
        // are released before the display ends.
        embeddedRestoreAll();
        releaseAssets();
        endGraphics();
        std::filesystem::remove_all(dir);
    }

    // The report's lines, each checked for its CR LF ending.
    std::vector<std::string> report() {
        // Read in binary so the CR bytes stay for the split below to check.
        std::ifstream in(dir + "/resources_debug.txt", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        std::vector<std::string> lines;
        std::string all = text.str();
        size_t start = 0;
        while (start < all.size()) {
            size_t end = all.find("\r\n", start);
            EXPECT_NE(end, std::string::npos) << "line without CR LF";
            // A trailing fragment without CR LF fails the test once and is then dropped.
            if (end == std::string::npos) break;
            lines.push_back(all.substr(start, end - start));
            start = end + 2;
        }
        return lines;
    }

    std::string dir;
};

// The embedded byte count in decimal, as the report prints it.
std::string length(const std::string& name) { return std::to_string(embeddedLength(name)); }

// The report of one load in its fixed order: the TrueType line with its flag, 31 file lines, 7
// handle flags, the bullet flag, the bulletexplo.png line, 9 more flags, the boulder flag and two
// rock flags: 1 + 31 + 7 + 1 + 1 + 9 + 1 + 1 + 1 = 53 lines.
std::vector<std::string> expectedReport(const std::string& f0, const std::string& bulletFlag,
                                        const std::string& massoFlag) {
    std::vector<std::string> lines = {"squared.ttf: " + length("squared.ttf") + " bytes; loaded: " + f0};
    for (const char* name :
         {"vite.png",       "zok_anim.png",   "zok.png",         "gloop.png",        "rororu_anim.png",
          "hud_font.png",   "bullet.png",     "air.png",         "verticalpoop.png", "poop.png",
          "slime1.png",     "slime2.png",     "slime3.png",      "dragon3.png",      "dragon1.png",
          "dragon2.png",    "rock_low.png",   "rock_tall.png",   "frammento1.png",   "frammento2.png",
          "frammento3.png", "ufo_anim.png",   "salto.wav",       "mortenemici.wav",  "esplosione.wav",
          "spalt.wav",      "suonocacca.wav", "morteplayer.wav", "fire.wav",         "intro.ogg",
          "musica.ogg"})
        lines.push_back(std::string(name) + ": " + length(name) + " bytes");
    for (const char* label : {"lifeImage", "oneUpImage", "zokAnim", "zokImage", "gloopImage", "animImage", "hudFont"})
        lines.push_back(std::string(label) + " loaded: 1");
    lines.push_back("bulletImage loaded: " + bulletFlag);
    lines.push_back("bulletexplo.png: " + length("bulletexplo.png") + " bytes; loaded: 1");
    for (const char* label : {"airShotImage", "verticalPoopImage", "poopImage", "slimeImg1", "slimeImg2", "slimeImg3",
                              "dragonBitImg1", "dragonBitImg2", "dragonBitImg3"})
        lines.push_back(std::string(label) + " loaded: 1");
    lines.push_back("massoImage loaded: " + massoFlag);
    lines.push_back("lowRockImage loaded: 1");
    lines.push_back("tallRockImage loaded: 1");
    return lines;
}

TEST_F(Assets, ReportListsEveryLineInOrder) {
    EXPECT_EQ(loadAssets(), 1);
    std::vector<std::string> lines = report();
    EXPECT_EQ(lines.size(), 53u);
    EXPECT_EQ(lines, expectedReport("1", "1", "1"));
    EXPECT_NE(embeddedLength("squared.ttf"), 0);
    EXPECT_NE(embeddedLength("vite.png"), 0);
}

TEST_F(Assets, EveryHandleGetsItsImageWithItsCells) {
    loadAssets();
    struct Case {
        const char* what;
        Image* image;
        int width, height, frames;
    } cases[] = {
        {"lifeImage", lifeImage, 30, 33, 1},
        {"gameOverImage", gameOverImage, 484, 64, 1},
        {"zokAnim", zokAnim, 448, 294, 2},
        {"animImage", animImage, 256, 205, 8},
        {"hudFont", hudFont, 20, 20, 128},
        {"ufoAnim", ufoAnim, 144, 110, 3},
        {"ovnixAnim", ovnixAnim, 150, 132, 3},
        {"taraAnim", taraAnim, 58, 145, 2},
        {"spaceGhostAnim", spaceGhostAnim, 120, 180, 2},
        {"palazzo2", palazzoImages[1], 234, 450, 1},
        {"tara5", taraImages[4], 30, 66, 1},
        {"spaceghost_arm", spaceGhostParts[2], 72, 37, 1},
        {"dragonBitImg1", dragonBitImg1, 291, 114, 1},
        {"dragonBitImg2", dragonBitImg2, 101, 96, 1},
        {"dragonBitImg3", dragonBitImg3, 84, 49, 1},
        {"frammento3", frammentoImages[2], 38, 36, 1},
        {"massoImage", massoImage, 125, 128, 1},
        {"tallRockImage", tallRockImage, 91, 140, 1},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.image, nullptr) << c.what;
        EXPECT_EQ(imageWidth(c.image), c.width) << c.what;
        EXPECT_EQ(imageHeight(c.image), c.height) << c.what;
        EXPECT_EQ(imageFrames(c.image), c.frames) << c.what;
    }
    // The boulder's handle is half of each side of its 125 by 128 image, its centre; the low rock
    // keeps its handle at the left edge.
    EXPECT_EQ(imageHandleX(massoImage), 62.5f);
    EXPECT_EQ(imageHandleY(massoImage), 64.0f);
    EXPECT_EQ(imageHandleX(lowRockImage), 0.0f);
    EXPECT_NE(smallFont, nullptr);
    EXPECT_NE(largeFont, nullptr);
}

TEST_F(Assets, RealBoulderHasAClosedPlausibleOutline) {
    loadAssets();
    Pixmap* pixmap = loadPixmap("masso.png");
    ASSERT_NE(pixmap, nullptr);
    int width = pixmapWidth(pixmap), height = pixmapHeight(pixmap);
    std::vector<uint32_t> pixels;
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++) pixels.push_back(readPixel(pixmap, x, y));
    freePixmap(pixmap);
    // Rebuilt from the pixels read back, this profile must equal the one loadAssets keeps, degree
    // for degree.
    std::vector<float> fromPixels = profileOf(pixels, width, height);

    for (int i = 0; i < 360; i++) {
        EXPECT_EQ(massoProfile[i], fromPixels[i]) << i;
        // The shape surrounds the centre and fits in the image: no 64 fallback anywhere.
        EXPECT_GT(massoProfile[i], 30.0f) << i;
        // The furthest a pixel can reach from the centre of a 128 pixel square is 63.5 × √2 + 0.5,
        // about 90.3.
        EXPECT_LE(massoProfile[i], 63.5f * std::sqrt(2.0f) + 0.5f) << i;
        // A round outline: no jumps between neighbouring degrees.
        EXPECT_LT(std::fabs(massoProfile[i] - massoProfile[(i + 1) % 360]), 4.0f) << i;
    }
}

TEST_F(Assets, MissingFilesLeaveEmptyHandlesAndZeroFlags) {
    loadAssets();
    ASSERT_NE(bulletImage, nullptr);
    // Hiding files after a first load checks that reloading clears the handles of missing files
    // instead of keeping the earlier images.
    embeddedHide("bullet.png");
    embeddedHide("masso.png");
    EXPECT_EQ(loadAssets(), 1);
    EXPECT_EQ(bulletImage, nullptr);  // not the image of the earlier load
    EXPECT_EQ(massoImage, nullptr);
    // With no boulder picture every degree stays at the fallback 64.
    for (float r : massoProfile) EXPECT_EQ(r, 64.0f);
    std::vector<std::string> expected = expectedReport("1", "0", "0");
    // Entry 7 is bullet.png's byte line, after the TrueType line and six files; masso.png has no
    // byte line, so only its flag shows it missing.
    expected[7] = "bullet.png: 0 bytes";
    EXPECT_EQ(report(), expected);

    // Loading again, after the files are back, fills the handles again.
    embeddedRestoreAll();
    // The old report is removed so no earlier file is read in place of this load's.
    std::filesystem::remove(dir + "/resources_debug.txt");
    loadAssets();
    EXPECT_NE(bulletImage, nullptr);
    EXPECT_NE(massoImage, nullptr);
    EXPECT_EQ(report(), expectedReport("1", "1", "1"));

    // No report file can be made: loading still succeeds.
    std::filesystem::remove(dir + "/resources_debug.txt");
    // A folder under the report's name leaves no file to write the report into.
    std::filesystem::create_directory(dir + "/resources_debug.txt");
    EXPECT_EQ(loadAssets(), 1);
    EXPECT_NE(lifeImage, nullptr);
}

TEST_F(Assets, SoundsFetchedLaterAreReportedAsComingNotMissing) {
    embeddedHide("musica.ogg");
    embeddedHide("fire.wav");
    // Only musica.ogg is announced as coming later; fire.wav is hidden without that, so the two
    // are reported differently.
    expectSoundFile("musica.ogg");
    loadAssets();
    std::vector<std::string> expected = expectedReport("1", "1", "1");
    for (std::string& line : expected) {
        // rfind at position 0 is a prefix test, picking that file's line to swap for the wording
        // expected.
        if (line.rfind("musica.ogg:", 0) == 0) line = "musica.ogg: loaded later";
        if (line.rfind("fire.wav:", 0) == 0) line = "fire.wav: 0 bytes";  // missing, not coming
    }
    EXPECT_EQ(report(), expected);

    // Once it has arrived the report gives its bytes again.
    embeddedRestoreAll();
    // Once soundFileArrived is called, the next load reports the sound's bytes again.
    soundFileArrived("musica.ogg");
    loadAssets();
    EXPECT_EQ(report(), expectedReport("1", "1", "1"));
}

}  // namespace
