#!/usr/bin/python3
"""Builds every sound effect and music track of the game into data/.

    /usr/bin/python3 tools/assetgen/audio/make_sounds.py            # build all 26 files
    /usr/bin/python3 tools/assetgen/audio/make_sounds.py fire base  # build only these
    /usr/bin/python3 tools/assetgen/audio/make_sounds.py --check    # measure what is in data/

The output is deterministic: fixed seeds, no clock, and oggenc with a fixed serial number.
"""
import argparse
import os
import sys

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import effects  # noqa: E402
import hums  # noqa: E402
from synth import fade_ends, normalize  # noqa: E402
from tunes import fanfares, level1, level2, level3, level4, super_loop, title  # noqa: E402
from wavio import read_ogg, read_wav, write_ogg, write_wav  # noqa: E402

DATA = os.path.normpath(os.path.join(HERE, "..", "..", "..", "data"))
PEAK_LIMIT_DB = -1.0

# name -> (builder, sample rate, role); role "loop" files must join end to start without a step,
# "track" files are the level tunes (30 to 90 seconds).
SOUNDS = {
    "salto.wav": (effects.salto, 22050, "effect"),
    "mortenemici.wav": (effects.mortenemici, 22050, "effect"),
    "esplosione.wav": (effects.esplosione, 22050, "effect"),
    "rock.wav": (effects.rock, 22050, "effect"),
    "spalt.wav": (effects.spalt, 22050, "effect"),
    "taradead.wav": (effects.taradead, 22050, "effect"),
    "taraok.wav": (effects.taraok, 22050, "effect"),
    "base.wav": (fanfares.base, 22050, "effect"),
    "suonocacca.wav": (effects.suonocacca, 22050, "effect"),
    "ufo.ogg": (lambda: normalize(hums.ufo(), -2.0), 22050, "loop"),
    "ovnix.wav": (lambda: normalize(hums.ovnix(), -1.5), 22050, "loop"),
    "morteplayer.wav": (effects.morteplayer, 22050, "effect"),
    "fire.wav": (effects.fire, 22050, "effect"),
    "nofango.wav": (effects.nofango, 22050, "effect"),
    "spacedead.wav": (effects.spacedead, 22050, "effect"),
    "intro.ogg": (title.build, 22050, "music"),
    "musica.ogg": (level1.build, 22050, "track"),
    "saints.ogg": (level2.build, 22050, "track"),
    "popeye.ogg": (level3.build, 22050, "track"),
    "pacland.ogg": (level4.build, 22050, "track"),
    "bonus.wav": (effects.bonus, 22050, "effect"),
    "corre.wav": (effects.corre, 22050, "effect"),
    "mario.wav": (fanfares.super_jingle, 44100, "effect"),
    "super.ogg": (super_loop.build, 22050, "loop"),
    "shotgun.wav": (effects.shotgun, 22050, "effect"),
    "rocket.wav": (effects.rocket, 22050, "effect"),
}


def peak_db(x):
    m = np.max(np.abs(x))
    return -120.0 if m == 0 else 20 * np.log10(m)


def quiet_ends(x, sr):
    """Music that is restarted rather than looped gets a short fade and a few milliseconds of
    silence at each end, which keeps Vorbis's block noise off the first and last samples."""
    pad = np.zeros(int(0.012 * sr))
    return np.concatenate([pad, fade_ends(x, 0.01, 0.01, sr), pad])


def build(name, out_dir):
    fn, sr, role = SOUNDS[name]
    x = fn()
    if role in ("music", "track"):
        x = quiet_ends(x, sr)
    path = os.path.join(out_dir, name)
    if name.endswith(".wav"):
        write_wav(path, x, sr)
        return
    # Vorbis can overshoot the input's peaks a little: measure the decoded file and, if needed,
    # encode again from a quieter input.
    write_ogg(path, x, sr)
    for _ in range(3):
        y, _meta = read_ogg(path)
        over = peak_db(y) - (PEAK_LIMIT_DB - 0.3)
        if over <= 0:
            break
        x = x * 10 ** (-(over + 0.1) / 20)
        write_ogg(path, x, sr)


def measure(path):
    x, (channels, width, rate) = read_ogg(path) if path.endswith(".ogg") else read_wav(path)
    steps = np.abs(np.diff(x))
    mean_step = float(np.mean(steps)) if len(steps) else 0.0
    seam = abs(float(x[-1] - x[0]))
    spec = np.abs(np.fft.rfft(x))
    freqs = np.fft.rfftfreq(len(x), 1.0 / rate)
    return {
        "channels": channels, "bits": width * 8, "rate": rate, "seconds": len(x) / rate,
        "peak_db": peak_db(x), "rms_db": 20 * np.log10(max(np.sqrt(np.mean(x * x)), 1e-9)),
        "dc": float(np.mean(x)), "first": float(x[0]), "last": float(x[-1]),
        "seam": seam, "seam_ratio": seam / mean_step if mean_step else 0.0,
        "centroid": float(np.sum(freqs * spec) / max(np.sum(spec), 1e-12)),
    }


def check(out_dir):
    """Prints the measurements of every file and returns the list of rule breaks."""
    problems = []
    print("%-16s %5s %7s %7s %7s %8s %7s %7s %8s" % (
        "file", "rate", "secs", "peak", "rms", "dc", "edge", "seam/s", "centroid"))
    for name, (_fn, sr, role) in SOUNDS.items():
        path = os.path.join(out_dir, name)
        if not os.path.exists(path):
            problems.append(name + ": missing")
            continue
        m = measure(path)
        edge = max(abs(m["first"]), abs(m["last"]))
        print("%-16s %5d %7.2f %7.2f %7.2f %8.5f %7.4f %7.2f %8.0f" % (
            name, m["rate"], m["seconds"], m["peak_db"], m["rms_db"], m["dc"], edge,
            m["seam_ratio"], m["centroid"]))
        if (m["channels"], m["rate"]) != (1, sr) or m["bits"] != 16:
            problems.append(name + ": wrong format")
        if m["peak_db"] > PEAK_LIMIT_DB:
            problems.append(name + ": peak %.2f dBFS" % m["peak_db"])
        if abs(m["dc"]) > 0.002:
            problems.append(name + ": DC offset %.4f" % m["dc"])
        if role == "loop":
            if m["seam_ratio"] > 3.0:
                problems.append(name + ": loop seam %.2f typical steps" % m["seam_ratio"])
        elif edge > 0.01:
            problems.append(name + ": does not start and end at zero")
        if role == "track" and not 30.0 <= m["seconds"] <= 90.0:
            problems.append(name + ": %.1f s long" % m["seconds"])
    return problems


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("names", nargs="*", help="build only these files (default: all)")
    ap.add_argument("--check", action="store_true", help="measure the files instead of building")
    ap.add_argument("--out", default=DATA, help="output folder (default: data/)")
    args = ap.parse_args()
    if args.check:
        problems = check(args.out)
        for p in problems:
            print("PROBLEM:", p)
        return 1 if problems else 0
    names = args.names or list(SOUNDS)
    for name in names:
        if name not in SOUNDS:
            name = next((n for n in SOUNDS if n.split(".")[0] == name), name)
        if name not in SOUNDS:
            print("unknown sound:", name)
            return 2
        build(name, args.out)
        print("wrote", os.path.join(args.out, name))
    return 0


if __name__ == "__main__":
    sys.exit(main())
