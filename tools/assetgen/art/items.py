"""Pickups, shots and effects: fire-up and rocket pickups, the fuel can, the missile, the mud
bullet, drop and puff, the explosion, the dragon's poop (falling and landed)."""
import math

import numpy as np

from . import common as C
from .common import rgb, INK

MUD = rgb(150, 92, 48)
MUD_LIGHT = rgb(206, 150, 96)
FLAME = rgb(255, 120, 30)
FLAME_CORE = rgb(255, 236, 90)


def _flame(ctx, x, y, h, w, colour, core=None):
    """A flame standing on (x, y), h tall."""
    path = lambda c: C.poly(c, [(x - w, y - h * 0.3), (x - w * 0.5, y - h * 0.75), (x - w * 0.1, y - h * 0.6), (x + w * 0.15, y - h),
                                (x + w * 0.6, y - h * 0.55), (x + w, y - h * 0.25), (x + w * 0.7, y), (x - w * 0.7, y)], 0.8)
    C.cel(ctx, path, colour, lw=2.5, d=3, hl=False)
    if core:
        C.flat(ctx, lambda c: C.poly(c, [(x - w * 0.45, y - h * 0.22), (x - w * 0.1, y - h * 0.5), (x + w * 0.35, y - h * 0.3), (x + w * 0.3, y - h * 0.05), (x - w * 0.35, y - h * 0.05)], 0.8), core)


def fireup():
    cv = C.Canvas(64, 59, fit=C.frame_margin(64, 59))
    ctx = cv.ctx
    C.cel(ctx, lambda c: C.ellipse(c, 32, 30, 27, 26), rgb(255, 70, 60), lw=3.5, d=5, hl_box=(22, 16, 8, 4))
    C.flat(ctx, lambda c: C.ellipse(c, 32, 30, 20, 19), rgb(150, 20, 50))
    _flame(ctx, 32, 46, 32, 13, FLAME, FLAME_CORE)
    # the "up" chevron
    C.flat(ctx, lambda c: C.poly(c, [(44, 14), (54, 4), (63, 14), (58, 14), (54, 10), (50, 14)]), rgb(255, 255, 255), lw=2)
    return cv.rgba()


def _rocket_shape(ctx, x, y, length, width, angle, body, fin):
    """A rocket centred on (x, y), nose along `angle` degrees (screen: 0 right, -90 up)."""
    ctx.save()
    ctx.translate(x, y)
    ctx.rotate(math.radians(angle))
    L, W = length / 2, width / 2
    _flame_h = length * 0.35
    C.cel(ctx, lambda c: C.poly(c, [(-L - _flame_h, 0), (-L + 2, -W * 0.7), (-L + 2, W * 0.7)], 0.6), FLAME, lw=2, d=1.5, hl=False)
    C.cel(ctx, lambda c: C.poly(c, [(-L + 2, -W * 1.7), (-L + length * 0.35, -W), (-L + length * 0.35, W), (-L + 2, W * 1.7)], 0.2), fin, lw=2, d=1.5, hl=False)
    C.cel(ctx, lambda c: C.poly(c, [(-L, -W), (L * 0.4, -W), (L, 0), (L * 0.4, W), (-L, W)], 0.5), body, lw=2.5, d=2, hl=False)
    C.flat(ctx, lambda c: C.poly(c, [(L * 0.4, -W), (L, 0), (L * 0.4, W)], 0.5), fin)
    C.flat(ctx, lambda c: C.ellipse(c, -L * 0.1, 0, W * 0.45, W * 0.45), rgb(120, 220, 255), lw=1.5)
    C.line(ctx, [(-L + 3, -W * 0.55), (L * 0.35, -W * 0.55)], C.light(body, 0.6), max(1.0, W * 0.3))
    ctx.restore()


def rocket():
    cv = C.Canvas(64, 58, fit=C.frame_margin(64, 58))
    ctx = cv.ctx
    C.cel(ctx, lambda c: C.ellipse(c, 32, 29, 27, 25.5), rgb(70, 120, 255), lw=3.5, d=5, hl_box=(22, 16, 8, 4))
    C.flat(ctx, lambda c: C.ellipse(c, 32, 29, 20, 19), rgb(30, 40, 120))
    _rocket_shape(ctx, 32, 30, 40, 10, -45, rgb(245, 245, 255), rgb(255, 60, 60))
    return cv.rgba()


