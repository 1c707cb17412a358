// The headless software canvas: triangles drawn into an ARGB buffer the way the desktop's OpenGL
// renderer draws them, so a headless picture is the desktop's picture.
//
// - Coverage: a pixel is drawn when its centre lies inside the triangle; a centre exactly on an
//   edge counts for left and bottom edges only (the renderer's rule on a window, whose rows run
//   bottom up), so two triangles sharing an edge never both draw a pixel. Corners are snapped to
//   1/256 pixel and edges tested in exact integers.
// - Textures are sampled at the pixel centre, nearest or bilinear, clamped to the edge, and
//   tinted by the vertex colour.
// - Blending as the renderer sets it up: blend (alpha over), add, modulate or none, each channel
//   rounded to the nearest level.
// Upright quads (two triangles of a rectangle, as every sprite and box is) and ovals (fans of
// triangles around their centre) take faster paths that draw the same pixels row by row. An empty
// clip draws nothing (the game never sets one).
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/video/video_internal.h"

namespace {

int canvasW = 0, canvasH = 0;
std::vector<uint32_t> back;  // the frame being drawn
SDL_Rect clip = {0, 0, 0, 0};
// After a present the back buffer holds an older frame: a frame drawn without clearing first
// starts from the presented one, as the canvas always kept its pixels.
const std::vector<uint32_t>* presentedFrame = nullptr;
bool backStale = false;
bool shapePathsEnabled = true;

constexpr int64_t subpixel = 256;  // corners snap to 1/256 pixel
constexpr int64_t half = subpixel / 2;
constexpr float farthest = 1 << 20;  // corners beyond this many pixels are not drawn

void readyBack() {
    if (!backStale) return;
    if (presentedFrame && presentedFrame->size() == back.size()) back = *presentedFrame;
    backStale = false;
}

// round(x / 255) for 0 <= x <= 255 * 255.
inline uint32_t div255(uint32_t x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

inline uint32_t channel(uint32_t argb, int shift) { return (argb >> shift) & 255u; }

inline uint32_t pack(uint32_t a, uint32_t r, uint32_t g, uint32_t b) { return (a << 24) | (r << 16) | (g << 8) | b; }

inline uint32_t colourWord(SDL_Color c) { return pack(c.a, c.r, c.g, c.b); }

// A texel tinted by the vertex colour.
inline uint32_t tint(uint32_t texel, uint32_t colour) {
    if (colour == 0xffffffffu) return texel;
    return pack(div255(channel(texel, 24) * channel(colour, 24)), div255(channel(texel, 16) * channel(colour, 16)),
                div255(channel(texel, 8) * channel(colour, 8)), div255(channel(texel, 0) * channel(colour, 0)));
}

inline void blendPixel(uint32_t& dst, uint32_t src, SDL_BlendMode mode) {
    uint32_t sa = src >> 24;
    switch (mode) {
    case SDL_BLENDMODE_NONE: dst = src; return;
    case SDL_BLENDMODE_ADD: {
        if (sa == 0) return;
        auto add = [&](int shift) { return std::min(255u, channel(dst, shift) + div255(channel(src, shift) * sa)); };
        dst = pack(dst >> 24, add(16), add(8), add(0));
        return;
    }
    case SDL_BLENDMODE_MOD: {
        auto mul = [&](int shift) { return div255(channel(dst, shift) * channel(src, shift)); };
        dst = pack(dst >> 24, mul(16), mul(8), mul(0));
        return;
    }
    default: {
        if (sa == 255) {
            dst = src;
            return;
        }
        if (sa == 0) return;
        uint32_t keep = 255 - sa;
        auto over = [&](int shift) { return div255(channel(src, shift) * sa) + div255(channel(dst, shift) * keep); };
        dst = pack(sa + div255((dst >> 24) * keep), over(16), over(8), over(0));
        return;
    }
    }
}

// One colour over a row span.
void fillSpan(uint32_t* row, int x0, int x1, uint32_t src, SDL_BlendMode mode) {
    bool replaces = mode == SDL_BLENDMODE_NONE || (mode == SDL_BLENDMODE_BLEND && (src >> 24) == 255);
    if (replaces) {
        std::fill(row + x0, row + x1, src);
        return;
    }
    if (mode == SDL_BLENDMODE_BLEND && (src >> 24) == 0) return;
    for (int x = x0; x < x1; x++) blendPixel(row[x], src, mode);
}

inline int64_t floorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

inline int64_t ceilDiv(int64_t a, int64_t b) { return -floorDiv(-a, b); }

// The first pixel whose centre lies at or past a snapped edge.
inline int64_t firstPixelFrom(int64_t edge) { return ceilDiv(edge - half, subpixel); }
// The first pixel whose centre lies past a snapped edge.
inline int64_t firstPixelAfter(int64_t edge) { return floorDiv(edge - half, subpixel) + 1; }

inline bool inRange(const SDL_FPoint& p) { return std::fabs(p.x) < farthest && std::fabs(p.y) < farthest; }

inline int64_t snap(float v) { return static_cast<int64_t>(std::llround(static_cast<double>(v) * subpixel)); }

// Texel fetches at a texture coordinate in texels (texel centres at n + 0.5), clamped to the edge.
inline int nearestIndex(double s, int size) {
    if (!(s >= 0.0)) return 0;
    if (s >= size) return size - 1;
    return static_cast<int>(s);
}

inline uint32_t texelNearest(const CanvasTexture& tex, double s, double t) {
    return tex.argb[static_cast<size_t>(nearestIndex(t, tex.height)) * tex.width + nearestIndex(s, tex.width)];
}

// The two texels a bilinear fetch mixes along one axis, and the second one's weight in 1/256ths,
// as a graphics card keeps it.
struct LinearTap {
    int first, second;
    uint32_t weight;
};

LinearTap linearTap(double s, int size) {
    if (std::isnan(s)) s = 0.0;
    s -= 0.5;
    double whole = std::floor(s);
    uint32_t weight = static_cast<uint32_t>((s - whole) * 256.0);
    double clamped = std::clamp(whole, -1.0, static_cast<double>(size));
    int i = static_cast<int>(clamped);
    return LinearTap{std::clamp(i, 0, size - 1), std::clamp(i + 1, 0, size - 1), weight};
}

uint32_t texelLinear(const CanvasTexture& tex, const LinearTap& across, const LinearTap& down) {
    const uint32_t* upper = &tex.argb[static_cast<size_t>(down.first) * tex.width];
    const uint32_t* lower = &tex.argb[static_cast<size_t>(down.second) * tex.width];
    uint32_t a = upper[across.first], b = upper[across.second], c = lower[across.first], d = lower[across.second];
    if (a == b && a == c && a == d) return a;  // inside a flat area, as most of a glyph's box is
    uint32_t ws = across.weight, wt = down.weight;
    auto mix = [&](int shift) {
        uint32_t top = channel(a, shift) * (256 - ws) + channel(b, shift) * ws;
        uint32_t bottom = channel(c, shift) * (256 - ws) + channel(d, shift) * ws;
        return (top * (256 - wt) + bottom * wt + 32768) >> 16;
    };
    return pack(mix(24), mix(16), mix(8), mix(0));
}

inline uint32_t sample(const CanvasTexture& tex, double s, double t) {
    if (!tex.smooth) return texelNearest(tex, s, t);
    return texelLinear(tex, linearTap(s, tex.width), linearTap(t, tex.height));
}

// The one colour a shape whose corners all sample the same texel (or no texture) draws with.
uint32_t flatColour(const CanvasTexture* tex, const SDL_Vertex& corner) {
    uint32_t colour = colourWord(corner.color);
    if (!tex) return colour;
    return tint(sample(*tex, corner.tex_coord.x * tex->width, corner.tex_coord.y * tex->height), colour);
}

// A texture coordinate (in texels) as a plane over the canvas: value = base + dx * x + dy * y.
struct Plane {
    double base, dx, dy;
};

Plane planeThrough(const double (&x)[3], const double (&y)[3], const double (&value)[3]) {
    double det = (x[1] - x[0]) * (y[2] - y[0]) - (x[2] - x[0]) * (y[1] - y[0]);
    double dx = ((value[1] - value[0]) * (y[2] - y[0]) - (value[2] - value[0]) * (y[1] - y[0])) / det;
    double dy = ((value[2] - value[0]) * (x[1] - x[0]) - (value[1] - value[0]) * (x[2] - x[0])) / det;
    return Plane{value[0] - dx * x[0] - dy * y[0], dx, dy};
}

// An edge of a convex shape whose corners run so that inside, every edge function is positive:
// from (ax, ay) by (dx, dy), in 1/256 pixel. A centre on an edge counts only for a left edge
// (running up) or a bottom one (flat, running left).
struct Edge {
    int64_t ax, ay, dx, dy, bias;
    int64_t low, high;  // the rows' centres it spans
    double inverse;     // 1 / -dy, for the estimates
};

Edge edgeBetween(int64_t ax, int64_t ay, int64_t bx, int64_t by) {
    int64_t dx = bx - ax, dy = by - ay;
    bool counts = dy < 0 || (dy == 0 && dx < 0);
    return Edge{ax,
                ay,
                dx,
                dy,
                counts ? 0 : 1,
                std::min(ay, by),
                std::max(ay, by),
                dy != 0 ? -1.0 / static_cast<double>(dy) : 0.0};
}

// The pixels of one row inside a convex shape, within [first, last] (the clip); false when
// none. Only the edges spanning the row's centre bound it: in a convex shape the others hold
// for the whole row.
bool rowSpan(const Edge* edges, size_t count, int64_t row, int64_t& first, int64_t& last) {
    int64_t yc = row * subpixel + half;
    for (size_t i = 0; i < count; i++) {
        const Edge& e = edges[i];
        if (yc < e.low || yc > e.high) continue;
        // The edge function at centre xc of this row, a * xc + b, is to be at least the bias.
        int64_t a = -e.dy, b = e.dx * (yc - e.ay) + e.dy * e.ax;
        if (a == 0) {
            if (b < e.bias) return false;
            continue;
        }
        auto inside = [&](int64_t x) { return a * (x * subpixel + half) + b >= e.bias; };
        // Estimated in floating point, then settled exactly (the test is monotonic along x).
        double estimate = (static_cast<double>(e.bias - b) * e.inverse - half) / subpixel;
        estimate = std::clamp(estimate, static_cast<double>(first - 2), static_cast<double>(last + 2));
        if (a > 0) {
            int64_t x = std::clamp(static_cast<int64_t>(std::ceil(estimate)), first, last + 1);
            while (x > first && inside(x - 1)) x--;
            while (x <= last && !inside(x)) x++;
            first = x;
        } else {
            int64_t x = std::clamp(static_cast<int64_t>(std::floor(estimate)), first - 1, last);
            while (x < last && inside(x + 1)) x++;
            while (x >= first && !inside(x)) x--;
            last = x;
        }
        if (first > last) return false;
    }
    return true;
}

// The rows whose centres may lie in a shape spanning [low, high] (1/256 pixel), within the clip.
void rowsOf(int64_t low, int64_t high, int64_t& top, int64_t& bottom) {
    top = std::max<int64_t>(firstPixelFrom(low), clip.y);
    bottom = std::min<int64_t>(floorDiv(high - half, subpixel), clip.y + clip.h - 1);
}

void drawTriangle(const SDL_Vertex* v0, const SDL_Vertex* v1, const SDL_Vertex* v2, const CanvasTexture* tex,
                  SDL_BlendMode mode) {
    if (!inRange(v0->position) || !inRange(v1->position) || !inRange(v2->position)) return;
    int64_t px[3] = {snap(v0->position.x), snap(v1->position.x), snap(v2->position.x)};
    int64_t py[3] = {snap(v0->position.y), snap(v1->position.y), snap(v2->position.y)};
    int64_t area = (px[1] - px[0]) * (py[2] - py[0]) - (py[1] - py[0]) * (px[2] - px[0]);
    if (area == 0) return;
    const SDL_Vertex* vs[3] = {v0, v1, v2};
    if (area < 0) {
        std::swap(px[1], px[2]);
        std::swap(py[1], py[2]);
        std::swap(vs[1], vs[2]);
    }
    Edge edges[3];
    for (int i = 0; i < 3; i++) edges[i] = edgeBetween(px[i], py[i], px[(i + 1) % 3], py[(i + 1) % 3]);
    int64_t top, bottom;
    rowsOf(std::min({py[0], py[1], py[2]}), std::max({py[0], py[1], py[2]}), top, bottom);

    uint32_t colour = colourWord(vs[0]->color);
    bool flat = !tex || (vs[0]->tex_coord.x == vs[1]->tex_coord.x && vs[0]->tex_coord.x == vs[2]->tex_coord.x &&
                         vs[0]->tex_coord.y == vs[1]->tex_coord.y && vs[0]->tex_coord.y == vs[2]->tex_coord.y);
    uint32_t flatSource = flatColour(tex, *vs[0]);
    Plane sPlane{}, tPlane{};
    if (!flat) {
        double x[3], y[3], s[3], t[3];
        for (int i = 0; i < 3; i++) {
            x[i] = static_cast<double>(px[i]) / subpixel;
            y[i] = static_cast<double>(py[i]) / subpixel;
            s[i] = static_cast<double>(vs[i]->tex_coord.x) * tex->width;
            t[i] = static_cast<double>(vs[i]->tex_coord.y) * tex->height;
        }
        sPlane = planeThrough(x, y, s);
        tPlane = planeThrough(x, y, t);
    }

    for (int64_t row = top; row <= bottom; row++) {
        int64_t first = clip.x, last = clip.x + clip.w - 1;
        if (!rowSpan(edges, 3, row, first, last)) continue;
        uint32_t* line = &back[static_cast<size_t>(row) * canvasW];
        if (flat) {
            fillSpan(line, static_cast<int>(first), static_cast<int>(last) + 1, flatSource, mode);
            continue;
        }
        double ycf = static_cast<double>(row) + 0.5;
        double sRow = sPlane.base + sPlane.dy * ycf, tRow = tPlane.base + tPlane.dy * ycf;
        for (int64_t x = first; x <= last; x++) {
            double xcf = static_cast<double>(x) + 0.5;
            blendPixel(line[x], tint(sample(*tex, sRow + sPlane.dx * xcf, tRow + tPlane.dx * xcf), colour), mode);
        }
    }
}

// A fan of one-colour triangles around a centre inside it (an oval) covers the convex polygon of
// its rim, drawn here as one shape, row by row: the same pixels as its triangles but where a
// pixel centre falls exactly on a rim corner. False, with nothing drawn, when the fan is not
// such a one (the rim snapped out of convex, mixed colours, a texture across it).
bool drawConvexFan(const SDL_Vertex* centre, const SDL_Vertex* rim, int count, const CanvasTexture* tex,
                   SDL_BlendMode mode) {
    if (!inRange(centre->position)) return false;
    for (int i = 0; i < count; i++) {
        const SDL_Vertex& v = rim[i];
        if (!inRange(v.position) || std::memcmp(&v.color, &centre->color, sizeof(SDL_Color)) != 0 ||
            v.tex_coord.x != centre->tex_coord.x || v.tex_coord.y != centre->tex_coord.y)
            return false;
    }
    static std::vector<int64_t> xs, ys;
    xs.resize(static_cast<size_t>(count));
    ys.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; i++) {
        xs[static_cast<size_t>(i)] = snap(rim[i].position.x);
        ys[static_cast<size_t>(i)] = snap(rim[i].position.y);
    }
    // Convex: every corner turns the same way (straight ones aside), and some turn.
    int turns = 0;
    for (int i = 0; i < count; i++) {
        size_t a = static_cast<size_t>(i), b = static_cast<size_t>((i + 1) % count),
               c = static_cast<size_t>((i + 2) % count);
        int64_t cross = (xs[b] - xs[a]) * (ys[c] - ys[b]) - (ys[b] - ys[a]) * (xs[c] - xs[b]);
        int turn = (cross > 0) - (cross < 0);
        if (turn == 0) continue;
        if (turns != 0 && turn != turns) return false;
        turns = turn;
    }
    if (turns == 0) return false;
    static std::vector<Edge> edges;
    edges.clear();
    int64_t low = ys[0], high = ys[0];
    for (int i = 0; i < count; i++) {
        size_t a = static_cast<size_t>(i), b = static_cast<size_t>((i + 1) % count);
        // Corners turning the other way run the edges backwards, so inside stays positive.
        edges.push_back(turns > 0 ? edgeBetween(xs[a], ys[a], xs[b], ys[b]) : edgeBetween(xs[b], ys[b], xs[a], ys[a]));
        low = std::min(low, ys[a]);
        high = std::max(high, ys[a]);
    }
    uint32_t source = flatColour(tex, *centre);
    int64_t top, bottom;
    rowsOf(low, high, top, bottom);
    for (int64_t row = top; row <= bottom; row++) {
        int64_t first = clip.x, last = clip.x + clip.w - 1;
        if (rowSpan(edges.data(), edges.size(), row, first, last))
            fillSpan(&back[static_cast<size_t>(row) * canvasW], static_cast<int>(first), static_cast<int>(last) + 1,
                     source, mode);
    }
    return true;
}

// The triangles of a fan as the batch pushes an oval's, from index k: (c, c+1, c+2), (c, c+2,
// c+3), ..., (c, c+n, c+1). Its number of rim corners n, or 0.
int fanAt(const int* indices, int k, int count) {
    int c = indices[k], n = 0;
    while (k + 3 * (n + 1) <= count && indices[k + 3 * n] == c && indices[k + 3 * n + 1] == c + 1 + n &&
           indices[k + 3 * n + 2] == c + 2 + n)
        n++;
    bool closed = n >= 2 && k + 3 * (n + 1) <= count && indices[k + 3 * n] == c &&
                  indices[k + 3 * n + 1] == c + 1 + n && indices[k + 3 * n + 2] == c + 1;
    return closed ? n + 1 : 0;
}

// The four corners as pushed for a rectangle (0-1-2, 0-2-3), upright: edges along the axes and
// the texture running along them, one colour.
bool uprightQuad(const SDL_Vertex* v) {
    return v[0].position.y == v[1].position.y && v[1].position.x == v[2].position.x &&
           v[2].position.y == v[3].position.y && v[3].position.x == v[0].position.x &&
           v[0].tex_coord.x == v[3].tex_coord.x && v[1].tex_coord.x == v[2].tex_coord.x &&
           v[0].tex_coord.y == v[1].tex_coord.y && v[2].tex_coord.y == v[3].tex_coord.y &&
           std::memcmp(&v[0].color, &v[1].color, sizeof(SDL_Color)) == 0 &&
           std::memcmp(&v[0].color, &v[2].color, sizeof(SDL_Color)) == 0 &&
           std::memcmp(&v[0].color, &v[3].color, sizeof(SDL_Color)) == 0 && inRange(v[0].position) &&
           inRange(v[2].position);
}

// A texture coordinate along one axis of an upright quad: the value at a pixel's centre.
struct AxisMap {
    double from, to, edgeFrom, edgeTo;  // texels at the two edges, and the edges in pixels
    double at(int64_t pixel) const {
        return from + (static_cast<double>(pixel) + 0.5 - edgeFrom) * (to - from) / (edgeTo - edgeFrom);
    }
};

// The same pixels as its two triangles, a row at a time.
void drawUprightQuad(const SDL_Vertex* v, const CanvasTexture* tex, SDL_BlendMode mode) {
    int64_t xa = snap(v[0].position.x), xb = snap(v[2].position.x);
    int64_t ya = snap(v[0].position.y), yb = snap(v[2].position.y);
    if (xa == xb || ya == yb) return;
    int64_t left = std::max<int64_t>(firstPixelFrom(std::min(xa, xb)), clip.x);
    int64_t right = std::min<int64_t>(firstPixelFrom(std::max(xa, xb)), clip.x + clip.w);
    int64_t top = std::max<int64_t>(firstPixelAfter(std::min(ya, yb)), clip.y);
    int64_t bottom = std::min<int64_t>(firstPixelAfter(std::max(ya, yb)), clip.y + clip.h);
    if (left >= right || top >= bottom) return;

    uint32_t colour = colourWord(v[0].color);
    bool flat = !tex || (v[0].tex_coord.x == v[2].tex_coord.x && v[0].tex_coord.y == v[2].tex_coord.y);
    if (flat) {
        uint32_t src = flatColour(tex, v[0]);
        for (int64_t row = top; row < bottom; row++)
            fillSpan(&back[static_cast<size_t>(row) * canvasW], static_cast<int>(left), static_cast<int>(right), src,
                     mode);
        return;
    }
    AxisMap across{static_cast<double>(v[0].tex_coord.x) * tex->width,
                   static_cast<double>(v[2].tex_coord.x) * tex->width, static_cast<double>(xa) / subpixel,
                   static_cast<double>(xb) / subpixel};
    AxisMap down{static_cast<double>(v[0].tex_coord.y) * tex->height,
                 static_cast<double>(v[2].tex_coord.y) * tex->height, static_cast<double>(ya) / subpixel,
                 static_cast<double>(yb) / subpixel};
    if (tex->smooth) {
        // Bilinear: the taps of every pixel column, found once.
        static std::vector<LinearTap> taps;
        taps.resize(static_cast<size_t>(right - left));
        for (int64_t x = left; x < right; x++)
            taps[static_cast<size_t>(x - left)] = linearTap(across.at(x), tex->width);
        for (int64_t row = top; row < bottom; row++) {
            uint32_t* line = &back[static_cast<size_t>(row) * canvasW] + left;
            LinearTap rowTap = linearTap(down.at(row), tex->height);
            for (size_t i = 0; i < taps.size(); i++)
                blendPixel(line[i], tint(texelLinear(*tex, taps[i], rowTap), colour), mode);
        }
        return;
    }
    // Nearest: the texel column of every pixel column, found once.
    static std::vector<int> columns;
    columns.resize(static_cast<size_t>(right - left));
    for (int64_t x = left; x < right; x++)
        columns[static_cast<size_t>(x - left)] = nearestIndex(across.at(x), tex->width);
    bool plainBlend = mode == SDL_BLENDMODE_BLEND && colour == 0xffffffffu;
    for (int64_t row = top; row < bottom; row++) {
        int texelRow = nearestIndex(down.at(row), tex->height);
        const uint32_t* texels = &tex->argb[static_cast<size_t>(texelRow) * tex->width];
        uint32_t* line = &back[static_cast<size_t>(row) * canvasW] + left;
        const int* column = columns.data();
        int count = static_cast<int>(right - left);
        if (plainBlend) {
            // The common sprite: opaque texels replace, clear ones leave the pixel.
            for (int i = 0; i < count; i++) {
                uint32_t texel = texels[column[i]];
                uint32_t a = texel >> 24;
                if (a == 255)
                    line[i] = texel;
                else if (a != 0)
                    blendPixel(line[i], texel, mode);
            }
        } else {
            for (int i = 0; i < count; i++) blendPixel(line[i], tint(texels[column[i]], colour), mode);
        }
    }
}

}  // namespace

