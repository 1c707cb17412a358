#!/usr/bin/env python3
"""Reads an X window dump (xwd, 24 or 32 bits per pixel) and writes it as an RGB PNG.

    screenshot.py DUMP.xwd OUT.png

Prints the share of pixels that are not black; exits 1 when under 1% are lit.
Uses nothing beyond Python's standard library.
"""
import struct
import sys
import zlib


def main():
    data = open(sys.argv[1], "rb").read()
    fields = struct.unpack(">25I", data[:100])
    header_size, width, height = fields[0], fields[4], fields[5]
    byte_order, bpp, stride = fields[7], fields[11], fields[12]
    red_mask, green_mask, blue_mask = fields[14], fields[15], fields[16]
    ncolors = fields[19]
    if bpp not in (24, 32):
        sys.exit("unexpected %d bits per pixel" % bpp)
    pixels = data[header_size + ncolors * 12:]
    size = bpp // 8

    def offset(mask):  # the byte of each pixel that holds this channel
        byte = ((mask & -mask).bit_length() - 1) // 8
        return byte if byte_order == 0 else size - 1 - byte

    channels = [offset(m) for m in (red_mask, green_mask, blue_mask)]
    rows, lit = [], 0
    for y in range(height):
        line = pixels[y * stride:y * stride + width * size]
        rgb = bytearray(width * 3)
        for i, at in enumerate(channels):
            rgb[i::3] = line[at::size]
        lit += sum(map(any, zip(rgb[0::3], rgb[1::3], rgb[2::3])))
        rows.append(b"\0" + bytes(rgb))  # PNG filter: none

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(b"".join(rows), 6)) + chunk(b"IEND", b"")
    open(sys.argv[2], "wb").write(png)
    share = lit / float(width * height)
    print("%dx%d, %.1f%% of the pixels lit" % (width, height, share * 100))
    sys.exit(0 if share >= 0.01 else 1)


main()
