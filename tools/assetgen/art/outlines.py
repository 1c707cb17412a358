"""Hit outlines read from src/hazards/shapes.cpp, so pictures and hit tests share one source."""
import os
import re

import numpy as np

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
SHAPES_CPP = os.path.join(ROOT, "src", "hazards", "shapes.cpp")

_TABLE = re.compile(r"const HitStrip (\w+)\[\] = \{(.*?)\};", re.S)
_STRIP = re.compile(r"\{\s*([-\d.]+)\s*,\s*([-\d.]+)\s*,\s*([-\d.]+)\s*,\s*([-\d.]+)\s*\}")


def strip_tables():
    """name -> list of (top, bottom, left, right)."""
    with open(SHAPES_CPP) as f:
        text = f.read()
    tables = {}
    for name, body in _TABLE.findall(text):
        tables[name] = [tuple(float(v) for v in m) for m in _STRIP.findall(body)]
    return tables


OUTLINE_NAMES = {
    "rock_low": "lowRockStrips",
    "rock_tall": "tallRockStrips",
    "ufo": "saucerStrips",
    "ovnix": "ovnixStrips",
    "zok0": "zokFrame0Strips",
    "zok1": "zokFrame1Strips",
}


def strips(key):
    return strip_tables()[OUTLINE_NAMES[key]]


def strip_mask(key, w, h):
    """Boolean mask of the union of the strips: pixel (x, y) is inside when its centre is."""
    m = np.zeros((h, w), bool)
    ys = np.arange(h) + 0.5
    xs = np.arange(w) + 0.5
    for top, bottom, left, right in strips(key):
        rows = (ys > top) & (ys < bottom)
        cols = (xs > left) & (xs < right)
        m |= rows[:, None] & cols[None, :]
    return m


# A smooth edge through the middles of the strips' sides is used when it still agrees with the
# strips on this share of the pixels; otherwise the staircase is only softened.
POLYGON_AGREEMENT = 0.97


def _edge_polygon(key, w, h, scale):
    """Alpha of a polygon through the midpoints of the strips' left and right sides, for
    outlines with one span per row (rocks, saucers); None for outlines with gaps in a row."""
    from . import common

    s = sorted(strips(key))
    for a, b in zip(s, s[1:]):
        if b[0] < a[1]:
            return None  # two spans share rows
    pts = ([(s[0][2], s[0][0]), (s[0][3], s[0][0])] + [(r, (t + b) / 2) for t, b, l, r in s]
           + [(s[-1][3], s[-1][1]), (s[-1][2], s[-1][1])] + [(l, (t + b) / 2) for t, b, l, r in s[::-1]])
    cv = common.Canvas(w, h)
    cv.ctx.scale(*scale)
    common.flat(cv.ctx, lambda c: common.poly(c, pts), (1, 1, 1))
    return cv.rgba()[..., 3] / 255.0


def outlined_picture(key, w, h, paint, sigma=1.2, ring=3, scale=(1.0, 1.0), min_agree=0.98):
    """A picture whose silhouette is the hit outline `key`: the strips are rasterised, their
    staircase softened (only while agreement stays above min_agree), `paint(ctx)` fills the
    inside and a dark rim is laid just inside the edge. With `scale` the outline and the
    painting are stretched together (for a pose drawn from an outline at another size)."""
    from . import common

    if scale == (1.0, 1.0):
        mask = strip_mask(key, w, h)
    else:
        sx, sy = scale
        ys = (np.arange(h) + 0.5) / sy
        xs = (np.arange(w) + 0.5) / sx
        mask = np.zeros((h, w), bool)
        for top, bottom, left, right in strips(key):
            mask |= ((ys > top) & (ys < bottom))[:, None] & ((xs > left) & (xs < right))[None, :]
    alpha = _edge_polygon(key, w, h, scale)
    if alpha is None or common.agreement(np.round(alpha * 255), mask) < POLYGON_AGREEMENT:
        while True:
            alpha = common.smooth_mask(mask, sigma)
            if sigma <= 0 or common.agreement(np.round(alpha * 255), mask) >= min_agree:
                break
            sigma -= 0.2
    cv = common.Canvas(w, h)
    cv.ctx.scale(*scale)
    paint(cv.ctx)
    painted = cv.rgba()
    return common.silhouette(painted, alpha, ring=ring)
