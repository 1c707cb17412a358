// The drawing state and the vertex batch. Every primitive is transformed on the CPU and
// appended to one batch; the batch goes to the renderer only when its texture, the clip or the
// blend mode changes, when a long run of opaque shapes starts or ends, and at present.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "base/maths.h"
#include "platform/platform.h"
#include "platform/video/video_internal.h"

namespace {

// Drawing state.
Uint8 colorR = 255, colorG = 255, colorB = 255;
float alpha = 1.0f;
SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
float rotation = 0.0f;
float scaleX = 1.0f, scaleY = 1.0f;
float handleX = 0.0f, handleY = 0.0f;
SDL_Rect clip = {0, 0, canvasWidth, canvasHeight};
// The transform's matrix, kept in step with rotation and scale.
float m00 = 1.0f, m01 = 0.0f, m10 = 0.0f, m11 = 1.0f;

// The batch, and where each primitive's indices start (a quad's six, or an oval's fan).
std::vector<SDL_Vertex> vertices;
std::vector<int> indices;
struct Primitive {
    int firstIndex;
    bool quad;
};
std::vector<Primitive> primitives;
TextureRef batchTexture = {nullptr, nullptr, 0, 0};  // none yet
// The batch holds opaque shapes only, drawn with no texture and no blending: the same pixels (an
// opaque colour blends to itself exactly), and a software OpenGL fills them much faster, with
// no texture to read and no canvas pixel to blend with. A run of opaque shapes at the end of a
// mixed batch becomes such a batch once it covers enough of the canvas to pay for a draw call.
bool batchSolid = false;
size_t runFirstPrimitive = 0;
float runArea = 0.0f;
constexpr float solidRunArea = 16384.0f;
float whiteU = 0.0f, whiteV = 0.0f;  // the batch texture's white block
bool batching = true;
bool clipApplied = false;

DrawStats counting = {0, 0};
DrawStats lastStats = {0, 0};

void updateMatrix() {
    double r = rotation * degToRad;
    float c = static_cast<float>(maths::cos(r)), s = static_cast<float>(maths::sin(r));
    m00 = scaleX * c;
    m01 = -scaleY * s;
    m10 = scaleX * s;
    m11 = scaleY * c;
}

SDL_Color vertexColor() {
    float a = alpha < 0.0f ? 0.0f : (alpha > 1.0f ? 1.0f : alpha);
    return SDL_Color{colorR, colorG, colorB, static_cast<Uint8>(a * 255.0f + 0.5f)};
}

void applyClip() {
    if (clipApplied) return;
    SDL_Rect rect = clip;
    if (rect.w < 0) rect.w = 0;
    if (rect.h < 0) rect.h = 0;
    if (displaySoftware())
        canvasSetClip(rect);
    else if (SDL_Renderer* r = displayRenderer())
        SDL_RenderSetClipRect(r, &rect);
    else
        return;
    clipApplied = true;
}

// Makes the batch ready for primitives on the given texture. Shapes never call this: they join
// whatever batch is open through its texture's white block.
void useTexture(const TextureRef* tex) {
    if (batchSolid) {
        drawFlush();
        batchSolid = false;
    }
    if (sameTexture(*tex, batchTexture)) return;
    if (textureMade(batchTexture)) drawFlush();
    batchTexture = *tex;
    whiteU = (whiteBlock * 0.5f) / tex->width;
    whiteV = (whiteBlock * 0.5f) / tex->height;
    // Shapes queued before the first texture are moved onto its white block.
    for (SDL_Vertex& v : vertices) v.tex_coord = SDL_FPoint{whiteU, whiteV};
}

// Whether a shape of this colour may go in the solid batch; one that may not ends it.
bool beginShape(SDL_Color color) {
    bool opaque = blend == SDL_BLENDMODE_NONE || (blend == SDL_BLENDMODE_BLEND && color.a == 255);
    if (batchSolid && !opaque) {
        drawFlush();
        batchSolid = false;
    }
    return opaque;
}

void drawBatchPart(size_t first, size_t end, bool solid);

// The run of opaque shapes at the end of the batch goes on as a solid batch; what came before it
// is drawn first.
void splitOffRun() {
    if (runFirstPrimitive > 0) {
        drawBatchPart(0, runFirstPrimitive, false);
        int firstIndex = primitives[runFirstPrimitive].firstIndex;
        int firstVertex = indices[static_cast<size_t>(firstIndex)];  // a primitive's first index is its first vertex
        vertices.erase(vertices.begin(), vertices.begin() + firstVertex);
        indices.erase(indices.begin(), indices.begin() + firstIndex);
        for (int& i : indices) i -= firstVertex;
        primitives.erase(primitives.begin(), primitives.begin() + static_cast<std::ptrdiff_t>(runFirstPrimitive));
        for (Primitive& p : primitives) p.firstIndex -= firstIndex;
    }
    batchSolid = true;
    runFirstPrimitive = 0;
    runArea = 0.0f;
}

// After each primitive; opaqueArea is the canvas area of an opaque shape, else 0.
void afterPrimitive(float opaqueArea = 0.0f) {
    counting.primitives++;
    if (!batchSolid) {
        if (opaqueArea <= 0.0f) {
            runFirstPrimitive = primitives.size();
            runArea = 0.0f;
        } else if ((runArea += opaqueArea) >= solidRunArea) {
            splitOffRun();
        }
    }
    if (!batching) drawFlush();
}

void pushVertex(float x, float y, SDL_Color color, float u, float v) {
    vertices.push_back(SDL_Vertex{SDL_FPoint{x, y}, color, SDL_FPoint{u, v}});
}

}  // namespace

