"""Shared drawing kit: canvases, the cel-shading look, silhouette masks and the PNG writer.

The look: bold dark outlines, flat fills with one shadow and one highlight tone, light from
the upper left. Every picture is drawn with cairo and written as 8-bit RGBA PNG by our own
writer, so the bytes depend only on this code.
"""
import math
import struct
import zlib

import cairo
import numpy as np

INK = (0.09, 0.06, 0.13)  # the outline colour of every picture


def rgb(r, g, b):
    return (r / 255.0, g / 255.0, b / 255.0)


def shade(c, k=0.62):
    """Shadow tone: darker and pushed a little toward violet, as in night light."""
    r, g, b = c
    return (r * k * 0.95 + 0.02, g * k * 0.9 + 0.01, b * k + 0.06)


def light(c, k=0.45):
    """Highlight tone: mixed toward a warm white."""
    r, g, b = c
    return (r + (1.0 - r) * k, g + (1.0 - g) * k, b + (0.92 - b) * k if b < 0.92 else b)


# ---- canvases -------------------------------------------------------------------------------

def frame_margin(w, h):
    """The clear border a picture keeps inside its frame: 2 pixels, 1 in a picture under 12
    pixels across (a 7-pixel puff keeps its dot). tests/art checks it."""
    return 1 if min(w, h) < 12 else 2


class Canvas:
    """A transparent cairo surface with its context.

    With `fit` (pixels), the drawing is recorded rather than painted, and `rgba` lays it inside
    the picture with at least that margin all round: shrunk about its own centre if it is too
    big (strokes and all, as vectors) and moved the least that brings it inside. So a picture
    is never cut by its own edges, and its outline shows all round."""

    def __init__(self, w, h, fit=None, floor=False):
        self.w, self.h = w, h
        self.fit = fit
        self.floor = floor  # stands on the bottom edge: no margin there
        if fit is None:
            self.surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, w, h)
        else:
            self.recording = cairo.RecordingSurface(cairo.CONTENT_COLOR_ALPHA, None)
        self.ctx = cairo.Context(self.surface if fit is None else self.recording)
        self.ctx.set_line_join(cairo.LINE_JOIN_ROUND)
        self.ctx.set_line_cap(cairo.LINE_CAP_ROUND)

    def _lay_out(self):
        """Paints the recorded drawing into the picture, inside the margin."""
        x, y, bw, bh = self.recording.ink_extents()
        m = self.fit + 0.5  # anti-aliasing reaches about half a pixel past the geometry
        bottom = 0.0 if self.floor else m
        s = min(1.0, (self.w - 2 * m) / max(bw, 1e-6), (self.h - m - bottom) / max(bh, 1e-6))
        cx, cy = x + bw / 2, y + bh / 2

        def shift(centre, half, size, low, high):
            lo, hi = centre - half, centre + half
            return max(0.0, low - lo) - max(0.0, hi - (size - high))

        dx = shift(cx, s * bw / 2, self.w, m, m)
        dy = shift(cy, s * bh / 2, self.h, m, bottom)
        if self.floor:
            dy = self.h - (cy + s * bh / 2)  # the feet stay on the bottom edge
        self.surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, self.w, self.h)
        ctx = cairo.Context(self.surface)
        ctx.translate(cx + dx, cy + dy)
        ctx.scale(s, s)
        ctx.translate(-cx, -cy)
        ctx.set_source_surface(self.recording, 0, 0)
        ctx.paint()

    def rgba(self):
        """Straight (not premultiplied) RGBA as an (h, w, 4) uint8 array."""
        if self.fit is not None:
            self._lay_out()
        self.surface.flush()
        stride = self.surface.get_stride()
        buf = np.frombuffer(self.surface.get_data(), np.uint8).reshape(self.h, stride)
        bgra = buf[:, : self.w * 4].reshape(self.h, self.w, 4).astype(np.float64)
        a = bgra[..., 3]
        out = np.zeros((self.h, self.w, 4), np.uint8)
        safe = np.where(a > 0, a, 1.0)
        for i, src in enumerate((2, 1, 0)):
            out[..., i] = np.clip(np.round(bgra[..., src] * 255.0 / safe), 0, 255).astype(np.uint8)
        out[..., 3] = a.astype(np.uint8)
        out[a == 0, :3] = 0
        return out


def from_rgba(arr):
    """A cairo surface (premultiplied) holding a straight RGBA array, for pasting and sheets."""
    h, w = arr.shape[:2]
    a = arr[..., 3:4].astype(np.float64) / 255.0
    pre = np.round(arr[..., :3].astype(np.float64) * a).astype(np.uint8)
    bgra = np.zeros((h, w, 4), np.uint8)
    bgra[..., 0] = pre[..., 2]
    bgra[..., 1] = pre[..., 1]
    bgra[..., 2] = pre[..., 0]
    bgra[..., 3] = arr[..., 3]
    surf = cairo.ImageSurface(cairo.FORMAT_ARGB32, w, h)
    stride = surf.get_stride()
    data = np.frombuffer(surf.get_data(), np.uint8).reshape(h, stride)
    data[:, : w * 4] = bgra.reshape(h, w * 4)
    surf.mark_dirty()
    return surf


