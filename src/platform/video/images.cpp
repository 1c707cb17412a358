// PNG decoding, images packed into atlas pages, and pixmaps.
//
// At start-up the PNGs are decoded ahead on a worker thread while the display and the fonts
// come up; each load takes its file's pixels from there, waiting for them if need be, so the
// game's view is the same: a load returns when its image is ready.
//
// All images of the open display share a few large atlas pages, so that sprites and shapes
// (drawn through each page's white block) land in the same batch. Every cell is packed on its
// own with a transparent border, so nearest sampling at a rotated or scaled cell's edge reads
// transparency rather than the neighbouring cell. The game's images are loaded as one batch and
// packed together at its end, which lets their page be half the size.
#include <png.h>

#include <algorithm>
#include <cstring>
#include <memory>

#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
#define FANGORAMA_IMAGE_THREAD 1
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#endif

#include "platform/platform.h"
#include "platform/video/video_internal.h"

// What an image was loaded from: the same file's bytes cut the same way give the same cells.
struct ImageSource {
    std::string name;
    EmbeddedFile file;
    int cellWidth, cellHeight, first, count;  // as asked
    bool operator==(const ImageSource& o) const {
        return name == o.name && file.data == o.file.data && file.length == o.file.length && cellWidth == o.cellWidth &&
               cellHeight == o.cellHeight && first == o.first && count == o.count;
    }
};

