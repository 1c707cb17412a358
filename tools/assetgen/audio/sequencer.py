"""A small tracker-style sequencer for the chip tunes.

A tune is a list of sections. Each section gives, bar by bar:
  - lead / counter lines as grids of note tokens: "E5 - G5 . C6 - - -" where a note starts a note,
    "-" holds the previous one and "." is a rest ("|" between bars is only for reading);
  - chords, one or more per bar ("C Am F,G C"), from which the bass, arpeggio and harmony voices
    are built with short patterns;
  - a drum grid of 16 steps per bar: k kick, s snare, h closed hat, o open hat, c crash + kick.
The song renders to one mono float buffer. Tails of the last notes are folded onto the start, so
the file loops without a seam.
"""
import re

import numpy as np

from synth import (SR, env_adsr, held_noise, lfsr_noise, mix_at, note_freq, onepole_hp,
                   onepole_lp, phase_from_freq, pulse, sine, triangle, env_exp, fade_ends,
                   normalize)

NOTE_RE = re.compile(r"^([A-Ga-g])([#b]?)(-?\d)$")
PITCH = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}
QUALITIES = {
    "": (0, 4, 7), "m": (0, 3, 7), "7": (0, 4, 7, 10), "m7": (0, 3, 7, 10),
    "maj7": (0, 4, 7, 11), "dim": (0, 3, 6), "dim7": (0, 3, 6, 9), "sus4": (0, 5, 7),
    "6": (0, 4, 7, 9), "m6": (0, 3, 7, 9), "aug": (0, 4, 8),
}


def note_midi(tok):
    m = NOTE_RE.match(tok)
    if not m:
        raise ValueError("bad note " + tok)
    pc = PITCH[m.group(1).upper()] + {"#": 1, "b": -1, "": 0}[m.group(2)]
    return 12 * (int(m.group(3)) + 1) + pc


def parse_chord(sym):
    m = re.match(r"^([A-G])([#b]?)(.*)$", sym)
    root = PITCH[m.group(1)] + {"#": 1, "b": -1, "": 0}[m.group(2)]
    return root % 12, QUALITIES[m.group(3)]


# ---- instruments ----------------------------------------------------------------------------

class Inst:
    """How one channel sounds. Times in seconds, vibrato depth in semitones."""

    def __init__(self, wave="pulse", duty=0.5, attack=0.004, decay=0.12, sustain=0.7,
                 release=0.05, gate=0.92, vib_depth=0.0, vib_rate=5.5, vib_delay=0.15,
                 duty_end=None, duty_time=0.2, tri_steps=16, gain=1.0, bend_in=0.0,
                 echo_beats=0.0, echo_feedback=0.0, echo_mix=0.0):
        self.__dict__.update(locals())
        del self.__dict__["self"]


def render_note(inst, freq, gate_s, vel, sr=SR):
    """One note of an instrument: gate_s seconds held, then its release."""
    n = int((gate_s + inst.release) * sr) + 1
    t = np.arange(n) / sr
    semis = np.zeros(n)
    if inst.vib_depth > 0:
        ramp = np.clip((t - inst.vib_delay) / 0.12, 0, 1)
        semis += inst.vib_depth * ramp * np.sin(2 * np.pi * inst.vib_rate * t)
    if inst.bend_in:
        semis += inst.bend_in * np.clip(1 - t / 0.03, 0, 1)
    f = freq * 2.0 ** (semis / 12.0)
    ph = phase_from_freq(f, sr)
    if inst.wave == "pulse":
        duty = inst.duty
        if inst.duty_end is not None:
            duty = inst.duty + (inst.duty_end - inst.duty) * np.clip(t / inst.duty_time, 0, 1)
        y = pulse(ph, f, duty, sr)
    elif inst.wave == "tri":
        y = triangle(ph, inst.tri_steps)
    else:
        y = sine(ph)
    env = env_adsr(n, inst.attack, inst.decay, inst.sustain, gate_s, inst.release, sr)
    return y * env * vel * inst.gain


# ---- drums: one fixed sample per kind, like a chip's noise channel --------------------------

