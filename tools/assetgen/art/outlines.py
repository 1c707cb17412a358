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
# A shape drawn along the strips (smooth contours between and across their steps) must still
# agree on this share; the hit tests allow 95 %.
DRAWN_AGREEMENT = 0.96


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


def _path_alpha(edge, w, h, scale):
    """Alpha of an edge: a path to fill, or (with edge.paints) a function that paints the shape
    itself in white, adding and cutting parts."""
    from . import common

    cv = common.Canvas(w, h)
    cv.ctx.scale(*scale)
    if getattr(edge, "paints", False):
        cv.ctx.set_source_rgb(1, 1, 1)
        edge(cv.ctx)
    else:
        common.flat(cv.ctx, edge, (1, 1, 1))
    return cv.rgba()[..., 3] / 255.0


def outlined_picture(key, w, h, paint, sigma=1.2, ring=3, scale=(1.0, 1.0), min_agree=0.98,
                     edge=None, rim=None):
    """A picture whose silhouette is the hit outline `key`: the strips are rasterised, their
    staircase softened (only while agreement stays above min_agree), `paint(ctx)` fills the
    inside and a dark rim is laid just inside the edge. With `scale` the outline and the
    painting are stretched together (for a pose drawn from an outline at another size).
    `edge(ctx)`, when given, draws the edge path itself (a shape drawn along the strips); with
    `rim` (pixels) its ink rim follows that smooth edge instead of the pixel grid."""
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
    alpha = _edge_polygon(key, w, h, scale) if edge is None else _path_alpha(edge, w, h, scale)
    if edge is not None:
        agree = common.agreement(np.round(alpha * 255), mask)
        if agree < DRAWN_AGREEMENT:
            raise ValueError("%s: the drawn edge agrees with the outline on only %.1f %% of "
                             "the pixels" % (key, 100 * agree))
    elif alpha is None or common.agreement(np.round(alpha * 255), mask) < POLYGON_AGREEMENT:
        while True:
            alpha = common.smooth_mask(mask, sigma)
            if sigma <= 0 or common.agreement(np.round(alpha * 255), mask) >= min_agree:
                break
            sigma -= 0.2
    cv = common.Canvas(w, h)
    cv.ctx.scale(*scale)
    paint(cv.ctx)
    painted = cv.rgba()
    if rim:
        return common.soft_rim(painted, alpha, rim)
    return common.silhouette(painted, alpha, ring=ring)


def strip_chains(key):
    """The outline as chains of strips, one strip per row band, each running on from the one
    above while neither splits nor merges: a wing, the tail, a leg. Where a strip splits, the
    branches reach up into it; where strips merge, they reach down into the strip below; so
    the drawn shapes overlap there instead of leaving a notch. Returns (strips, link above or
    None, link below or None) per chain."""
    table = strips(key)
    bands = sorted({(t, b) for t, b, _l, _r in table})
    rows = [sorted(s for s in table if (s[0], s[1]) == band) for band in bands]
    touch = lambda a, b: a[1] == b[0] and a[2] < b[3] and a[3] > b[2]
    chain_of = {}
    chains = []
    for i, row in enumerate(rows):
        prev = rows[i - 1] if i else []
        nxt = rows[i + 1] if i + 1 < len(rows) else []
        for s in row:
            ups = [u for u in prev if touch(u, s)]
            if len(ups) == 1 and [d for d in row if touch(ups[0], d)] == [s]:
                chain_of[ups[0]][0].append(s)
                chain_of[s] = chain_of[ups[0]]
                continue
            chain = [[s], ups[0] if len(ups) == 1 else None, None]
            chains.append(chain)
            chain_of[s] = chain
        for s in row:
            downs = [d for d in nxt if touch(s, d)]
            if len(downs) == 1 and len([u for u in row if touch(u, downs[0])]) > 1:
                chain_of[s][2] = downs[0]
    return [(c[0], c[1], c[2]) for c in chains]


def chain_polygons(key):
    """One polygon per chain through the middles of its strips' sides, so a staircase becomes
    a slope that cuts every step in half; a chain's ends reach into the strips it is linked to."""
    polys = []
    for run, above, below in strip_chains(key):
        if max(r - l for _t, _b, l, r in run) < 4:
            continue  # a sliver of the tracing, too thin to draw
        left, right = [], []
        for top, bottom, l, r in run:
            y = (top + bottom) / 2
            left.append((l, y))
            right.append((r, y))
        t0, _b0, l0, r0 = run[0]
        if above:
            y = (above[0] + above[1]) / 2
            left.insert(0, (max(l0, above[2] + 2), y))
            right.insert(0, (min(r0, above[3] - 2), y))
        else:
            left.insert(0, (l0, t0))
            right.insert(0, (r0, t0))
        _t1, b1, l1, r1 = run[-1]
        if below:
            y = (below[0] + below[1]) / 2
            left.append((max(l1, below[2] + 2), y))
            right.append((min(r1, below[3] - 2), y))
        else:
            left.append((l1, b1))
            right.append((r1, b1))
        polys.append(left + right[::-1])
    return polys