struct Image {
    ImageSource source;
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

// The top of what is packed over [x, x + width): free from row y down.
struct SkylineStep {
    int x, width, y;
};

struct AtlasPage {
    TextureRef texture;  // not made yet for a page opened during a batch
    int width, height;
    std::vector<SkylineStep> skyline;  // left to right, covering the page's width
};

std::vector<std::unique_ptr<AtlasPage>> pages;

// A cell loaded during a batch waits to be packed at the batch's end, with the sheet it is cut
// from (shared by the sheet's cells, not copied).
struct HeldCell {
    Image* image;
    int index;  // its frame
    std::shared_ptr<const std::vector<uint32_t>> sheet;
    int sheetWidth, sx, sy, w, h;
};

bool batching = false;
std::vector<HeldCell> heldCells;

// The images whose cells are on the pages, kept with the pages: a display reopened on the same
// pages (a switch between the window and full screen) loads them again from here, without
// decoding or uploading anything.
std::vector<Image> packedImages;
std::vector<Image*> heldPacked;  // taken from there during a batch: drawn from its end on

void rememberPacked(const Image& image) {
    for (const TextureRef& page : image.pages)
        if (!textureMade(page)) return;
    for (const Image& packed : packedImages)
        if (packed.source == image.source) return;
    packedImages.push_back(image);
}

const Image* findPacked(const ImageSource& source) {
    for (const Image& packed : packedImages)
        if (packed.source == source) return &packed;
    return nullptr;
}

int pageSize() {
    SDL_RendererInfo info;
    int size = preferredPageSize;
    if (displayRenderer() && SDL_GetRendererInfo(displayRenderer(), &info) == 0) {
        if (info.max_texture_width > 0 && info.max_texture_width < size) size = info.max_texture_width;
        if (info.max_texture_height > 0 && info.max_texture_height < size) size = info.max_texture_height;
    }
    return size;
}

// The row under the highest step of [from, from + w): where a block put there would start.
int restingRow(const AtlasPage& page, size_t from, int w) {
    int row = 0;
    for (size_t i = from; i < page.skyline.size() && w > 0; i++) {
        row = std::max(row, page.skyline[i].y);
        w -= page.skyline[i].width;
    }
    return row;
}

// Finds room for a w x h block (padding included): the place where its bottom is highest, the
// leftmost of those, starting at a step of the skyline.
bool placeOnPage(AtlasPage& page, int w, int h, int& outX, int& outY) {
    int bestBottom = 0, bestX = -1, bestY = 0;
    for (size_t i = 0; i < page.skyline.size(); i++) {
        int x = page.skyline[i].x;
        if (x + w > page.width) break;
        int y = restingRow(page, i, w);
        if (y + h > page.height) continue;
        if (bestX < 0 || y + h < bestBottom) {
            bestBottom = y + h;
            bestX = x;
            bestY = y;
        }
    }
    if (bestX < 0) return false;
    // The block's top edge becomes a step; the steps it covers go, or keep what sticks out.
    std::vector<SkylineStep> next;
    for (const SkylineStep& step : page.skyline) {
        int stepEnd = step.x + step.width;
        if (stepEnd <= bestX || step.x >= bestX + w) {
            next.push_back(step);
            continue;
        }
        if (step.x < bestX) next.push_back(SkylineStep{step.x, bestX - step.x, step.y});
        if (step.x <= bestX) next.push_back(SkylineStep{bestX, w, bestBottom});
        if (stepEnd > bestX + w) next.push_back(SkylineStep{bestX + w, stepEnd - bestX - w, step.y});
    }
    // Neighbouring steps at the same row are one.
    page.skyline.clear();
    for (const SkylineStep& step : next) {
        if (!page.skyline.empty() && page.skyline.back().y == step.y)
            page.skyline.back().width += step.width;
        else
            page.skyline.push_back(step);
    }
    outX = bestX;
    outY = bestY;
    return true;
}

// A page with the white block (that untextured shapes sample) in its top left corner.
AtlasPage* openPage(int width, int height) {
    auto page = std::make_unique<AtlasPage>();
    page->texture = TextureRef{nullptr, nullptr, width, height};
    page->width = width;
    page->height = height;
    page->skyline.push_back(SkylineStep{0, width, 0});
    int x = 0, y = 0;
    placeOnPage(*page, whiteBlock + pagePadding, whiteBlock + pagePadding, x, y);
    pages.push_back(std::move(page));
    return pages.back().get();
}

// Only what is drawn from is uploaded: the white block here, and each cell with its transparent
// border as it is packed; the rest of the page is never sampled.
bool makePageTexture(AtlasPage& page) {
    page.texture = createTexture(page.width, page.height, nullptr, false);
    if (!textureMade(page.texture)) return false;
    std::vector<uint32_t> white(static_cast<size_t>(whiteBlock) * whiteBlock, 0xffffffffu);
    SDL_Rect whiteRect = {0, 0, whiteBlock, whiteBlock};
    updateTexture(page.texture, whiteRect, white.data());
    return true;
}

// Places a block on the first page with room, or on a new page of the given size (of the
// block's own size when it is larger). The page is null when nothing could hold it.
AtlasPage* placeBlock(int blockW, int blockH, int& x, int& y) {
    for (auto& page : pages)
        if (placeOnPage(*page, blockW, blockH, x, y)) return page.get();
    int size = pageSize();
    int pw = size, ph = size;
    if (blockW > size - whiteBlock - pagePadding || blockH > size - whiteBlock - pagePadding) {
        pw = blockW + whiteBlock + pagePadding;
        ph = blockH + whiteBlock + pagePadding;
    }
    AtlasPage* page = openPage(pw, ph);
    if (!placeOnPage(*page, blockW, blockH, x, y)) return nullptr;
    return page;
}

// Uploads the cell (a w x h window of the sheet at sx, sy) inside its transparent border, which
// nearest sampling at its edges reads, with its top left corner at x, y. The block is built in
// one buffer kept for all cells: fresh memory for each would cost a page fault per 4 KB.
void uploadCell(AtlasPage& page, int x, int y, const std::vector<uint32_t>& sheet, int sheetWidth, int sx, int sy,
                int w, int h, TextureRef& outPage, TexRect& outRect) {
    static std::vector<uint32_t> block;
    int blockW = w + 2 * pagePadding, blockH = h + 2 * pagePadding;
    block.assign(static_cast<size_t>(blockW) * blockH, 0);
    for (int row = 0; row < h; row++)
        std::memcpy(&block[static_cast<size_t>(row + pagePadding) * blockW + pagePadding],
                    &sheet[static_cast<size_t>(sy + row) * sheetWidth + sx], static_cast<size_t>(w) * 4);
    SDL_Rect blockRect = {x, y, blockW, blockH};
    updateTexture(page.texture, blockRect, block.data());
    outPage = page.texture;
    outRect = TexRect{x + pagePadding, y + pagePadding, w, h};
}

// Packs and uploads one cell at once (outside a batch).
bool packCell(const std::vector<uint32_t>& sheet, int sheetWidth, int sx, int sy, int w, int h, TextureRef& outPage,
              TexRect& outRect) {
    int x = 0, y = 0;
    AtlasPage* page = placeBlock(w + 2 * pagePadding, h + 2 * pagePadding, x, y);
    if (!page || (!textureMade(page->texture) && !makePageTexture(*page))) return false;
    uploadCell(*page, x, y, sheet, sheetWidth, sx, sy, w, h, outPage, outRect);
    return true;
}

int powerOfTwoAtLeast(int n) {
    int p = 1;
    while (p < n) p *= 2;
    return p;
}

Image* makeImage(const std::string& name, int cellWidth, int cellHeight, int first, int count) {
    if (!displayOpen()) return nullptr;
    const EmbeddedFile* file = embeddedFind(name);
    if (!file) return nullptr;
    ImageSource source{name, *file, cellWidth, cellHeight, first, count};
    if (const Image* packed = findPacked(source)) {
        auto image = std::make_unique<Image>(*packed);
        image->generation = displayGeneration();
        image->handleX = image->handleY = 0.0f;
        if (batching) {
            std::fill(image->pages.begin(), image->pages.end(), TextureRef{nullptr, nullptr, 0, 0});
            heldPacked.push_back(image.get());
        }
        return image.release();
    }
    int width = 0, height = 0;
    std::vector<uint32_t> argb;
    if (!decodePng(name, width, height, argb)) return nullptr;
    if (cellWidth <= 0) cellWidth = width;
    if (cellHeight <= 0) cellHeight = height;
    if (count <= 0 || first < 0) return nullptr;
    int across = width / cellWidth, down = height / cellHeight;
    if (static_cast<long long>(across) * down < static_cast<long long>(first) + count) return nullptr;
    auto image = std::make_unique<Image>();
    image->source = source;
    image->generation = displayGeneration();
    image->width = cellWidth;
    image->height = cellHeight;
    image->handleX = image->handleY = 0.0f;
    image->pages.resize(static_cast<size_t>(count), TextureRef{nullptr, nullptr, 0, 0});
    image->cells.resize(static_cast<size_t>(count), TexRect{0, 0, 0, 0});
    std::shared_ptr<const std::vector<uint32_t>> sheet;
    if (batching) sheet = std::make_shared<const std::vector<uint32_t>>(std::move(argb));
    for (int i = 0; i < count; i++) {
        int sx = ((first + i) % across) * cellWidth, sy = ((first + i) / across) * cellHeight;
        if (batching) {
            heldCells.push_back(HeldCell{image.get(), i, sheet, width, sx, sy, cellWidth, cellHeight});
        } else if (!packCell(argb, width, sx, sy, cellWidth, cellHeight, image->pages[static_cast<size_t>(i)],
                             image->cells[static_cast<size_t>(i)])) {
            return nullptr;
        }
    }
    if (!batching) rememberPacked(*image);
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
        // Images still on the pages of a parked display load from there.
        const EmbeddedFile* file = embeddedFind(name);
        if (std::any_of(packedImages.begin(), packedImages.end(), [&](const Image& packed) {
                return packed.source.name == name && packed.source.file.data == file->data;
            }))
            continue;
        AheadImage item;
        item.name = name;
        item.file = *file;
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

void endDisplayImages() {
    // Held cells belong to the display that is closing.
    heldCells.clear();
    heldPacked.clear();
    batching = false;
}

void releaseDisplayImages() {
    endDisplayImages();
    for (auto& page : pages) destroyTexture(page->texture);
    pages.clear();
    packedImages.clear();
}

Image* loadImage(const std::string& name, int flags) { return makeImage(name, 0, 0, 0, 1); }

Image* loadAnimImage(const std::string& name, int cellWidth, int cellHeight, int first, int count, int flags) {
    if (cellWidth <= 0 || cellHeight <= 0) return nullptr;
    return makeImage(name, cellWidth, cellHeight, first, count);
}

// The cells stay on the atlas page until the display closes; the page is shared.
void freeImage(Image* image) {
    if (!image) return;
    heldCells.erase(std::remove_if(heldCells.begin(), heldCells.end(),
                                   [image](const HeldCell& cell) { return cell.image == image; }),
                    heldCells.end());
    heldPacked.erase(std::remove(heldPacked.begin(), heldPacked.end(), image), heldPacked.end());
    delete image;
}

void beginImageBatch() {
    endImageBatch();
    batching = true;
}

// Tallest first, each block goes where its bottom is highest: the batch fills about a third
// less page than packing the cells in load order. A page opened here is made only as tall as
// what it holds needs (a power of two, so texture coordinates stay exact), which saves its
// driver the clearing of rows that are never used.
bool endImageBatch() {
    if (!batching) return true;
    batching = false;
    std::vector<HeldCell> held = std::move(heldCells);
    heldCells.clear();
    std::stable_sort(held.begin(), held.end(),
                     [](const HeldCell& a, const HeldCell& b) { return a.h != b.h ? a.h > b.h : a.w > b.w; });
    struct Place {
        AtlasPage* page;
        int x, y;
    };
    std::vector<Place> places;
    for (const HeldCell& cell : held) {
        Place place{nullptr, 0, 0};
        place.page = placeBlock(cell.w + 2 * pagePadding, cell.h + 2 * pagePadding, place.x, place.y);
        places.push_back(place);
    }
    bool ok = true;
    for (auto& page : pages) {
        if (textureMade(page->texture)) continue;
        int used = 0;
        for (const SkylineStep& step : page->skyline) used = std::max(used, step.y);
        page->height = std::min(page->height, powerOfTwoAtLeast(used));
        if (!makePageTexture(*page)) ok = false;
    }
    for (size_t i = 0; i < held.size(); i++) {
        const HeldCell& cell = held[i];
        const Place& place = places[i];
        if (!place.page || !textureMade(place.page->texture)) {
            ok = false;
            continue;
        }
        uploadCell(*place.page, place.x, place.y, *cell.sheet, cell.sheetWidth, cell.sx, cell.sy, cell.w, cell.h,
                   cell.image->pages[static_cast<size_t>(cell.index)],
                   cell.image->cells[static_cast<size_t>(cell.index)]);
    }
    for (const HeldCell& cell : held)
        if (cell.index == 0) rememberPacked(*cell.image);
    for (Image* image : heldPacked)
        if (const Image* packed = findPacked(image->source)) image->pages = packed->pages;
    heldPacked.clear();
    return ok;
}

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
    // A cell of a batch that is still open, or whose page could not be made, draws nothing.
    if (!textureMade(image->pages[static_cast<size_t>(frame)])) return;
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
