"""Rororu riding his beast, facing right: rororu_anim.png, 8 cells of 256 x 205.

Coordinates are relative to the feet point, the cell's bottom centre (128, 205). The beast
fills the contact box (x -81..81, 108 tall), its mouth near the bullets' start (+102, -81);
the rider's throwing hand sits near the upward shots' start (+14, -144)."""
import math

import numpy as np

from . import common as C
from .common import rgb, INK

CELL_W, CELL_H = 256, 205
FEET = (128, 205)

# Warm colours, so that the figure stands out against the green hills and the blue ridges.
BEAST = rgb(252, 160, 40)
BEAST_BACK = rgb(255, 226, 120)
BEAST_FAR = rgb(200, 104, 30)
SNOUT = rgb(255, 236, 196)
HOOF = rgb(70, 50, 60)
SKIN = rgb(255, 198, 150)
HAIR = rgb(120, 60, 40)
SHIRT = rgb(160, 70, 230)
PANTS = rgb(60, 110, 230)
BANDANA = rgb(230, 40, 60)
MUD = rgb(120, 70, 36)
DUST = rgb(214, 180, 140)

# Leg poses per cell: (hip dx, foot x, foot y) for far-back, far-front, near-back, near-front;
# the body's lift and tilt.
_STAND = [(-52, -56, 0), (38, 42, 0), (-40, -38, 0), (50, 54, 0)]
POSES = {
    0: dict(legs=_STAND, lift=0, tilt=0),
    1: dict(legs=[(-52, -44, -16), (38, 30, -14), (-40, -78, 0), (50, 80, 0)], lift=0, tilt=0),
    2: dict(legs=[(-52, -54, 0), (38, 52, -2), (-40, -30, -18), (50, 42, -16)], lift=7, tilt=-2),
    3: dict(legs=[(-52, -82, 0), (38, 74, 0), (-40, -40, -16), (50, 38, -14)], lift=0, tilt=0),
    4: dict(legs=[(-52, -34, -18), (38, 44, -16), (-40, -50, 0), (50, 60, -2)], lift=7, tilt=2),
    5: dict(legs=[(-52, -92, -12), (38, 92, -20), (-40, -86, -4), (50, 100, -10)], lift=8, tilt=-4),
    6: dict(legs=[(-52, -20, -10), (38, 20, -16), (-40, -10, -6), (50, 34, -12)], lift=10, tilt=-3),
    7: dict(legs=[(-52, -70, 0), (38, 62, -22), (-40, -58, 0), (50, 78, -30)], lift=6, tilt=-14),
}


def _leg(ctx, hip, foot, colour, lw=3.0):
    hx, hy = hip
    fx, fy = foot
    # the knee bends backward (to the left) a little, more when the foot is lifted
    kx = (hx + fx) / 2 - 6 - (fy < -4) * 8
    ky = (hy + fy) / 2 + 2
    for w, col in ((22 + lw * 2, INK), (22, colour)):
        ctx.new_path()
        ctx.move_to(hx, hy)
        ctx.line_to(kx, ky)
        ctx.line_to(fx, fy - 6)
        ctx.set_line_width(w)
        ctx.set_source_rgb(*col)
        ctx.stroke()
    C.line(ctx, [(hx - 4, hy + 2), (kx - 4, ky)], C.light(colour, 0.25), 5)
    C.cel(ctx, lambda c: C.ellipse(c, fx + 3, fy - 5, 14, 7), HOOF, lw=lw, d=2, hl=False)


def _dust(ctx, x, y, scale, seed):
    """A dust cloud kicked up behind the feet, puffs shrinking toward the left."""
    rng = np.random.RandomState(seed)
    for k, (dx, r) in enumerate(((0, 18), (-18, 15), (-34, 12), (-46, 9))):
        cx = x + dx * scale + rng.uniform(-2, 2)
        cy = y - r * scale * 0.9 - rng.uniform(0, 4)
        C.cel(ctx, lambda c: C.blob(c, cx, cy, r * scale, 5, seed + k, depth=0.15), DUST, lw=2.5, d=3)