def fuel():
    # drawn pale: the game tints it (255, 150, 150), which turns it a bright pink-red
    cv = C.Canvas(55, 64, fit=C.frame_margin(55, 64))
    ctx = cv.ctx
    pale = rgb(255, 250, 245)
    C.cel(ctx, lambda c: C.poly(c, [(30, 2), (44, 2), (44, 12), (30, 12)], 0.2), rgb(200, 200, 210), lw=2.5, d=2, hl=False)
    C.cel(ctx, lambda c: C.poly(c, [(12, 4), (26, 4), (26, 14), (12, 14)], 0.3), rgb(230, 230, 235), lw=2.5, d=2, hl=False)
    can = lambda c: C.poly(c, [(4, 14), (46, 10), (51, 16), (51, 60), (4, 60)], 0.3)
    C.cel(ctx, can, pale, lw=3.5, d=6, tone=rgb(205, 200, 210), hl=False)
    C.line(ctx, [(10, 22), (44, 52)], rgb(190, 185, 200), 4)
    C.line(ctx, [(10, 52), (44, 22)], rgb(190, 185, 200), 4)
    # a drop of fuel on a dark label, so it reads after tinting
    C.flat(ctx, lambda c: C.poly(c, [(15, 26), (40, 26), (40, 50), (15, 50)], 0.3), rgb(60, 50, 70), lw=2)
    C.flat(ctx, lambda c: C.poly(c, [(27.5, 29), (35, 41), (33, 46), (27.5, 48), (22, 46), (20, 41)], 0.7), rgb(255, 255, 255))
    C.line(ctx, [(8, 18), (8, 54)], rgb(255, 255, 255), 2.5)
    return cv.rgba()


def missile():
    cv = C.Canvas(32, 32, fit=C.frame_margin(32, 32))
    # flies up and to the right at 60 degrees above the horizontal
    _rocket_shape(cv.ctx, 17, 15, 26, 7, -60, rgb(245, 245, 255), rgb(255, 60, 60))
    return cv.rgba()


RIM = rgb(255, 240, 190)  # the pale rim that keeps mud shots visible on mud-coloured ground


def bullet():
    """A glob of mud flying right: dark ink inside a pale rim, so it reads on the night sky,
    the hills and the brown ground alike, a wet highlight and two pale speed streaks."""
    cv = C.Canvas(24, 10, fit=C.frame_margin(24, 10))
    ctx = cv.ctx
    glob = lambda c: C.poly(c, [(9, 5), (14, 1.9), (19.5, 1.8), (22.4, 5), (19.5, 8.2), (14, 8.1)], 0.8)
    for y, x0, x1, lw in ((3.2, 1.2, 9.5, 1.6), (6.8, 3.5, 10.5, 1.6)):
        C.line(ctx, [(x0, y), (x1, y)], RIM, lw)
    C.flat(ctx, glob, RIM, lw=3.4, ink=RIM)
    C.cel(ctx, glob, MUD, lw=1.4, d=1.3, hl=False)
    C.flat(ctx, lambda c: C.ellipse(c, 17.3, 3.9, 2.4, 1.1, -10), C.light(MUD_LIGHT, 0.6))
    return cv.rgba()


def air():
    cv = C.Canvas(7, 7, fit=C.frame_margin(7, 7))
    C.flat(cv.ctx, lambda c: C.ellipse(c, 3.5, 3.5, 3.3, 3.3), RIM)
    C.flat(cv.ctx, lambda c: C.ellipse(c, 3.5, 3.5, 2.3, 2.3), MUD, lw=1.1)
    C.flat(cv.ctx, lambda c: C.ellipse(c, 2.8, 2.8, 0.8, 0.8), MUD_LIGHT)
    return cv.rgba()