# ---- PNG --------------------------------------------------------------------------------------

def png_bytes(arr):
    """8-bit RGBA PNG (colour type 6) of a straight RGBA array."""
    h, w = arr.shape[:2]
    assert arr.dtype == np.uint8 and arr.shape[2] == 4
    raw = b"".join(b"\x00" + arr[y].tobytes() for y in range(h))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


# ---- paths ------------------------------------------------------------------------------------

def ellipse(ctx, cx, cy, rx, ry, angle=0.0):
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(math.radians(angle))
    ctx.scale(max(rx, 0.01), max(ry, 0.01))
    ctx.arc(0, 0, 1, 0, 2 * math.pi)
    ctx.restore()
    ctx.close_path()


def rrect(ctx, x, y, w, h, r):
    r = min(r, w / 2, h / 2)
    ctx.new_sub_path()
    ctx.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    ctx.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    ctx.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    ctx.arc(x + r, y + r, r, math.pi, 1.5 * math.pi)
    ctx.close_path()


def poly(ctx, pts, smooth=0.0):
    """A closed polygon; with smooth > 0 its corners are rounded (1: fully, edge midpoint to
    edge midpoint)."""
    n = len(pts)
    ctx.new_sub_path()
    if smooth <= 0:
        ctx.move_to(*pts[0])
        for p in pts[1:]:
            ctx.line_to(*p)
        ctx.close_path()
        return
    mids = [((pts[i][0] + pts[(i + 1) % n][0]) / 2, (pts[i][1] + pts[(i + 1) % n][1]) / 2) for i in range(n)]
    ctx.move_to(*mids[-1])
    for i in range(n):
        p, m0, m1 = pts[i], mids[i - 1], mids[i]
        a = (p[0] + (m0[0] - p[0]) * smooth, p[1] + (m0[1] - p[1]) * smooth)
        b = (p[0] + (m1[0] - p[0]) * smooth, p[1] + (m1[1] - p[1]) * smooth)
        ctx.line_to(*a)
        ctx.curve_to(a[0] + (p[0] - a[0]) * 2 / 3, a[1] + (p[1] - a[1]) * 2 / 3,
                     b[0] + (p[0] - b[0]) * 2 / 3, b[1] + (p[1] - b[1]) * 2 / 3, *b)
        ctx.line_to(*m1)
    ctx.close_path()


