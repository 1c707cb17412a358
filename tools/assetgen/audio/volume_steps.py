#!/usr/bin/python3
"""Sound check of the player's volumes: one run of the game, played with the music and effects
volumes at each step 0 to 10, mixed through the game's whole output chain.

    /usr/bin/python3 tools/assetgen/audio/volume_steps.py --limiter build/fangorama-mixlimit \
        --default default.log STEP0.log ... STEP10.log

Each STEPn.log is the sound log (fangorama-sim --sound-log) of the same run with music=n and
effects=n in its options file; default.log is the run with no options file. The music bus is the
intro, the level tracks and super.ogg; the effects bus is everything else (the hums too). For
each step it prints, per bus, the loudness heard (gated, K-weighted) against step 10, the gain
the game means ((step / 10) squared: 40 log10(step / 10) dB) and the output's true peak through
the limiter. It fails unless step 10 is the default run's log byte for byte (the mix as it was),
step 0 is digital silence on both buses, each step is louder than the one below it and the
output stays within the limits of the main check (nothing cut, at most -1 dBTP). A step the
mixer's integer volumes make silent, or far from the gain meant, is reported.
"""
import argparse
import os
import subprocess
import sys

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from loudness import HEADROOM_VOLUME  # noqa: E402
from mix_check import (LEVEL_TRACKS, TRUE_PEAK_LIMIT, Mixer, db, integrated, render_part,  # noqa: E402
                       run_limiter, session_from_log, true_peak)

MUSIC = set(LEVEL_TRACKS) | {"intro.ogg"}
FAR_DB = 3.0  # reported when a step is further than this from the gain meant


def buses(mixer, log):
    """The run's music and effects, each alone, as the mixer adds them (before the limiter)."""
    placed = []
    n = len(session_from_log(mixer, log, placed))
    music, effects = np.zeros(n, np.int64), np.zeros(n, np.int64)
    for p in placed:
        a, b = p[1], min(n, p[2])
        if b > a:
            (music if p[0] in MUSIC else effects)[a:b] += render_part(mixer, p, a, b)
    return music, effects


def loudness(bus):
    """The bus as heard after the limiter's make-up gain, in LUFS (-120 for silence)."""
    if not np.any(bus):
        return -120.0
    return integrated(np.clip(bus * (128.0 / HEADROOM_VOLUME), -32768, 32767))


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--limiter", required=True, help="the built fangorama-mixlimit")
    ap.add_argument("--default", required=True, help="the sound log of the run with no options file")
    ap.add_argument("--out", default=os.path.normpath(os.path.join(HERE, "..", "..", "..", "data")),
                    help="folder of the sound files (default: data/)")
    ap.add_argument("steps", nargs=11, help="the sound logs of steps 0 to 10")
    args = ap.parse_args()
    mixer = Mixer(args.out, False)
    failed = 0
    try:
        with open(args.default, "rb") as f, open(args.steps[10], "rb") as g:
            same = f.read() == g.read()
        print("volume steps: step 10 %s the run with no options" % ("plays exactly as" if same else "DIFFERS from"))
        failed += int(not same)
        rows = [buses(mixer, log) for log in args.steps]
        top = [loudness(bus) for bus in rows[10]]
        print("%-5s %9s %9s %9s %9s %9s %10s  %s" % ("step", "meant dB", "music LU", "vs 10", "effects", "vs 10",
                                                    "true peak", ""))
        below = [None, None]
        limited = run_limiter(args.limiter, [m + e for m, e in rows])
        for step, (music, effects) in enumerate(rows):
            meant = 40 * np.log10(step / 10) if step else -np.inf
            heard = [loudness(music), loudness(effects)]
            notes = []
            for name, bus, level, i in (("music", music, heard[0], 0), ("effects", effects, heard[1], 1)):
                if step == 0 and np.any(bus):
                    notes.append("%s NOT SILENT" % name)
                    failed += 1
                elif step > 0 and not np.any(bus):
                    notes.append("%s silent (reported only)" % name)
                elif step > 0 and level <= -120:
                    notes.append("%s under the loudness gate, -70 LUFS (reported only)" % name)
                elif step > 0 and abs(level - top[i] - meant) > FAR_DB:
                    notes.append("%s %+.1f dB from the gain meant (reported only)" % (name, level - top[i] - meant))
                if below[i] is not None and np.any(bus) and level <= below[i]:
                    notes.append("%s NO LOUDER than step %d" % (name, step - 1))
                    failed += 1
                if np.any(bus):
                    below[i] = level
            y, _g = limited[step]
            tp = db(true_peak(y))
            cut = int(np.sum(np.abs(y.astype(np.int32)) >= 32767))
            if tp > TRUE_PEAK_LIMIT or cut:
                notes.append("OUTPUT %d cut, %+.2f dBTP" % (cut, tp))
                failed += 1
            cols = []
            for h, t in zip(heard, top):
                cols += ["%.1f" % h, "%+.1f" % (h - t)] if h > -120 else ["silent", ""]
            print("%-5d %9s %9s %9s %9s %9s %+10.2f  %s" % (step, "%+.1f" % meant if step else "silent", *cols,
                                                          tp if np.any(y) else -120.0, "; ".join(notes)))
    except (OSError, ValueError, subprocess.CalledProcessError) as e:
        print("volume steps: cannot mix the sounds:", e)
        return 2
    print("volume steps: %s" % ("FAILED" if failed else "passed"))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
