// The headless picture against the desktop's: the same moments drawn by the runner on its
// software canvas and on the desktop's OpenGL renderer (SDL's offscreen driver on EGL), compared
// pixel by pixel. Skipped where no OpenGL can be had without a display.
//
// What may differ is where a graphics card rounds as it likes: the texel chosen for a pixel
// centre that falls exactly between two texels (sprites at half pixels or drawn at half size).
// That moves a few pixels of most frames, and every other column of a sprite drawn at half size.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "scratch_dir.h"

namespace {

namespace fs = std::filesystem;

// Runs the runner in dir with the given arguments; true when it exits 0.
bool runner(const fs::path& dir, const std::string& environment, const std::string& arguments) {
    std::string command = "cd '" + dir.string() + "' && " + environment + " '" FANGORAMA_BINARY_DIR "/fangorama-sim' " +
                          arguments + " >>runner.txt 2>&1";
    int status = std::system(command.c_str());
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool loadRgb(const fs::path& path, std::vector<unsigned char>& rgb, int& width, int& height) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.string().c_str())) return false;
    image.format = PNG_FORMAT_RGB;
    rgb.resize(PNG_IMAGE_SIZE(image));
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    return png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) != 0;
}

struct Moment {
    const char* name;
    const char* arguments;  // "@" stands for the snapshot's file name
};

const char* const levelSkips =
    "--key 60:press:i --key 62:press:i --key 64:press:i --key 66:press:i --key 600:press:i --key 602:press:i "
    "--key 604:press:i --key 606:press:i --key 1100:press:i --key 1102:press:i --key 1104:press:i "
    "--key 1106:press:i --key 1600:press:i --key 1602:press:i --key 1604:press:i --key 1606:press:i";

}  // namespace

TEST(CanvasMatch, HeadlessPictureIsTheDesktopPicture) {
    ScratchDir scratch("canvas-match");
    const fs::path dir = scratch.path;
    const std::string level5 = std::string("--seed 10 --skip-title --autoplay ") + levelSkips +
                               " --frames 2500 --no-draw --snapshot 1000:@-3.png --snapshot 1800:@-5a.png "
                               "--snapshot 2300:@-5b.png --snapshot 2480:@-5c.png";
    const Moment moments[] = {
        {"title", "--seed 5 --frames 120 --snapshot 100:@.png"},
        {"play",
         "--seed 1 --autoplay --noise 30 --frames 3100 --no-draw --snapshot 1200:@-a.png "
         "--snapshot 3000:@-b.png"},
        {"levels", level5.c_str()},
        {"paused", "--seed 3 --skip-title --frames 400 --key 200:blur --no-draw --snapshot 300:@.png"},
    };
    for (const Moment& m : moments) {
        for (const char* canvas : {"software", "opengl"}) {
            std::string file = std::string(m.name) + "-" + canvas, arguments;
            for (const char* c = m.arguments; *c; c++) {
                if (*c == '@')
                    arguments += file;
                else
                    arguments += *c;
            }
            bool gl = std::strcmp(canvas, "opengl") == 0;
            // The OpenGL driver keeps some memory to the end: not ours to report under the sanitizers.
            bool ok = runner(dir, gl ? "SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=detect_leaks=0" : "",
                             arguments + (gl ? " --opengl" : ""));
            if (!ok && gl) GTEST_SKIP() << "no OpenGL without a display here (SDL's offscreen driver on EGL)";
            ASSERT_TRUE(ok) << m.name;
        }
    }

    long offFrames = 0, offPixels = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        std::string name = entry.path().filename().string();
        size_t at = name.find("-software");
        if (at == std::string::npos) continue;
        std::string glName = name.substr(0, at) + "-opengl" + name.substr(at + 9);
        std::vector<unsigned char> headless, desktop;
        int w = 0, h = 0, w2 = 0, h2 = 0;
        ASSERT_TRUE(loadRgb(entry.path(), headless, w, h)) << name;
        ASSERT_TRUE(loadRgb(dir / glName, desktop, w2, h2)) << glName;
        ASSERT_TRUE(w == w2 && h == h2) << name;
        long far = 0;
        for (size_t i = 0; i < headless.size(); i += 3) {
            int d = 0;
            for (int k = 0; k < 3; k++) d = std::max(d, std::abs(headless[i + k] - desktop[i + k]));
            far += d > 32;
        }
        // One frame: at most 0.3 % of its pixels visibly off (a half-size sprite's rows).
        EXPECT_LE(far, w * h * 3 / 1000) << name;
        offPixels += far;
        offFrames++;
    }
    EXPECT_EQ(offFrames, 8);
    // All frames together: at most 0.05 % visibly off.
    EXPECT_LE(offPixels, offFrames * 1366 * 768 / 2000);
    RecordProperty("pixels_off", static_cast<int>(offPixels));
}
