#include "assets/assets.h"
#include "platform/maths.h"

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/maths.h"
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

void single(Image*& handle, const char* name) { setImage(handle, loadImage(name, 0)); }

void sheet(Image*& handle, const char* name, int cellWidth, int cellHeight, int cells) {
    setImage(handle, loadAnimImage(name, cellWidth, cellHeight, 0, cells, 0));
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

std::string bytesLine(const std::string& name) {
    return name + ": " + intToString(embeddedLength(name)) + " bytes";
}

void writeReport() {
    Stream* report = writeFile(appDir() + "/resources_debug.txt");
    if (!report) return;
    writeLine(report, bytesLine("squared.ttf") + "; loaded: " + flag(smallFont));
    static const char* const lengths[] = {
        "vite.png",        "zok_anim.png",    "zok.png",         "gloop.png",
        "rororu_anim.png", "hud_font.png",    "bullet.png",      "air.png",
        "verticalpoop.png", "poop.png",       "slime1.png",      "slime2.png",
        "slime3.png",      "dragon3.png",     "dragon1.png",     "dragon2.png",
        "rock_low.png",    "rock_tall.png",   "frammento1.png",  "frammento2.png",
        "frammento3.png",  "ufo_anim.png",    "salto.wav",       "mortenemici.wav",
        "esplosione.wav",  "spalt.wav",       "suonocacca.wav",  "morteplayer.wav",
        "fire.wav",        "intro.ogg",       "musica.ogg",
    };
    for (const char* name : lengths) writeLine(report, bytesLine(name));
    writeLine(report, "lifeImage loaded: " + flag(lifeImage));
    writeLine(report, "oneUpImage loaded: " + flag(oneUpImage));
    writeLine(report, "zokAnim loaded: " + flag(zokAnim));
    writeLine(report, "zokImage loaded: " + flag(zokImage));
    writeLine(report, "gloopImage loaded: " + flag(gloopImage));
    writeLine(report, "animImage loaded: " + flag(animImage));
    writeLine(report, "hudFont loaded: " + flag(hudFont));
    writeLine(report, "bulletImage loaded: " + flag(bulletImage));
    writeLine(report, bytesLine("bulletexplo.png") + "; loaded: " + flag(bulletExploImage));
    writeLine(report, "airShotImage loaded: " + flag(airShotImage));
    writeLine(report, "verticalPoopImage loaded: " + flag(verticalPoopImage));
    writeLine(report, "poopImage loaded: " + flag(poopImage));
    writeLine(report, "slimeImg1 loaded: " + flag(slimeImg1));
    writeLine(report, "slimeImg2 loaded: " + flag(slimeImg2));
    writeLine(report, "slimeImg3 loaded: " + flag(slimeImg3));
    writeLine(report, "dragonBitImg1 loaded: " + flag(dragonBitImg1));
    writeLine(report, "dragonBitImg2 loaded: " + flag(dragonBitImg2));
    writeLine(report, "dragonBitImg3 loaded: " + flag(dragonBitImg3));
    writeLine(report, "massoImage loaded: " + flag(massoImage));
    writeLine(report, "lowRockImage loaded: " + flag(lowRockImage));
    writeLine(report, "tallRockImage loaded: " + flag(tallRockImage));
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
    for (Image** handle : {&lifeImage, &gameOverImage, &oneUpImage, &fuelImage, &fireUpImage,
                           &rocketImage, &missileImage, &zokAnim, &zokImage, &gloopImage, &animImage,
                           &polvereImage, &hudFont, &bulletImage, &bulletExploImage, &esplosioneImage,
                           &airShotImage, &ufoAnim, &ovnixAnim, &cautionImage, &taraAnim,
                           &spaceGhostAnim, &verticalPoopImage, &poopImage, &slimeImg1, &slimeImg2,
                           &slimeImg3, &dragonBitImg1, &dragonBitImg2, &dragonBitImg3, &massoImage,
                           &lowRockImage, &tallRockImage})
        setImage(*handle, nullptr);
    for (Image*& handle : palazzoImages) setImage(handle, nullptr);
    for (Image*& handle : taraImages) setImage(handle, nullptr);
    for (Image*& handle : spaceGhostParts) setImage(handle, nullptr);
    for (Image*& handle : frammentoImages) setImage(handle, nullptr);
}

int loadAssets() {
    setBlend(3);
    setHandle(0, 0);
    setColor(255, 255, 255);

    setFont(smallFont, loadImageFont("squared.ttf", 31, smoothFont));
    setFont(largeFont, loadImageFont("squared.ttf", 40, smoothFont));

    single(lifeImage, "vite.png");
    single(gameOverImage, "gameover.png");
    single(oneUpImage, "1up.png");
    single(fuelImage, "fuel.png");
    single(fireUpImage, "fireup.png");
    single(rocketImage, "rocket.png");
    single(missileImage, "missile.png");
    sheet(zokAnim, "zok_anim.png", 448, 294, 2);
    single(zokImage, "zok.png");
    single(gloopImage, "gloop.png");
    sheet(animImage, "rororu_anim.png", 256, 205, 8);
    single(polvereImage, "polvere.png");
    sheet(hudFont, "hud_font.png", 20, 20, 128);
    single(bulletImage, "bullet.png");
    single(bulletExploImage, "bulletexplo.png");
    single(esplosioneImage, "esplosione.png");
    single(airShotImage, "air.png");
    sheet(ufoAnim, "ufo_anim.png", 144, 110, 3);
    sheet(ovnixAnim, "ovnix_anim.png", 150, 132, 3);
    single(cautionImage, "caution.png");
    single(palazzoImages[0], "palazzo1.png");
    single(palazzoImages[1], "palazzo2.png");
    sheet(taraAnim, "tara_anim.png", 58, 145, 2);
    sheet(spaceGhostAnim, "spaceghost_anim.png", 120, 180, 2);
    for (int n = 1; n <= 5; n++)
        setImage(taraImages[n - 1], loadImage("tara" + intToString(n) + ".png", 0));
    single(spaceGhostParts[0], "spaceghost_head.png");
    single(spaceGhostParts[1], "spaceghost_leg.png");
    single(spaceGhostParts[2], "spaceghost_arm.png");
    single(verticalPoopImage, "verticalpoop.png");
    single(poopImage, "poop.png");
    single(slimeImg1, "slime1.png");
    single(slimeImg2, "slime2.png");
    single(slimeImg3, "slime3.png");
    single(dragonBitImg1, "dragon3.png");
    single(dragonBitImg2, "dragon1.png");
    single(dragonBitImg3, "dragon2.png");
    single(massoImage, "masso.png");
    if (massoImage)
        setImageHandle(massoImage, imageWidth(massoImage) * 0.5f, imageHeight(massoImage) * 0.5f);

    buildMassoProfileFromStore();

    single(lowRockImage, "rock_low.png");
    single(tallRockImage, "rock_tall.png");
    for (int n = 1; n <= 3; n++) {
        setImage(frammentoImages[n - 1], nullptr);
        setImage(frammentoImages[n - 1], loadImage("frammento" + intToString(n) + ".png", 0));
    }

    writeReport();
    return 1;
}
