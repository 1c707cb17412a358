#!/usr/bin/python3
"""What the test drivers share: a private X server, X window dumps as PNG, the record in the
game's settings file, and screenshots compared with the headless runner's frames. Imported by
scripts/web_test.py and bench/launch.py, and run by the shell scripts:

    fangtest.py png DUMP.xwd OUT.png          exits 1 when under 1% of the pixels are lit
    fangtest.py record SETTINGS [--set N]     prints the record the file holds (writes N first)
    fangtest.py compare SHOT.png REF.png...   pixels off against the closest reference;
                                              exits 1 over --max-off (default 200); each
                                              --mask X,Y,W,H box is left out of both

png and record need nothing beyond Python's standard library; compare needs PIL.
"""
import argparse
import os
import struct
import subprocess
import sys
import time
import zlib

# The settings file: the record, and a check word, each masked (see src/storage).
RECORD_MASK = 0x3A5C96E1
CHECK_MASK = 0x6D1B47F2


def start_xvfb(work):
    """(the Xvfb process, its DISPLAY) of a private X server; its log goes to WORK/xvfb.log.
    Xvfb picks a free display itself and writes its number to the given descriptor."""
    display_file = os.path.join(work, "display")
    with open(display_file, "w") as out, open(os.path.join(work, "xvfb.log"), "w") as log:
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(out.fileno()), "-screen", "0", "1600x900x24",
                                 "-nolisten", "tcp"], stdout=log, stderr=log, pass_fds=(out.fileno(),))
    for _ in range(100):
        with open(display_file) as f:
            number = f.read().strip()
        if number:
            return xvfb, ":" + number
        if xvfb.poll() is not None:
            raise RuntimeError("Xvfb did not start")
        time.sleep(0.05)
    xvfb.kill()
    raise RuntimeError("Xvfb did not report a display")


def read_xwd(path):
    """(width, height, RGB bytes, share of pixels not black) of an xwd dump of 24 or 32 bits
    a pixel."""
    data = open(path, "rb").read()
    fields = struct.unpack(">25I", data[:100])
    header_size, width, height = fields[0], fields[4], fields[5]
    byte_order, bpp, stride = fields[7], fields[11], fields[12]
    red_mask, green_mask, blue_mask = fields[14], fields[15], fields[16]
    ncolors = fields[19]
    if bpp not in (24, 32):
        raise ValueError("unexpected %d bits per pixel" % bpp)
    pixels = data[header_size + ncolors * 12:]
    size = bpp // 8

    def offset(mask):  # the byte of each pixel that holds this channel
        byte = ((mask & -mask).bit_length() - 1) // 8
        return byte if byte_order == 0 else size - 1 - byte

    channels = [offset(m) for m in (red_mask, green_mask, blue_mask)]
    rgb = bytearray(width * height * 3)
    lit = 0
    for y in range(height):
        line = pixels[y * stride:y * stride + width * size]
        row = bytearray(width * 3)
        for i, at in enumerate(channels):
            row[i::3] = line[at::size]
        lit += sum(map(any, zip(row[0::3], row[1::3], row[2::3])))
        rgb[y * width * 3:(y + 1) * width * 3] = row
    return width, height, bytes(rgb), lit / float(width * height)


def write_png(path, width, height, rgb):
    """An 8-bit RGB PNG of the given pixels."""
    rows = b"".join(b"\0" + rgb[y * width * 3:(y + 1) * width * 3] for y in range(height))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(rows, 6)) + chunk(b"IEND", b"")
    with open(path, "wb") as out:
        out.write(png)


def read_record(path):
    """The record a settings file holds; ValueError when it is damaged."""
    data = open(path, "rb").read()
    if len(data) != 8:
        raise ValueError("settings has %d bytes, not 8" % len(data))
    w0, w1 = struct.unpack("<ii", data)
    value = w0 ^ RECORD_MASK
    if value < 0 or (w0 ^ RECORD_MASK ^ CHECK_MASK) != w1:
        raise ValueError("settings does not decode")
    return value


def write_record(path, value):
    """A settings file holding the record VALUE, as the game writes it."""
    with open(path, "wb") as out:
        out.write(struct.pack("<ii", value ^ RECORD_MASK, value ^ CHECK_MASK))


def compare(shot, reference):
    """(pixels that differ at all, pixels off by more than 32 levels from every reference pixel
    within one pixel of them), for two PIL RGB images. The second allows for shape edges
    rasterised half a pixel apart by another renderer; a wrong picture, colour or position still
    counts in full."""
    from PIL import ImageChops, ImageFilter

    def largest_channel(image):
        r, g, b = image.split()
        return ImageChops.lighter(ImageChops.lighter(r, g), b)

    plain = largest_channel(ImageChops.difference(shot, reference)).histogram()
    low = reference.filter(ImageFilter.MinFilter(3))
    high = reference.filter(ImageFilter.MaxFilter(3))
    outside = ImageChops.lighter(ImageChops.subtract(low, shot), ImageChops.subtract(shot, high))
    off = largest_channel(outside).histogram()
    return sum(plain[1:]), sum(off[33:])


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    commands = parser.add_subparsers(dest="command", required=True)
    png = commands.add_parser("png")
    png.add_argument("dump")
    png.add_argument("out")
    record = commands.add_parser("record")
    record.add_argument("settings")
    record.add_argument("--set", type=int, metavar="N")
    cmp = commands.add_parser("compare")
    cmp.add_argument("shot")
    cmp.add_argument("references", nargs="+")
    cmp.add_argument("--max-off", type=int, default=200)
    cmp.add_argument("--mask", action="append", default=[], metavar="X,Y,W,H")
    args = parser.parse_args()

    if args.command == "png":
        try:
            width, height, rgb, lit = read_xwd(args.dump)
        except (OSError, ValueError, struct.error) as error:
            sys.exit("fangtest: %s: %s" % (args.dump, error))
        write_png(args.out, width, height, rgb)
        print("%dx%d, %.1f%% of the pixels lit" % (width, height, lit * 100))
        sys.exit(0 if lit >= 0.01 else 1)
    if args.command == "record":
        try:
            if args.set is not None:
                write_record(args.settings, args.set)
            print(read_record(args.settings))
        except (OSError, ValueError) as error:
            sys.exit("fangtest: %s: %s" % (args.settings, error))
        return
    from PIL import Image, ImageDraw
    try:
        masks = [tuple(int(v) for v in m.split(",")) for m in args.mask]
        if any(len(m) != 4 for m in masks):
            raise ValueError
    except ValueError:
        sys.exit("fangtest: --mask takes X,Y,W,H")

    def masked(image):  # the boxes drawn black in both pictures
        draw = ImageDraw.Draw(image)
        for x, y, w, h in masks:
            draw.rectangle([x, y, x + w - 1, y + h - 1], fill=(0, 0, 0))
        return image

    shot = masked(Image.open(args.shot).convert("RGB"))
    results = []
    for path in args.references:
        reference = masked(Image.open(path).convert("RGB"))
        if reference.size != shot.size:
            sys.exit("fangtest: %s is %dx%d, %s is %dx%d" % ((args.shot,) + shot.size + (path,) + reference.size))
        results.append(compare(shot, reference) + (path,))
    differ, off, path = min(results, key=lambda r: r[1])
    print("%d pixels differ from %s, %d of them beyond the renderers' edge tolerance" % (differ, path, off))
    sys.exit(0 if off <= args.max_off else 1)


if __name__ == "__main__":
    main()
