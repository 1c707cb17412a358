// PNG decoding, images packed into atlas pages, and pixmaps.
//
// At start-up the PNGs are decoded ahead on a worker thread while the display and the fonts
// come up; each load takes its file's pixels from there, waiting for them if need be, so the
// game's view is the same: a load returns when its image is ready.
//
// All images of the open display share a few large atlas pages, so that sprites and shapes
// (drawn through each page's white block) land in the same batch. Every cell is packed on its
// own with a transparent border, so nearest sampling at a rotated or scaled cell's edge reads
// transparency rather than the neighbouring cell.
#include <png.h>

#include <cstring>
#include <memory>

#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
#define FANGORAMA_IMAGE_THREAD 1
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#endif

#include "platform/internal.h"
#include "platform/platform.h"

struct Image {
    int generation;  // the display the cells were uploaded to
    int width, height;
    float handleX, handleY;
    std::vector<TextureRef> pages;  // one per cell: the page it lives on
    std::vector<TexRect> cells;
};

struct Pixmap {
    int width, height;
    std::vector<uint32_t> argb;
};

namespace {

constexpr int pagePadding = 2;
constexpr int preferredPageSize = 2048;

struct Shelf {
    int y, height, used;
};

struct AtlasPage {
    TextureRef texture;
    std::vector<Shelf> shelves;
    int shelfBottom;  // first free row below the shelves
};

std::vector<std::unique_ptr<AtlasPage>> pages;

int pageSize() {
    SDL_RendererInfo info;
    int size = preferredPageSize;
    if (displayRenderer() && SDL_GetRendererInfo(displayRenderer(), &info) == 0) {
        if (info.max_texture_width > 0 && info.max_texture_width < size) size = info.max_texture_width;
        if (info.max_texture_height > 0 && info.max_texture_height < size) size = info.max_texture_height;
    }
    return size;
}

// Only what is drawn from is uploaded: the white block here, and each cell with its transparent
// border as it is packed; the rest of the page is never sampled.
AtlasPage* newPage(int width, int height) {
    auto page = std::make_unique<AtlasPage>();
    page->texture = createTexture(width, height, nullptr, false);
    if (!textureMade(page->texture)) return nullptr;
    std::vector<uint32_t> white(static_cast<size_t>(whiteBlock) * whiteBlock, 0xffffffffu);
    SDL_Rect whiteRect = {0, 0, whiteBlock, whiteBlock};
    updateTexture(page->texture, whiteRect, white.data());
    page->shelfBottom = 0;
    // The white block takes the first shelf's first slot.
    page->shelves.push_back(Shelf{0, whiteBlock + pagePadding, whiteBlock + pagePadding});
    page->shelfBottom = whiteBlock + pagePadding;
    pages.push_back(std::move(page));
    return pages.back().get();
}

// Finds room for a w x h block (padding included) on a shelf of the page.
bool placeOnPage(AtlasPage& page, int w, int h, int& outX, int& outY) {
    Shelf* best = nullptr;
    for (Shelf& shelf : page.shelves) {
        if (shelf.height < h || page.texture.width - shelf.used < w) continue;
        if (!best || shelf.height < best->height) best = &shelf;
    }
    // A shelf much taller than the block wastes less as a fresh shelf, if one fits.
    bool freshFits = page.shelfBottom + h <= page.texture.height && w <= page.texture.width;
    if (best && (best->height <= h * 2 || !freshFits)) {
        outX = best->used;
        outY = best->y;
        best->used += w;
        return true;
    }
    if (!freshFits) return false;
    page.shelves.push_back(Shelf{page.shelfBottom, h, w});
    outX = 0;
    outY = page.shelfBottom;
    page.shelfBottom += h;
    return true;
}

// Uploads one cell (a w x h window of the sheet at sx, sy) and returns where it went.
bool packCell(const std::vector<uint32_t>& sheet, int sheetWidth, int sx, int sy, int w, int h, TextureRef& outPage,
              TexRect& outRect) {
    int blockW = w + 2 * pagePadding, blockH = h + 2 * pagePadding;
    AtlasPage* target = nullptr;
    int x = 0, y = 0;
    for (auto& page : pages)
        if (placeOnPage(*page, blockW, blockH, x, y)) {
            target = page.get();
            break;
        }
    if (!target) {
        int size = pageSize();
        // A cell too big for a page gets a page of its own size.
        int pw = size, ph = size;
        if (blockW > size - whiteBlock - pagePadding || blockH > size - whiteBlock - pagePadding) {
            pw = blockW + whiteBlock + pagePadding;
            ph = blockH + whiteBlock + pagePadding;
        }
        target = newPage(pw, ph);
        if (!target || !placeOnPage(*target, blockW, blockH, x, y)) return false;
    }
    // The cell goes up inside its transparent border, which nearest sampling at its edges reads.
    std::vector<uint32_t> block(static_cast<size_t>(blockW) * blockH, 0);
    for (int row = 0; row < h; row++)
        std::memcpy(&block[static_cast<size_t>(row + pagePadding) * blockW + pagePadding],
                    &sheet[static_cast<size_t>(sy + row) * sheetWidth + sx], static_cast<size_t>(w) * 4);
    SDL_Rect blockRect = {x, y, blockW, blockH};
    updateTexture(target->texture, blockRect, block.data());
    outPage = target->texture;
    outRect = TexRect{x + pagePadding, y + pagePadding, w, h};
    return true;
}

Image* makeImage(const std::string& name, int cellWidth, int cellHeight, int first, int count) {
    if (!displayOpen()) return nullptr;
    int width = 0, height = 0;
    std::vector<uint32_t> argb;
    if (!decodePng(name, width, height, argb)) return nullptr;
    if (cellWidth <= 0) cellWidth = width;
    if (cellHeight <= 0) cellHeight = height;
    if (count <= 0 || first < 0) return nullptr;
    int across = width / cellWidth, down = height / cellHeight;
    if (static_cast<long long>(across) * down < static_cast<long long>(first) + count) return nullptr;
    auto image = std::make_unique<Image>();
    image->generation = displayGeneration();
    image->width = cellWidth;
    image->height = cellHeight;
    image->handleX = image->handleY = 0.0f;
    for (int i = first; i < first + count; i++) {
        TextureRef page;
        TexRect rect;
        if (!packCell(argb, width, (i % across) * cellWidth, (i / across) * cellHeight, cellWidth, cellHeight, page,
                      rect))
            return nullptr;
        image->pages.push_back(page);
        image->cells.push_back(rect);
    }
    return image.release();
}

}  // namespace

