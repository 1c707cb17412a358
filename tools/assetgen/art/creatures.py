"""Creatures on foot: the gloop slime monster, Tara (2 cells and five pieces) and the space
ghost (2 cells, head, leg and arm). All face left, toward the player coming from the left."""
import math

import numpy as np

from . import common as C
from .common import rgb, INK

GOO = rgb(196, 246, 50)
GOO_DARK = rgb(90, 150, 30)


def gloop():
    cv = C.Canvas(89, 117)
    ctx = cv.ctx
    body = lambda c: C.poly(c, [(44, 4), (70, 14), (82, 50), (86, 96), (80, 113), (60, 108), (50, 114), (34, 108), (18, 114), (4, 108), (4, 70), (12, 30), (24, 10)], 0.9)
    C.cel(ctx, body, GOO, lw=3.5, d=8, hl_box=(28, 24, 10, 6))
    # bubbles inside the jelly
    for x, y, r in ((60, 60, 5), (66, 82, 3.5), (52, 92, 4), (70, 40, 3)):
        C.flat(ctx, lambda c: C.ellipse(c, x, y, r, r), C.light(GOO, 0.35), lw=1.5, ink=GOO_DARK)
    # drips at the feet
    for x in (16, 44, 72):
        C.flat(ctx, lambda c, x=x: C.ellipse(c, x, 110, 5, 3.5), GOO_DARK)
    # face to the left: one big eye and a wide mouth with a tongue
    C.eye(ctx, 30, 40, 12, look=(-1, 0.1), lw=2.5)
    C.eye(ctx, 52, 36, 8, look=(-1, 0.1), lw=2.2)
    C.line(ctx, [(16, 26), (38, 30)], INK, 3.5)
    mouth = lambda c: C.poly(c, [(12, 62), (44, 60), (40, 80), (18, 82)], 0.6)
    C.flat(ctx, mouth, rgb(120, 20, 50), lw=3)
    C.flat(ctx, lambda c: C.ellipse(c, 28, 76, 9, 4.5), rgb(255, 110, 140))
    for x in (18, 28, 38):
        C.flat(ctx, lambda c, x=x: C.poly(c, [(x - 3, 61), (x + 3, 61), (x, 67)]), (1, 1, 1))
    return cv.rgba()


def _slime(w, h, pts, seed):
    cv = C.Canvas(w, h, fit=C.frame_margin(w, h))
    C.cel(cv.ctx, lambda c: C.poly(c, pts, 0.9), GOO, lw=2.5, d=3, hl_box=(w * 0.35, h * 0.3, w * 0.12, h * 0.08))
    return cv.rgba()


def slimes():
    return {
        "slime1.png": _slime(27, 14, [(2, 12), (6, 4), (14, 2), (22, 5), (25, 12)], 1),
        "slime2.png": _slime(32, 31, [(3, 26), (5, 12), (14, 3), (26, 6), (29, 18), (28, 28), (16, 25)], 2),
        "slime3.png": _slime(42, 24, [(2, 20), (8, 8), (20, 3), (32, 6), (40, 16), (38, 22), (20, 19)], 3),
    }


# ---- Tara -------------------------------------------------------------------------------------

FUR = rgb(255, 130, 200)
FUR_LIGHT = rgb(255, 210, 236)
TARA_EYE = rgb(255, 255, 255)


def _tara_head(ctx, x, y, blink=False, happy=True):
    """Head centred on (x, y), about 43 x 30, looking left."""
    C.cel(ctx, lambda c: C.ellipse(c, x, y, 20, 14), FUR, lw=3, d=3)
    C.flat(ctx, lambda c: C.ellipse(c, x - 10, y + 4, 7, 5), FUR_LIGHT)
    if blink:
        C.line(ctx, [(x - 12, y - 2), (x - 6, y - 2)], INK, 2.2)
        C.line(ctx, [(x - 1, y - 3), (x + 5, y - 3)], INK, 2.2)
    else:
        C.eye(ctx, x - 9, y - 3, 4.5, look=(-1, 0), lw=1.5)
        C.eye(ctx, x + 2, y - 4, 4.0, look=(-1, 0), lw=1.5)
    ctx.new_path()
    ctx.arc(x - 10, y + 5, 4, 0.3, math.pi - 0.3)
    ctx.set_source_rgb(*INK)
    ctx.set_line_width(2)
    ctx.stroke()
    C.flat(ctx, lambda c: C.ellipse(c, x + 10, y + 4, 3, 2), rgb(255, 90, 140))


