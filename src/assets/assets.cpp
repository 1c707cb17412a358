#include "assets/assets.h"

#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "base/maths.h"
#include "platform/platform.h"

Font* smallFont = nullptr;
Font* largeFont = nullptr;
Image* lifeImage = nullptr;
Image* gameOverImage = nullptr;
Image* oneUpImage = nullptr;
Image* fuelImage = nullptr;
Image* fireUpImage = nullptr;
Image* rocketImage = nullptr;
Image* missileImage = nullptr;
Image* zokAnim = nullptr;
Image* zokImage = nullptr;
Image* gloopImage = nullptr;
Image* animImage = nullptr;
Image* polvereImage = nullptr;
Image* hudFont = nullptr;
Image* bulletImage = nullptr;
Image* bulletExploImage = nullptr;
Image* esplosioneImage = nullptr;
Image* airShotImage = nullptr;
Image* ufoAnim = nullptr;
Image* ovnixAnim = nullptr;
Image* cautionImage = nullptr;
Image* taraAnim = nullptr;
Image* spaceGhostAnim = nullptr;
Image* verticalPoopImage = nullptr;
Image* poopImage = nullptr;
Image* slimeImg1 = nullptr;
Image* slimeImg2 = nullptr;
Image* slimeImg3 = nullptr;
Image* dragonBitImg1 = nullptr;
Image* dragonBitImg2 = nullptr;
Image* dragonBitImg3 = nullptr;
Image* massoImage = nullptr;
Image* lowRockImage = nullptr;
Image* tallRockImage = nullptr;
Image* palazzoImages[2]{};
Image* taraImages[5]{};
Image* spaceGhostParts[3]{};
Image* frammentoImages[3]{};

