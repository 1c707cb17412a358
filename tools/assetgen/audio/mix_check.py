#!/usr/bin/python3
"""Sound check: mixes what play really sounds like, through the game's whole output chain, and
fails if any sample clips or the wave between the samples passes -1 dBTP.

    /usr/bin/python3 tools/assetgen/audio/mix_check.py --limiter build/fangorama-mixlimit
    /usr/bin/python3 tools/assetgen/audio/mix_check.py --old-chain   # no headroom, no limiter

The chain: SDL_mixer scales each channel's 16-bit samples by its volume (the game's volume times
the master volume that leaves the mix its headroom, see loudness.py), adds the channels and clamps
to 16 bits; the master limiter (the game's own code, run by fangorama-mixlimit in the pieces the
device asks for) gives the headroom back and holds the true peaks under -1 dBTP.

The moments, each played many times at random (seeded) positions in the music and hums, the
sounds of each moment starting within 0.2 s of each other: the old worst case (music, both hums,
a death and a saucer shot down), a jump with a pickup and a throw, a tara kill with a jump, and
any two and any three events of the full list over the music, with or without the hums. Then a
modelled session of several minutes: the level tracks in turn, hums coming and going, the events
at rates of busy play; and, given a sound log of the headless runner (--session), a run of
the game itself: every sound it started, at its volume, where it started and stopped. For each it
prints how many samples the mixer's clamp and the output cut
(both must be 0), the worst peak before the limiter, the limiter's gain reduction (how often
it works and its percentiles while it does) and the output's true peak (4x oversampled, at most
-1 dBTP). On the game's own run it also prints how far each event stands out of everything else
over its first 400 ms (the important ones at least 3 LU, as a median), a death's rise over the
2 s before it (at least 6 LU, as a median), and the title's loudness against play's (within
2 LU). Given a run that stays in one level past its track's end (--loop-session), and for each
music file's own end-to-start join, it measures the music's longest digital silence across a
join (at most 5 ms).
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from loudness import HEADROOM_VOLUME, channel_volume, k_weight, measure, mixer_volume  # noqa: E402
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


SOUND_LIST = os.path.join(HERE, "..", "..", "..", "src", "audio", "sound_list.h")


def looping_files():
    """The files the game plays looping, read from the game's sound list (flag soundLoops)."""
    with open(SOUND_LIST, encoding="utf-8") as f:
        return tuple(re.findall(r'SOUND\(\w+, "([^"]+)", soundLoops', f.read()))


LOOPS = looping_files()


def session_from_log(mixer, path, placed=None):
    """The sounds a run of the game played, from the headless runner's --sound-log: each start,
    volume change and stop at its millisecond, rendered as the mixer plays them. placed, when
    given, receives each sound as (name, start, last sample, [(sample, volume)])."""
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
        if placed is not None:
            placed.append((name, start, last, volumes))
    return mix


def render_part(mixer, sound, a, b):
    """Samples a..b of one placed sound alone, as the mixer adds it (zero where it is silent)."""
    name, start, last, volumes = sound
    part = np.zeros(b - a, dtype=np.int64)
    marks = volumes + [(last, None)]
    for (p, v), (q, _v) in zip(marks, marks[1:]):
        p, q = max(p, start, a), min(q, last, b)
        if q > p:
            vol = mixer_volume(v) if mixer.old else channel_volume(v)
            part[p - a:q - a] = scaled(window(mixer.raw[name], p - start, q - p), vol)
    return part


LEVEL_TRACKS = TRACKS  # the music channel's files: the level tracks and super.ogg
LOOP_GAP_LIMIT_MS = 5.0


def music_joins(mixer, placed):
    """Where the music channel goes from a track's end to its start again: each pass of a looping
    track, and a track that ended by itself and was started again within a second."""
    starts = sorted(start for name, start, _l, _v in placed if name in LEVEL_TRACKS)
    joins = []
    for name, start, last, _v in placed:
        if name not in LEVEL_TRACKS:
            continue
        length = len(mixer.raw[name])
        if name in LOOPS:
            joins += list(range(start + length, last, length))
        elif start + length <= last and any(start + length <= t <= start + length + RATE for t in starts):
            joins.append(start + length)
    return joins


def longest_zero_run(x):
    best = run = 0
    for v in (x == 0):
        run = run + 1 if v else 0
        best = max(best, run)
    return best