void setColor(int r, int g, int b) {
    auto clampByte = [](int v) { return static_cast<Uint8>(v < 0 ? 0 : (v > 255 ? 255 : v)); };
    colorR = clampByte(r);
    colorG = clampByte(g);
    colorB = clampByte(b);
}

void setAlpha(float a) { alpha = a; }

void setBlend(int mode) {
    SDL_BlendMode next = SDL_BLENDMODE_BLEND;
    switch (mode) {
    case 1: next = SDL_BLENDMODE_NONE; break;  // solid
    case 4: next = SDL_BLENDMODE_ADD; break;   // light
    case 5: next = SDL_BLENDMODE_MOD; break;   // shade
    default: next = SDL_BLENDMODE_BLEND; break;
    }
    if (next == blend) return;
    drawFlush();
    blend = next;
}

void setRotation(float degrees) {
    rotation = degrees;
    updateMatrix();
}

void setScale(float sx, float sy) {
    scaleX = sx;
    scaleY = sy;
    updateMatrix();
}

void setHandle(float hx, float hy) {
    handleX = hx;
    handleY = hy;
}

bool plainTransform() {
    return m00 == 1.0f && m01 == 0.0f && m10 == 0.0f && m11 == 1.0f && handleX == std::floor(handleX) &&
           handleY == std::floor(handleY);
}

void currentHandle(float& hx, float& hy) {
    hx = handleX;
    hy = handleY;
}

void setViewport(int x, int y, int w, int h) {
    if (clip.x == x && clip.y == y && clip.w == w && clip.h == h) return;
    drawFlush();
    clip = SDL_Rect{x, y, w, h};
    clipApplied = false;
}

void drawResetDisplay() {
    vertices.clear();
    indices.clear();
    primitives.clear();
    batchTexture = TextureRef{nullptr, nullptr, 0, 0};
    batchSolid = false;
    runFirstPrimitive = 0;
    runArea = 0.0f;
    clip = SDL_Rect{0, 0, canvasWidth, canvasHeight};
    clipApplied = false;
}

namespace {

// Draws the batch's primitives first..end-1: solid, or on the batch texture.
void drawBatchPart(size_t first, size_t end, bool solid) {
    if (first >= end || !displayOpen()) return;
    applyClip();
    SDL_BlendMode mode = solid ? SDL_BLENDMODE_NONE : blend;
    int from = primitives[first].firstIndex;
    int to = end < primitives.size() ? primitives[end].firstIndex : static_cast<int>(indices.size());
    if (displaySoftware()) {
        canvasDrawTriangles(solid ? nullptr : batchTexture.pixels, mode, vertices.data(), indices.data() + from,
                            to - from);
    } else {
        SDL_Renderer* r = displayRenderer();
        SDL_Texture* texture = solid ? nullptr : batchTexture.texture;
        if (texture) SDL_SetTextureBlendMode(texture, mode);
        SDL_SetRenderDrawBlendMode(r, mode);
        SDL_RenderGeometry(r, texture, vertices.data(), static_cast<int>(vertices.size()), indices.data() + from,
                           to - from);
    }
    counting.drawCalls++;
}

}  // namespace

void drawFlush() {
    drawBatchPart(0, primitives.size(), batchSolid);
    vertices.clear();
    indices.clear();
    primitives.clear();
    runFirstPrimitive = 0;
    runArea = 0.0f;
}

void drawEndFrame() {
    drawFlush();
    lastStats = counting;
    counting = DrawStats{0, 0};
}

DrawStats lastFrameStats() { return lastStats; }

void setBatching(bool enabled) {
    drawFlush();
    batching = enabled;
}