def _tara_antennae(ctx, x, y, sway):
    for dx, tip in ((-6, (-12 + sway, -16)), (6, (8 + sway, -18))):
        C.line(ctx, [(x + dx, y - 10), (x + tip[0], y + tip[1])], INK, 3)
        C.flat(ctx, lambda c: C.ellipse(c, x + tip[0], y + tip[1], 4, 4), rgb(255, 240, 90), lw=2)


def _tara_cell(frame):
    cv = C.Canvas(58, 145)
    ctx = cv.ctx
    sway = 3 if frame else -3
    # legs
    for lx, fx in ((22, 18 + (4 if frame else 0)), (36, 38 - (4 if frame else 0))):
        C.cel(ctx, lambda c: C.poly(c, [(lx - 5, 98), (lx + 5, 98), (fx + 4, 136), (fx - 4, 136)], 0.3), C.shade(FUR, 0.85), lw=2.5, d=2, hl=False)
        C.cel(ctx, lambda c: C.ellipse(c, fx - 3, 138, 9, 5), rgb(120, 60, 160), lw=2.5, d=2, hl=False)
    # body
    C.cel(ctx, lambda c: C.poly(c, [(16, 50), (42, 50), (48, 100), (10, 100)], 0.7), FUR, lw=3, d=4)
    C.flat(ctx, lambda c: C.ellipse(c, 27, 80, 11, 15), FUR_LIGHT)
    # arms: one waves in the second cell
    C.line(ctx, [(16, 60), (8, 84)], INK, 9)
    C.line(ctx, [(16, 60), (8, 84)], FUR, 5)
    arm_tip = (8, 40) if frame else (6, 50)  # the waving hand stays inside the frame
    C.line(ctx, [(42, 60), (50, 72), (50, 86)], INK, 9)
    C.line(ctx, [(42, 60), (50, 72), (50, 86)], FUR, 5)
    C.line(ctx, [(18, 62), arm_tip], INK, 9) if frame else None
    C.line(ctx, [(18, 62), arm_tip], FUR, 5) if frame else None
    # neck and head
    C.line(ctx, [(29, 52), (28 + sway * 0.3, 40)], INK, 11)
    C.line(ctx, [(29, 52), (28 + sway * 0.3, 40)], FUR, 7)
    hx, hy = 29 + sway * 0.5, 30
    _tara_antennae(ctx, hx, hy, sway)
    _tara_head(ctx, hx, hy, blink=bool(frame))
    return cv.rgba()


def tara_anim():
    return np.concatenate([_tara_cell(0), _tara_cell(1)], axis=1)