const ImageEntry imageTable[] = {
    {&lifeImage, "vite.png", "lifeImage", 0, 0, 0, ReportLoaded},
    {&gameOverImage, "gameover.png", "gameOverImage", 0, 0, 0, ReportNone},
    {&oneUpImage, "1up.png", "oneUpImage", 0, 0, 0, ReportLoaded},
    {&fuelImage, "fuel.png", "fuelImage", 0, 0, 0, ReportNone},
    {&fireUpImage, "fireup.png", "fireUpImage", 0, 0, 0, ReportNone},
    {&rocketImage, "rocket.png", "rocketImage", 0, 0, 0, ReportNone},
    {&missileImage, "missile.png", "missileImage", 0, 0, 0, ReportNone},
    {&zokAnim, "zok_anim.png", "zokAnim", 448, 294, 2, ReportLoaded},
    {&zokImage, "zok.png", "zokImage", 0, 0, 0, ReportLoaded},
    {&gloopImage, "gloop.png", "gloopImage", 0, 0, 0, ReportLoaded},
    {&animImage, "rororu_anim.png", "animImage", 256, 205, 8, ReportLoaded},
    {&polvereImage, "polvere.png", "polvereImage", 0, 0, 0, ReportNone},
    {&hudFont, "hud_font.png", "hudFont", 20, 20, 128, ReportLoaded},
    {&bulletImage, "bullet.png", "bulletImage", 0, 0, 0, ReportLoaded},
    {&bulletExploImage, "bulletexplo.png", "bulletExploImage", 0, 0, 0, ReportBytesAndLoaded},
    {&esplosioneImage, "esplosione.png", "esplosioneImage", 0, 0, 0, ReportNone},
    {&airShotImage, "air.png", "airShotImage", 0, 0, 0, ReportLoaded},
    {&ufoAnim, "ufo_anim.png", "ufoAnim", 144, 110, 3, ReportNone},
    {&ovnixAnim, "ovnix_anim.png", "ovnixAnim", 150, 132, 3, ReportNone},
    {&cautionImage, "caution.png", "cautionImage", 0, 0, 0, ReportNone},
    {&palazzoImages[0], "palazzo1.png", "palazzoImages[0]", 0, 0, 0, ReportNone},
    {&palazzoImages[1], "palazzo2.png", "palazzoImages[1]", 0, 0, 0, ReportNone},
    {&taraAnim, "tara_anim.png", "taraAnim", 58, 145, 2, ReportNone},
    {&spaceGhostAnim, "spaceghost_anim.png", "spaceGhostAnim", 120, 180, 2, ReportNone},
    {&taraImages[0], "tara1.png", "taraImages[0]", 0, 0, 0, ReportNone},
    {&taraImages[1], "tara2.png", "taraImages[1]", 0, 0, 0, ReportNone},
    {&taraImages[2], "tara3.png", "taraImages[2]", 0, 0, 0, ReportNone},
    {&taraImages[3], "tara4.png", "taraImages[3]", 0, 0, 0, ReportNone},
    {&taraImages[4], "tara5.png", "taraImages[4]", 0, 0, 0, ReportNone},
    {&spaceGhostParts[0], "spaceghost_head.png", "spaceGhostParts[0]", 0, 0, 0, ReportNone},
    {&spaceGhostParts[1], "spaceghost_leg.png", "spaceGhostParts[1]", 0, 0, 0, ReportNone},
    {&spaceGhostParts[2], "spaceghost_arm.png", "spaceGhostParts[2]", 0, 0, 0, ReportNone},
    {&verticalPoopImage, "verticalpoop.png", "verticalPoopImage", 0, 0, 0, ReportLoaded},
    {&poopImage, "poop.png", "poopImage", 0, 0, 0, ReportLoaded},
    {&slimeImg1, "slime1.png", "slimeImg1", 0, 0, 0, ReportLoaded},
    {&slimeImg2, "slime2.png", "slimeImg2", 0, 0, 0, ReportLoaded},
    {&slimeImg3, "slime3.png", "slimeImg3", 0, 0, 0, ReportLoaded},
    {&dragonBitImg1, "dragon3.png", "dragonBitImg1", 0, 0, 0, ReportLoaded},
    {&dragonBitImg2, "dragon1.png", "dragonBitImg2", 0, 0, 0, ReportLoaded},
    {&dragonBitImg3, "dragon2.png", "dragonBitImg3", 0, 0, 0, ReportLoaded},
    {&massoImage, "masso.png", "massoImage", 0, 0, 0, ReportLoaded},
    {&lowRockImage, "rock_low.png", "lowRockImage", 0, 0, 0, ReportLoaded},
    {&tallRockImage, "rock_tall.png", "tallRockImage", 0, 0, 0, ReportLoaded},
    {&frammentoImages[0], "frammento1.png", "frammentoImages[0]", 0, 0, 0, ReportNone},
    {&frammentoImages[1], "frammento2.png", "frammentoImages[1]", 0, 0, 0, ReportNone},
    {&frammentoImages[2], "frammento3.png", "frammentoImages[2]", 0, 0, 0, ReportNone},
};
const int imageTableCount = static_cast<int>(std::size(imageTable));

float massoProfile[360]{};

namespace {

constexpr int smoothFont = 4;  // style flag: glyphs drawn filtered

// A handle always takes the result of its own load, so a file that fails leaves it empty
// instead of holding an image of the display that was closed.
void setImage(Image*& handle, Image* loaded) {
    if (handle) freeImage(handle);
    handle = loaded;
}

void setFont(Font*& handle, Font* loaded) {
    if (handle) freeFont(handle);
    handle = loaded;
}

void buildMassoProfileFromStore() {
    for (float& r : massoProfile) r = 64.0f;
    Pixmap* pixmap = loadPixmap("masso.png");
    if (!pixmap) return;
    int width = pixmapWidth(pixmap);
    int height = pixmapHeight(pixmap);
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++) pixels[static_cast<size_t>(y) * width + x] = readPixel(pixmap, x, y);
    freePixmap(pixmap);
    buildMassoProfile(pixels.data(), width, height, massoProfile);
}

