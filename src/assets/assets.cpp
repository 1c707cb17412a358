#include "assets/assets.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "base/maths.h"
#include "platform/platform.h"

Font* smallFont = nullptr;
Font* largeFont = nullptr;
#define FANGORAMA_DEFINE_IMAGE(handle, ...) Image* handle = nullptr;
#define FANGORAMA_NO_IMAGE(...)
FANGORAMA_IMAGES(FANGORAMA_DEFINE_IMAGE, FANGORAMA_NO_IMAGE)
Image* palazzoImages[2]{};
Image* taraImages[5]{};
Image* spaceGhostParts[3]{};
Image* frammentoImages[3]{};

#define FANGORAMA_IMAGE_ENTRY(handle, file, cellWidth, cellHeight, cells, report, bytesLine) \
    {&handle, file, #handle, cellWidth, cellHeight, cells, report, bytesLine},
#define FANGORAMA_IMAGE_IN_ENTRY(set, index, file, cellWidth, cellHeight, cells, report, bytesLine) \
    {&set[index], file, #set "[" #index "]", cellWidth, cellHeight, cells, report, bytesLine},
const ImageEntry imageTable[] = {FANGORAMA_IMAGES(FANGORAMA_IMAGE_ENTRY, FANGORAMA_IMAGE_IN_ENTRY)};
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

// The profile is built again only when masso.png's pixels differ from those it was last built
// from: a display switch loads the assets again, and the profile costs far more than the image.
void buildMassoProfileFromStore() {
    static std::vector<uint32_t> builtFrom;
    static int builtWidth = 0;
    static float built[360];
    Pixmap* pixmap = loadPixmap("masso.png");
    if (!pixmap) {
        builtFrom.clear();
        builtWidth = 0;
        for (float& r : massoProfile) r = 64.0f;
        return;
    }
    int width = pixmapWidth(pixmap);
    int height = pixmapHeight(pixmap);
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++) pixels[static_cast<size_t>(y) * width + x] = readPixel(pixmap, x, y);
    freePixmap(pixmap);
    if (pixels.empty() || width != builtWidth || pixels != builtFrom) {
        buildMassoProfile(pixels.data(), width, height, built);
        builtFrom = std::move(pixels);
        builtWidth = width;
    }
    std::copy(std::begin(built), std::end(built), std::begin(massoProfile));
}

std::string flag(const void* handle) { return handle ? "1" : "0"; }

// A sound the browser fetches after the title has no bytes yet when the report is written: it
// says so rather than 0 bytes, which would read as a missing file.
std::string bytesLine(const std::string& name) {
    int length = embeddedLength(name);
    if (length == 0 && soundFileComing(name)) return name + ": loaded later";
    return name + ": " + intToString(length) + " bytes";
}

// Written again only when its lines differ from those last written to that path (or the file
// is gone): a display switch loads the assets again, and says the same.
void writeReport() {
    std::vector<std::string> lines;
    lines.push_back(bytesLine("squared.ttf") + "; loaded: " + flag(smallFont));
    // The byte counts: the images that have such a line, in their order, then a few sounds.
    for (int line = 1; line <= imageTableCount; line++)
        for (const ImageEntry& entry : imageTable)
            if (entry.bytesLine == line) lines.push_back(bytesLine(entry.file));
    static const char* const sounds[] = {"salto.wav", "mortenemici.wav", "esplosione.wav",
                                         "spalt.wav", "suonocacca.wav",  "morteplayer.wav",
                                         "fire.wav",  "intro.ogg",       "musica.ogg"};
    for (const char* name : sounds) lines.push_back(bytesLine(name));
    for (const ImageEntry& entry : imageTable) {
        if (entry.report == ReportLoaded)
            lines.push_back(std::string(entry.name) + " loaded: " + flag(*entry.handle));
        else if (entry.report == ReportBytesAndLoaded)
            lines.push_back(bytesLine(entry.file) + "; loaded: " + flag(*entry.handle));
    }
    static std::string writtenPath;
    static std::vector<std::string> written;
    const std::string path = appDir() + "/resources_debug.txt";
    if (path == writtenPath && lines == written && pathExists(path)) return;
    writtenPath.clear();
    Stream* report = replaceFile(path);
    if (!report) return;
    for (const std::string& line : lines) writeLine(report, line);
    if (closeStream(report)) {
        writtenPath = path;
        written = std::move(lines);
    }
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
    setBlend(BlendAlpha);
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
