#!/usr/bin/python3
"""Headroom check: mixes the loudest moment the game can make, as SDL_mixer mixes it, and prints
the peak.

    /usr/bin/python3 tools/assetgen/audio/mix_check.py           # data/; exit 1 if it clips
    /usr/bin/python3 tools/assetgen/audio/mix_check.py --out DIR # another folder of the 26 files

The moment: a level track (or super.ogg) at 0.65, both saucer hums at 0.8, the three sounds of a
player's death started in the same frame (esplosione, morteplayer, nofango) and a saucer shot
down (fire, then mortenemici) somewhere inside the death, all at 1.0. SDL_mixer scales each
channel's 16-bit samples by volume / 128 (the platform rounds v * 128) and adds the channels one
by one, clamping to 16 bits. The script plays that moment many times with the music, the hums
and the shot at random (seeded) positions, reports the highest sum before the clamp and the
samples the clamp would cut, and, for reference, the bound of every peak lined up.
"""
import argparse
import os
import sys

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from loudness import mixer_volume  # noqa: E402
from wavio import read_ogg, read_wav  # noqa: E402

DATA = os.path.normpath(os.path.join(HERE, "..", "..", "..", "data"))
TRACKS = ("musica.ogg", "saints.ogg", "popeye.ogg", "pacland.ogg", "super.ogg")
HUMS = ("ufo.ogg", "ovnix.wav")
DEATH = ("esplosione.wav", "morteplayer.wav", "nofango.wav")
SHOT = ("fire.wav", "mortenemici.wav")
SHOT_GAP = 0.2  # seconds from the throw to the hit: a saucer about 170 px ahead at 868 px/s
TRIALS = 3000
FULL_SCALE = 32768.0


def load(folder, name):
    path = os.path.join(folder, name)
    x, (_ch, _w, rate) = read_ogg(path) if name.endswith(".ogg") else read_wav(path)
    if rate != 22050:
        raise SystemExit("%s: %d Hz, the mixer runs at 22050 Hz" % (name, rate))
    return np.round(x * 32768.0).astype(np.int64)


def scaled(samples, volume):
    """One channel's contribution: the sample times volume / 128, truncated toward zero as C's
    integer division does."""
    v = mixer_volume(volume)
    p = samples * v
    return np.where(p < 0, -((-p) // 128), p // 128)


def window(x, start, n):
    """n samples of a looping or restarting sound from position start (wrapping round)."""
    idx = (start + np.arange(n)) % len(x)
    return x[idx]


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=DATA, help="folder of the sound files (default: data/)")
    args = ap.parse_args()
    try:
        tracks = [scaled(load(args.out, n), 0.65) for n in TRACKS]
        hums = [scaled(load(args.out, n), 0.8) for n in HUMS]
        death = [scaled(load(args.out, n), 1.0) for n in DEATH]
        shot = [scaled(load(args.out, n), 1.0) for n in SHOT]
    except (OSError, ValueError) as e:
        print("mix check: cannot read the sounds:", e)
        return 2
    n = max(len(s) for s in death)
    fixed = np.zeros(n, dtype=np.int64)
    for s in death:
        fixed[: len(s)] += s
    rng = np.random.default_rng(16)
    worst, worst_clamped = 0, 0
    gap = int(SHOT_GAP * 22050)
    for _ in range(TRIALS):
        mix = fixed.copy()
        t0 = int(rng.integers(0, n))
        for s, at in zip(shot, (t0, t0 + gap)):
            end = min(n, at + len(s))
            if at < n:
                mix[at:end] += s[: end - at]
        track = tracks[int(rng.integers(0, len(tracks)))]
        for loop in [track] + hums:
            mix += window(loop, int(rng.integers(0, len(loop))), n)
        peak = int(np.max(np.abs(mix)))
        if peak > worst:
            worst = peak
        worst_clamped = max(worst_clamped, int(np.sum(np.abs(mix) > 32767)))
    bound = (max(int(np.max(np.abs(t))) for t in tracks) + sum(int(np.max(np.abs(h))) for h in hums)
             + int(np.max(np.abs(fixed))) + sum(int(np.max(np.abs(s))) for s in shot))
    db = 20 * np.log10(worst / FULL_SCALE)
    print("mix check: music + both hums + a death + a saucer shot, %d random moments" % TRIALS)
    print("  worst peak %.2f dBFS (%d of 32768), %d samples over full scale" % (db, worst, worst_clamped))
    print("  every peak lined up: %.2f dBFS" % (20 * np.log10(bound / FULL_SCALE)))
    if worst >= FULL_SCALE:
        print("mix check: FAILED, the mixer clips")
        return 1
    print("mix check: ok, %.2f dB of headroom" % -db)
    return 0


if __name__ == "__main__":
    sys.exit(main())