def bulletexplo():
    cv = C.Canvas(38, 32, fit=C.frame_margin(38, 32))
    ctx = cv.ctx
    splat = lambda c: C.blob(c, 19, 17, 10, 7, 41, depth=0.3)
    rng = np.random.RandomState(42)
    drops = []
    for k in range(7):
        a = k * 51 + rng.uniform(0, 20)
        r = 13 + rng.uniform(0, 3)
        drops.append((19 + math.cos(math.radians(a)) * r, 17 + math.sin(math.radians(a)) * r * 0.8,
                      rng.uniform(1.8, 3.0)))
    # the same pale rim as the shot, under everything, so the splat reads on any ground
    C.flat(ctx, splat, RIM, lw=4.2, ink=RIM)
    for x, y, s in drops:
        C.flat(ctx, lambda c: C.ellipse(c, x, y, s + 1.1, s + 1.1), RIM)
    C.cel(ctx, splat, MUD, lw=2.5, d=2.5)
    for x, y, s in drops:
        C.flat(ctx, lambda c: C.ellipse(c, x, y, s, s), MUD, lw=1.5)
    return cv.rgba()


def esplosione():
    cv = C.Canvas(128, 108)
    ctx = cv.ctx
    cx, cy = 64, 56
    for k, (col, r, depth) in enumerate(((rgb(230, 40, 40), 50, 0.34), (rgb(255, 140, 30), 36, 0.3), (rgb(255, 230, 70), 22, 0.28))):
        pts = []
        n = 18 - k * 3
        for i in range(n * 2):
            a = math.radians(i * 180 / n + k * 9)
            rr = r * (1.0 if i % 2 == 0 else 1 - depth)
            pts.append((cx + math.cos(a) * rr * 1.12, cy + math.sin(a) * rr * 0.95))
        C.cel(ctx, lambda c: C.poly(c, pts, 0.35), col, lw=3.0 if k == 0 else 2.0, d=4, hl=False)
    C.flat(ctx, lambda c: C.ellipse(c, cx - 4, cy - 5, 9, 7), rgb(255, 255, 230))
    # smoke puffs thrown off
    for x, y, r, s in ((20, 18, 8, 1), (108, 22, 7, 2), (16, 90, 6, 3), (112, 88, 8, 4)):
        C.cel(ctx, lambda c: C.blob(c, x, y, r, 5, s, depth=0.15), rgb(120, 110, 130), lw=2.0, d=2, hl=False)
    return cv.rgba()


POOP = rgb(160, 104, 52)


def verticalpoop():
    cv = C.Canvas(17, 49, fit=C.frame_margin(17, 49))
    ctx = cv.ctx
    for x, y0, y1 in ((4, 2, 16), (13, 4, 20), (8.5, 0, 10)):
        C.line(ctx, [(x, y0), (x, y1)], rgb(230, 210, 180), 1.5)
    drop = lambda c: C.poly(c, [(8.5, 12), (13.5, 32), (14.5, 40), (8.5, 47), (2.5, 40), (3.5, 32)], 0.8)
    C.cel(ctx, drop, POOP, lw=2.2, d=2, hl_box=(6.5, 34, 1.5, 3))
    return cv.rgba()


def poop():
    cv = C.Canvas(40, 35, fit=C.frame_margin(40, 35))
    ctx = cv.ctx
    tiers = [(20, 28, 17, 6), (20, 20, 12, 5.5), (20, 13, 8, 5), (21, 7, 4, 4)]
    for x, y, rx, ry in tiers:
        C.cel(ctx, lambda c: C.ellipse(c, x, y, rx, ry), POOP, lw=2.5, d=2, hl_box=(x - rx * 0.4, y - ry * 0.35, rx * 0.25, ry * 0.2))
    C.line(ctx, [(23, 3), (26, 1)], INK, 2)
    return cv.rgba()


def images():
    return {
        "fireup.png": fireup(), "rocket.png": rocket(), "fuel.png": fuel(), "missile.png": missile(),
        "bullet.png": bullet(), "air.png": air(), "bulletexplo.png": bulletexplo(), "esplosione.png": esplosione(),
        "verticalpoop.png": verticalpoop(), "poop.png": poop(),
    }