def _rider(ctx, pose_cell, bx, by):
    """Rororu on the beast's back; (bx, by) is where he sits."""
    hurt = pose_cell == 7
    dash = pose_cell in (5, 6)
    lean = 10 if dash else (-10 if hurt else 0)
    ctx.save()
    ctx.translate(bx, by)
    ctx.rotate(math.radians(lean))
    # far arm
    far_hand = (-26, -66) if hurt else (-22, -26)
    C.line(ctx, [(-4, -44), far_hand], INK, 13)
    C.line(ctx, [(-4, -44), far_hand], C.shade(SHIRT), 8)
    # leg over the beast's flank
    C.cel(ctx, lambda c: C.poly(c, [(-14, -8), (12, -10), (20, 18), (8, 26), (-2, 20)], 0.4), PANTS, lw=3, d=3)
    C.cel(ctx, lambda c: C.ellipse(c, 16, 24, 10, 6), rgb(120, 70, 40), lw=2.5, d=2, hl=False)
    # torso
    C.cel(ctx, lambda c: C.poly(c, [(-16, -4), (-14, -40), (0, -50), (14, -40), (16, -4)], 0.5), SHIRT, lw=3, d=4)
    C.line(ctx, [(-10, -16), (12, -18)], C.shade(SHIRT, 0.8), 2.5)
    # head
    hx, hy = 2, -68
    C.cel(ctx, lambda c: C.ellipse(c, hx, hy, 17, 17), SKIN, lw=3, d=3)
    # spiky hair
    spikes = [(-18, -76), (-24, -89), (-10, -86), (-12, -97), (0, -90), (6, -100), (10, -90), (23, -92), (18, -78)]
    C.cel(ctx, lambda c: C.poly(c, [(-17, -62)] + [(x, y) for x, y in spikes] + [(17, -74), (6, -80), (-8, -78)], 0.15), HAIR, lw=2.5, d=2)
    # bandana on the forehead, its knot flapping behind
    C.flat(ctx, lambda c: C.poly(c, [(-17, -80), (17, -82), (18, -75), (-17, -73)]), BANDANA, lw=2)
    C.flat(ctx, lambda c: C.poly(c, [(-16, -78), (-32, -86 + (8 if dash else 0)), (-30, -72), (-16, -74)]), BANDANA, lw=2)
    # face, toward the right
    if hurt:
        for ox in (8, 16):
            C.line(ctx, [(ox - 3, -66), (ox + 3, -60)], INK, 2.2)
            C.line(ctx, [(ox - 3, -60), (ox + 3, -66)], INK, 2.2)
        C.flat(ctx, lambda c: C.ellipse(c, 12, -53, 5, 4), INK)
    else:
        C.eye(ctx, 9, -64, 4.0, look=(1, 0), lw=1.2)
        C.eye(ctx, 17, -64, 3.6, look=(1, 0), lw=1.2)
        ctx.new_path()
        ctx.arc(12, -57, 5, 0.2, math.pi - 0.6)
        ctx.set_source_rgb(*INK)
        ctx.set_line_width(2)
        ctx.stroke()
    C.flat(ctx, lambda c: C.ellipse(c, 2, -58, 3, 2), rgb(255, 140, 130))
    # near arm: raised forward, the hand holding a mud ball (the upward shots leave there)
    if hurt:
        hand = (24, -84)
    elif dash:
        hand = (32, -44)
    else:
        hand = (28, -50)
    elbow = (14, -36) if not hurt else (18, -52)
    C.line(ctx, [(4, -42), elbow, hand], INK, 13)
    C.line(ctx, [(4, -42), elbow, hand], SHIRT, 8)
    C.cel(ctx, lambda c: C.ellipse(c, hand[0], hand[1], 6, 6), SKIN, lw=2.5, d=2, hl=False)
    if not hurt:
        C.cel(ctx, lambda c: C.blob(c, hand[0] + 4, hand[1] - 8, 7.5, 5, 3, depth=0.12), MUD, lw=2.5, d=2)
    ctx.restore()