def make_drum_kit(seed=7, tone=1.0, sr=SR):
    rng = np.random.default_rng(seed)
    kit = {}
    n = int(0.22 * sr)
    f = 48 + 130 * np.exp(-np.arange(n) / (0.028 * sr))
    body = triangle(phase_from_freq(f * tone, sr), 0) * env_exp(n, 0.07, 0.001, sr)
    click = held_noise(rng, n, 8000, sr) * env_exp(n, 0.004, 0.0005, sr)
    kit["k"] = 0.95 * body + 0.25 * click
    n = int(0.2 * sr)
    nz = onepole_hp(held_noise(rng, n, 14000, sr), 900, sr)
    tone_part = triangle(phase_from_freq(np.full(n, 185.0 * tone), sr), 0) * env_exp(n, 0.035, 0.001, sr)
    kit["s"] = 0.75 * nz * env_exp(n, 0.075, 0.001, sr) + 0.45 * tone_part
    n = int(0.06 * sr)
    hat = onepole_hp(lfsr_noise(n, 19000, short=False, sr=sr, seed=0x5A5A), 5000, sr)
    kit["h"] = 0.45 * hat * env_exp(n, 0.014, 0.0005, sr)
    n = int(0.25 * sr)
    hat = onepole_hp(lfsr_noise(n, 19000, short=False, sr=sr, seed=0x1234), 4500, sr)
    kit["o"] = 0.40 * hat * env_exp(n, 0.085, 0.001, sr)
    n = int(0.9 * sr)
    cr = onepole_hp(held_noise(rng, n, 16000, sr), 2500, sr)
    kit["c"] = 0.5 * cr * env_exp(n, 0.32, 0.002, sr)
    n = int(0.12 * sr)
    nz = onepole_hp(held_noise(rng, n, 12000, sr), 1200, sr)
    kit["r"] = 0.35 * nz * env_exp(n, 0.04, 0.001, sr)  # soft snare for rolls
    for k in kit:
        kit[k] = fade_ends(kit[k], 0.0005, 0.004, sr)
    return kit


# ---- grids ----------------------------------------------------------------------------------

def parse_grid(text, steps_per_bar):
    """Returns (start_step, length_steps, midi) for every note of a grid line."""
    toks = [t for t in text.split() if t != "|"]
    if len(toks) % steps_per_bar:
        raise ValueError("grid of %d steps is not whole bars: %s" % (len(toks), text[:40]))
    notes = []
    cur = None
    for i, tok in enumerate(toks):
        if tok == "-":
            if cur is not None:
                cur[1] += 1
            continue
        if cur is not None:
            notes.append(tuple(cur))
            cur = None
        if tok == ".":
            continue
        cur = [i, 1, note_midi(tok)]
    if cur is not None:
        notes.append(tuple(cur))
    return notes, len(toks) // steps_per_bar


def parse_chords(text):
    """Per bar, a list of chords splitting it evenly. Returns [(start_beat, len_beats, chord)]."""
    out = []
    for bar, tok in enumerate(text.split()):
        parts = tok.split(",")
        each = 4.0 / len(parts)
        for j, sym in enumerate(parts):
            out.append((bar * 4 + j * each, each, parse_chord(sym)))
    return out


def chord_at(chords, beat):
    for start, length, ch in chords:
        if start <= beat < start + length:
            return ch
    return chords[-1][2]


def chord_tone(chord, token, base_octave):
    """'R'/'1' root, '3', '5', '7', '8' octave, '10' tenth, '12' fifth up; lower case 'l5' a fifth below."""
    root, ivs = chord
    third, fifth = ivs[1], ivs[2]
    seventh = ivs[3] if len(ivs) > 3 else 12
    table = {"R": 0, "1": 0, "3": third, "5": fifth, "7": seventh, "8": 12, "10": third + 12,
             "12": fifth + 12, "15": 24, "l5": fifth - 12, "l3": third - 12}
    return 12 * (base_octave + 1) + root + table[token]


# ---- the song -------------------------------------------------------------------------------

