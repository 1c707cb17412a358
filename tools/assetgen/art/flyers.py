"""The flyers: the saucer and the meaner ovnix (3 cells of blinking lights each) and the dragon
(wings up and down, a single gliding pose and its three pieces). The saucers and the dragon
cells take their silhouettes from the hit outlines."""
import math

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


def _zok_edge(frame):
    """The dragon's contour: smooth curves along its outline's strips, cutting every step of
    the staircase in half (wings, body, head and legs each drawn as one shape)."""
    polys = chain_polygons("zok%d" % frame)

    def edge(ctx):
        for pts in polys:
            C.poly(ctx, pts, 1.0)
    return edge


def _paint_zok(frame):
    p = POSE[frame]

    def paint(ctx):
        ctx.set_source_rgb(*WING)
        ctx.paint()
        mask = strip_mask("zok%d" % frame, 448, 294)
        for i, far in ((0, True), (1, False)):
            edge = _leading_edge(mask, p["roots"][i], p["tips"][i], p["roots"][i][1])
            _wing(ctx, p["roots"][i], p["tips"][i], far, edge, up=frame == 1)
        top = p["body_top"]
        body = lambda c: C.poly(c, top + [(460, 310), (-10, 310)])
        C.flat(ctx, body, SCALES)
        # the lit top of the body and tail
        C.flat(ctx, lambda c: C.poly(c, top + [(x, y + 9) for x, y in top[::-1]]), C.light(SCALES, 0.3))
        # ink where the wings meet the back
        roots_x = [x for x, _y in p["roots"]]
        C.line(ctx, [(x, y - 1) for x, y in _polyline_span(top, min(roots_x) - 40, max(roots_x) + 50)], INK, 3.0)
        bx, by = p["belly"]
        C.flat(ctx, lambda c: C.ellipse(c, bx + 10, by + 10, 100, 14, -3), BELLY)
        for k in range(7):
            x = bx - 70 + k * 26
            C.line(ctx, [(x, by + 2), (x + 4, by + 20)], C.shade(BELLY, 0.8), 2)
        sp = p["spine"]
        for i in range(len(sp) - 1):
            (ax, ay), (bx2, by2) = sp[i], sp[i + 1]
            for t in (0.3, 0.7):
                C.flat(ctx, lambda c: C.ellipse(c, ax + (bx2 - ax) * t, ay + (by2 - ay) * t + 4, 5, 3), C.shade(SCALES, 0.8))
        # tail tip
        tx, ty = sp[-1]
        C.flat(ctx, lambda c: C.poly(c, [(tx - 30, ty - 8), (tx + 12, ty - 20), (tx + 12, ty + 20)]), rgb(255, 150, 60))
        C.flat(ctx, lambda c: C.poly(c, [(-10, 270), (300, 270), (300, 310), (-10, 310)]), C.shade(SCALES, 0.72))
        # legs: a dark thigh down to the outline's foot, a lighter foot and three claws
        for lx, ly in p["legs"]:
            cols = mask[:, max(0, lx - 6): lx + 6]
            foot = int(np.nonzero(cols.any(axis=1))[0].max()) + 1
            C.flat(ctx, lambda c: C.rrect(c, lx - 20, ly - 20, 40, foot - ly + 20, 8), C.shade(SCALES, 0.8))
            C.flat(ctx, lambda c: C.rrect(c, lx - 20, foot - 9, 40, 12, 4), C.shade(SCALES, 0.95))
            for k in range(3):
                x = lx - 12 + k * 9
                C.flat(ctx, lambda c, x=x: C.poly(c, [(x - 3, foot - 7), (x + 4, foot - 7), (x - 3, foot + 1)], 0.2), HORN)
        # head: looks left, at the player
        hx, hy = p["head"]
        C.flat(ctx, lambda c: C.poly(c, [(hx - 40, hy - 6), (hx + 20, hy - 24), (hx + 40, hy), (hx + 20, hy + 24), (hx - 40, hy + 20)], 0.5), C.light(SCALES, 0.15))
        C.flat(ctx, lambda c: C.poly(c, [(hx - 40, hy + 8), (hx + 10, hy + 6), (hx + 40, hy + 10), (hx + 40, hy + 30), (hx - 40, hy + 30)]), C.shade(SCALES, 0.8))
        C.flat(ctx, lambda c: C.poly(c, [(hx - 40, hy + 7), (hx + 8, hy + 6), (hx + 16, hy + 1), (hx + 10, hy + 14), (hx - 40, hy + 16)]), rgb(170, 30, 50))
        C.line(ctx, [(hx - 36, hy + 7), (hx, hy + 6), (hx + 16, hy + 1)], INK, 2.5)
        for k in range(4):
            x = hx - 32 + k * 10
            C.flat(ctx, lambda c, x=x: C.poly(c, [(x, hy + 6), (x + 6, hy + 6), (x + 3, hy + 13)]), (1, 1, 1))
        C.flat(ctx, lambda c: C.ellipse(c, hx - 32, hy - 2, 2, 1.5), INK)
        hox, hoy = p["horn"]
        C.flat(ctx, lambda c: C.poly(c, [(hox - 12, hoy - 4), (hox + 16, hoy - 4), (hox + 16, hoy + 17), (hox - 12, hoy + 17)]), HORN)
        C.flat(ctx, lambda c: C.poly(c, [(hox, hoy - 4), (hox + 16, hoy - 4), (hox + 16, hoy + 17), (hox + 1, hoy + 17)]), C.shade(HORN, 0.8))
        C.line(ctx, [(hox - 6, hoy + 6), (hox + 10, hoy + 6)], rgb(170, 130, 90), 2)
        C.line(ctx, [(hox - 6, hoy + 12), (hox + 10, hoy + 12)], rgb(170, 130, 90), 2)
        C.flat(ctx, lambda c: C.ellipse(c, hx - 6, hy - 7, 9, 7), rgb(255, 250, 210), lw=2)
        C.flat(ctx, lambda c: C.ellipse(c, hx - 10, hy - 6, 3.5, 5), INK)
        C.line(ctx, [(hx - 18, hy - 17), (hx + 4, hy - 11)], INK, 3.5)  # angry brow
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
    # dragon1: the head
    cv = C.Canvas(101, 96, fit=C.frame_margin(101, 96))
    ctx = cv.ctx
    C.cel(ctx, lambda c: C.poly(c, [(40, 14), (54, 4), (58, 34)], 0.2), HORN, lw=2.5, hl=False)
    head = lambda c: C.poly(c, [(6, 50), (40, 26), (78, 30), (96, 56), (84, 82), (40, 88), (6, 74)], 0.5)
    C.cel(ctx, head, SCALES, lw=3.5, d=6)
    C.flat(ctx, lambda c: C.poly(c, [(10, 66), (60, 64), (90, 70), (82, 84), (40, 88), (10, 76)], 0.4), BELLY)
    C.line(ctx, [(10, 66), (50, 64), (66, 58)], INK, 2.5)
    for k in range(4):
        x = 16 + k * 10
        C.flat(ctx, lambda c, x=x: C.poly(c, [(x, 65), (x + 6, 65), (x + 3, 72)]), (1, 1, 1))
    C.flat(ctx, lambda c: C.ellipse(c, 44, 46, 8, 6), rgb(255, 250, 210), lw=2)
    C.line(ctx, [(38, 43), (50, 49)], INK, 2.5)
    C.line(ctx, [(38, 49), (50, 43)], INK, 2.5)
    head_piece = cv.rgba()
    # dragon2: a clawed leg like the live dragon's: thigh, shin and a foot with three claws
    cv = C.Canvas(84, 49, fit=C.frame_margin(84, 49))
    ctx = cv.ctx
    for k in range(3):
        C.cel(ctx, lambda c, k=k: C.poly(c, [(58, 22 + k * 7), (81, 26 + k * 8), (58, 30 + k * 7)], 0.25), HORN, lw=2, hl=False)
    C.cel(ctx, lambda c: C.rrect(c, 30, 18, 34, 22, 8), C.shade(SCALES, 0.95), lw=2.5, d=3)
    C.cel(ctx, lambda c: C.ellipse(c, 22, 20, 18, 15, -10), SCALES, lw=2.8, d=4)
    for x, y in ((16, 16), (26, 12), (24, 26)):
        C.flat(ctx, lambda c, x=x, y=y: C.ellipse(c, x, y, 2.6, 1.8), C.shade(SCALES, 0.8))
    leg_piece = cv.rgba()
    return {"dragon3.png": wing_piece, "dragon1.png": head_piece, "dragon2.png": leg_piece}


def images():
    out = {"ufo_anim.png": ufo_anim(), "ovnix_anim.png": ovnix_anim(), "zok_anim.png": zok_anim(), "zok.png": zok_single()}
    out.update(dragon_pieces())
    return out
