#!/usr/bin/python3
"""Sound check: mixes what play really sounds like, through the game's whole output chain, and
fails if any sample clips.

    /usr/bin/python3 tools/assetgen/audio/mix_check.py --limiter build/fangorama-mixlimit
    /usr/bin/python3 tools/assetgen/audio/mix_check.py --old-chain   # no headroom, no limiter

The chain: SDL_mixer scales each channel's 16-bit samples by its volume (the game's volume times
the master volume that leaves the mix its headroom, see loudness.py), adds the channels and clamps
to 16 bits; the master limiter (the game's own code, run by fangorama-mixlimit in the pieces the
device asks for) gives the headroom back and holds the peaks under -1 dBFS.

The moments, each played many times at random (seeded) positions in the music and hums, the
sounds of each moment starting within 0.2 s of each other: the old worst case (music, both hums,
a death and a saucer shot down), a jump with a pickup and a throw, a tara kill with a jump, and
any two and any three events of the full list over the music, with or without the hums. Then a
modelled session of several minutes: the level tracks in turn, hums coming and going, the events
at rates of busy play; and, given a sound log of the headless runner (--session), a run of
the game itself: every sound it started, at its volume, where it started and stopped. For each it
prints how many samples the mixer's clamp and the output cut
(both must be 0), the worst peak before the limiter, and the limiter's gain reduction: how often
it works and its percentiles while it does.
"""
import argparse
import os
import subprocess
import sys
import tempfile

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from loudness import HEADROOM_VOLUME, channel_volume, mixer_volume  # noqa: E402
from wavio import read_ogg, read_wav  # noqa: E402

DATA = os.path.normpath(os.path.join(HERE, "..", "..", "..", "data"))
RATE = 22050
TRACKS = ("musica.ogg", "saints.ogg", "popeye.ogg", "pacland.ogg", "super.ogg")
HUMS = ("ufo.ogg", "ovnix.wav")
MUSIC_VOLUME, HUM_VOLUME = 0.65, 0.8
SHOT_GAP = 0.2  # seconds from the throw to the hit: a saucer about 170 px ahead at 868 px/s
SPREAD = 0.2    # the sounds of one moment start within this many seconds
GAP = 0.3       # silence between two moments, so each starts with the limiter at rest

# The events of play: each a list of (file, seconds after the event); a list of lists is a choice.
EVENTS = {
    "jump": [[("salto.wav", 0)]],
    "throw": [[("fire.wav", 0)]],
    "pickup": [[("shotgun.wav", 0)], [("rocket.wav", 0)], [("bonus.wav", 0)]],
    "kill": [[("mortenemici.wav", 0)], [("spalt.wav", 0)], [("spalt.wav", 0), ("taradead.wav", 0)],
             [("spacedead.wav", 0)], [("rock.wav", 0)], [("esplosione.wav", 0)]],
    "death": [[("esplosione.wav", 0), ("morteplayer.wav", 0), ("nofango.wav", 0)]],
    "bonus": [[("bonus.wav", 0)], [("taraok.wav", 0)]],
    "saucer shot down": [[("fire.wav", 0), ("mortenemici.wav", SHOT_GAP)]],
    "drop": [[("suonocacca.wav", 0)]],
    "super": [[("mario.wav", 0)]],
    "no mud": [[("nofango.wav", 0)]],
    "run": [[("corre.wav", 0)]],
}

# (label, fixed events, how many random events, hums: "both", "random")
CASES = (
    ("music + both hums + a death + a saucer shot down", ["death", "saucer shot down"], 0, "both"),
    ("music + a jump + a pickup (shotgun) + a throw", ["jump", "shotgun", "throw"], 0, "none"),
    ("music + a tara kill + a jump", ["tara kill", "jump"], 0, "none"),
    ("music + any two events", [], 2, "random"),
    ("music + any three events", [], 3, "random"),
)
FIXED = {"shotgun": [("shotgun.wav", 0)], "tara kill": [("spalt.wav", 0), ("taradead.wav", 0)]}
TRIALS = 600

