"""The two night buildings (palazzo1.png, palazzo2.png): walls lit from the upper left, lit and
dark windows, rooftop clutter. They are shown full size in front of the action and at half
size in the background, sometimes tinted and mirrored, so they carry no lettering."""
import numpy as np

from . import common as C
from .common import rgb, INK

WINDOW_LIT = [rgb(255, 222, 110), rgb(255, 196, 90), rgb(255, 240, 170)]
WINDOW_DARK = rgb(40, 44, 78)


def _windows(ctx, rng, x0, y0, cols, rows, ww, wh, gx, gy, lit_share, frame=True):
    for r in range(rows):
        for c in range(cols):
            x = x0 + c * (ww + gx)
            y = y0 + r * (wh + gy)
            lit = rng.uniform() < lit_share
            col = WINDOW_LIT[rng.randint(3)] if lit else WINDOW_DARK
            C.flat(ctx, lambda cc: C.poly(cc, [(x, y), (x + ww, y), (x + ww, y + wh), (x, y + wh)]), col, lw=2.5)
            if lit:
                # a curtain or a lamp's glow in some of the lit ones
                k = rng.randint(4)
                if k == 0:
                    C.flat(ctx, lambda cc: C.poly(cc, [(x, y), (x + ww * 0.4, y), (x + ww * 0.15, y + wh), (x, y + wh)]), rgb(230, 90, 90))
                elif k == 1:
                    C.flat(ctx, lambda cc: C.ellipse(cc, x + ww * 0.65, y + wh * 0.6, ww * 0.18, wh * 0.2), rgb(60, 40, 50))
                C.line(ctx, [(x + 2, y + 3), (x + ww * 0.4, y + 3)], (1, 1, 1), 1.5)
            if frame:
                C.line(ctx, [(x + ww / 2, y + 1), (x + ww / 2, y + wh - 1)], INK, 1.5)
            # sill
            C.flat(ctx, lambda cc: C.poly(cc, [(x - 3, y + wh), (x + ww + 3, y + wh), (x + ww + 3, y + wh + 4), (x - 3, y + wh + 4)]), rgb(180, 170, 200), lw=1.5)


def palazzo1():
    w, h = 248, 421
    cv = C.Canvas(w, h)
    ctx = cv.ctx
    rng = np.random.RandomState(101)
    wall = rgb(88, 70, 150)
    # rooftop: water tank and antenna
    C.line(ctx, [(196, 60), (196, 8)], INK, 3)
    C.line(ctx, [(186, 20), (206, 20)], INK, 2.5)
    C.flat(ctx, lambda c: C.ellipse(c, 196, 7, 3, 3), rgb(255, 60, 60), lw=1.5)
    C.line(ctx, [(40, 64), (40, 44)], INK, 4)
    C.line(ctx, [(70, 64), (70, 44)], INK, 4)
    C.cel(ctx, lambda c: C.rrect(c, 30, 20, 50, 30, 6), rgb(150, 110, 80), lw=3, d=4)
    # main block with a lit left face and a shadowed right edge
    C.cel(ctx, lambda c: C.poly(c, [(8, 62), (240, 62), (240, 423), (8, 423)]), wall, lw=4, d=22, hl=False)
    C.flat(ctx, lambda c: C.poly(c, [(4, 56), (244, 56), (244, 70), (4, 70)]), rgb(150, 130, 200), lw=3)
    _windows(ctx, rng, 26, 92, 5, 7, 26, 30, 14, 12, 0.6)
    # balconies across two floors
    for y in (166, 292):
        C.flat(ctx, lambda c, y=y: C.poly(c, [(16, y), (232, y), (232, y + 6), (16, y + 6)]), rgb(170, 160, 200), lw=2)
        for x in range(20, 232, 12):
            C.line(ctx, [(x, y - 16), (x, y)], INK, 2)
        C.line(ctx, [(16, y - 16), (232, y - 16)], INK, 2.5)
    # door
    C.flat(ctx, lambda c: C.poly(c, [(100, 386), (148, 386), (148, 423), (100, 423)]), rgb(255, 200, 100), lw=3)
    C.flat(ctx, lambda c: C.poly(c, [(92, 376), (156, 376), (156, 386), (92, 386)]), rgb(220, 60, 80), lw=2.5)
    return cv.rgba()


def palazzo2():
    w, h = 234, 450
    cv = C.Canvas(w, h)
    ctx = cv.ctx
    rng = np.random.RandomState(202)
    wall = rgb(40, 120, 150)
    # stepped tower top with a beacon
    C.line(ctx, [(117, 40), (117, 4)], INK, 3)
    C.flat(ctx, lambda c: C.ellipse(c, 117, 6, 4, 4), rgb(255, 70, 70), lw=1.5)
    C.cel(ctx, lambda c: C.poly(c, [(80, 36), (154, 36), (154, 80), (80, 80)]), C.light(wall, 0.15), lw=3.5, d=10, hl=False)
    _windows(ctx, rng, 92, 46, 2, 1, 18, 20, 14, 0, 0.9)
    C.cel(ctx, lambda c: C.poly(c, [(40, 78), (194, 78), (194, 130), (40, 130)]), wall, lw=3.5, d=14, hl=False)
    _windows(ctx, rng, 54, 90, 4, 1, 22, 26, 14, 0, 0.7)
    C.cel(ctx, lambda c: C.poly(c, [(6, 128), (228, 128), (228, 452), (6, 452)]), C.shade(wall, 0.92), lw=4, d=20, hl=False)
    C.flat(ctx, lambda c: C.poly(c, [(2, 124), (232, 124), (232, 136), (2, 136)]), rgb(120, 200, 210), lw=3)
    # tall narrow windows in columns, with a lit stairwell strip
    _windows(ctx, rng, 18, 152, 2, 7, 24, 28, 16, 10, 0.55)
    _windows(ctx, rng, 136, 152, 2, 7, 24, 28, 16, 10, 0.55)
    C.flat(ctx, lambda c: C.poly(c, [(110, 140), (124, 140), (124, 440), (110, 440)]), rgb(255, 230, 140), lw=2.5)
    for y in range(150, 440, 24):
        C.line(ctx, [(110, y), (124, y)], INK, 2)
    # awning over the entrance
    C.flat(ctx, lambda c: C.poly(c, [(70, 414), (164, 414), (172, 428), (62, 428)]), rgb(255, 110, 60), lw=3)
    for x in range(74, 166, 16):
        C.flat(ctx, lambda c, x=x: C.poly(c, [(x, 414), (x + 8, 414), (x + 6, 428), (x - 2, 428)]), rgb(255, 240, 220))
    return cv.rgba()


def images():
    return {"palazzo1.png": palazzo1(), "palazzo2.png": palazzo2()}