def tara_pieces():
    out = {}
    cv = C.Canvas(43, 30, fit=C.frame_margin(43, 30))
    _tara_head(cv.ctx, 21.5, 15.5, blink=True)
    out["tara1.png"] = cv.rgba()
    cv = C.Canvas(47, 68, fit=C.frame_margin(47, 68))
    C.cel(cv.ctx, lambda c: C.poly(c, [(12, 4), (35, 4), (43, 64), (4, 64)], 0.7), FUR, lw=3, d=4)
    C.flat(cv.ctx, lambda c: C.ellipse(c, 23, 40, 11, 16), FUR_LIGHT)
    out["tara2.png"] = cv.rgba()
    cv = C.Canvas(32, 19, fit=C.frame_margin(32, 19))
    C.cel(cv.ctx, lambda c: C.ellipse(c, 16, 10, 13, 6.5), rgb(120, 60, 160), lw=2.5, d=2)
    out["tara3.png"] = cv.rgba()
    cv = C.Canvas(90, 27, fit=C.frame_margin(90, 27))
    C.line(cv.ctx, [(8, 18), (44, 10), (82, 16)], INK, 11, curve=True)
    C.line(cv.ctx, [(8, 18), (44, 10), (82, 16)], FUR, 7, curve=True)
    for x, y in ((8, 18), (82, 16)):
        C.cel(cv.ctx, lambda c: C.ellipse(c, x, y, 5.5, 5.5), FUR_LIGHT, lw=2.5, d=1.5, hl=False)
    out["tara4.png"] = cv.rgba()
    cv = C.Canvas(30, 66, fit=C.frame_margin(30, 66))
    C.cel(cv.ctx, lambda c: C.poly(c, [(10, 3), (20, 3), (19, 52), (11, 52)], 0.3), C.shade(FUR, 0.85), lw=2.5, d=2, hl=False)
    C.cel(cv.ctx, lambda c: C.ellipse(c, 15, 56, 11, 6), rgb(120, 60, 160), lw=2.5, d=2, hl=False)
    out["tara5.png"] = cv.rgba()
    return out


# ---- the space ghost --------------------------------------------------------------------------

ECTO = rgb(140, 110, 255)
ECTO_LIGHT = rgb(200, 190, 255)
BONE_W = rgb(240, 244, 255)
HELMET = rgb(160, 240, 255)


def _ghost_head(ctx, x, y, r=18):
    """A skull in a glass helmet, centred on (x, y), looking left."""
    C.cel(ctx, lambda c: C.ellipse(c, x, y, r, r), HELMET, lw=3, d=3, hl_box=(x - r * 0.45, y - r * 0.5, r * 0.25, r * 0.14))
    skull = lambda c: C.poly(c, [(x - r * 0.6, y - r * 0.2), (x - r * 0.2, y - r * 0.7), (x + r * 0.5, y - r * 0.5),
                                 (x + r * 0.55, y + r * 0.3), (x - r * 0.1, y + r * 0.65), (x - r * 0.6, y + r * 0.35)], 0.7)
    C.cel(ctx, skull, BONE_W, lw=2.2, d=2, hl=False)
    for ex in (-0.35, 0.12):
        C.flat(ctx, lambda c: C.ellipse(c, x + ex * r, y - r * 0.1, r * 0.17, r * 0.2), rgb(255, 40, 90))
    C.line(ctx, [(x - r * 0.45, y + r * 0.35), (x + r * 0.05, y + r * 0.35)], INK, 1.8)


def _ghost_limb(ctx, pts, width, colour):
    C.line(ctx, pts, INK, width + 5)
    C.line(ctx, pts, colour, width)
    C.line(ctx, [(p[0] - width * 0.15, p[1] - width * 0.15) for p in pts], C.light(colour, 0.35), max(1.5, width * 0.25))


