// PNG decoding, images packed into atlas pages, and pixmaps.
//
// All images of the open display share a few large atlas pages, so that sprites and shapes
// (drawn through each page's white block) land in the same batch. Every cell is packed on its
// own with a transparent border, so nearest sampling at a rotated or scaled cell's edge reads
// transparency rather than the neighbouring cell.
#include <png.h>

#include <cstring>
#include <memory>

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
    if (SDL_GetRendererInfo(displayRenderer(), &info) == 0) {
        if (info.max_texture_width > 0 && info.max_texture_width < size) size = info.max_texture_width;
        if (info.max_texture_height > 0 && info.max_texture_height < size) size = info.max_texture_height;
    }
    return size;
}

AtlasPage* newPage(int width, int height) {
    std::vector<uint32_t> blank(static_cast<size_t>(width) * height, 0);
    for (int y = 0; y < whiteBlock; y++)
        for (int x = 0; x < whiteBlock; x++) blank[static_cast<size_t>(y) * width + x] = 0xffffffffu;
    auto page = std::make_unique<AtlasPage>();
    page->texture = createTexture(width, height, blank.data(), false);
    if (!page->texture.texture) return nullptr;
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
bool packCell(const std::vector<uint32_t>& sheet, int sheetWidth, int sx, int sy, int w, int h,
              TextureRef& outPage, TexRect& outRect) {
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
    SDL_Rect rect = {x + pagePadding, y + pagePadding, w, h};
    SDL_UpdateTexture(target->texture.texture, &rect, &sheet[static_cast<size_t>(sy) * sheetWidth + sx],
                      sheetWidth * 4);
    outPage = target->texture;
    outRect = TexRect{rect.x, rect.y, w, h};
    return true;
}

Image* makeImage(const std::string& name, int cellWidth, int cellHeight, int first, int count) {
    if (!displayRenderer()) return nullptr;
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
        if (!packCell(argb, width, (i % across) * cellWidth, (i / across) * cellHeight, cellWidth,
                      cellHeight, page, rect))
            return nullptr;
        image->pages.push_back(page);
        image->cells.push_back(rect);
    }
    return image.release();
}

}  // namespace

bool decodePng(const std::string& name, int& width, int& height, std::vector<uint32_t>& argb) {
    const EmbeddedFile* file = embeddedFind(name);
    if (!file) return false;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, file->data, static_cast<size_t>(file->length)))
        return false;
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

void releaseDisplayImages() {
    for (auto& page : pages) destroyTexture(page->texture);
    pages.clear();
}

Image* loadImage(const std::string& name, int flags) { return makeImage(name, 0, 0, 0, 1); }

Image* loadAnimImage(const std::string& name, int cellWidth, int cellHeight, int first, int count,
                     int flags) {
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
