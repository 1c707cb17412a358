"""The review sheet: a mock game screen at game scale (night sky, ridges, hills, ground at
y 612) with the pictures in place, then every image on a dark backdrop with its name, then the
TrueType face at 31 and 40 pixels. Not embedded in the game."""
import io
import math

import cairo
from fontTools.pens.cairoPen import CairoPen
from fontTools.ttLib import TTFont

from art import common as C
from art.hud import block_text

SCENE_W, SCENE_H = 1366, 768


def _paste(ctx, arr, x, y, cell=None, cell_w=None, scale=1.0, mirror=False, tint=None):
    surf = C.from_rgba(arr)
    ctx.save()
    ctx.translate(x, y)
    ctx.scale(-scale if mirror else scale, scale)
    if mirror:
        ctx.translate(-(cell_w or arr.shape[1]), 0)
    if cell is not None:
        ctx.rectangle(0, 0, cell_w, arr.shape[0])
        ctx.clip()
        ctx.set_source_surface(surf, -cell * cell_w, 0)
    else:
        ctx.set_source_surface(surf, 0, 0)
    ctx.get_source().set_filter(cairo.FILTER_NEAREST)
    ctx.paint()
    if tint:
        ctx.set_operator(cairo.OPERATOR_MULTIPLY)
        ctx.set_source_rgb(*tint)
        ctx.mask_surface(surf, -(cell or 0) * (cell_w or 0), 0)
    ctx.restore()


def _ground_y(x):
    return 612 + 1.5 * math.sin(x * 0.02)