def blob(ctx, cx, cy, r, bumps, seed, depth=0.18, phase=0.0, sx=1.0, sy=1.0):
    """A lumpy closed round shape (clouds, puffs, rocks), deterministic for a seed."""
    rng = np.random.RandomState(seed)
    n = bumps * 6
    amps = rng.uniform(-depth, depth, bumps)
    pts = []
    for i in range(n):
        t = 2 * math.pi * i / n + phase
        k = 1.0 + amps[(i * bumps) // n] * math.sin(math.pi * ((i * bumps) % n) / n)
        pts.append((cx + math.cos(t) * r * k * sx, cy + math.sin(t) * r * k * sy))
    poly(ctx, pts, 1.0)


# ---- the cel look -----------------------------------------------------------------------------

def cel(ctx, path, base, lw=3.0, d=None, hl=True, hl_box=None, ink=INK, tone=None):
    """Fills a part in the house style: base colour with a shadow crescent at the lower right,
    one highlight toward the upper left, then the dark outline. `path(ctx)` appends the path."""
    ctx.new_path()
    path(ctx)
    x0, y0, x1, y1 = ctx.path_extents()
    w, h = x1 - x0, y1 - y0
    if d is None:
        d = max(1.5, 0.13 * min(w, h))
    ctx.save()
    ctx.clip()
    ctx.set_source_rgb(*(tone or shade(base)))
    ctx.paint()
    ctx.translate(-d, -d)
    path(ctx)
    ctx.set_source_rgb(*base)
    ctx.fill()
    ctx.translate(d, d)
    if hl:
        if hl_box is None:
            hl_box = (x0 + 0.3 * w, y0 + 0.24 * h, 0.2 * w, 0.09 * h + 0.05 * w)
        hx, hy, hw, hh = hl_box
        ellipse(ctx, hx, hy, hw, hh, -25)
        ctx.set_source_rgb(*light(base))
        ctx.fill()
    ctx.restore()
    if lw > 0:
        path(ctx)
        ctx.set_source_rgb(*ink)
        ctx.set_line_width(lw)
        ctx.stroke()
    ctx.new_path()


def flat(ctx, path, colour, lw=0.0, ink=INK, alpha=1.0):
    ctx.new_path()
    path(ctx)
    ctx.set_source_rgba(*colour, alpha)
    if lw > 0:
        ctx.fill_preserve()
        ctx.set_source_rgb(*ink)
        ctx.set_line_width(lw)
        ctx.stroke()
    else:
        ctx.fill()
    ctx.new_path()


def line(ctx, pts, colour, lw, curve=False):
    ctx.new_path()
    ctx.move_to(*pts[0])
    if curve and len(pts) == 3:
        ctx.curve_to(*pts[1], *pts[1], *pts[2])
    else:
        for p in pts[1:]:
            ctx.line_to(*p)
    ctx.set_source_rgb(*colour)
    ctx.set_line_width(lw)
    ctx.stroke()


def eye(ctx, x, y, r, look=(1, 0), white=(1, 1, 1), pupil=INK, lw=1.5):
    ellipse(ctx, x, y, r, r * 1.1)
    ctx.set_source_rgb(*white)
    ctx.fill_preserve()
    ctx.set_source_rgb(*INK)
    ctx.set_line_width(lw)
    ctx.stroke()
    ellipse(ctx, x + look[0] * r * 0.35, y + look[1] * r * 0.35, r * 0.5, r * 0.6)
    ctx.set_source_rgb(*pupil)
    ctx.fill()
    ellipse(ctx, x + look[0] * r * 0.35 - r * 0.2, y + look[1] * r * 0.35 - r * 0.25, r * 0.17, r * 0.17)
    ctx.set_source_rgb(1, 1, 1)
    ctx.fill()


# ---- silhouettes --------------------------------------------------------------------------------

def _blur(a, sigma):
    r = int(math.ceil(sigma * 3))
    k = np.exp(-0.5 * (np.arange(-r, r + 1) / sigma) ** 2)
    k /= k.sum()
    p = np.pad(a, r, mode="constant")
    p = np.apply_along_axis(lambda v: np.convolve(v, k, mode="same"), 0, p)
    p = np.apply_along_axis(lambda v: np.convolve(v, k, mode="same"), 1, p)
    return p[r:-r, r:-r]


def smooth_mask(mask, sigma):
    """Rounds the staircase of a strip mask: blurred, then cut at one half with a one-pixel
    soft edge. Returns alpha 0..1."""
    if sigma <= 0:
        return mask.astype(np.float64)
    b = _blur(mask.astype(np.float64), sigma)
    return np.clip((b - 0.5) * 2.5 + 0.5, 0.0, 1.0)


def agreement(alpha, mask):
    """Share of pixels where alpha >= 128 matches the mask."""
    solid = alpha >= 128
    return float((solid == mask).mean())


def erode(mask, r):
    m = mask.copy()
    for _ in range(r):
        n = m.copy()
        n[1:, :] &= m[:-1, :]
        n[:-1, :] &= m[1:, :]
        n[:, 1:] &= m[:, :-1]
        n[:, :-1] &= m[:, 1:]
        m = n
    return m


def silhouette(paint_rgba, alpha, ring=3, ink=INK):
    """Gives a painted picture the alpha of a silhouette and a dark rim just inside its edge."""
    out = paint_rgba.copy()
    solid = alpha >= 0.5
    inner = erode(solid, ring)
    rim = solid & ~inner
    # soft inner edge of the rim
    rim_soft = _blur(rim.astype(np.float64), 0.6)
    rim_soft = np.where((alpha > 0) & ~inner, 1.0, np.clip(rim_soft * 1.6, 0, 1))
    for i in range(3):
        out[..., i] = np.round(out[..., i] * (1 - rim_soft) + ink[i] * 255 * rim_soft).astype(np.uint8)
    out[..., 3] = np.round(alpha * 255).astype(np.uint8)
    out[out[..., 3] == 0, :3] = 0
    return out


def soft_rim(paint_rgba, alpha, width=2.5, ink=INK):
    """Gives a painted picture a smooth silhouette (alpha 0..1, anti-aliased) and an ink rim of
    about `width` pixels inside its edge that follows the curves rather than the pixel grid."""
    sigma = width / 1.04  # a blurred straight edge passes 0.85 about 1.04 sigma inside it
    inner = np.clip((_blur(alpha, sigma) - 0.85) * 6.0 + 0.5, 0.0, 1.0)
    out = paint_rgba.copy()
    for i in range(3):
        out[..., i] = np.round(out[..., i] * inner + ink[i] * 255 * (1 - inner)).astype(np.uint8)
    out[..., 3] = np.round(alpha * 255).astype(np.uint8)
    out[out[..., 3] == 0, :3] = 0
    return out
