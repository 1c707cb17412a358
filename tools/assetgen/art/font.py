"""squared.ttf: the game's own square-looking TrueType face, "Fangorama Squared".

Each glyph is the union of the filled squares of its grid (glyphs.py), traced into clean
outer and inner contours, so no contours overlap."""
import io

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen

from . import glyphs

UPM = 1000
UNIT = 100           # one grid square
SUB = 10             # outlines are traced on a finer grid of SUB units
GROW = 1             # each square grows by GROW fine steps all round: bolder strokes, joined diagonals
SIDE_BEARING = 50    # half a square each side
ASCENT = 900
DESCENT = 250
CAP = 7 * UNIT


def _fine_cells(cells):
    """The glyph's squares on the fine grid, each grown by GROW fine steps; y up, baseline 0."""
    k = UNIT // SUB
    fine = set()
    for x, r in cells:
        y = 6 - r  # the square spans y .. y + 1 in grid units, baseline at 0
        for fx in range(x * k - GROW, (x + 1) * k + GROW):
            for fy in range(y * k - GROW, (y + 1) * k + GROW):
                fine.add((fx, fy))
    return fine


def _contours(cells):
    """Closed contours (clockwise outside, counter-clockwise holes, y up) around a set of
    fine-grid squares given as (x, y)."""
    filled = set(cells)
    edges = {}
    for x, y in filled:
        corners = [(x, y), (x, y + 1), (x + 1, y + 1), (x + 1, y)]  # clockwise with y up
        for i in range(4):
            a, b = corners[i], corners[(i + 1) % 4]
            if (b, a) in edges:
                del edges[(b, a)]
            else:
                edges[(a, b)] = True
    nexts = {}
    for a, b in edges:
        nexts.setdefault(a, []).append(b)
    loops = []
    used = set()
    for start in sorted(edges):
        if start in used:
            continue
        loop = [start[0]]
        a, b = start
        used.add(start)
        while True:
            loop.append(b)
            options = [n for n in nexts[b] if (b, n) not in used]
            if not options:
                break
            # where two contours touch at a corner, turn right first (keeps contours simple)
            dx, dy = b[0] - a[0], b[1] - a[1]
            def turn(n):
                ex, ey = n[0] - b[0], n[1] - b[1]
                return -(dx * ey - dy * ex)
            n = max(options, key=turn)
            used.add((b, n))
            a, b = b, n
            if b == loop[0]:
                break
        pts = loop[:-1] if loop[-1] == loop[0] else loop
        # drop points in the middle of straight runs
        simple = []
        for i, p in enumerate(pts):
            q, s = pts[i - 1], pts[(i + 1) % len(pts)]
            if (p[0] - q[0]) * (s[1] - p[1]) - (p[1] - q[1]) * (s[0] - p[0]) != 0:
                simple.append(p)
        loops.append(simple)
    return loops


def _draw(pen, cells):
    for loop in _contours(_fine_cells(cells)):
        pen.moveTo((loop[0][0] * SUB + SIDE_BEARING, loop[0][1] * SUB))
        for x, y in loop[1:]:
            pen.lineTo((x * SUB + SIDE_BEARING, y * SUB))
        pen.closePath()


def glyph_name(ch):
    return "space" if ch == " " else "uni%04X" % ord(ch)


def build():
    order = [".notdef"] + [glyph_name(ch) for ch in glyphs.PRINTABLE]
    fb = FontBuilder(UPM, isTTF=True)
    fb.setupGlyphOrder(order)
    fb.setupCharacterMap({ord(ch): glyph_name(ch) for ch in glyphs.PRINTABLE})
    outlines = {}
    metrics = {}
    pen = TTGlyphPen(None)
    # .notdef: a hollow box
    box = [(x, r) for r in range(7) for x in range(5) if x in (0, 4) or r in (0, 6)]
    _draw(pen, box)
    outlines[".notdef"] = pen.glyph()
    metrics[".notdef"] = (6 * UNIT, SIDE_BEARING)
    for ch in glyphs.PRINTABLE:
        width, _ = glyphs.glyph(ch)
        pen = TTGlyphPen(None)
        cells = glyphs.filled_cells(ch)
        _draw(pen, cells)
        g = pen.glyph()
        outlines[glyph_name(ch)] = g
        lsb = SIDE_BEARING + min(x for x, _ in cells) * UNIT - GROW * SUB if cells else 0
        metrics[glyph_name(ch)] = ((width + 1) * UNIT, lsb)
    fb.setupGlyf(outlines)
    fb.setupHorizontalMetrics(metrics)
    fb.setupHorizontalHeader(ascent=ASCENT, descent=-DESCENT, lineGap=0)
    fb.setupNameTable({
        "familyName": "Fangorama Squared",
        "styleName": "Regular",
        "uniqueFontIdentifier": "Fangorama Squared Regular 1.000",
        "fullName": "Fangorama Squared",
        "version": "Version 1.000",
        "psName": "FangoramaSquared-Regular",
    })
    fb.setupOS2(sTypoAscender=ASCENT, sTypoDescender=-DESCENT, sTypoLineGap=0,
                usWinAscent=ASCENT, usWinDescent=DESCENT, sxHeight=5 * UNIT, sCapHeight=CAP,
                achVendID="FNGO", fsType=0, usWeightClass=400, fsSelection=0x40,
                ulUnicodeRange1=1)
    fb.setupPost()
    fb.setupHead(unitsPerEm=UPM, created=0x7C259DC0, modified=0x7C259DC0)  # fixed dates keep the bytes stable
    fb.setupMaxp()
    buf = io.BytesIO()
    fb.save(buf)
    return buf.getvalue()