def _scene(ctx, im):
    ctx.rectangle(0, 0, SCENE_W, SCENE_H)
    ctx.clip()
    ctx.set_source_rgb(0, 0, 0)
    ctx.rectangle(0, 0, SCENE_W, SCENE_H)
    ctx.fill()
    for i in range(90):
        x = (197 * i + 13 * i * i + 37) % 1366
        y = (11 * i * i + 71 * i) % 418
        ctx.set_source_rgb(*(C.rgb(225, 235, 255) if i % 2 else C.rgb(125, 145, 180)))
        ctx.rectangle(x, y, 1, 1)
        ctx.fill()
    d = math.radians
    for x in range(0, 1366, 2):
        y1 = 407 - (42 * math.sin(d(0.21 * x + 18)) + 27 * math.sin(d(0.47 * x + 61)) + 14 * math.sin(d(0.93 * x + 7)))
        ctx.set_source_rgb(*C.rgb(0, 32, 222))
        ctx.rectangle(x, y1, 2, 768 - y1)
        ctx.fill()
        ctx.set_source_rgb(*C.rgb(0, 149, 149))
        ctx.rectangle(x, y1 + 18, 2, 768 - y1)
        ctx.fill()
    # the mid building at half size
    _paste(ctx, im["palazzo2.png"], 860, 530 - 225, scale=0.5)
    for x in range(0, 1366, 3):
        y1 = 536 - (62 * abs(math.sin(d(0.44 * x))) + 18 * abs(math.sin(d(1.25 * x))))
        ctx.set_source_rgb(*C.rgb(0, 149, 0))
        ctx.rectangle(x, y1, 3, 768 - y1)
        ctx.fill()
        ctx.set_source_rgb(*C.rgb(0, 222, 68))
        ctx.rectangle(x, y1 + 10 + 14 * abs(math.sin(d(0.81 * x))), 3, 768)
        ctx.fill()
    ctx.set_source_rgb(*C.rgb(158, 95, 49))
    ctx.rectangle(0, 612, 1366, 156)
    ctx.fill()
    ctx.set_source_rgb(*C.rgb(102, 61, 33))
    ctx.rectangle(0, 693, 1366, 75)
    ctx.fill()
    # hazards in their places
    _paste(ctx, im["zok_anim.png"], 620, 40, cell=0, cell_w=448)
    _paste(ctx, im["ufo_anim.png"], 1180, 250, cell=1, cell_w=144)
    _paste(ctx, im["ovnix_anim.png"], 420, 300, cell=0, cell_w=150)
    _paste(ctx, im["rock_low.png"], 520, 612 - 61)
    _paste(ctx, im["rock_tall.png"], 700, 612 - 127)
    _paste(ctx, im["masso.png"], 820, 612 - 128 + 6)
    _paste(ctx, im["gloop.png"], 980, 612 + 12 - 117)
    _paste(ctx, im["tara_anim.png"], 1090, 612 - 141, cell=0, cell_w=58)
    _paste(ctx, im["spaceghost_anim.png"], 1160, 612 - 163, cell=0, cell_w=120)
    _paste(ctx, im["fuel.png"], 1290, 612 - 62, tint=C.rgb(255, 150, 150))
    _paste(ctx, im["caution.png"], 1301, 612 - 62 - 46)
    _paste(ctx, im["fireup.png"], 430, 612 - 120)
    _paste(ctx, im["poop.png"], 620, 612 - 30)
    _paste(ctx, im["verticalpoop.png"], 760, 300)
    for k, n in enumerate(("slime1.png", "slime2.png", "slime3.png")):
        _paste(ctx, im[n], 900 + k * 40, 612 - 20)
    # the player, its shots and effects
    _paste(ctx, im["polvere.png"], 300 - 80 - 32, 613 + 3 - 17)
    _paste(ctx, im["rororu_anim.png"], 300 - 128, 613 - 205, cell=1, cell_w=256)
    _paste(ctx, im["bullet.png"], 300 + 102 + 40, 613 - 81)
    _paste(ctx, im["air.png"], 300 + 14 + 30, 613 - 144 - 50)
    _paste(ctx, im["missile.png"], 300 + 14 + 60, 613 - 144 - 100)
    _paste(ctx, im["bulletexplo.png"], 470, 613 - 100)
    _paste(ctx, im["esplosione.png"], 1000, 330)
    _paste(ctx, im["1up.png"], 300 - 49, 613 - 279)
    # the front building, tinted and mirrored
    _paste(ctx, im["palazzo1.png"], 30, 768 - 421 + 60, mirror=True, cell_w=248, tint=(1.0, 0.85, 0.85))
    # HUD
    for k in range(2):
        _paste(ctx, im["vite.png"], 116 + 32 * k, 7)
    hud = im["hud_font.png"]
    for i, ch in enumerate("PUNTI"):
        n = ord(ch)
        _paste_cell(ctx, hud, 640 + i * 17, 8, n, (1, 40 / 255, 40 / 255))
    for i, ch in enumerate("12345"):
        _paste_cell(ctx, hud, 640 + i * 17, 31, ord(ch), (1, 40 / 255, 40 / 255))
    _paste(ctx, im["gameover.png"], (1366 - 484) // 2, 140)


def _paste_cell(ctx, sheet, x, y, n, tint):
    surf = C.from_rgba(sheet)
    ctx.save()
    ctx.translate(x, y)
    ctx.rectangle(0, 0, 20, 20)
    ctx.clip()
    ctx.set_source_rgb(*tint)
    ctx.mask_surface(surf, -(n % 16) * 20, -(n // 16) * 20)
    ctx.restore()


def _text_ttf(ctx, ttf, text, x, y, size, colour):
    gs = ttf.getGlyphSet()
    cmap = ttf.getBestCmap()
    upm = ttf["head"].unitsPerEm
    asc = ttf["hhea"].ascent
    ctx.save()
    ctx.translate(x, y + asc * size / upm)
    ctx.scale(size / upm, -size / upm)
    for ch in text:
        name = cmap.get(ord(ch), ".notdef")
        ctx.new_path()
        gs[name].draw(CairoPen(gs, ctx))
        ctx.set_source_rgb(*colour)
        ctx.fill()
        ctx.translate(gs[name].width, 0)
    ctx.restore()


def _wrap(arr, cell_w, max_w):
    """A sheet wider than the page, its cells folded into rows."""
    import numpy as np
    per_row = max(1, max_w // cell_w)
    cells = [arr[:, k * cell_w:(k + 1) * cell_w] for k in range(arr.shape[1] // cell_w)]
    rows = []
    for i in range(0, len(cells), per_row):
        row = cells[i:i + per_row]
        row += [np.zeros_like(cells[0])] * (per_row - len(row))
        rows.append(np.concatenate(row, axis=1))
    return np.concatenate(rows, axis=0)


def write(images, ttf_bytes, path):
    originals = images
    images = dict(images)
    for name, cell_w in (("rororu_anim.png", 256), ("zok_anim.png", 448)):
        images[name] = _wrap(images[name], cell_w, SCENE_W - 40)
    names = list(images)
    # layout of the catalogue section: rows of images, left to right
    pad, label_h = 16, 18
    x, y, row_h = pad, SCENE_H + pad, 0
    places = {}
    width = SCENE_W
    for name in sorted(names, key=lambda n: -images[n].shape[0]):
        h, w = images[name].shape[:2]
        if x + w > width - pad:
            x, y, row_h = pad, y + row_h + label_h + pad, 0
        places[name] = (x, y)
        x += max(w, 8 * len(name) // 2) + pad
        row_h = max(row_h, h)
    cat_bottom = y + row_h + label_h + pad
    total_h = cat_bottom + 180
    surf = cairo.ImageSurface(cairo.FORMAT_ARGB32, width, total_h)
    ctx = cairo.Context(surf)
    ctx.set_source_rgb(0.05, 0.06, 0.12)
    ctx.paint()
    ctx.save()
    _scene(ctx, originals)
    ctx.restore()
    for name, (x, y) in places.items():
        h, w = images[name].shape[:2]
        ctx.set_source_rgb(0.1, 0.12, 0.2)
        ctx.rectangle(x, y, w, h)
        ctx.fill()
        _paste(ctx, images[name], x, y, tint=C.rgb(255, 150, 150) if name == "fuel.png" else None)
        block_text(ctx, name.replace("_", "-").upper()[:-4], x, y + h + 4, 1, C.rgb(200, 210, 230), ink_w=0)
    ttf = TTFont(io.BytesIO(ttf_bytes))
    y = cat_bottom
    _text_ttf(ctx, ttf, "Fangorama Squared 31: PUNTI 12345 +500 BONUS 5000 Base raggiunta!", pad, y, 31, (1, 1, 1))
    _text_ttf(ctx, ttf, "40 px: " + "".join(chr(c) for c in range(33, 80)), pad, y + 44, 40, (1, 0.86, 0.3))
    _text_ttf(ctx, ttf, "".join(chr(c) for c in range(80, 127)), pad, y + 100, 40, (1, 0.86, 0.3))
    surf.write_to_png(path)