def _beast(ctx, cell):
    p = POSES[cell]
    lift, tilt = p["lift"], p["tilt"]
    body_y = -66 - lift
    legs = p["legs"]
    ctx.save()
    # far legs first, behind the body
    for (hdx, fx, fy), col in zip(legs[:2], (BEAST_FAR, BEAST_FAR)):
        _leg(ctx, (hdx, body_y + 20), (fx, fy), col)
    ctx.translate(0, body_y)
    ctx.rotate(math.radians(tilt))
    # tail
    C.cel(ctx, lambda c: C.poly(c, [(-70, -6), (-98, -26), (-104, -14), (-88, 0), (-72, 8)], 0.5), BEAST, lw=3, d=3, hl=False)
    # body
    C.cel(ctx, lambda c: C.ellipse(c, -6, 0, 76, 36), BEAST, lw=3.5, d=7, hl_box=(-40, -18, 22, 6))
    # the pale stripe along the back
    C.flat(ctx, lambda c: C.poly(c, [(-64, -18), (-30, -32), (20, -33), (56, -20), (30, -24), (-20, -22)], 0.6), BEAST_BACK)
    # spots
    for sx, sy, r in ((-40, 6, 7), (-18, 14, 5), (10, 8, 6), (-56, -4, 4)):
        C.flat(ctx, lambda c: C.ellipse(c, sx, sy, r, r * 0.7), C.shade(BEAST, 0.8))
    # saddle
    C.cel(ctx, lambda c: C.poly(c, [(-34, -30), (10, -34), (14, -20), (-30, -16)], 0.4), rgb(200, 60, 80), lw=3, d=2, hl=False)
    # neck and head, looking right; the open mouth is where the mud bullets come out
    C.cel(ctx, lambda c: C.poly(c, [(40, -20), (64, -36), (78, -26), (64, 10), (46, 16)], 0.5), BEAST, lw=3.5, d=4, hl=False)
    hx, hy = 70, -12 + lift * 0.2
    ear = lambda c: C.poly(c, [(hx - 18, hy - 20), (hx - 30, hy - 44), (hx - 6, hy - 28)], 0.2)
    C.cel(ctx, ear, BEAST_FAR, lw=3, d=2, hl=False)
    C.cel(ctx, lambda c: C.ellipse(c, hx, hy, 26, 24), BEAST, lw=3.5, d=5, hl_box=(hx - 10, hy - 12, 8, 4))
    ear2 = lambda c: C.poly(c, [(hx - 6, hy - 20), (hx - 4, hy - 48), (hx + 10, hy - 22)], 0.2)
    C.cel(ctx, ear2, BEAST, lw=3, d=2, hl=False)
    snout = lambda c: C.poly(c, [(hx + 10, hy - 12), (hx + 34, hy - 10), (hx + 36, hy + 6), (hx + 12, hy + 14)], 0.5)
    C.cel(ctx, snout, SNOUT, lw=3, d=3, hl=False)
    C.flat(ctx, lambda c: C.ellipse(c, hx + 30, hy - 5, 2.5, 2), INK)
    if cell == 7:
        for ox in (0,):
            C.line(ctx, [(hx + ox - 5, hy - 12), (hx + ox + 5, hy - 2)], INK, 3)
            C.line(ctx, [(hx + ox - 5, hy - 2), (hx + ox + 5, hy - 12)], INK, 3)
        C.flat(ctx, lambda c: C.ellipse(c, hx + 22, hy + 10, 7, 5), rgb(170, 30, 50), lw=2)
    else:
        C.eye(ctx, hx + 2, hy - 8, 6.0, look=(1, 0.1), lw=2)
        C.line(ctx, [(hx + 18, hy + 8), (hx + 32, hy + 6)], INK, 2.5)
        C.flat(ctx, lambda c: C.poly(c, [(hx + 24, hy + 7), (hx + 28, hy + 7), (hx + 26, hy + 12)]), (1, 1, 1))
    ctx.restore()
    # near legs in front of the body
    for (hdx, fx, fy), col in zip(legs[2:], (BEAST, BEAST)):
        _leg(ctx, (hdx, body_y + 22), (fx, fy), col)
    return body_y


def _cell(cell):
    cv = C.Canvas(CELL_W, CELL_H)
    ctx = cv.ctx
    ctx.translate(*FEET)
    if cell == 6:
        _dust(ctx, -70, 2, 1.0, 60)
    if cell in (5, 6):
        for k, y in enumerate((-110, -84, -58)):
            C.line(ctx, [(-98 - k * 4, y), (-116 - k * 2, y)], rgb(230, 240, 255), 3)
    body_y = _beast(ctx, cell)
    p = POSES[cell]
    # the rider follows the beast's back
    ctx.save()
    ctx.translate(0, body_y)
    ctx.rotate(math.radians(p["tilt"]))
    _rider(ctx, cell, -10, -27)
    ctx.restore()
    if cell == 7:
        for k, (sx, sy) in enumerate(((-30, -180), (10, -188), (44, -170))):
            star = [(sx + math.cos(math.radians(a)) * (9 if i % 2 == 0 else 4), sy + math.sin(math.radians(a)) * (9 if i % 2 == 0 else 4))
                    for i, a in enumerate(range(-90, 270, 36))]
            C.flat(ctx, lambda c: C.poly(c, star), rgb(255, 230, 80), lw=2)
    return cv.rgba()


def rororu_anim():
    return np.concatenate([_cell(k) for k in range(8)], axis=1)


def polvere():
    cv = C.Canvas(64, 17, fit=C.frame_margin(64, 17))
    ctx = cv.ctx
    for k, (x, y, r) in enumerate(((12, 11, 5), (26, 9, 7), (42, 10, 6), (54, 12, 4))):
        C.cel(ctx, lambda c: C.blob(c, x, y, r, 5, 80 + k, depth=0.12), DUST, lw=2, d=1.5, hl=False)
    return cv.rgba()


def images():
    return {"rororu_anim.png": rororu_anim(), "polvere.png": polvere()}
