"""Rocks of the track: the low and the tall rock (silhouettes = hit outlines), the rolling
boulder and the rock fragments."""
import math

import numpy as np

from . import common as C
from .common import rgb, INK
from .outlines import outlined_picture

STONE = rgb(140, 122, 172)
STONE_LIGHT = rgb(196, 184, 222)
STONE_DARK = rgb(84, 70, 118)
MOSS = rgb(92, 196, 86)


def _speckles(ctx, seed, box, n, colour, r=(1.0, 2.2)):
    rng = np.random.RandomState(seed)
    x0, y0, x1, y1 = box
    for _ in range(n):
        x, y = rng.uniform(x0, x1), rng.uniform(y0, y1)
        C.ellipse(ctx, x, y, rng.uniform(*r), rng.uniform(*r) * 0.7)
        ctx.set_source_rgb(*colour)
        ctx.fill()


# The low rock's edge: through the middles of its outline's steps, with a crest in place of
# the outline's flat top, so it reads as a whole stone rather than a clipped one.
LOW_EDGE = [(44, 6), (49, 2.6), (55, 0.6), (60, 0.3), (66, 1.6), (72, 3.4), (77, 6),
            (91, 15), (102, 25), (105, 35), (114, 45), (119, 52.5), (127.6, 60.5), (127.6, 66),
            (0.4, 66), (0.4, 60.5), (6, 52.5), (7, 45), (13, 35), (24, 25), (27, 15)]


def _low_edge(ctx):
    C.poly(ctx, LOW_EDGE, 0.45)


def _paint_low(ctx):
    ctx.set_source_rgb(*STONE)
    ctx.paint()
    # lit face on the left, shadowed face on the right, meeting on a ridge under the crest
    C.flat(ctx, lambda c: C.poly(c, [(20, -2), (58, -2), (54, 20), (44, 36), (30, 50), (12, 69), (-2, 69), (-2, 40), (10, 24)], 0.4), STONE_LIGHT)
    C.flat(ctx, lambda c: C.poly(c, [(64, -2), (80, 4), (130, 58), (130, 70), (76, 70), (90, 46), (80, 24)], 0.4), STONE_DARK)
    C.flat(ctx, lambda c: C.poly(c, [(-2, 60), (130, 60), (130, 70), (-2, 70)]), C.shade(STONE_DARK, 0.8))
    C.flat(ctx, lambda c: C.ellipse(c, 46, 10, 7, 2.2, -35), C.light(STONE_LIGHT, 0.5))
    _speckles(ctx, 11, (8, 12, 120, 58), 26, C.shade(STONE, 0.75))
    _speckles(ctx, 12, (20, 10, 62, 40), 10, C.light(STONE_LIGHT, 0.5), (0.8, 1.4))
    C.line(ctx, [(60, 2), (62, 14), (57, 26), (62, 38), (55, 52)], INK, 2.2)
    C.line(ctx, [(57, 26), (46, 31)], INK, 1.8)
    C.line(ctx, [(98, 36), (106, 48), (104, 58)], INK, 2.0)
    C.line(ctx, [(27, 44), (22, 52)], INK, 1.8)
    for x in (10, 38, 88, 115):
        C.flat(ctx, lambda c, x=x: C.poly(c, [(x - 8, 63), (x - 4, 55), (x, 60), (x + 3, 53), (x + 7, 63)], 0.3), MOSS)


# The tall rock's edge: through the middles of its outline's steps, rising to a point where
# the outline has a flat cap.
TALL_EDGE = [(51.5, 4), (54, 1.2), (56.5, 0.2), (59, 1.4), (61, 4.5), (63.5, 8.5), (66, 14),
             (69, 21), (70.5, 28), (74, 35), (76, 45), (76.5, 52.5), (78, 62.5), (82, 75), (85, 90),
             (86, 112.5), (88, 127.5), (90.6, 133.5), (90.6, 137), (0.4, 137), (1, 133.5),
             (3, 127.5), (6, 112.5), (14, 90), (16, 75), (17, 62.5), (19, 52.5), (23, 45),
             (26, 35), (30, 27.5), (35, 20), (40, 13), (45.5, 7.5)]


def _tall_edge(ctx):
    C.poly(ctx, TALL_EDGE, 0.45)