bool canvasOpen(int width, int height) {
    canvasW = width;
    canvasH = height;
    back.assign(static_cast<size_t>(width) * height, 0);
    clip = SDL_Rect{0, 0, width, height};
    presentedFrame = nullptr;
    backStale = false;
    return true;
}

void canvasClose() {
    std::vector<uint32_t>().swap(back);
    canvasW = canvasH = 0;
    presentedFrame = nullptr;
    backStale = false;
}

bool canvasIsOpen() { return canvasW > 0; }

void canvasClear(uint32_t argb) {
    backStale = false;
    std::fill(back.begin(), back.end(), argb);
}

void canvasSetClip(const SDL_Rect& rect) {
    int x0 = std::clamp(rect.x, 0, canvasW), y0 = std::clamp(rect.y, 0, canvasH);
    int x1 = std::clamp(rect.x + std::max(rect.w, 0), x0, canvasW);
    int y1 = std::clamp(rect.y + std::max(rect.h, 0), y0, canvasH);
    clip = SDL_Rect{x0, y0, x1 - x0, y1 - y0};
}

void canvasDrawTriangles(const CanvasTexture* texture, SDL_BlendMode mode, const SDL_Vertex* vertices,
                         const int* indices, int count) {
    if (!canvasIsOpen() || clip.w <= 0 || clip.h <= 0) return;
    readyBack();
    for (int k = 0; k + 3 <= count;) {
        const int* i = indices + k;
        if (shapePathsEnabled && k + 6 <= count && i[1] == i[0] + 1 && i[2] == i[0] + 2 && i[3] == i[0] &&
            i[4] == i[0] + 2 && i[5] == i[0] + 3 && uprightQuad(&vertices[i[0]])) {
            drawUprightQuad(&vertices[i[0]], texture, mode);
            k += 6;
            continue;
        }
        if (shapePathsEnabled && i[1] == i[0] + 1 && i[2] == i[0] + 2) {
            int rim = fanAt(indices, k, count);
            if (rim > 0 && drawConvexFan(&vertices[i[0]], &vertices[i[0] + 1], rim, texture, mode)) {
                k += 3 * rim;
                continue;
            }
        }
        drawTriangle(&vertices[i[0]], &vertices[i[1]], &vertices[i[2]], texture, mode);
        k += 3;
    }
}