namespace {

bool decodePngFile(const EmbeddedFile* file, int& width, int& height, std::vector<uint32_t>& argb) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, file->data, static_cast<size_t>(file->length))) return false;
    // BGRA bytes are ARGB words on a little-endian machine.
    image.format = PNG_FORMAT_BGRA;
    if (image.width == 0 || image.height == 0 || image.width > 16384 || image.height > 16384) {
        png_image_free(&image);
        return false;
    }
    argb.assign(static_cast<size_t>(image.width) * image.height, 0);
    if (!png_image_finish_read(&image, nullptr, argb.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    return true;
}

#ifdef FANGORAMA_IMAGE_THREAD
// One file decoded ahead: the bytes it was decoded from (a file replaced since is decoded anew)
// and, once ready, its pixels until a load takes them.
struct AheadImage {
    std::string name;
    EmbeddedFile file;
    bool started = false, ready = false, taken = false, ok = false;
    int width = 0, height = 0;
    std::vector<uint32_t> argb;
};

std::mutex aheadLock;
std::condition_variable aheadReady;
std::deque<AheadImage> ahead;  // a deque: its items stay put while it grows
bool stopAhead = false;
bool aheadRunning = false;  // the worker has files still to go through

void stopDecodingAhead();

// Joined at the latest when the program ends (a thread still joinable then would end it
// abnormally).
struct AheadWorker {
    std::thread thread;
    ~AheadWorker() { stopDecodingAhead(); }
} aheadWorker;

void decodeAheadLoop() {
    std::unique_lock<std::mutex> lock(aheadLock);
    for (AheadImage& item : ahead) {
        if (stopAhead) break;
        if (item.taken) continue;  // a load got there first and decoded it itself
        item.started = true;
        EmbeddedFile file = item.file;
        lock.unlock();
        int width = 0, height = 0;
        std::vector<uint32_t> argb;
        bool ok = decodePngFile(&file, width, height, argb);
        lock.lock();
        item.ok = ok;
        item.width = width;
        item.height = height;
        item.argb = std::move(argb);
        item.ready = true;
        aheadReady.notify_all();
    }
    stopAhead = true;
    aheadRunning = false;
    aheadReady.notify_all();
}

void stopDecodingAhead() {
    {
        std::lock_guard<std::mutex> lock(aheadLock);
        stopAhead = true;
    }
    if (aheadWorker.thread.joinable()) aheadWorker.thread.join();
    ahead.clear();
    aheadRunning = false;
}

// The pixels of this file decoded ahead, waiting for them if the worker has them in hand. False
// when the caller is to decode the file itself: the worker has not reached it (the two then
// share the work), or it is not the file that was queued.
bool takeDecodedAhead(const std::string& name, const EmbeddedFile* file, int& width, int& height,
                      std::vector<uint32_t>& argb, bool& ok) {
    std::unique_lock<std::mutex> lock(aheadLock);
    for (AheadImage& item : ahead) {
        if (item.name != name || item.taken) continue;
        if (item.file.data != file->data || item.file.length != file->length) return false;
        if (!item.started) {
            item.taken = true;
            return false;
        }
        aheadReady.wait(lock, [&] { return item.ready || stopAhead; });
        item.taken = true;
        if (!item.ready) return false;
        ok = item.ok;
        width = item.width;
        height = item.height;
        argb = std::move(item.argb);
        return true;
    }
    return false;
}
#endif

}  // namespace