# The modelled session: events a minute in busy play.
SESSION_SECONDS = 300
SESSION_RATES = {"throw": 90, "jump": 30, "kill": 25, "saucer shot down": 6, "pickup": 3,
                 "bonus": 4, "drop": 6, "death": 1.5, "super": 0.5, "no mud": 4, "run": 8}


def load(folder, name):
    path = os.path.join(folder, name)
    x, (_ch, _w, rate) = read_ogg(path) if name.endswith(".ogg") else read_wav(path)
    if rate == 2 * RATE:
        x = x[::2]  # mario.wav: SDL_mixer converts it to the device's rate; every other sample will do here
    elif rate != RATE:
        raise SystemExit("%s: %d Hz, the mixer runs at %d Hz" % (name, rate, RATE))
    return np.round(x * 32768.0).astype(np.int64)


def scaled(samples, volume):
    """One channel as SDL_mixer adds it: the sample times volume / 128, truncated toward zero as
    C's integer division does."""
    p = samples * volume
    return np.where(p < 0, -((-p) // 128), p // 128)


def window(x, start, n):
    """n samples of a looping or restarting sound from position start (wrapping round)."""
    return x[(start + np.arange(n)) % len(x)]


class Mixer:
    """Mixes moments as SDL_mixer does, on the new chain (headroom) or the old one (none)."""

    def __init__(self, folder, old_chain):
        self.folder = folder
        self.old = old_chain
        self.raw = {}

    def channel(self, name, game_volume):
        if name not in self.raw:
            self.raw[name] = load(self.folder, name)
        v = mixer_volume(game_volume) if self.old else channel_volume(game_volume)
        return scaled(self.raw[name], v)

    def moment(self, sounds, track, hums, rng):
        """sounds: (file, start in samples); track and hums loop under them from random places."""
        parts = [(self.channel(f, 1.0), at) for f, at in sounds]
        n = max(at + len(s) for s, at in parts)
        mix = np.zeros(n, dtype=np.int64)
        for s, at in parts:
            mix[at:at + len(s)] += s
        for loop in [self.channel(track, MUSIC_VOLUME)] + [self.channel(h, HUM_VOLUME) for h in hums]:
            mix += window(loop, int(rng.integers(0, len(loop))), n)
        return mix


def pick(rng, event):
    choices = EVENTS[event]
    return choices[int(rng.integers(0, len(choices)))]


def moments(mixer, case, rng):
    label, fixed, count, hums = case
    for _ in range(TRIALS):
        events = [FIXED[e] if e in FIXED else pick(rng, e) for e in fixed]
        names = list(EVENTS)
        for _ in range(count):
            events.append(pick(rng, names[int(rng.integers(0, len(names)))]))
        sounds = []
        for i, ev in enumerate(events):
            at = 0 if i == 0 else int(rng.integers(0, int(SPREAD * RATE) + 1))
            sounds += [(f, at + int(round(dt * RATE))) for f, dt in ev]
        if hums == "both":
            on = list(HUMS)
        elif hums == "random":
            on = [h for h in HUMS if rng.random() < 0.3]
        else:
            on = []
        yield mixer.moment(sounds, TRACKS[int(rng.integers(0, len(TRACKS)))], on, rng)


def session(mixer, rng):
    """A modelled session: the tracks in turn, hums coming and going, events at SESSION_RATES."""
    n = SESSION_SECONDS * RATE
    mix = np.zeros(n, dtype=np.int64)
    at, i = 0, 0
    while at < n:
        t = mixer.channel(TRACKS[i % 4], MUSIC_VOLUME)
        end = min(n, at + len(t))
        mix[at:end] += t[: end - at]
        at, i = end, i + 1
    for h in HUMS:
        hum = mixer.channel(h, HUM_VOLUME)
        at = 0
        while at < n:
            at += int(rng.exponential(20) * RATE)
            length = int(rng.uniform(3, 12) * RATE)
            end = min(n, at + length)
            if at < n:
                mix[at:end] += window(hum, 0, end - at)
            at = end
    for event, per_minute in SESSION_RATES.items():
        count = rng.poisson(per_minute * SESSION_SECONDS / 60)
        for start in rng.integers(0, n, count):
            for f, dt in pick(rng, event):
                s = mixer.channel(f, 1.0)
                a = int(start) + int(round(dt * RATE))
                end = min(n, a + len(s))
                if a < n:
                    mix[a:end] += s[: end - a]
    return mix


LOOPS = ("ufo.ogg", "ovnix.wav", "super.ogg")  # the files the game plays looping


def session_from_log(mixer, path):
    """The sounds a run of the game played, from the headless runner's --sound-log: each start,
    volume change and stop at its millisecond, rendered as the mixer plays them."""
    occupants = {}  # slot -> [name, start sample, [(sample, volume)], end sample or None]
    done = []
    end = 0
    with open(path, encoding="utf-8") as f:
        for line in f:
            parts = line.split()
            if len(parts) < 3:
                continue
            at = int(parts[0]) * RATE // 1000
            end = max(end, at)
            slot = parts[2]
            if parts[1] == "start" and len(parts) == 4:
                if slot in occupants:
                    occupants[slot][3] = at
                    done.append(occupants.pop(slot))
                occupants[slot] = [parts[3], at, [(at, 1.0)], None]
            elif parts[1] == "volume" and slot in occupants:
                occupants[slot][2].append((at, float(parts[3])))
            elif parts[1] == "stop" and slot in occupants:
                occupants[slot][3] = at
                done.append(occupants.pop(slot))
    done += occupants.values()
    n = end + 2 * RATE
    mix = np.zeros(n, dtype=np.int64)
    for name, start, volumes, stop in done:
        raw = mixer.channel(name, 1.0)  # loaded once; scaled per piece below
        length = len(raw)
        last = min(n, stop if stop is not None else n)
        if name not in LOOPS:
            last = min(last, start + length)
        marks = volumes + [(last, None)]
        for (a, v), (b, _v) in zip(marks, marks[1:]):
            a, b = max(a, start), min(b, last)
            if b <= a:
                continue
            piece = window(mixer.raw[name], a - start, b - a)
            vol = mixer_volume(v) if mixer.old else channel_volume(v)
            mix[a:b] += scaled(piece, vol)
    return mix


def clamp16(mix):
    return np.clip(mix, -32768, 32767)


def run_limiter(tool, mixes):
    """The limiter over the mixes, one after another with silence between; per mix, the output
    and the gains."""
    gap = np.zeros(int(GAP * RATE), dtype=np.int64)
    stream = np.concatenate([np.concatenate([clamp16(m), gap]) for m in mixes]).astype(np.int16)
    with tempfile.TemporaryDirectory() as tmp:
        src, out, gains = (os.path.join(tmp, n) for n in ("in.raw", "out.raw", "gains.raw"))
        stream.tofile(src)
        subprocess.run([tool, src, out, gains], check=True)
        y = np.fromfile(out, dtype=np.int16)
        g = np.fromfile(gains, dtype=np.float32)
    # The limiter's output lags its input by its look-ahead: find the lag from a loud sample.
    results, at = [], 0
    lag = limiter_lag(tool)
    for m in mixes:
        results.append((y[at + lag: at + lag + len(m)], g[at + lag: at + lag + len(m)]))
        at += len(m) + len(gap)
    return results


_LAG = {}


def limiter_lag(tool):
    """The limiter's delay in samples, measured: one quiet click in, where it comes out."""
    if tool not in _LAG:
        x = np.zeros(1024, dtype=np.int16)
        x[100] = 100
        with tempfile.TemporaryDirectory() as tmp:
            src, out, gains = (os.path.join(tmp, n) for n in ("in.raw", "out.raw", "gains.raw"))
            x.tofile(src)
            subprocess.run([tool, src, out, gains], check=True)
            _LAG[tool] = int(np.argmax(np.abs(np.fromfile(out, dtype=np.int16)))) - 100
    return _LAG[tool]


def report_old(label, mixes):
    peaks = np.array([np.max(np.abs(m)) for m in mixes])
    clipping = np.array([np.sum(np.abs(m) > 32767) for m in mixes])
    print("%-52s clips in %5.1f %% of moments, worst peak %+.2f dBFS, %d samples cut" % (
        label, 100.0 * np.mean(clipping > 0), 20 * np.log10(np.max(peaks) / 32768.0), int(np.sum(clipping))))
    return 0


def report_new(label, mixes, tool):
    makeup = 128.0 / HEADROOM_VOLUME
    pre_cut = sum(int(np.sum(np.abs(m) > 32767)) for m in mixes)
    worst = max(int(np.max(np.abs(m))) for m in mixes) * makeup
    plain = np.mean([np.any(np.abs(m) * makeup > 32767) for m in mixes])
    limited = run_limiter(tool, mixes)
    out_cut = sum(int(np.sum(np.abs(y.astype(np.int32)) >= 32767)) for y, _g in limited)
    g = np.concatenate([g for _y, g in limited])
    reduction = -20 * np.log10(np.maximum(g, 1e-6))
    working = reduction[reduction > 0.01]
    share = 100.0 * len(working) / max(1, len(reduction))
    pct = np.percentile(working, [50, 90, 99]) if len(working) else np.zeros(3)
    print("%-52s peak before the limiter %+.2f dBFS (clamped without it in %.1f %%); "
          "cut: %d by the mixer, %d at the output" % (label, 20 * np.log10(worst / 32768.0), 100 * plain,
                                                       pre_cut, out_cut))
    print("%-52s limiter working %.1f %% of the time; reduction p50 %.2f, p90 %.2f, p99 %.2f, max %.2f dB"
          % ("", share, pct[0], pct[1], pct[2], float(np.max(reduction)) if len(reduction) else 0.0))
    return pre_cut + out_cut


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=DATA, help="folder of the sound files (default: data/)")
    ap.add_argument("--limiter", help="the built fangorama-mixlimit (the new chain)")
    ap.add_argument("--session", metavar="LOG",
                    help="also mix a run of the game: the sound log of fangorama-sim --sound-log")
    ap.add_argument("--old-chain", action="store_true",
                    help="mix as before the limiter: full-volume channels, clamped, no limiter")
    args = ap.parse_args()
    if not args.old_chain and not (args.limiter and os.access(args.limiter, os.X_OK)):
        print("mix check: needs --limiter PATH to the built fangorama-mixlimit (or --old-chain)")
        return 2
    mixer = Mixer(args.out, args.old_chain)
    rng = np.random.default_rng(16)
    failed = 0
    try:
        print("mix check: %d random moments each, %s" % (
            TRIALS, "the old chain (clamp only)" if args.old_chain else
            "the game's chain (headroom %d/128, limiter)" % HEADROOM_VOLUME))
        for case in CASES:
            mixes = list(moments(mixer, case, rng))
            failed += report_old(case[0], mixes) if args.old_chain else report_new(case[0], mixes, args.limiter)
        label = "a modelled session of %d s" % SESSION_SECONDS
        mix = [session(mixer, rng)]
        failed += report_old(label, mix) if args.old_chain else report_new(label, mix, args.limiter)
        if args.session:
            mix = [session_from_log(mixer, args.session)]
            label = "the game's own session, %d s" % (len(mix[0]) // RATE)
            failed += report_old(label, mix) if args.old_chain else report_new(label, mix, args.limiter)
    except (OSError, ValueError, subprocess.CalledProcessError) as e:
        print("mix check: cannot mix the sounds:", e)
        return 2
    if args.old_chain:
        return 0
    if failed:
        print("mix check: FAILED, %d samples clipped" % failed)
        return 1
    print("mix check: ok, nothing clips")
    return 0


if __name__ == "__main__":
    sys.exit(main())
