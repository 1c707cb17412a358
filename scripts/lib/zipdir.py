#!/usr/bin/env python3
"""zipdir.py OUT.zip DIR [TOP]: DIR's files into OUT.zip, under the folder TOP (or at the root),
so that the same files give the same bytes: the entries in sorted order, each dated
$SOURCE_DATE_EPOCH (UTC; 1980-01-01 without it), with plain permissions (0755 for executables
and folders, 0644 otherwise) and no extra fields. Deflated at level 9."""
import os
import sys
import time
import zipfile


def main():
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__)
    out, root = sys.argv[1], sys.argv[2]
    top = sys.argv[3].strip("/") + "/" if len(sys.argv) == 4 else ""
    epoch = int(os.environ.get("SOURCE_DATE_EPOCH", "315532800"))
    stamp = time.gmtime(max(epoch, 315532800))[:6]  # a zip holds no earlier date than 1980
    entries = []
    for folder, dirs, files in os.walk(root):
        rel = os.path.relpath(folder, root)
        rel = "" if rel == "." else rel.replace(os.sep, "/") + "/"
        entries += [(top + rel + d + "/", None) for d in dirs]
        entries += [(top + rel + f, os.path.join(folder, f)) for f in files]
    if top:
        entries.append((top, None))
    entries.sort()
    tmp = out + ".part"
    with zipfile.ZipFile(tmp, "w") as archive:
        for name, path in entries:
            info = zipfile.ZipInfo(name, date_time=stamp)
            info.create_system = 3  # Unix, so that the permissions below are read
            if path is None:
                info.external_attr = (0o40755 << 16) | 0x10
                archive.writestr(info, b"")
                continue
            mode = 0o755 if os.access(path, os.X_OK) else 0o644
            info.external_attr = (0o100000 | mode) << 16
            with open(path, "rb") as f:
                archive.writestr(info, f.read(), compress_type=zipfile.ZIP_DEFLATED, compresslevel=9)
    os.replace(tmp, out)


main()
