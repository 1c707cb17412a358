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
import loudness  # noqa: E402
from synth import fade_ends, limit  # noqa: E402
from tunes import fanfares, level1, level2, level3, level4, super_loop, title  # noqa: E402
from wavio import read_ogg, read_wav, write_ogg, write_wav  # noqa: E402

DATA = os.path.normpath(os.path.join(HERE, "..", "..", "..", "data"))
PEAK_LIMIT_DB = -1.0
TRUE_PEAK_LIMIT_DB = -0.5  # between the samples, as an output at another rate rebuilds the wave

# name -> (builder, sample rate, role); role "loop" files must join end to start without a step,
# "track" files are the level tunes (30 to 90 seconds), which loop on the music channel too and so
# join the same way; "music" (the title) plays once.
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
    "ufo.ogg": (hums.ufo, 22050, "loop"),
    "ovnix.wav": (hums.ovnix, 22050, "loop"),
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

# The mix, as the player hears it (after the game's volume: level music and super.ogg 0.65, the
# hums 0.8, everything else 1.0, and the output chain's rounding of it; see loudness.py).
# name -> (game volume, measure, target LUFS, peak ceiling dBFS). Music and hums are set by their
# integrated loudness; an effect by its loudest 400 ms (momentary), which is how loud the event
# sounds. Every target is given against the level music. The master limiter after the mix keeps
# any sum of them from clipping; the ceilings only keep each file's own peaks under -1 dBFS with
# a little room (a Vorbis file may overshoot its ceiling a little).
MUSIC_LUFS = -20.0
MUSIC = (0.65, "integrated", MUSIC_LUFS, -3.0)
EVENT = 6.0  # the events over the music, at their loudest
MIX = {
    "musica.ogg": MUSIC, "saints.ogg": MUSIC, "popeye.ogg": MUSIC, "pacland.ogg": MUSIC,
    "super.ogg": MUSIC,
    # the title plays alone, at full volume: a little over the level music alone, so that the
    # title and play (the music with its effects) sound about as loud
    "intro.ogg": (1.0, "integrated", MUSIC_LUFS + 1.0, -3.0),
    # the saucers' hums: under the music, yet heard on small speakers
    "ufo.ogg": (0.8, "integrated", MUSIC_LUFS - 7.0, -3.0),
    "ovnix.wav": (0.8, "integrated", MUSIC_LUFS - 7.0, -8.0),
    # heard all the time: the throw (several times a second), the jump and the hits
    "fire.wav": (1.0, "momentary", MUSIC_LUFS + 3.5, -6.0),
    "salto.wav": (1.0, "momentary", MUSIC_LUFS + 5.0, -1.5),
    "rock.wav": (1.0, "momentary", MUSIC_LUFS + 5.0, -1.5),
    "spalt.wav": (1.0, "momentary", MUSIC_LUFS + 5.0, -1.5),
    "mortenemici.wav": (1.0, "momentary", MUSIC_LUFS + 5.0, -4.0),
    # repeated while a key is held: above the music, under the rest
    "corre.wav": (1.0, "momentary", MUSIC_LUFS + 2.0, -4.0),
    "nofango.wav": (1.0, "momentary", MUSIC_LUFS + 1.0, -10.0),
    # the events
    "esplosione.wav": (1.0, "momentary", MUSIC_LUFS + 5.0, -4.0),
    # the lost life, the loudest moment of play: it must rise well out of the play before it
    "morteplayer.wav": (1.0, "momentary", MUSIC_LUFS + 9.0, -1.5),
    "taradead.wav": (1.0, "momentary", MUSIC_LUFS + EVENT, -1.5),
    "taraok.wav": (1.0, "momentary", MUSIC_LUFS + EVENT, -1.5),
    "suonocacca.wav": (1.0, "momentary", MUSIC_LUFS + 4.5, -1.5),
    "spacedead.wav": (1.0, "momentary", MUSIC_LUFS + EVENT, -1.5),
    "bonus.wav": (1.0, "momentary", MUSIC_LUFS + EVENT, -1.5),
    "mario.wav": (1.0, "momentary", MUSIC_LUFS + EVENT, -1.5),
    "shotgun.wav": (1.0, "momentary", MUSIC_LUFS + EVENT, -1.5),
    "rocket.wav": (1.0, "momentary", MUSIC_LUFS + EVENT, -1.5),
    # the base fanfare plays alone, with no music under it
    "base.wav": (1.0, "integrated", MUSIC_LUFS + 0.5, -1.5),
}
LOUDNESS_TOLERANCE = 0.5  # LU either way, checked by --check
OGG_OVERSHOOT = 2.5  # dB: Vorbis rebuilds limited peaks higher; mix_check.py mixes decoded files


def peak_db(x):
    m = np.max(np.abs(x))
    return -120.0 if m == 0 else 20 * np.log10(m)


def loops(role):
    return role in ("loop", "track")


def quiet_ends(x, sr):
    """Music that plays once (the title) gets a short fade and a few milliseconds of silence at
    each end, which keeps Vorbis's block noise off the first and last samples. Looping music
    gets neither: either would be a gap at every join."""
    pad = np.zeros(int(0.012 * sr))
    return np.concatenate([pad, fade_ends(x, 0.01, 0.01, sr), pad])


def true_peak_db(x):
    p = loudness.true_peak(x)
    return -120.0 if p == 0 else 20 * np.log10(p)


