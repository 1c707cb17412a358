#!/usr/bin/python3
"""Writes the small images and the font the platform tests load from tests/fixtures/.
Deterministic: run it again and the bytes are the same."""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "fixtures")


def write_png(name, width, height, pixel):
    """pixel(x, y) -> (r, g, b, a); 8-bit RGBA, no filtering."""
    raw = b"".join(b"\0" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9))
    png += chunk(b"IEND", b"")
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(png)


def quadrants(x, y):
    # 10 x 10: red top-left, green top-right, blue bottom-left, white bottom-right.
    left, top = x < 5, y < 5
    if top:
        return (255, 0, 0, 255) if left else (0, 255, 0, 255)
    return (0, 0, 255, 255) if left else (255, 255, 255, 255)


SHEET_COLOURS = [(255, 0, 0), (0, 255, 0), (0, 0, 255), (255, 255, 0), (0, 255, 255), (255, 0, 255)]


def sheet(x, y):
    # 12 x 8: six cells of 4 x 4, numbered left to right, then top to bottom.
    return SHEET_COLOURS[(y // 4) * 3 + x // 4] + (255,)


def write_font():
    from fontTools.fontBuilder import FontBuilder
    from fontTools.pens.ttGlyphPen import TTGlyphPen

    def box(x0, y0, x1, y1):
        pen = TTGlyphPen(None)
        if x1 > x0:
            pen.moveTo((x0, y0))
            pen.lineTo((x0, y1))
            pen.lineTo((x1, y1))
            pen.lineTo((x1, y0))
            pen.closePath()
        return pen.glyph()

    # 1000 units per em: "I" is a solid bar, space is blank, every other character is missing.
    fb = FontBuilder(1000, isTTF=True)
    fb.setupGlyphOrder([".notdef", "space", "I"])
    fb.setupCharacterMap({32: "space", 73: "I"})
    fb.setupGlyf({".notdef": box(0, 0, 0, 0), "space": box(0, 0, 0, 0), "I": box(100, 0, 500, 800)})
    fb.setupHorizontalMetrics({".notdef": (500, 0), "space": (250, 0), "I": (600, 100)})
    fb.setupHorizontalHeader(ascent=800, descent=-200)
    fb.setupNameTable({"familyName": "Fixture Bars", "styleName": "Regular"})
    fb.setupOS2(sTypoAscender=800, sTypoDescender=-200, usWinAscent=800, usWinDescent=200)
    fb.setupPost()
    fb.font["head"].created = fb.font["head"].modified = 0
    fb.save(os.path.join(OUT, "bars.ttf"))


write_png("quadrants.png", 10, 10, quadrants)
write_png("sheet.png", 12, 8, sheet)
write_png("halfalpha.png", 4, 4, lambda x, y: (255, 255, 255, 128))
write_font()