class Song:
    def __init__(self, tempo, swing=0.0, sr=SR):
        self.sr = sr
        self.tempo = tempo
        self.swing = swing
        self.bar = 0
        self.events = {}   # channel -> list of (start_beat, end_beat, midi, vel)
        self.drum_hits = []  # (beat, kind, vel)

    def beat_time(self, beat):
        """Seconds at a beat position, with the off-beat eighths pushed late by the swing."""
        whole = np.floor(beat)
        f = beat - whole
        s = self.swing
        f2 = f * (1 + s) if f < 0.5 else 0.5 * (1 + s) + (f - 0.5) * (1 - s)
        return (whole + f2) * 60.0 / self.tempo

    def _add(self, ch, start, end, midi, vel):
        self.events.setdefault(ch, []).append((start, end, midi, vel))

    def line(self, ch, grid, steps_per_bar=8, transpose=0, vel=1.0, accent=0.12):
        notes, bars = parse_grid(grid, steps_per_bar)
        step = 4.0 / steps_per_bar
        base = self.bar * 4
        for s, l, m in notes:
            beat = base + s * step
            v = vel * (1.0 if (s * step) % 1.0 == 0 else 1.0 - accent)
            self._add(ch, beat, beat + l * step, m + transpose, v)
        return bars

    def harmony(self, ch, grid, chords, steps_per_bar=8, vel=1.0, below=3):
        """A second voice on the highest chord tone at least `below` semitones under each note."""
        notes, bars = parse_grid(grid, steps_per_bar)
        ch_list = parse_chords(chords)
        step = 4.0 / steps_per_bar
        base = self.bar * 4
        for s, l, m in notes:
            root, ivs = chord_at(ch_list, s * step)
            cands = [12 * o + root + iv for o in range(2, 9) for iv in ivs]
            cands = [c for c in cands if c <= m - below]
            h = max(cands) if cands else m - 5
            beat = base + s * step
            self._add(ch, beat, beat + l * step, h, vel)
        return bars

    def pattern(self, ch, chords, pattern, octave, steps_per_bar=8, vel=1.0):
        """Chord-driven voice (bass, arpeggio, stabs): one pattern token per step, every bar."""
        ch_list = parse_chords(chords)
        bars = len(chords.split())
        toks = pattern.split()
        step = 4.0 / steps_per_bar
        base = self.bar * 4
        for b in range(bars):
            cur = None
            for i in range(steps_per_bar):
                tok = toks[i % len(toks)]
                local = b * 4 + i * step
                if tok == "-":
                    if cur is not None:
                        cur[1] += step
                    continue
                if cur is not None:
                    self._add(ch, base + cur[0], base + cur[0] + cur[1], cur[2], cur[3])
                    cur = None
                if tok == ".":
                    continue
                v = vel * (1.0 if i == 0 else 0.88)
                cur = [local, step, chord_tone(chord_at(ch_list, local), tok, octave), v]
            if cur is not None:
                self._add(ch, base + cur[0], base + cur[0] + cur[1], cur[2], cur[3])
        return bars

    def drums(self, grid, bars=None, vel=1.0):
        toks = grid.replace("|", "").replace(" ", "")
        if len(toks) % 16:
            raise ValueError("drum grid is not whole bars")
        reps = 1 if bars is None else bars // (len(toks) // 16)
        base = self.bar * 4
        for r in range(reps):
            for i, c in enumerate(toks):
                if c == ".":
                    continue
                beat = base + r * len(toks) / 4 + i * 0.25
                accent = 1.0 if i % 4 == 0 else 0.85
                if c == "c":
                    self.drum_hits.append((beat, "k", vel))
                self.drum_hits.append((beat, c, vel * accent))

    def advance(self, bars):
        self.bar += bars

    # ---- rendering --------------------------------------------------------------------------

    def render(self, insts, gains, kit, drum_gain=1.0, tail=3.0, fold=True, peak_db=-3.0,
               ends_fade=None, keep_tail=0.0):
        """The song as one buffer. ends_fade (seconds) fades both ends; by default a folded song
        gets none, since its end already leads into its start and a fade would dip at the join,
        and an unfolded one 3 ms."""
        if ends_fade is None:
            ends_fade = 0.0 if fold else 0.003
        sr = self.sr
        total_s = self.beat_time(self.bar * 4.0)
        n = int(round(total_s * sr))
        out = np.zeros(n + int(tail * sr))
        for ch, evs in self.events.items():
            inst = insts[ch]
            buf = np.zeros_like(out)
            for start, end, midi, vel in evs:
                t0 = self.beat_time(start)
                t1 = self.beat_time(end)
                gate = max(0.02, (t1 - t0) * inst.gate)
                mix_at(buf, render_note(inst, note_freq(midi), gate, vel, sr), int(round(t0 * sr)))
            if inst.echo_mix > 0:
                d = int(round(inst.echo_beats * 60.0 / self.tempo * sr))
                wet = np.zeros_like(buf)
                tap = buf.copy()
                g = inst.echo_mix
                while g > 0.02 and d > 0:
                    tap = np.concatenate([np.zeros(d), tap[:-d]])
                    wet += g * tap
                    g *= inst.echo_feedback
                buf = buf + onepole_lp(wet, 3500, sr)
            out += gains[ch] * buf
        dbuf = np.zeros_like(out)
        for beat, kind, vel in self.drum_hits:
            mix_at(dbuf, kit[kind] * vel, int(round(self.beat_time(beat) * sr)))
        out += drum_gain * dbuf
        if fold:
            body = out[:n].copy()
            rest = out[n:]
            k = min(len(rest), n)
            body[:k] += rest[:k]
        else:
            body = out[:n + int(keep_tail * sr)].copy()
        body -= np.mean(body)
        if ends_fade > 0:
            body = fade_ends(body, ends_fade, ends_fade, sr)
        return normalize(body, peak_db)