std::string flag(const void* handle) { return handle ? "1" : "0"; }

std::string bytesLine(const std::string& name) { return name + ": " + intToString(embeddedLength(name)) + " bytes"; }

void writeReport() {
    Stream* report = writeFile(appDir() + "/resources_debug.txt");
    if (!report) return;
    writeLine(report, bytesLine("squared.ttf") + "; loaded: " + flag(smallFont));
    static const char* const lengths[] = {
        "vite.png",       "zok_anim.png",   "zok.png",          "gloop.png",       "rororu_anim.png", "hud_font.png",
        "bullet.png",     "air.png",        "verticalpoop.png", "poop.png",        "slime1.png",      "slime2.png",
        "slime3.png",     "dragon3.png",    "dragon1.png",      "dragon2.png",     "rock_low.png",    "rock_tall.png",
        "frammento1.png", "frammento2.png", "frammento3.png",   "ufo_anim.png",    "salto.wav",       "mortenemici.wav",
        "esplosione.wav", "spalt.wav",      "suonocacca.wav",   "morteplayer.wav", "fire.wav",        "intro.ogg",
        "musica.ogg",
    };
    for (const char* name : lengths) writeLine(report, bytesLine(name));
    for (const ImageEntry& entry : imageTable) {
        if (entry.report == ReportLoaded)
            writeLine(report, std::string(entry.name) + " loaded: " + flag(*entry.handle));
        else if (entry.report == ReportBytesAndLoaded)
            writeLine(report, bytesLine(entry.file) + "; loaded: " + flag(*entry.handle));
    }
    closeStream(report);
}

}  // namespace

void buildMassoProfile(const uint32_t* pixels, int width, int height, float profile[360]) {
    for (int i = 0; i < 360; i++) profile[i] = 64.0f;
    // Offsets of the opaque pixels (alpha 128 or more) from the image centre.
    float centreX = static_cast<float>(width - 1) / 2.0f;
    float centreY = static_cast<float>(height - 1) / 2.0f;
    std::vector<float> dx, dy;
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++)
            if (static_cast<int32_t>(pixels[static_cast<size_t>(y) * width + x]) < 0) {
                dx.push_back(static_cast<float>(x) - centreX);
                dy.push_back(static_cast<float>(y) - centreY);
            }
    for (int i = 0; i < 360; i++) {
        float s = static_cast<float>(maths::sin(i * degToRad));
        float c = static_cast<float>(maths::cos(i * degToRad));
        float m = 0.0f;
        for (size_t k = 0; k < dx.size(); k++) {
            float p = dx[k] * s + dy[k] * c;
            if (p > m) m = p;
        }
        if (m > 0.0f) profile[i] = m + 0.5f;
    }
}

void releaseAssets() {
    setFont(smallFont, nullptr);
    setFont(largeFont, nullptr);
    for (const ImageEntry& entry : imageTable) setImage(*entry.handle, nullptr);
}

int loadAssets() {
    setBlend(3);
    setHandle(0, 0);
    setColor(255, 255, 255);

    setFont(smallFont, loadImageFont("squared.ttf", 31, smoothFont));
    setFont(largeFont, loadImageFont("squared.ttf", 40, smoothFont));

    beginImageBatch();
    for (const ImageEntry& entry : imageTable) {
        Image* loaded = entry.cells ? loadAnimImage(entry.file, entry.cellWidth, entry.cellHeight, 0, entry.cells, 0)
                                    : loadImage(entry.file, 0);
        setImage(*entry.handle, loaded);
    }
    endImageBatch();
    // The boulder turns about its centre; its outline comes from its pixels.
    if (massoImage) setImageHandle(massoImage, imageWidth(massoImage) * 0.5f, imageHeight(massoImage) * 0.5f);
    buildMassoProfileFromStore();

    writeReport();
    return 1;
}