def _paint_tall(ctx):
    ctx.set_source_rgb(*STONE)
    ctx.paint()
    C.flat(ctx, lambda c: C.poly(c, [(50, -2), (58, -2), (50, 40), (40, 80), (30, 120), (-2, 140), (-2, 110), (16, 70), (30, 30)], 0.4), STONE_LIGHT)
    C.flat(ctx, lambda c: C.poly(c, [(61, -2), (95, 90), (95, 142), (58, 142), (70, 96), (68, 44)], 0.4), STONE_DARK)
    C.flat(ctx, lambda c: C.poly(c, [(-2, 129), (95, 129), (95, 142), (-2, 142)]), C.shade(STONE_DARK, 0.8))
    _speckles(ctx, 21, (10, 20, 85, 125), 30, C.shade(STONE, 0.75))
    _speckles(ctx, 22, (25, 20, 50, 100), 10, C.light(STONE_LIGHT, 0.5), (0.8, 1.4))
    C.line(ctx, [(54, 12), (50, 34), (56, 52), (49, 74)], INK, 2.2)
    C.line(ctx, [(56, 52), (64, 60)], INK, 1.8)
    C.line(ctx, [(30, 96), (38, 108), (34, 122)], INK, 2.0)
    C.line(ctx, [(72, 84), (66, 100)], INK, 1.8)
    # a band of strata across the spire
    C.line(ctx, [(18, 76), (44, 80), (78, 74)], C.shade(STONE, 0.7), 2.0)
    for x in (8, 40, 78):
        C.flat(ctx, lambda c, x=x: C.poly(c, [(x - 8, 134), (x - 4, 125), (x, 130), (x + 3, 123), (x + 8, 134)], 0.3), MOSS)


def rock_low():
    return outlined_picture("rock_low", 128, 69, _paint_low, edge=_low_edge, rim=2.6)


def rock_tall():
    return outlined_picture("rock_tall", 91, 140, _paint_tall, edge=_tall_edge, rim=2.6)


BOULDER = rgb(176, 112, 70)


def masso():
    cv = C.Canvas(125, 128, fit=C.frame_margin(125, 128))
    ctx = cv.ctx
    cx, cy = 62.5, 64.0
    outline = lambda c: C.blob(c, cx, cy, 60.0, 9, 5, depth=0.035)
    C.cel(ctx, outline, BOULDER, lw=4.0, d=9, hl_box=(cx - 22, cy - 26, 17, 10))
    # spots and cracks turn with the boulder, so its roll reads at a glance
    rng = np.random.RandomState(7)
    for k in range(8):
        a = k * 137.5
        r = 14 + (k % 3) * 14
        x = cx + math.cos(math.radians(a)) * r
        y = cy + math.sin(math.radians(a)) * r
        s = 4.5 + rng.uniform(0, 3)
        C.flat(ctx, lambda c: C.ellipse(c, x, y, s, s * 0.75, a), C.shade(BOULDER, 0.7))
        C.flat(ctx, lambda c: C.ellipse(c, x - 1.2, y - 1.5, s * 0.45, s * 0.3, a), C.light(BOULDER, 0.4))
    C.line(ctx, [(cx + 8, cy - 56), (cx + 2, cy - 40), (cx + 12, cy - 28)], INK, 2.5)
    C.line(ctx, [(cx - 55, cy + 14), (cx - 40, cy + 10), (cx - 33, cy + 22)], INK, 2.5)
    C.line(ctx, [(cx + 30, cy + 38), (cx + 22, cy + 50)], INK, 2.2)
    return cv.rgba()


def _fragment(w, h, pts, seed):
    cv = C.Canvas(w, h, fit=C.frame_margin(w, h))
    ctx = cv.ctx
    shape = lambda c: C.poly(c, pts, 0.25)
    C.cel(ctx, shape, STONE, lw=0, d=4, hl=False)
    # a lit face toward the upper left and a crack, as on the rocks they break from
    ctx.save()
    shape(ctx)
    ctx.clip()
    cx, cy = sum(x for x, _ in pts) / len(pts), sum(y for _, y in pts) / len(pts)
    C.flat(ctx, lambda c: C.poly(c, [(-2, -2), (cx + 6, -2), (cx - 2, cy + 2), (-2, cy + 8)]), STONE_LIGHT)
    _speckles(ctx, seed, (6, 6, w - 6, h - 6), 5, C.shade(STONE, 0.7), (0.8, 1.5))
    C.line(ctx, [(cx + 2, cy - 8), (cx - 1, cy), (cx + 4, cy + 6)], C.shade(STONE_DARK, 0.8), 1.6)
    ctx.restore()
    shape(ctx)
    ctx.set_source_rgb(*INK)
    ctx.set_line_width(2.5)
    ctx.stroke()
    return cv.rgba()


def frammenti():
    return {
        "frammento1.png": _fragment(41, 25, [(3, 16), (10, 4), (26, 2), (38, 9), (36, 21), (18, 23)], 31),
        "frammento2.png": _fragment(43, 36, [(3, 22), (12, 5), (28, 2), (40, 14), (34, 33), (12, 33)], 32),
        "frammento3.png": _fragment(38, 36, [(4, 12), (20, 2), (35, 10), (33, 30), (16, 34), (3, 26)], 33),
    }


def images():
    out = {"rock_low.png": rock_low(), "rock_tall.png": rock_tall(), "masso.png": masso()}
    out.update(frammenti())
    return out