def heard(x, sr, name):
    """The file's loudness as the game plays it, by the measure its target uses, and its peak
    (between the samples too: the output rebuilds the wave at another rate)."""
    volume, kind, _target, _ceiling = MIX[name]
    m = loudness.measure(x, sr, volume)
    return m[kind], true_peak_db(x)


def master(x, sr, name):
    """Sets a sound to its loudness target under its peak ceiling: gain to the target, the
    limiter on any peak above the ceiling, and again until both hold."""
    _volume, _kind, target, ceiling = MIX[name]
    for _ in range(12):
        level, peak = heard(x, sr, name)
        x = x * 10 ** ((target - level) / 20)
        if peak + target - level > ceiling:
            # The limiter holds the samples; it aims lower by what the wave overshoots between them.
            overshoot = true_peak_db(x) - peak_db(x)
            # the limiter can leave a little DC behind on lopsided waves
            x = limit(x, ceiling - 0.05 - overshoot, sr)
            x = x - np.mean(x)
            if not loops(SOUNDS[name][2]):
                x = fade_ends(x, 0.001, 0.003, sr)
        level, peak = heard(x, sr, name)
        if abs(level - target) < 0.05 and peak <= ceiling + 0.05:
            break
    return x


def build(name, out_dir):
    fn, sr, role = SOUNDS[name]
    x = fn()
    if role == "music":
        x = quiet_ends(x, sr)
    x = master(x, sr, name)
    path = os.path.join(out_dir, name)
    if name.endswith(".wav"):
        write_wav(path, x, sr)
        return
    # Vorbis moves the loudness and the peaks a little: measure the decoded file and, if needed,
    # encode again from a corrected input.
    write_ogg(path, x, sr)
    _volume, _kind, target, _ceiling = MIX[name]
    for _ in range(3):
        y, _meta = read_ogg(path)
        level, peak = heard(y, sr, name)
        over = peak + target - level - (PEAK_LIMIT_DB - 0.3)
        if abs(level - target) < 0.1 and over <= 0:
            break
        x = x * 10 ** ((target - level - max(0.0, over + 0.1)) / 20)
        write_ogg(path, x, sr)


def measure(path):
    x, (channels, width, rate) = read_ogg(path) if path.endswith(".ogg") else read_wav(path)
    name = os.path.basename(path)
    level = heard(x, rate, name)[0] if name in MIX else -120.0
    steps = np.abs(np.diff(x))
    mean_step = float(np.mean(steps)) if len(steps) else 0.0
    seam = abs(float(x[-1] - x[0]))
    spec = np.abs(np.fft.rfft(x))
    freqs = np.fft.rfftfreq(len(x), 1.0 / rate)
    return {
        "channels": channels, "bits": width * 8, "rate": rate, "seconds": len(x) / rate,
        "peak_db": peak_db(x), "true_peak_db": true_peak_db(x),
        "rms_db": 20 * np.log10(max(np.sqrt(np.mean(x * x)), 1e-9)),
        "dc": float(np.mean(x)), "first": float(x[0]), "last": float(x[-1]),
        "seam": seam, "seam_ratio": seam / mean_step if mean_step else 0.0,
        "centroid": float(np.sum(freqs * spec) / max(np.sum(spec), 1e-12)),
        "heard": level,
    }


def check(out_dir):
    """Prints the measurements of every file and returns the list of rule breaks."""
    problems = []
    print("%-16s %5s %7s %7s %7s %7s %7s %8s %7s %7s %8s" % (
        "file", "rate", "secs", "peak", "tpeak", "rms", "heard", "dc", "edge", "seam/s", "centroid"))
    for name, (_fn, sr, role) in SOUNDS.items():
        path = os.path.join(out_dir, name)
        if not os.path.exists(path):
            problems.append(name + ": missing")
            continue
        m = measure(path)
        edge = max(abs(m["first"]), abs(m["last"]))
        print("%-16s %5d %7.2f %7.2f %7.2f %7.2f %7.2f %8.5f %7.4f %7.2f %8.0f" % (
            name, m["rate"], m["seconds"], m["peak_db"], m["true_peak_db"], m["rms_db"], m["heard"],
            m["dc"], edge,
            m["seam_ratio"], m["centroid"]))
        _volume, kind, target, ceiling = MIX[name]
        if abs(m["heard"] - target) > LOUDNESS_TOLERANCE:
            problems.append(name + ": heard at %.1f LUFS (%s), the target is %.1f" % (
                m["heard"], kind, target))
        if m["peak_db"] > ceiling + (OGG_OVERSHOOT if name.endswith(".ogg") else 0.05):
            problems.append(name + ": peak %.2f dBFS above its ceiling %.1f" % (m["peak_db"], ceiling))
        if (m["channels"], m["rate"]) != (1, sr) or m["bits"] != 16:
            problems.append(name + ": wrong format")
        if m["peak_db"] > PEAK_LIMIT_DB:
            problems.append(name + ": peak %.2f dBFS" % m["peak_db"])
        if m["true_peak_db"] > TRUE_PEAK_LIMIT_DB:
            problems.append(name + ": true peak %.2f dBFS" % m["true_peak_db"])
        if abs(m["dc"]) > 0.002:
            problems.append(name + ": DC offset %.4f" % m["dc"])
        if loops(role):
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
        path = os.path.join(args.out, name)
        build(name, args.out)
        m = measure(path)
        print("wrote %-28s %6.2f s  peak %6.2f dBFS (true %6.2f)  heard %6.2f LUFS (%s at %.2f)" % (
            path, m["seconds"], m["peak_db"], m["true_peak_db"], m["heard"], MIX[name][1], MIX[name][0]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
