#!/usr/bin/python3
"""Writes the desktop icons (hicolor theme, 32 to 256 px; 192 and 512 px for the browser's
manifest; fangorama.ico for Windows, 16 to 256 px) into a folder from the game's own art:
Rororu on his beast, taken from data/rororu_anim.png, on a night-sky tile. Also the Windows
installer's picture for its welcome and finish pages (fangorama-installer.bmp, 164 x 314).

    /usr/bin/python3 tools/assetgen/make_icons.py --out build/icons

The build runs it, so the icons always follow the art in data/. Deterministic: the same art
gives the same bytes. The icons are not embedded in the game."""
import argparse
import os
import struct
import sys

import cairo
import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from art import common  # noqa: E402
from art.outlines import ROOT  # noqa: E402
from make_art import CATALOGUE  # noqa: E402

SIZES = (32, 48, 64, 128, 256)
ICO_SIZES = (16, 24, 32, 48, 64, 128, 256)  # what Explorer, the taskbar and the Start menu ask for
WEB_SIZES = (192, 512)  # the browser build's web app manifest
SHEET = "rororu_anim.png"
CELL = 1  # a running pose reads best at small sizes

SKY_TOP = common.rgb(16, 20, 58)
SKY_BOTTOM = common.rgb(58, 40, 110)
GROUND = common.rgb(120, 78, 44)
GROUND_TOP = common.rgb(176, 122, 62)


def rider_cell(data_dir):
    """The chosen cell of the player sheet as a cairo surface, trimmed to its opaque pixels."""
    sheet = cairo.ImageSurface.create_from_png(os.path.join(data_dir, SHEET))
    cell_w, cell_h = CATALOGUE[SHEET][2:]
    stride = sheet.get_stride()
    data = np.frombuffer(sheet.get_data(), np.uint8).reshape(sheet.get_height(), stride)
    alpha = data[:cell_h, CELL * cell_w * 4:(CELL + 1) * cell_w * 4].reshape(cell_h, cell_w, 4)[..., 3]
    ys, xs = np.nonzero(alpha > 8)
    x0, x1, y0, y1 = xs.min(), xs.max() + 1, ys.min(), ys.max() + 1
    w, h = int(x1 - x0), int(y1 - y0)
    out = cairo.ImageSurface(cairo.FORMAT_ARGB32, w, h)
    ctx = cairo.Context(out)
    ctx.set_source_surface(sheet, -(CELL * cell_w + int(x0)), -int(y0))
    ctx.paint()
    return out


def icon(size, rider):
    cv = common.Canvas(size, size)
    ctx = cv.ctx
    s = size / 256.0
    ctx.scale(s, s)
    # The tile: a rounded night sky with a strip of ground, outlined like the game's art.
    common.rrect(ctx, 8, 8, 240, 240, 40)
    sky = cairo.LinearGradient(0, 8, 0, 248)
    sky.add_color_stop_rgb(0, *SKY_TOP)
    sky.add_color_stop_rgb(1, *SKY_BOTTOM)
    ctx.set_source(sky)
    ctx.fill_preserve()
    ctx.save()
    ctx.clip()
    for x, y, r in ((46, 52, 3), (92, 34, 2), (200, 46, 3), (168, 80, 2), (60, 110, 2)):
        ctx.arc(x, y, r, 0, 6.2832)
        ctx.set_source_rgb(1.0, 0.95, 0.75)
        ctx.fill()
    ctx.rectangle(0, 206, 256, 60)
    ctx.set_source_rgb(*GROUND)
    ctx.fill()
    ctx.rectangle(0, 200, 256, 8)
    ctx.set_source_rgb(*GROUND_TOP)
    ctx.fill()
    ctx.restore()
    # Rororu, as large as the tile allows, feet on the ground.
    scale = min(220.0 / rider.get_width(), 190.0 / rider.get_height())
    ctx.save()
    ctx.translate(128 - rider.get_width() * scale / 2, 206 - rider.get_height() * scale)
    ctx.scale(scale, scale)
    ctx.set_source_surface(rider, 0, 0)
    ctx.get_source().set_filter(cairo.FILTER_BEST)
    ctx.paint()
    ctx.restore()
    common.rrect(ctx, 8, 8, 240, 240, 40)
    ctx.set_line_width(8)
    ctx.set_source_rgb(*common.INK)
    ctx.stroke()
    return cv.rgba()