def _ghost_cell(frame):
    cv = C.Canvas(120, 180)
    ctx = cv.ctx
    step = 7 if frame else -7
    # legs (far, then near), boots on the ground line at 176
    _ghost_limb(ctx, [(82, 116), (74 - step, 146), (74 - step, 170)], 11, C.shade(ECTO, 0.8))
    C.cel(ctx, lambda c: C.ellipse(c, 70 - step, 172, 12, 5.5), rgb(60, 50, 90), lw=2.5, d=2, hl=False)
    _ghost_limb(ctx, [(92, 116), (98 + step, 146), (98 + step, 170)], 11, ECTO)
    C.cel(ctx, lambda c: C.ellipse(c, 94 + step, 172, 12, 5.5), rgb(60, 50, 90), lw=2.5, d=2, hl=False)
    # far arm reaching for the player
    reach = 6 if frame else 0
    _ghost_limb(ctx, [(74, 60), (44, 64 - reach), (12, 54 - reach * 2)], 8, C.shade(ECTO, 0.8))
    # body: a wispy robe whose tail flutters
    wisp = 6 if frame else -6
    body = lambda c: C.poly(c, [(70, 40), (100, 38), (108, 70), (104, 100), (110, 122 + wisp), (96, 114), (86, 124 - wisp), (76, 112), (64, 120 + wisp), (66, 80)], 0.6)
    C.cel(ctx, body, ECTO, lw=3.5, d=6, hl_box=(78, 54, 8, 5))
    C.line(ctx, [(72, 90), (102, 88)], C.shade(ECTO, 0.8), 3)
    C.flat(ctx, lambda c: C.ellipse(c, 88, 70, 5, 5), rgb(255, 60, 100), lw=2)
    # near arm with claws, reaching further
    _ghost_limb(ctx, [(80, 58), (50, 74 + reach), (16, 72 + reach)], 9, ECTO)
    for k in range(3):
        C.flat(ctx, lambda c, k=k: C.poly(c, [(16, 68 + k * 4 + reach), (4, 64 + k * 6 + reach), (14, 73 + k * 3 + reach)]), BONE_W, lw=1.5)
    _ghost_head(ctx, 86, 24 + (1 if frame else 0), 19)
    return cv.rgba()


def spaceghost_anim():
    return np.concatenate([_ghost_cell(0), _ghost_cell(1)], axis=1)


def _torn_end(ctx, x, y, r):
    """Where a limb came off: ragged ectoplasm wisps fanning back from (x, y)."""
    for k, (dx, dy) in enumerate(((-0.8, -0.75), (-1.0, 0.05), (-0.75, 0.8))):
        tip = (x + dx * r, y + dy * r)
        C.flat(ctx, lambda c, tip=tip: C.poly(c, [(x + 3, y - 4), tip, (x + 3, y + 4)], 0.35),
               ECTO_LIGHT if k % 2 else ECTO, lw=1.6)


def ghost_pieces():
    out = {}
    cv = C.Canvas(41, 42, fit=C.frame_margin(41, 42))
    _ghost_head(cv.ctx, 20.5, 21, 18)
    out["spaceghost_head.png"] = cv.rgba()
    # the lost leg: torn wisps at the hip, a bent knee and a boot with its sole
    cv = C.Canvas(119, 43, fit=C.frame_margin(119, 43))
    _ghost_limb(cv.ctx, [(17, 15), (52, 27), (88, 17)], 12, ECTO)
    _torn_end(cv.ctx, 15, 15, 13)
    boot = lambda c: C.poly(c, [(82, 8), (98, 6), (104, 18), (115, 24), (115, 35), (84, 35), (80, 22)], 0.5)
    C.cel(cv.ctx, boot, rgb(60, 50, 90), lw=2.5, d=3, hl_box=(90, 12, 4, 2))
    C.line(cv.ctx, [(84, 31), (114, 31)], rgb(36, 30, 58), 3)
    out["spaceghost_leg.png"] = cv.rgba()
    # the lost arm: torn wisps at the shoulder, a bent elbow and a clawed hand
    cv = C.Canvas(72, 37, fit=C.frame_margin(72, 37))
    _ghost_limb(cv.ctx, [(13, 13), (33, 24), (54, 16)], 9, ECTO)
    _torn_end(cv.ctx, 11, 13, 10)
    for k in range(3):
        C.flat(cv.ctx, lambda c, k=k: C.poly(c, [(55, 11 + k * 4), (69, 6 + k * 8), (57, 17 + k * 3)], 0.2), BONE_W, lw=1.5)
    C.cel(cv.ctx, lambda c: C.ellipse(c, 54, 16, 5.5, 5), ECTO, lw=2.2, d=1.5, hl=False)
    out["spaceghost_arm.png"] = cv.rgba()
    return out


def images():
    out = {"gloop.png": gloop(), "tara_anim.png": tara_anim(), "spaceghost_anim.png": spaceghost_anim()}
    out.update(slimes())
    out.update(tara_pieces())
    out.update(ghost_pieces())
    return out