bool decodePng(const std::string& name, int& width, int& height, std::vector<uint32_t>& argb) {
    const EmbeddedFile* file = embeddedFind(name);
    if (!file) return false;
#ifdef FANGORAMA_IMAGE_THREAD
    bool ok = false;
    if (takeDecodedAhead(name, file, width, height, argb, ok)) return ok;
#endif
    return decodePngFile(file, width, height, argb);
}

void decodeImagesAhead() {
#ifdef FANGORAMA_IMAGE_THREAD
    stopDecodingAhead();
    stopAhead = false;
    for (const std::string& name : embeddedNames()) {
        if (name.size() < 4 || name.compare(name.size() - 4, 4, ".png") != 0) continue;
        AheadImage item;
        item.name = name;
        item.file = *embeddedFind(name);
        ahead.push_back(std::move(item));
    }
    if (!ahead.empty()) {
        aheadRunning = true;
        aheadWorker.thread = std::thread(decodeAheadLoop);
    }
#endif
}

void waitForImagesAhead() {
#ifdef FANGORAMA_IMAGE_THREAD
    std::unique_lock<std::mutex> lock(aheadLock);
    aheadReady.wait(lock, [] { return !aheadRunning; });
#endif
}

void stopImagesAhead() {
#ifdef FANGORAMA_IMAGE_THREAD
    stopDecodingAhead();
#endif
}

void releaseDisplayImages() {
    for (auto& page : pages) destroyTexture(page->texture);
    pages.clear();
}

Image* loadImage(const std::string& name, int flags) { return makeImage(name, 0, 0, 0, 1); }

Image* loadAnimImage(const std::string& name, int cellWidth, int cellHeight, int first, int count, int flags) {
    if (cellWidth <= 0 || cellHeight <= 0) return nullptr;
    return makeImage(name, cellWidth, cellHeight, first, count);
}

// The cells stay on the atlas page until the display closes; the page is shared.
void freeImage(Image* image) { delete image; }

void setImageHandle(Image* image, float x, float y) {
    if (!image) return;
    image->handleX = x;
    image->handleY = y;
}

float imageHandleX(Image* image) { return image ? image->handleX : 0.0f; }
float imageHandleY(Image* image) { return image ? image->handleY : 0.0f; }
int imageWidth(Image* image) { return image ? image->width : 0; }
int imageHeight(Image* image) { return image ? image->height : 0; }
int imageFrames(Image* image) { return image ? static_cast<int>(image->cells.size()) : 0; }

void drawImage(Image* image, float x, float y, int frame) {
    if (!image || !displayDrawing() || image->generation != displayGeneration()) return;
    if (frame < 0 || frame >= static_cast<int>(image->cells.size())) return;
    drawQuad(image->pages[frame], image->cells[frame], x, y, -image->handleX, -image->handleY,
             static_cast<float>(image->width), static_cast<float>(image->height));
}

Pixmap* loadPixmap(const std::string& name) {
    auto pixmap = std::make_unique<Pixmap>();
    if (!decodePng(name, pixmap->width, pixmap->height, pixmap->argb)) return nullptr;
    return pixmap.release();
}

void freePixmap(Pixmap* pixmap) { delete pixmap; }
int pixmapWidth(Pixmap* pixmap) { return pixmap ? pixmap->width : 0; }
int pixmapHeight(Pixmap* pixmap) { return pixmap ? pixmap->height : 0; }

uint32_t readPixel(Pixmap* pixmap, int x, int y) {
    if (!pixmap || x < 0 || y < 0 || x >= pixmap->width || y >= pixmap->height) return 0;
    return pixmap->argb[static_cast<size_t>(y) * pixmap->width + x];
}
