"""HUD and title pictures: the HUD image font, "GAME OVER", the "1UP" sign, the lives icon
and the blue hint arrow. Lettering uses the squared letterforms of glyphs.py."""

from . import common as C
from . import glyphs
from .common import rgb, INK


def _text_cells(text, px, gap=1):
    """(x, y, col, row) squares of a text set in the squared letterforms, and its width."""
    out = []
    x = 0
    for ch in text:
        width, rows = glyphs.glyph(ch)
        for r, row in enumerate(rows):
            for c, v in enumerate(row):
                if v:
                    out.append((x + c * px, r * px, r))
        x += (width + gap) * px
    return out, x - gap * px


def block_text(ctx, text, x, y, px, face, ink_w=3.0, depth=0):
    """Chunky lettering in the house style: dark outline, a shadow tone on the lower rows and
    a highlight on the top row, an optional extruded depth toward the lower right."""
    cells, _ = _text_cells(text, px)
    if depth:
        ctx.set_source_rgb(*INK)
        for cx, cy, _ in cells:
            ctx.rectangle(x + cx - ink_w, y + cy - ink_w, px + 2 * ink_w + depth, px + 2 * ink_w + depth)
        ctx.fill()
        ctx.set_source_rgb(*C.shade(face, 0.5))
        for cx, cy, _ in cells:
            ctx.rectangle(x + cx + 1, y + cy + 1, px + depth - 1, px + depth - 1)
        ctx.fill()
    else:
        ctx.set_source_rgb(*INK)
        for cx, cy, _ in cells:
            ctx.rectangle(x + cx - ink_w, y + cy - ink_w, px + 2 * ink_w, px + 2 * ink_w)
        ctx.fill()
    for cx, cy, row in cells:
        col = C.light(face, 0.45) if row == 0 else (C.shade(face, 0.78) if row >= 5 else face)
        ctx.set_source_rgb(*col)
        ctx.rectangle(x + cx, y + cy, px, px)
        ctx.fill()


def gameover():
    cv = C.Canvas(484, 64, fit=C.frame_margin(484, 64))
    px = 7
    _, w = _text_cells("GAME OVER", px)
    x = (484 - w - 6) // 2
    block_text(cv.ctx, "GAME OVER", x, 4, px, rgb(255, 84, 64), ink_w=3, depth=6)
    return cv.rgba()


def oneup():
    cv = C.Canvas(98, 54, fit=C.frame_margin(98, 54))
    ctx = cv.ctx
    C.cel(ctx, lambda c: C.rrect(c, 3, 3, 92, 48, 14), rgb(60, 200, 90), lw=3.5, d=4, hl_box=(22, 12, 12, 3))
    px = 4
    _, w = _text_cells("1UP", px)
    block_text(ctx, "1UP", (98 - w) // 2 - 1, 12, px, rgb(255, 230, 70), ink_w=2.5, depth=3)
    return cv.rgba()


def vite():
    """The lives icon: Rororu's head with his bandana."""
    cv = C.Canvas(30, 33, fit=C.frame_margin(30, 33))
    ctx = cv.ctx
    spikes = [(4, 14), (2, 6), (8, 9), (9, 1), (14, 7), (18, 0), (19, 7), (27, 4), (25, 14)]
    C.cel(ctx, lambda c: C.poly(c, spikes, 0.15), rgb(120, 60, 40), lw=2, d=1.5, hl=False)
    C.cel(ctx, lambda c: C.ellipse(c, 15, 20, 11, 11), rgb(255, 198, 150), lw=2.5, d=2, hl=False)
    C.flat(ctx, lambda c: C.poly(c, [(4, 13), (26, 12), (26, 17), (4, 18)]), rgb(230, 40, 60), lw=1.5)
    C.eye(ctx, 16, 21, 2.6, look=(1, 0), lw=1)
    C.eye(ctx, 22, 21, 2.4, look=(1, 0), lw=1)
    C.line(ctx, [(15, 27), (21, 26.5)], INK, 1.5)
    return cv.rgba()


def caution():
    """The hint arrow: blue, pointing down."""
    cv = C.Canvas(33, 40, fit=C.frame_margin(33, 40))
    arrow = lambda c: C.poly(c, [(10, 3), (23, 3), (23, 19), (31, 19), (16.5, 37), (2, 19), (10, 19)], 0.15)
    C.cel(cv.ctx, arrow, rgb(40, 150, 255), lw=3, d=3, hl_box=(14, 8, 2, 4))
    return cv.rgba()


def hud_font():
    """16 x 8 cells of 20 x 20; cell n holds character n, white on transparency."""
    cv = C.Canvas(320, 160)
    ctx = cv.ctx
    ctx.set_antialias(0)  # crisp squares, the cells are drawn unfiltered
    ctx.set_source_rgb(1, 1, 1)
    shown = set("!*+-.0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ")
    for n in range(33, 128):
        ox, oy = (n % 16) * 20, (n // 16) * 20
        ch = chr(n)
        if n == 59:
            ch = ":"  # the two-dot mark
        elif 97 <= n <= 122:
            ch = ch.upper()
        if ch in shown or n == 59 or 97 <= n <= 122:
            width, rows = glyphs.glyph(ch)
            gx = ox + (20 - width * 3) // 2
            for r, row in enumerate(rows[:7]):
                for c, v in enumerate(row):
                    if v:
                        ctx.rectangle(gx + c * 3, oy + 3 + r * 2, 3, 2)
            ctx.fill()
        else:
            # a small placeholder box for a character the HUD never shows
            ctx.rectangle(ox + 6, oy + 5, 8, 10)
            ctx.rectangle(ox + 7, oy + 6, 6, 8)
            ctx.set_fill_rule(1)  # even-odd: a hollow box
            ctx.fill()
            ctx.set_fill_rule(0)
    return cv.rgba()


def images():
    return {"gameover.png": gameover(), "1up.png": oneup(), "vite.png": vite(), "caution.png": caution(), "hud_font.png": hud_font()}