def loop_gaps(mixer, placed, label=""):
    """The music alone around every join: its longest run of digital silence there."""
    joins = music_joins(mixer, placed)
    music = [p for p in placed if p[0] in LEVEL_TRACKS]
    half = RATE // 4
    worst = 0
    for j in joins:
        a, b = max(0, j - half), j + half
        bus = sum((render_part(mixer, p, a, b) for p in music if p[1] < b and p[2] > a), np.zeros(b - a, np.int64))
        worst = max(worst, longest_zero_run(bus))
    worst_ms = 1000.0 * worst / RATE
    over = worst_ms > LOOP_GAP_LIMIT_MS
    print("%-52s music joins %d, longest silence across one %.1f ms%s" % (
        label, len(joins), worst_ms, "  OVER %.0f ms" % LOOP_GAP_LIMIT_MS if over else ""))
    return int(over)


def track_seams(mixer):
    """Each music file's own join, end to start, as a looping channel plays it at its volume."""
    worst, which = 0, ""
    for name in LEVEL_TRACKS:
        t = mixer.channel(name, MUSIC_VOLUME)
        half = min(len(t) // 2, RATE // 4)
        run = longest_zero_run(np.concatenate([t[-half:], t[:half]]))
        if run >= worst:
            worst, which = run, name
    worst_ms = 1000.0 * worst / RATE
    over = worst_ms > LOOP_GAP_LIMIT_MS
    print("%-52s longest silence across a track's own join %.1f ms (%s)%s" % (
        "the music tracks, end to start", worst_ms, which, "  OVER %.0f ms" % LOOP_GAP_LIMIT_MS if over else ""))
    return int(over)


# Per event: the files that make it, and the mark it must reach (None: reported only). An
# event's prominence is the loudness of its own sound in the output against everything else,
# over the 400 ms from its start; a death's rise is the output's loudness then against the 2 s
# before it.
WATCH = (("death", ("morteplayer.wav",), 3.0), ("explosion", ("esplosione.wav",), 3.0),
         ("pickup", ("shotgun.wav", "rocket.wav", "bonus.wav"), 3.0), ("base", ("base.wav",), 3.0),
         ("throw", ("fire.wav",), None), ("jump", ("salto.wav",), None), ("run step", ("corre.wav",), None))
DEATH_RISE = 6.0
TITLE_PLAY_LU = 2.0


def mean_square(x):
    return float(np.mean(x * x)) + 1e-20


def lu(ratio):
    return 10 * np.log10(ratio)


def integrated(y):
    """Gated integrated loudness (LUFS) of output samples, K-weighted a minute at a time."""
    x = np.asarray(y, dtype=np.float64) / 32768.0
    step, win, hop = 60 * RATE, int(0.4 * RATE), int(0.1 * RATE)
    powers = []
    for at in range(0, max(1, len(x) - win + 1), step):
        seg = x[max(0, at - RATE): at + step + win]
        k = k_weight(seg, RATE)[at - max(0, at - RATE): len(seg)]
        c = np.concatenate([[0.0], np.cumsum(k * k)])
        starts = np.arange(0, min(step, len(k) - win + 1), hop)
        powers.append((c[starts + win] - c[starts]) / win)
    p = np.concatenate(powers)
    p = p[-0.691 + 10 * np.log10(p + 1e-20) > -70]
    if not len(p):
        return -120.0
    p = p[-0.691 + 10 * np.log10(p + 1e-20) > -0.691 + 10 * np.log10(np.mean(p)) - 10]
    return -0.691 + 10 * np.log10(np.mean(p))


def balance(mixer, placed, y, g):
    """How far each event stands out of the mix, a death's rise, and the title against play."""
    makeup = 128.0 / HEADROOM_VOLUME
    out = y.astype(np.float64) / 32768.0
    win, before = int(0.4 * RATE), 2 * RATE
    deaths = {p[1] for p in placed if p[0] == "morteplayer.wav"}
    failed = 0
    rises = []
    print("%-52s %-10s %6s %8s %8s %8s %6s" % ("", "event", "count", "p10 LU", "median", "mark", ""))
    for label, names, mark in WATCH:
        proms = []
        for p in placed:
            name, s = p[0], p[1]
            if name not in names or s + win > len(out) or s < before:
                continue
            if label == "death":
                group = [q for q in placed if q[1] == s]  # what a death plays at once
            elif s in deaths:
                continue  # part of a death
            else:
                group = [p]
            a, b = s - before, s + win
            own = sum(render_part(mixer, q, a, b) for q in group).astype(np.float64)
            own = own * makeup * g[a:b] / 32768.0
            total_k = k_weight(out[a:b], RATE)[: b - a]
            own_k = k_weight(own, RATE)[: b - a]
            rest_k = total_k - own_k
            proms.append(lu(mean_square(own_k[before:]) / mean_square(rest_k[before:])))
            if label == "death":
                rises.append(lu(mean_square(total_k[before:]) / mean_square(total_k[:before])))
        if not proms:
            continue
        median = float(np.median(proms))
        low = mark is not None and median < mark
        failed += int(low)
        print("%-52s %-10s %6d %+8.1f %+8.1f %8s %s" % ("", label, len(proms), np.percentile(proms, 10), median,
                                                      "%+.1f" % mark if mark is not None else "-",
                                                      "UNDER" if low else ""))
    if rises:
        median = float(np.median(rises))
        low = median < DEATH_RISE
        failed += int(low)
        print("%-52s a death over the 2 s before it: median %+.1f LU, p10 %+.1f (mark %+.1f)%s" % (
            "", median, np.percentile(rises, 10), DEATH_RISE, "  UNDER" if low else ""))
    intro = mixer.channel("intro.ogg", 1.0) * makeup  # the title: intro.ogg at full volume
    title = integrated(np.clip(intro, -32768, 32767))
    play = integrated(y)
    apart = abs(play - title) > TITLE_PLAY_LU
    failed += int(apart)
    print("%-52s play %.1f LUFS, title %.1f LUFS: %+.1f LU%s" % (
        "", play, title, play - title, "  MORE THAN %.0f LU APART" % TITLE_PLAY_LU if apart else ""))
    return failed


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


TRUE_PEAK_LIMIT = -1.0  # dBTP: the highest the rebuilt wave may reach
OVERSAMPLE = 4


def true_peak(y):
    """The largest magnitude of the wave a converter rebuilds from the 16-bit samples y (full
    scale 1): band-limited 4x upsampling, block by block with overlapping margins, silence
    before and after."""
    margin, block = 512, 1 << 15
    x = np.concatenate([np.zeros(margin), np.asarray(y, dtype=np.float64) / 32768.0, np.zeros(margin)])
    peak = 0.0
    for at in range(margin, len(x) - margin, block):
        lo, hi = at - margin, min(len(x), at + block + margin)
        seg = x[lo:hi]
        if not np.any(seg):
            continue
        up = np.fft.irfft(np.fft.rfft(seg), len(seg) * OVERSAMPLE) * OVERSAMPLE
        keep = up[margin * OVERSAMPLE:(min(at + block, len(x) - margin) - lo) * OVERSAMPLE]
        peak = max(peak, float(np.max(np.abs(keep))))
    return peak


def db(v):
    return 20 * np.log10(max(v, 1e-9))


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
    tp = db(max(true_peak(y) for y, _g in limited))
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
    over = tp > TRUE_PEAK_LIMIT
    print("%-52s true peak (%dx oversampled) %+.2f dBTP%s" % ("", OVERSAMPLE, tp,
                                                            "  OVER %.1f dBTP" % TRUE_PEAK_LIMIT if over else ""))
    return pre_cut + out_cut + int(over), limited


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=DATA, help="folder of the sound files (default: data/)")
    ap.add_argument("--limiter", help="the built fangorama-mixlimit (the new chain)")
    ap.add_argument("--session", metavar="LOG",
                    help="also mix a run of the game: the sound log of fangorama-sim --sound-log")
    ap.add_argument("--loop-session", metavar="LOG",
                    help="a sound log of a run that stays in one level past its track's end: the music's joins")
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
            failed += report_old(case[0], mixes) if args.old_chain else report_new(case[0], mixes, args.limiter)[0]
        label = "a modelled session of %d s" % SESSION_SECONDS
        mix = [session(mixer, rng)]
        failed += report_old(label, mix) if args.old_chain else report_new(label, mix, args.limiter)[0]
        if args.session:
            placed = []
            mix = [session_from_log(mixer, args.session, placed)]
            label = "the game's own session, %d s" % (len(mix[0]) // RATE)
            if args.old_chain:
                failed += report_old(label, mix)
            else:
                cut, limited = report_new(label, mix, args.limiter)
                failed += cut
                failed += loop_gaps(mixer, placed)
                failed += balance(mixer, placed, *limited[0])
        if args.loop_session and not args.old_chain:
            placed = []
            length = len(session_from_log(mixer, args.loop_session, placed)) // RATE
            failed += loop_gaps(mixer, placed, "a run of %d s in one level" % length)
        if not args.old_chain:
            failed += track_seams(mixer)
    except (OSError, ValueError, subprocess.CalledProcessError) as e:
        print("mix check: cannot mix the sounds:", e)
        return 2
    if args.old_chain:
        return 0
    if failed:
        print("mix check: FAILED, %d faults (samples clipped, true peaks over %.1f dBTP, gaps in a loop, "
              "events under their mark, title and play apart)" % (failed, TRUE_PEAK_LIMIT))
        return 1
    print("mix check: ok, nothing clips, no true peak over %.1f dBTP, the music loops whole, "
          "the events cut through" % TRUE_PEAK_LIMIT)
    return 0


if __name__ == "__main__":
    sys.exit(main())