void canvasPresent(std::vector<uint32_t>& presented) {
    readyBack();
    presented.swap(back);
    if (back.size() != presented.size()) back.assign(presented.size(), 0);
    presentedFrame = &presented;
    backStale = true;
}

void canvasSetShapePaths(bool enabled) { shapePathsEnabled = enabled; }

CanvasTexture* canvasCreateTexture(int width, int height, const uint32_t* argb, bool smooth) {
    if (width <= 0 || height <= 0) return nullptr;
    auto* tex = new CanvasTexture{width, height, smooth, {}};
    if (argb)
        tex->argb.assign(argb, argb + static_cast<size_t>(width) * height);
    else
        tex->argb.assign(static_cast<size_t>(width) * height, 0);
    return tex;
}

void canvasUpdateTexture(CanvasTexture* tex, const SDL_Rect& rect, const uint32_t* argb, int pitchPixels) {
    if (!tex) return;
    for (int y = 0; y < rect.h; y++) {
        int ty = rect.y + y;
        if (ty < 0 || ty >= tex->height) continue;
        int x0 = std::max(rect.x, 0), x1 = std::min(rect.x + rect.w, tex->width);
        if (x0 >= x1) continue;
        std::memcpy(&tex->argb[static_cast<size_t>(ty) * tex->width + x0],
                    argb + static_cast<size_t>(y) * pitchPixels + (x0 - rect.x), static_cast<size_t>(x1 - x0) * 4);
    }
}

void canvasDestroyTexture(CanvasTexture* tex) { delete tex; }