// Appends the local rectangle (left, top, w, h) at (x, y), turned and scaled by the current
// transform, with the given texture coordinates.
static void pushQuad(float x, float y, float left, float top, float w, float h, float u0, float v0, float u1,
                     float v1) {
    SDL_Color color = vertexColor();
    int base = static_cast<int>(vertices.size());
    primitives.push_back(Primitive{static_cast<int>(indices.size()), true});
    float right = left + w, bottom = top + h;
    pushVertex(x + left * m00 + top * m01, y + left * m10 + top * m11, color, u0, v0);
    pushVertex(x + right * m00 + top * m01, y + right * m10 + top * m11, color, u1, v0);
    pushVertex(x + right * m00 + bottom * m01, y + right * m10 + bottom * m11, color, u1, v1);
    pushVertex(x + left * m00 + bottom * m01, y + left * m10 + bottom * m11, color, u0, v1);
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void drawQuad(const TextureRef& tex, const TexRect& cell, float x, float y, float left, float top, float w, float h) {
    useTexture(&tex);
    float u0 = static_cast<float>(cell.x) / tex.width, v0 = static_cast<float>(cell.y) / tex.height;
    float u1 = static_cast<float>(cell.x + cell.w) / tex.width;
    float v1 = static_cast<float>(cell.y + cell.h) / tex.height;
    pushQuad(x, y, left, top, w, h, u0, v0, u1, v1);
    afterPrimitive();
}

void drawRect(float x, float y, float w, float h) {
    if (!displayDrawing()) return;
    bool opaque = beginShape(vertexColor());
    pushQuad(x, y, -handleX, -handleY, w, h, whiteU, whiteV, whiteU, whiteV);
    afterPrimitive(opaque ? std::fabs(w * h * scaleX * scaleY) : 0.0f);
}

namespace {

constexpr int maxOvalSegments = 512;

struct UnitPoint {
    float cos, sin;
};

// The points of a circle of the given number of segments, worked out once per count (the
// game's own sine is exact but slow, and ovals are drawn by the hundred each frame).
const std::vector<UnitPoint>& unitCircle(int segments) {
    static std::vector<std::vector<UnitPoint>> circles(maxOvalSegments + 1);
    std::vector<UnitPoint>& circle = circles[static_cast<size_t>(segments)];
    if (circle.empty()) {
        for (int i = 0; i < segments; i++) {
            double a = 6.283185307179586 * i / segments;
            circle.push_back(UnitPoint{static_cast<float>(maths::cos(a)), static_cast<float>(maths::sin(a))});
        }
    }
    return circle;
}

}  // namespace

void drawOval(float x, float y, float w, float h) {
    if (!displayDrawing()) return;
    SDL_Color color = vertexColor();
    bool opaque = beginShape(color);
    // Enough segments that the chord never strays a visible fraction of a pixel from the curve,
    // even for an oval as wide as the screen.
    float extent = std::fabs(w * scaleX) + std::fabs(h * scaleY);
    int segments = static_cast<int>(maths::sqrt(extent) * 4.0f);
    if (segments < 16) segments = 16;
    if (segments > maxOvalSegments) segments = maxOvalSegments;
    float rx = w * 0.5f, ry = h * 0.5f;
    float cx = -handleX + rx, cy = -handleY + ry;
    int base = static_cast<int>(vertices.size());
    primitives.push_back(Primitive{static_cast<int>(indices.size()), false});
    pushVertex(x + cx * m00 + cy * m01, y + cx * m10 + cy * m11, color, whiteU, whiteV);
    const std::vector<UnitPoint>& circle = unitCircle(segments);
    for (int i = 0; i < segments; i++) {
        float u = cx + rx * circle[static_cast<size_t>(i)].cos;
        float v = cy + ry * circle[static_cast<size_t>(i)].sin;
        pushVertex(x + u * m00 + v * m01, y + u * m10 + v * m11, color, whiteU, whiteV);
    }
    for (int i = 0; i < segments; i++)
        indices.insert(indices.end(), {base, base + 1 + i, base + 1 + (i + 1) % segments});
    afterPrimitive(opaque ? std::fabs(0.7853982f * w * h * scaleX * scaleY) : 0.0f);
}

TextureRef createTexture(int width, int height, const uint32_t* argb, bool smooth) {
    TextureRef ref = {nullptr, nullptr, width, height};
    if (displaySoftware()) {
        ref.pixels = canvasCreateTexture(width, height, argb, smooth);
        return ref;
    }
    SDL_Renderer* r = displayRenderer();
    if (!r) return ref;
    ref.texture = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, width, height);
    if (!ref.texture) return ref;
    SDL_SetTextureBlendMode(ref.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(ref.texture, smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    if (argb) SDL_UpdateTexture(ref.texture, nullptr, argb, width * 4);
    return ref;
}

void updateTexture(const TextureRef& tex, const SDL_Rect& rect, const uint32_t* argb) {
    if (tex.pixels) canvasUpdateTexture(tex.pixels, rect, argb, rect.w);
    if (tex.texture) SDL_UpdateTexture(tex.texture, &rect, argb, rect.w * 4);
}

void destroyTexture(TextureRef& tex) {
    if (!textureMade(tex)) return;
    if (sameTexture(tex, batchTexture)) {
        drawFlush();
        batchTexture = TextureRef{nullptr, nullptr, 0, 0};
    }
    if (tex.texture) SDL_DestroyTexture(tex.texture);
    if (tex.pixels) canvasDestroyTexture(tex.pixels);
    tex.texture = nullptr;
    tex.pixels = nullptr;
}
