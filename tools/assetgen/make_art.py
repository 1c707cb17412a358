#!/usr/bin/python3
"""Writes every image of the game and its TrueType font into data/, and a contact sheet for
review into tools/assetgen/contact_sheet.png.

    /usr/bin/python3 tools/assetgen/make_art.py            # data/ and the contact sheet
    /usr/bin/python3 tools/assetgen/make_art.py --check    # only verify data/ is up to date

Deterministic: the same code writes the same bytes."""
import argparse
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from art import buildings, common, creatures, flyers, font, ground, hud, items, player  # noqa: E402
from art.outlines import ROOT  # noqa: E402

DATA = os.path.join(ROOT, "data")
SHEET = os.path.join(HERE, "contact_sheet.png")

# name -> (sheet width, sheet height, cell width, cell height); single images are one cell.
CATALOGUE = {
    "vite.png": (30, 33, 30, 33),
    "gameover.png": (484, 64, 484, 64),
    "1up.png": (98, 54, 98, 54),
    "fuel.png": (55, 64, 55, 64),
    "fireup.png": (64, 59, 64, 59),
    "rocket.png": (64, 58, 64, 58),
    "missile.png": (32, 32, 32, 32),
    "zok.png": (640, 314, 640, 314),
    "gloop.png": (89, 117, 89, 117),
    "polvere.png": (64, 17, 64, 17),
    "bullet.png": (24, 10, 24, 10),
    "bulletexplo.png": (38, 32, 38, 32),
    "esplosione.png": (128, 108, 128, 108),
    "air.png": (7, 7, 7, 7),
    "caution.png": (33, 40, 33, 40),
    "verticalpoop.png": (17, 49, 17, 49),
    "poop.png": (40, 35, 40, 35),
    "slime1.png": (27, 14, 27, 14),
    "slime2.png": (32, 31, 32, 31),
    "slime3.png": (42, 24, 42, 24),
    "dragon3.png": (291, 114, 291, 114),
    "dragon1.png": (101, 96, 101, 96),
    "dragon2.png": (84, 49, 84, 49),
    "masso.png": (125, 128, 125, 128),
    "rock_low.png": (128, 69, 128, 69),
    "rock_tall.png": (91, 140, 91, 140),
    "zok_anim.png": (896, 294, 448, 294),
    "rororu_anim.png": (2048, 205, 256, 205),
    "hud_font.png": (320, 160, 20, 20),
    "ufo_anim.png": (432, 110, 144, 110),
    "ovnix_anim.png": (450, 132, 150, 132),
    "tara_anim.png": (116, 145, 58, 145),
    "spaceghost_anim.png": (240, 180, 120, 180),
    "palazzo1.png": (248, 421, 248, 421),
    "palazzo2.png": (234, 450, 234, 450),
    "tara1.png": (43, 30, 43, 30),
    "tara2.png": (47, 68, 47, 68),
    "tara3.png": (32, 19, 32, 19),
    "tara4.png": (90, 27, 90, 27),
    "tara5.png": (30, 66, 30, 66),
    "spaceghost_head.png": (41, 42, 41, 42),
    "spaceghost_leg.png": (119, 43, 119, 43),
    "spaceghost_arm.png": (72, 37, 72, 37),
    "frammento1.png": (41, 25, 41, 25),
    "frammento2.png": (43, 36, 43, 36),
    "frammento3.png": (38, 36, 38, 36),
}
FONT_NAME = "squared.ttf"


def make_images():
    images = {}
    for family in (player, flyers, ground, creatures, items, hud, buildings):
        images.update(family.images())
    missing = sorted(set(CATALOGUE) - set(images))
    extra = sorted(set(images) - set(CATALOGUE))
    if missing or extra:
        raise SystemExit("catalogue mismatch: missing %s, extra %s" % (missing, extra))
    for name, arr in images.items():
        w, h = CATALOGUE[name][:2]
        if arr.shape != (h, w, 4):
            raise SystemExit("%s is %dx%d, wants %dx%d" % (name, arr.shape[1], arr.shape[0], w, h))
    return images


def outputs():
    """file name -> bytes of everything written into data/."""
    images = make_images()
    files = {name: common.png_bytes(images[name]) for name in CATALOGUE}
    files[FONT_NAME] = font.build()
    return files, images


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="only report files in data/ that differ")
    parser.add_argument("--no-sheet", action="store_true", help="skip the contact sheet")
    args = parser.parse_args()
    files, images = outputs()
    if args.check:
        stale = [n for n, b in files.items() if not os.path.exists(os.path.join(DATA, n))
                 or open(os.path.join(DATA, n), "rb").read() != b]
        for n in stale:
            print("stale:", n)
        return 1 if stale else 0
    os.makedirs(DATA, exist_ok=True)
    for name, data in sorted(files.items()):
        with open(os.path.join(DATA, name), "wb") as f:
            f.write(data)
    print("wrote %d files into %s" % (len(files), DATA))
    if not args.no_sheet:
        import contact_sheet
        contact_sheet.write(images, files[FONT_NAME], SHEET)
        print("contact sheet:", SHEET)
    return 0


if __name__ == "__main__":
    sys.exit(main())
