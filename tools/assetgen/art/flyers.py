"""The flyers: the saucer and the meaner ovnix (3 cells of blinking lights each) and the dragon
(wings up and down, a single gliding pose and its three pieces). The saucers and the dragon
cells take their silhouettes from the hit outlines."""
import math

import cairo
import numpy as np

from . import common as C
from .common import rgb, INK
from .outlines import chain_polygons, outlined_picture, strip_mask

# ---- saucers ------------------------------------------------------------------------------------

HULL = rgb(210, 214, 232)
HULL_DARK = rgb(120, 118, 160)
GLASS = rgb(110, 232, 250)
ALIEN = rgb(120, 230, 70)
LIT = [rgb(255, 236, 70), rgb(255, 90, 60), rgb(90, 255, 140)]
UNLIT = rgb(110, 60, 70)


def _paint_ufo(cell):
    def paint(ctx):
        ctx.set_source_rgb(*HULL)
        ctx.paint()
        # glass dome with its pilot
        C.flat(ctx, lambda c: C.poly(c, [(-2, -2), (146, -2), (146, 45), (-2, 45)]), GLASS)
        C.flat(ctx, lambda c: C.ellipse(c, 58, 22, 12, 18, -30), C.light(GLASS, 0.6))
        C.cel(ctx, lambda c: C.ellipse(c, 73, 38, 13, 14), ALIEN, lw=2.0, d=3, hl=False)
        C.eye(ctx, 69, 35, 3.2, look=(-1, 0.2), lw=1.0)
        C.eye(ctx, 78, 35, 3.2, look=(-1, 0.2), lw=1.0)
        C.line(ctx, [(66, 26), (62, 16)], INK, 1.6)
        C.line(ctx, [(80, 26), (84, 16)], INK, 1.6)
        C.line(ctx, [(26, 45), (120, 45)], INK, 3.0)
        # hull band: light top, shadow under the rim
        C.flat(ctx, lambda c: C.poly(c, [(-2, 45), (146, 45), (146, 56), (-2, 56)]), C.light(HULL, 0.5))
        C.flat(ctx, lambda c: C.poly(c, [(-2, 74), (146, 74), (146, 112), (-2, 112)]), HULL_DARK)
        C.flat(ctx, lambda c: C.poly(c, [(-2, 84), (146, 84), (146, 112), (-2, 112)]), C.shade(HULL_DARK, 0.75))
        C.line(ctx, [(0, 74), (144, 74)], INK, 2.5)
        C.line(ctx, [(10, 84), (134, 84)], INK, 2.0)
        # rim lights: a light runs along them from cell to cell
        for k in range(7):
            x = 16 + k * 18.5
            on = (k + cell) % 3 == 0
            col = LIT[(k // 3 + cell) % 3] if on else UNLIT
            C.flat(ctx, lambda c, x=x: C.ellipse(c, x, 65, 5.5, 4.5), col, lw=1.8)
            if on:
                C.flat(ctx, lambda c, x=x: C.ellipse(c, x - 1.6, 63.5, 1.8, 1.2), (1, 1, 1))
        # glowing engine ring underneath
        glow = [rgb(120, 255, 230), rgb(70, 200, 255), rgb(170, 255, 250)][cell]
        C.flat(ctx, lambda c: C.ellipse(c, 71.5, 96, 18, 6), glow, lw=2.0)
    return paint


OVX = rgb(70, 60, 84)
OVX_RED = rgb(230, 40, 50)


def _paint_ovnix(cell):
    def paint(ctx):
        ctx.set_source_rgb(*OVX)
        ctx.paint()
        # antenna tip blinks
        tip = [rgb(255, 60, 40), rgb(255, 200, 60), rgb(255, 60, 40)][cell]
        C.flat(ctx, lambda c: C.poly(c, [(60, 0), (90, 0), (90, 26), (60, 26)]), tip)
        C.flat(ctx, lambda c: C.poly(c, [(40, 26), (112, 26), (112, 33), (40, 33)]), C.shade(OVX, 0.8))
        # armoured cockpit with a slit of an angry red eye
        C.flat(ctx, lambda c: C.poly(c, [(38, 33), (60, 33), (56, 52), (36, 52)]), C.light(OVX, 0.3))
        C.flat(ctx, lambda c: C.poly(c, [(92, 33), (116, 33), (116, 52), (96, 52)]), C.shade(OVX, 0.75))
        C.flat(ctx, lambda c: C.poly(c, [(52, 38), (75, 44), (98, 38), (92, 48), (58, 48)], 0.2), OVX_RED, lw=2.0)
        C.flat(ctx, lambda c: C.ellipse(c, 75, 45, 4, 3), rgb(255, 240, 120))
        # wide blade-edged rim, lit from the upper left
        C.flat(ctx, lambda c: C.poly(c, [(-2, 52), (152, 52), (152, 62), (-2, 62)]), rgb(150, 140, 170))
        C.flat(ctx, lambda c: C.poly(c, [(-2, 62), (152, 62), (152, 72), (-2, 72)]), rgb(110, 100, 130))
        C.flat(ctx, lambda c: C.poly(c, [(-2, 72), (152, 72), (152, 95), (-2, 95)]), C.shade(OVX, 0.7))
        C.line(ctx, [(0, 62), (150, 62)], INK, 2.0)
        C.line(ctx, [(0, 72), (150, 72)], INK, 2.5)
        # teeth of the rim
        for k in range(9):
            x = 14 + k * 15
            C.flat(ctx, lambda c, x=x: C.poly(c, [(x - 4, 72), (x + 4, 72), (x, 79)]), rgb(230, 225, 240), lw=1.2)
        # red lamps pulse on the rim: each cell lights every third one
        for k in range(6):
            x = 23 + k * 21
            on = (k + cell) % 3 == 0
            C.flat(ctx, lambda c, x=x: C.ellipse(c, x, 67, 4.0, 3.0), OVX_RED if on else rgb(80, 30, 40), lw=1.4)
        # the cannon underneath
        C.flat(ctx, lambda c: C.poly(c, [(60, 80), (90, 80), (80, 95), (70, 95)]), rgb(40, 34, 50))
        C.flat(ctx, lambda c: C.ellipse(c, 71, 90, 3, 2.5), [rgb(255, 120, 40), rgb(255, 60, 30), rgb(255, 200, 80)][cell])
    return paint


def ufo_anim():
    cells = [outlined_picture("ufo", 144, 110, _paint_ufo(k), sigma=3.0) for k in range(3)]
    return np.concatenate(cells, axis=1)


def ovnix_anim():
    cells = [outlined_picture("ovnix", 150, 132, _paint_ovnix(k), sigma=3.0) for k in range(3)]
    return np.concatenate(cells, axis=1)


# ---- the dragon ---------------------------------------------------------------------------------

SCALES = rgb(78, 182, 70)
BELLY = rgb(250, 214, 92)
WING = rgb(200, 62, 104)
BONE = rgb(120, 30, 70)
HORN = rgb(255, 240, 200)

# Per frame, in the coordinates of the hit outline: the wing roots and tips (far wing, near
# wing), the line above which the outline is wing and below which it is body, and the places
# of the head, horn, legs and belly.
POSE = {
    0: dict(roots=[(150, 186), (236, 194)], tips=[(16, 88), (432, 88)],
            body_top=[(-5, 206), (120, 198), (300, 194), (360, 182), (448, 160)],
            spine=[(100, 232), (160, 214), (240, 208), (300, 206), (370, 194), (436, 180)],
            head=(76, 258), horn=(60, 214), legs=[(247, 258), (278, 258)], belly=(200, 236)),
    1: dict(roots=[(168, 184), (224, 180)], tips=[(47, 26), (384, 14)],
            body_top=[(-5, 206), (140, 192), (300, 194), (360, 184), (396, 170), (448, 150)],
            spine=[(104, 232), (160, 210), (240, 204), (300, 202), (370, 188), (438, 172)],
            head=(78, 258), horn=(62, 214), legs=[(246, 256), (271, 256)], belly=(200, 232)),
}


def _wing(ctx, root, tip, far, edge, up):
    """A bat wing, painted past the outline and cut by it: membrane panels between three finger
    bones that fan from the wrist to the trailing edge, the arm bone along the real leading edge
    with a lit rim and a knuckle at the wrist. Raised wings show their darker underside."""
    rx, ry = root
    tx, ty = tip
    dx, dy = tx - rx, ty - ry
    n = math.hypot(dx, dy)
    ux, uy = dx / n, dy / n
    px, py = -uy, ux
    if py < 0:
        px, py = -px, -py  # toward the trailing edge
    base = WING
    if far:
        base = C.shade(base, 0.82)
    if up:
        base = C.shade(base, 0.9)
    arm = [(rx, ry)] + [(x, y + 10) for x, y in edge]
    wx, wy = arm[max(1, int(len(arm) * 0.45))]
    ray = lambda a, r=420: (wx + (ux * math.cos(a) + px * math.sin(a)) * r,
                            wy + (uy * math.cos(a) + py * math.sin(a)) * r)
    angles = [math.radians(a) for a in (0, 28, 58, 92, 150)]
    # the inner panel between the body and the last finger, then the panels between fingers
    C.flat(ctx, lambda c: C.poly(c, [(rx - ux * 60, ry - uy * 60), (wx, wy), ray(angles[-1]), ray(angles[-2])]), C.shade(base, 0.9))
    for i in range(len(angles) - 2):
        col = C.light(base, 0.14) if i % 2 else base
        C.flat(ctx, lambda c, i=i: C.poly(c, [(wx, wy), ray(angles[i]), ray(angles[i + 1])]), col)
    for a in angles[1:4]:
        C.line(ctx, [(wx, wy), ray(a)], C.shade(BONE, 0.9) if up else BONE, 3.2)
    # the arm bone follows the leading edge: the top of the outline, column by column
    C.line(ctx, [(x, y + 4) for x, y in edge], C.light(base, 0.45), 7)
    C.line(ctx, arm, BONE, 4.5)
    C.flat(ctx, lambda c: C.ellipse(c, wx, wy, 4.5, 4.5), C.light(BONE, 0.2))


def _leading_edge(mask, root, tip, body_top):
    """Top of the outline in each column between the wing's root and tip (above the body)."""
    x0, x1 = sorted((int(root[0]), int(tip[0])))
    pts = []
    for x in range(x0, x1 + 1, 4):
        col = np.nonzero(mask[: int(body_top) - 6, x])[0]
        if len(col):
            pts.append((x + 0.5, float(col[0])))
    if len(pts) >= 5:
        # soften the outline's staircase so the bone reads as one curve
        ys = np.array([y for _, y in pts])
        k = np.array([1, 2, 3, 2, 1], float) / 9
        sm = np.convolve(np.pad(ys, 2, mode="edge"), k, mode="valid")
        pts = [(x, float(y)) for (x, _), y in zip(pts, sm)]
    if tip[0] < root[0]:
        pts.reverse()  # from the root outward
    return [p for p in pts if abs(p[0] - root[0]) > 24]


def _polyline_span(pts, x0, x1, step=6):
    """Points of a polyline (x increasing) sampled between x0 and x1."""
    xs = np.arange(x0, x1 + 1, step)
    return list(zip(xs, np.interp(xs, [x for x, _ in pts], [y for _, y in pts])))


def _spline(pts, steps=8):
    """A smooth curve through the points (Catmull-Rom), as a dense polyline."""
    pts = [pts[0]] + list(pts) + [pts[-1]]
    out = []
    for i in range(1, len(pts) - 2):
        p0, p1, p2, p3 = pts[i - 1], pts[i], pts[i + 1], pts[i + 2]
        for k in range(steps):
            t = k / steps
            out.append(tuple(0.5 * (2 * p1[j] + (-p0[j] + p2[j]) * t + (2 * p0[j] - 5 * p1[j] + 4 * p2[j] - p3[j]) * t * t
                                    + (-p0[j] + 3 * p1[j] - 3 * p2[j] + p3[j]) * t ** 3) for j in (0, 1)))
    out.append(pts[-2])
    return out


HORN_SIZE = 1.35  # the live dragon's horn; its head piece wears the same, scaled with the head
CLAW_SIZE = 1.5

# The body bobs between the cells: the downstroke lifts it, the upstroke lets it sink. Only what
# lies under the wings moves; the wing roots stretch over the last rows above the back. The same
# warp bends the outline's straight neck and tail into S curves.
BOB = {0: -2.0, 1: 2.0}


def _bob(frame):
    dy = BOB[frame]

    def at(x, y):
        k = min(1.0, max(0.0, (y - 176.0) / 24.0))
        y2 = y + dy * k
        # the S of the tail: down behind the rump, up again toward the tip
        if x > 310 and y > 160:
            y2 += 4.0 * math.sin(2 * math.pi * (x - 310) / 130.0) * min(1.0, (y - 160) / 10.0)
        # the neck arches up between the shoulders and the head, which hangs below it
        if 92 < x < 150 and y > 200:
            y2 -= 3.0 * math.sin(math.pi * (x - 92) / 58.0) * min(1.0, (y - 200) / 8.0)
        return x, y2
    return at


def _horn_path(ctx, bx, by, s):
    """The dragon's horn, standing on (bx, by) and sweeping back (to the right) to its tip."""
    ctx.new_sub_path()
    ctx.move_to(bx - 5 * s, by)
    ctx.curve_to(bx - 6.5 * s, by - 10 * s, bx - 3 * s, by - 17 * s, bx + 5.5 * s, by - 19.5 * s)
    ctx.curve_to(bx + 1.5 * s, by - 13 * s, bx + 3 * s, by - 6 * s, bx + 6 * s, by)
    ctx.close_path()


def _horn(ctx, bx, by, s, lw=2.0):
    """The horn painted: bone with a shaded back and two growth rings; the live dragon and its
    head piece share it."""
    ctx.save()
    _horn_path(ctx, bx, by, s)
    ctx.clip()
    C.flat(ctx, lambda c: _horn_path(c, bx, by, s), HORN)
    C.flat(ctx, lambda c: _horn_path(c, bx + 2.5 * s, by, s), C.shade(HORN, 0.8))
    for t in (0.35, 0.65):
        C.line(ctx, [(bx - 8 * s, by - 17 * s * t), (bx + 8 * s, by - 16 * s * t)], C.shade(HORN, 0.7), 1.3 * s)
    ctx.restore()
    if lw > 0:
        _horn_path(ctx, bx, by, s)
        ctx.set_source_rgb(*INK)
        ctx.set_line_width(lw)
        ctx.stroke()


def _head_path(ctx, hx, hy, s):
    """The head, facing left, centred on (hx, hy): a rounded skull over a long snout."""
    pts = [(-34, 2), (-30, -8), (-14, -14), (4, -18), (20, -15), (30, -4), (28, 10), (10, 16), (-20, 14), (-34, 10)]
    C.poly(ctx, [(hx + x * s, hy + y * s) for x, y in pts], 0.7)


def _jaw_path(ctx, hx, hy, s):
    pts = [(-40, 12), (-10, 12), (14, 14), (8, 26), (-18, 30), (-38, 24)]
    C.poly(ctx, [(hx + x * s, hy + y * s) for x, y in pts], 0.6)


def _paint_head(ctx, hx, hy, s, dead=False):
    """Skull, snout, jaw with its teeth, the eye and brow. Painted without an outline: the live
    dragon's rim comes from its silhouette, the head piece draws its own."""
    C.flat(ctx, lambda c: _jaw_path(c, hx, hy, s), C.shade(SCALES, 0.8))
    C.flat(ctx, lambda c: _head_path(c, hx, hy, s), C.light(SCALES, 0.15))
    # the mouth: dark, open a little, a row of teeth along the upper lip
    C.flat(ctx, lambda c: C.poly(c, [(hx - 38 * s, hy + 11 * s), (hx + 6 * s, hy + 10 * s), (hx + 12 * s, hy + 13 * s),
                                     (hx - 10 * s, hy + 19 * s), (hx - 36 * s, hy + 18 * s)], 0.5), rgb(170, 30, 50))
    for k in range(4):
        x = hx + (-33 + k * 9) * s
        C.flat(ctx, lambda c, x=x: C.poly(c, [(x, hy + 10.5 * s), (x + 5 * s, hy + 10.5 * s), (x + 2.5 * s, hy + 16 * s)]), (1, 1, 1))
    C.line(ctx, [(hx - 38 * s, hy + 11 * s), (hx + 6 * s, hy + 10 * s), (hx + 12 * s, hy + 13 * s)], INK, 2.2 * s)
    C.flat(ctx, lambda c: C.ellipse(c, hx - 30 * s, hy - 1 * s, 1.8 * s, 1.4 * s), INK)  # nostril
    # the lit brow ridge and the cheek scales
    C.line(ctx, [(hx - 12 * s, hy - 12 * s), (hx + 10 * s, hy - 15 * s), (hx + 22 * s, hy - 11 * s)], C.light(SCALES, 0.5), 2.5 * s)
    for x, y in ((12, 2), (20, -2), (18, 8)):
        C.flat(ctx, lambda c, x=x, y=y: C.ellipse(c, hx + x * s, hy + y * s, 2.2 * s, 1.6 * s), C.shade(SCALES, 0.8))
    ex, ey = hx - 4 * s, hy - 5 * s
    if dead:
        C.flat(ctx, lambda c: C.ellipse(c, ex, ey, 6 * s, 5 * s), rgb(255, 250, 210))
        C.line(ctx, [(ex - 4 * s, ey - 3 * s), (ex + 4 * s, ey + 3 * s)], INK, 1.8 * s)
        C.line(ctx, [(ex - 4 * s, ey + 3 * s), (ex + 4 * s, ey - 3 * s)], INK, 1.8 * s)
    else:
        C.flat(ctx, lambda c: C.ellipse(c, ex, ey, 7 * s, 5.5 * s), rgb(255, 250, 210), lw=1.6 * s)
        C.flat(ctx, lambda c: C.ellipse(c, ex - 3 * s, ey + 0.5 * s, 2.6 * s, 4 * s), INK)
        C.line(ctx, [(ex - 10 * s, ey - 9 * s), (ex + 9 * s, ey - 5 * s)], INK, 3 * s)  # angry brow


def _leg(ctx, hip, foot, s, colour, claws=True):
    """A tucked hind leg: a round thigh at the hip folded forward, the shin down to the foot and
    three hooked claws reaching forward (left)."""
    hx, hy = hip
    fx, fy = foot
    C.flat(ctx, lambda c: C.ellipse(c, hx, hy, 19 * s, 12 * s, -25), colour)
    C.line(ctx, [(hx - 10 * s, hy - 4 * s), (hx + 8 * s, hy - 10 * s)], C.light(colour, 0.35), 2.5 * s)
    knee = (hx - 12 * s, hy + 7 * s)
    C.line(ctx, [knee, (fx + 4 * s, fy - 6 * s)], C.shade(colour, 0.9), 8 * s)
    C.flat(ctx, lambda c: C.ellipse(c, fx + 3 * s, fy - 3 * s, 9 * s, 4.5 * s), C.shade(colour, 0.95))
    if claws:
        C.flat(ctx, lambda c: _claws_path(c, foot, s * CLAW_SIZE), HORN, lw=1.2 * s)


def _claws_path(ctx, foot, s):
    """Three hooked claws at the front of a foot standing on `foot`, reaching forward (left)."""
    fx, fy = foot
    for k in range(3):
        x = fx - 6 * s + k * 5 * s
        C.poly(ctx, [(x + 1 * s, fy - 4 * s), (x + 3.5 * s, fy - 1 * s), (x - 4.5 * s, fy + 1 * s)], 0.3)


# Per frame, after the bob: the horn's base, the head's centre, the hips and feet of the near
# and far legs (the feet on the bottoms of the outline's legs), the back's S from the neck to
# the tail tip.
def _parts(frame):
    at = _bob(frame)
    if frame == 0:
        parts = dict(horn=(61, 229), head=(80, 247), near=((258, 236), (244, 271)), far=((282, 232), (270, 263)),
                     back=[(96, 226), (122, 214), (150, 200), (210, 198), (270, 201), (320, 206), (352, 202),
                           (384, 190), (410, 182), (436, 178)])
    else:
        parts = dict(horn=(63, 229), head=(82, 246), near=((254, 234), (239, 264)), far=((276, 232), (264, 258)),
                     back=[(96, 224), (122, 212), (152, 192), (210, 192), (270, 196), (318, 206), (348, 200),
                           (378, 186), (404, 174), (438, 170)])
    moved = {}
    for k, v in parts.items():
        if k in ("near", "far"):
            moved[k] = (at(*v[0]), at(*v[1]))
        elif k == "back":
            moved[k] = [at(*p) for p in v]
        else:
            moved[k] = at(*v)
    return moved


def _zok_edge(frame):
    """The dragon's silhouette: smooth curves along its outline's strips, cutting every step of
    the staircase in half (wings, body, head and legs each drawn as one shape), moved with the
    body's bob, with the curved horn and the claws added and the head's corners rounded."""
    at = _bob(frame)
    polys = [[at(x, y) for x, y in pts] for pts in chain_polygons("zok%d" % frame)]
    p = _parts(frame)

    def edge(ctx):
        for pts in polys:
            C.poly(ctx, pts, 1.0)
            ctx.fill()
        hx, hy = p["head"]
        # the box of the outline's head and its stick horn give way to the rounded head and horn
        ctx.set_operator(cairo.OPERATOR_CLEAR)
        ctx.rectangle(hx - 40, hy - 40, 26, 26)
        ctx.rectangle(hx - 26, hy - 40, 26, 11)
        ctx.fill()
        ctx.set_operator(cairo.OPERATOR_OVER)
        _head_path(ctx, hx, hy, 0.85)
        ctx.fill()
        _horn_path(ctx, p["horn"][0], p["horn"][1], HORN_SIZE)
        ctx.fill()
        # the jaw's square corner under the chin
        ctx.set_operator(cairo.OPERATOR_CLEAR)
        ctx.move_to(hx - 40, hy + 24)
        ctx.line_to(hx - 40, hy + 36)
        ctx.line_to(hx - 26, hy + 36)
        ctx.curve_to(hx - 34, hy + 34, hx - 38, hy + 30, hx - 40, hy + 24)
        ctx.fill()
        ctx.set_operator(cairo.OPERATOR_OVER)
        for hip, foot in (p["near"], p["far"]):
            _claws_path(ctx, foot, CLAW_SIZE)
            ctx.fill()
    edge.paints = True
    return edge


def _paint_zok(frame):
    p = POSE[frame]
    q = _parts(frame)
    at = _bob(frame)

    def paint(ctx):
        ctx.set_source_rgb(*WING)
        ctx.paint()
        mask = strip_mask("zok%d" % frame, 448, 294)
        for i, far in ((0, True), (1, False)):
            edge = _leading_edge(mask, p["roots"][i], p["tips"][i], p["roots"][i][1])
            _wing(ctx, p["roots"][i], p["tips"][i], far, edge, up=frame == 1)
        back = q["back"]
        top = [at(x, y) for x, y in p["body_top"]]
        body = lambda c: C.poly(c, top + [(460, 310), (-10, 310)])
        C.flat(ctx, body, SCALES)
        # the far leg behind the body's shadowed underside
        C.flat(ctx, lambda c: C.poly(c, [(-10, 270), (300, 270), (300, 310), (-10, 310)]), C.shade(SCALES, 0.72))
        _leg(ctx, q["far"][0], q["far"][1], 1.0, C.shade(SCALES, 0.7))
        # the lit back: one S from the neck over the shoulders, down the rump and up the tail
        C.line(ctx, _spline(back), C.light(SCALES, 0.3), 9)
        roots_x = [x for x, _y in p["roots"]]
        C.line(ctx, [(x, y - 1) for x, y in _polyline_span(top, min(roots_x) - 40, max(roots_x) + 50)], INK, 3.0)
        # the belly follows the same S underneath: from the throat, round the chest, to the tail
        bx, by = at(*p["belly"])
        belly = [(104, by + 6), (130, by + 10), (170, by + 14), (230, by + 13), (300, by + 2), (340, by - 16), (372, by - 36)]
        C.line(ctx, _spline(belly), BELLY, 13)
        for k in range(8):
            x, y = belly[1][0] + k * 28, np.interp(belly[1][0] + k * 28, [x for x, _ in belly], [y for _, y in belly])
            C.line(ctx, [(x, y - 5), (x + 3, y + 5)], C.shade(BELLY, 0.8), 2)
        # spine plates along the back's S
        for (ax, ay), (cx, cy) in zip(back[1:-2], back[2:-1]):
            for t in (0.3, 0.7):
                C.flat(ctx, lambda c: C.ellipse(c, ax + (cx - ax) * t, ay + (cy - ay) * t + 6, 5, 3), C.shade(SCALES, 0.8))
        # the tail's arrow tip
        tx, ty = back[-1]
        C.flat(ctx, lambda c: C.poly(c, [(tx - 30, ty - 6), (tx + 14, ty - 16), (tx + 8, ty + 14)], 0.3), rgb(255, 150, 60))
        # the near leg, tucked: thigh against the belly, claws forward
        _leg(ctx, q["near"][0], q["near"][1], 1.0, C.shade(SCALES, 0.85))
        # the neck's S: a throat fold from the chest down into the jaw
        hx, hy = q["head"]
        C.line(ctx, _spline([(156, by + 4), (128, by + 6), (112, hy - 2), (hx + 22, hy + 8)]), C.shade(SCALES, 0.55), 3)
        _paint_head(ctx, hx, hy, 0.85)
        _horn(ctx, q["horn"][0], q["horn"][1], HORN_SIZE, lw=0)
    return paint


def zok_anim():
    cells = [outlined_picture("zok%d" % f, 448, 294, _paint_zok(f), edge=_zok_edge(f), rim=2.5)
             for f in (0, 1)]
    return np.concatenate(cells, axis=1)


def zok_single():
    # the gliding pose: the wings-down outline stretched to the wider picture
    return outlined_picture("zok0", 640, 314, _paint_zok(0), scale=(640 / 448, 314 / 294),
                            edge=_zok_edge(0), rim=3.0)


def dragon_pieces():
    # dragon3: a torn wing, drawn like the live ones: the arm bone along the top, fingers
    # fanning from the wrist, membrane panels scalloped between the finger tips, one panel torn
    cv = C.Canvas(291, 114, fit=C.frame_margin(291, 114))
    ctx = cv.ctx
    wrist = (132, 40)
    tips = [(282, 9), (236, 40), (176, 74), (104, 104), (40, 108)]
    edge = [(8, 100), (60, 70), (132, 40), (210, 18), (284, 7)]
    trailing = [tips[0], (262, 30), tips[1], (214, 62), (204, 52), (194, 70), tips[2],
                (140, 96), tips[3], (70, 110), tips[4], (12, 108)]
    membrane = lambda c: C.poly(c, edge + trailing[1:], 0.25)
    C.cel(ctx, membrane, WING, lw=3.5, d=5, hl=False)
    ctx.save()
    membrane(ctx)
    ctx.clip()
    for i in range(len(tips) - 1):
        col = C.light(WING, 0.14) if i % 2 else C.shade(WING, 0.92)
        C.flat(ctx, lambda c, i=i: C.poly(c, [wrist, (tips[i][0] + 2, tips[i][1] + 2), tips[i + 1]]), col)
    for t in tips[1:4]:
        C.line(ctx, [wrist, t], BONE, 3.2)
    C.line(ctx, [(x, y + 4) for x, y in edge[1:]], C.light(WING, 0.45), 6)
    ctx.restore()
    C.line(ctx, edge, BONE, 5.0)
    C.flat(ctx, lambda c: C.ellipse(c, wrist[0], wrist[1], 5, 5), C.light(BONE, 0.2))
    C.flat(ctx, lambda c: C.poly(c, [(2, 96), (12, 92), (16, 104), (6, 108)], 0.3), HORN, lw=2.0)  # the snapped bone
    membrane(ctx)
    ctx.set_source_rgb(*INK)
    ctx.set_line_width(3.0)
    ctx.stroke()
    wing_piece = cv.rgba()
    # dragon1: the head, as the live dragon wears it (the same head, horn and colours), eyes out
    cv = C.Canvas(101, 96, fit=C.frame_margin(101, 96))
    ctx = cv.ctx
    hs = 1.35
    hx, hy = 52, 48
    # the horn on the skull, at the live head's size for its horn (which is drawn at 0.85)
    _horn(ctx, hx - 20 * hs, hy - 9.5 * hs, HORN_SIZE * hs / 0.85, lw=2.5)
    C.cel(ctx, lambda c: _jaw_path(c, hx, hy, hs), C.shade(SCALES, 0.8), lw=3.0, d=3, hl=False)
    C.cel(ctx, lambda c: _head_path(c, hx, hy, hs), C.light(SCALES, 0.15), lw=3.0, d=4, hl=False)
    _paint_head(ctx, hx, hy, hs, dead=True)
    # the torn neck behind the skull
    C.line(ctx, [(hx + 30 * hs, hy - 6 * hs), (hx + 34 * hs, hy + 2 * hs), (hx + 29 * hs, hy + 10 * hs)], INK, 2.5)
    head_piece = cv.rgba()
    # dragon2: a hind leg like the live dragon's: the round thigh, the shin and the clawed foot
    cv = C.Canvas(84, 49, fit=C.frame_margin(84, 49))
    ctx = cv.ctx
    ls = 1.5
    hip, foot = (52, 18), (22, 42)
    knee = (hip[0] - 12 * ls, hip[1] + 7 * ls)
    C.line(ctx, [knee, (foot[0] + 4 * ls, foot[1] - 6 * ls)], INK, 8 * ls + 5)  # the shin's outline
    C.flat(ctx, lambda c: C.ellipse(c, foot[0] + 3 * ls, foot[1] - 3 * ls, 9 * ls, 4.5 * ls), INK, lw=5)
    C.cel(ctx, lambda c: C.ellipse(c, hip[0], hip[1], 19 * ls, 12 * ls, -25), C.shade(SCALES, 0.85), lw=3.0, d=4, hl=False)
    _leg(ctx, hip, foot, ls, C.shade(SCALES, 0.85))
    C.cel(ctx, lambda c: _claws_path(c, foot, ls * CLAW_SIZE), HORN, lw=1.8, hl=False)
    leg_piece = cv.rgba()
    return {"dragon3.png": wing_piece, "dragon1.png": head_piece, "dragon2.png": leg_piece}


def images():
    out = {"ufo_anim.png": ufo_anim(), "ovnix_anim.png": ovnix_anim(), "zok_anim.png": zok_anim(), "zok.png": zok_single()}
    out.update(dragon_pieces())
    return out