def installer_picture(rider):
    """The installer's welcome and finish picture, 164 x 314: the icon's night sky and ground
    as a tall strip, Rororu riding on the ground."""
    w, h = 164, 314
    cv = common.Canvas(w, h)
    ctx = cv.ctx
    sky = cairo.LinearGradient(0, 0, 0, h)
    sky.add_color_stop_rgb(0, *SKY_TOP)
    sky.add_color_stop_rgb(1, *SKY_BOTTOM)
    ctx.rectangle(0, 0, w, h)
    ctx.set_source(sky)
    ctx.fill()
    for x, y, r in ((24, 30, 2), (70, 18, 1.5), (130, 40, 2), (104, 76, 1.5), (36, 104, 1.5), (140, 130, 2)):
        ctx.arc(x, y, r, 0, 6.2832)
        ctx.set_source_rgb(1.0, 0.95, 0.75)
        ctx.fill()
    ground = 262
    ctx.rectangle(0, ground, w, h - ground)
    ctx.set_source_rgb(*GROUND)
    ctx.fill()
    ctx.rectangle(0, ground - 6, w, 6)
    ctx.set_source_rgb(*GROUND_TOP)
    ctx.fill()
    scale = min(140.0 / rider.get_width(), 130.0 / rider.get_height())
    ctx.save()
    ctx.translate(w / 2 - rider.get_width() * scale / 2, ground - rider.get_height() * scale)
    ctx.scale(scale, scale)
    ctx.set_source_surface(rider, 0, 0)
    ctx.get_source().set_filter(cairo.FILTER_BEST)
    ctx.paint()
    ctx.restore()
    return cv.rgba()


def bmp_bytes(rgba):
    """A 24-bit Windows bitmap (what the installer's pages take) of an opaque picture."""
    h, w = rgba.shape[:2]
    row = (w * 3 + 3) // 4 * 4
    pixels = np.zeros((h, row), np.uint8)
    pixels[:, : w * 3] = rgba[::-1, :, [2, 1, 0]].reshape(h, w * 3)
    data = pixels.tobytes()
    header = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    return struct.pack("<2sIHHI", b"BM", 14 + len(header) + len(data), 0, 0, 14 + len(header)) + header + data


def ico_bytes(pictures):
    """A Windows icon file of straight RGBA pictures: 32-bit bitmaps below 256 px and a PNG at
    256 px, as Windows' own icons are stored."""
    entries = []
    for rgba in pictures:
        size = rgba.shape[0]
        if size >= 256:
            entries.append((size, common.png_bytes(rgba)))
            continue
        # A bitmap is stored bottom row first, in BGRA, with a 1-bit mask after it (set where the
        # picture is transparent, for anything that ignores the alpha channel); the header's
        # height counts the mask too.
        pixels = rgba[::-1, :, [2, 1, 0, 3]].tobytes()
        mask_row = (size + 31) // 32 * 4
        mask = np.packbits(rgba[::-1, :, 3] == 0, axis=1)
        mask = np.pad(mask, ((0, 0), (0, mask_row - mask.shape[1]))).tobytes()
        header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, len(pixels) + len(mask), 0, 0, 0, 0)
        entries.append((size, header + pixels + mask))
    directory = struct.pack("<HHH", 0, 1, len(entries))
    offset = 6 + 16 * len(entries)
    body = b""
    for size, data in entries:
        # 0 stands for 256 in the one-byte width and height.
        directory += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(data), offset + len(body))
        body += data
    return directory + body


def outputs(data_dir):
    rider = rider_cell(data_dir)
    files = {"fangorama-%d.png" % size: common.png_bytes(icon(size, rider)) for size in SIZES + WEB_SIZES}
    files["fangorama.ico"] = ico_bytes([icon(size, rider) for size in ICO_SIZES])
    files["fangorama-installer.bmp"] = bmp_bytes(installer_picture(rider))
    return files


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", required=True, help="the folder to write the icons into")
    parser.add_argument("--data", default=os.path.join(ROOT, "data"), help="the folder of the game's pictures")
    args = parser.parse_args()
    files = outputs(args.data)
    os.makedirs(args.out, exist_ok=True)
    for name, data in sorted(files.items()):
        with open(os.path.join(args.out, name), "wb") as f:
            f.write(data)
    print("wrote %d icons into %s" % (len(files), args.out))
    return 0


if __name__ == "__main__":
    sys.exit(main())
