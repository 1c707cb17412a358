#!/usr/bin/python3
"""Reads back what the Windows tests check in binary files, one KEY=VALUE a line.

    readback.py version RES    a version resource (wrestool -x -t16): the fixed file and
                               product versions and every string (ProductName=..., ...)
    readback.py shortcut LNK   a shell link (.lnk): its target, working folder and icon
"""
import struct
import sys


def align4(n):
    return (n + 3) & ~3


def version_blocks(data, start, end):
    """The blocks of a version resource between start and end: (key, is_text, value, children
    start, block end)."""
    pos = start
    while pos + 6 <= end:
        length, value_length, is_text = struct.unpack_from("<HHH", data, pos)
        if length < 6:
            break
        key_end = pos + 6
        while key_end + 1 < end and data[key_end:key_end + 2] != b"\0\0":
            key_end += 2
        key = data[pos + 6:key_end].decode("utf-16-le")
        value_start = align4(key_end + 2)
        size = value_length * 2 if is_text else value_length
        yield key, is_text, data[value_start:value_start + size], align4(value_start + size), pos + length
        pos = align4(pos + length)


def version(path):
    data = open(path, "rb").read()
    for key, _, value, children, end in version_blocks(data, 0, len(data)):
        if key != "VS_VERSION_INFO" or len(value) < 52:
            sys.exit("%s: not a version resource" % path)
        sig, _, file_ms, file_ls, prod_ms, prod_ls = struct.unpack_from("<IIIIII", value)
        if sig != 0xFEEF04BD:
            sys.exit("%s: no fixed version information" % path)
        for name, ms, ls in (("FixedFileVersion", file_ms, file_ls), ("FixedProductVersion", prod_ms, prod_ls)):
            print("%s=%d.%d.%d.%d" % (name, ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF))
        for info, _, _, tables, info_end in version_blocks(data, children, end):
            if info != "StringFileInfo":
                continue
            for _, _, _, strings, table_end in version_blocks(data, tables, info_end):
                for name, _, text, _, _ in version_blocks(data, strings, table_end):
                    print("%s=%s" % (name, text.decode("utf-16-le").rstrip("\0")))


def shortcut(path):
    data = open(path, "rb").read()
    if len(data) < 0x4C or struct.unpack_from("<I", data, 0)[0] != 0x4C:
        sys.exit("%s: not a shell link" % path)
    flags = struct.unpack_from("<I", data, 0x14)[0]
    pos = 0x4C
    if flags & 0x1:  # an item ID list comes first
        pos += 2 + struct.unpack_from("<H", data, pos)[0]
    if flags & 0x2:  # the link's location: a local path
        size, header, location_flags, _, base, _, suffix = struct.unpack_from("<IIIIIII", data, pos)
        if location_flags & 0x1:
            if header >= 0x24:
                start = pos + struct.unpack_from("<I", data, pos + 0x1C)[0]
                end = start
                while data[end:end + 2] != b"\0\0":
                    end += 2
                target = data[start:end].decode("utf-16-le")
            else:
                target = data[pos + base:data.index(b"\0", pos + base)].decode("latin-1")
                target += data[pos + suffix:data.index(b"\0", pos + suffix)].decode("latin-1")
            print("Target=%s" % target)
        pos += size
    unicode = flags & 0x80
    for bit, name in ((0x4, "Name"), (0x8, "RelativePath"), (0x10, "WorkingDir"), (0x20, "Arguments"),
                      (0x40, "Icon")):
        if not flags & bit:
            continue
        count = struct.unpack_from("<H", data, pos)[0]
        size = count * 2 if unicode else count
        text = data[pos + 2:pos + 2 + size]
        print("%s=%s" % (name, text.decode("utf-16-le" if unicode else "latin-1").rstrip("\0")))
        pos += 2 + size


if __name__ == "__main__":
    commands = {"version": version, "shortcut": shortcut}
    if len(sys.argv) != 3 or sys.argv[1] not in commands:
        sys.exit(__doc__.strip())
    commands[sys.argv[1]](sys.argv[2])
