"""The two short set pieces: the base-reached fanfare (about seven seconds, it plays alone while
the base sequence runs) and the super-mode jingle, a rising burst in B flat."""
import numpy as np

from sequencer import Song, make_drum_kit
from synth import fade_ends, normalize
from tunes import band

BASE_LEAD = """
C5 . C5 E5 G5 - E5 G5 | A5 - F5 A5 B5 - G5 B5 | C6 - - B5 A5 - G5 - | C6 - - - - - - - |
"""
BASE_CHORDS = "C F,G Am,G C"
BASE_DRUMS = "c...s...k.k.s...k...s...k.k.s.ssk.s.k.s.rrrrrrrrc..............."


def base(tempo=140):
    song = Song(tempo=tempo)
    song.line("lead", BASE_LEAD, accent=0.05)
    song.harmony("harm", BASE_LEAD, BASE_CHORDS, below=3)
    song.pattern("bass", "C F,G Am,G", "R - 5 - 8 - 5 -", 2)
    song.pattern("arp", "C F,G Am,G", "1 3 5 8 5 3 1 3", 4, steps_per_bar=16, vel=0.7)
    song.advance(3)
    song.pattern("bass", "C", "R - - - - - - -", 2)
    song.pattern("arp", "C", "1 3 5 8 10 12 15 12 10 8 5 3 1 . . .", 4, steps_per_bar=16,
                 vel=0.6)
    song.advance(1)
    song.bar = 0
    song.drums(BASE_DRUMS)
    song.bar = 4
    insts = {"lead": band.lead(duty=0.5, duty_end=0.25, duty_time=0.25, vib_depth=0.2,
                               gate=0.95, release=0.3),
             "harm": band.second(duty=0.25, sustain=0.6, gate=0.95, release=0.3),
             "arp": band.arp(duty=0.125), "bass": band.bass(release=0.3, gate=0.95)}
    gains = dict(band.STANDARD_GAINS, harm=0.22)
    y = song.render(insts, gains, make_drum_kit(77), drum_gain=0.6, fold=False, keep_tail=0.2,
                    peak_db=-1.5)
    n = len(y)
    fade = int(0.9 * 22050)
    y[n - fade:] *= np.cos(np.linspace(0, np.pi / 2, fade)) ** 2  # let the last chord die away
    return normalize(fade_ends(y, 0.003, 0.01), -1.5)


JINGLE_LEAD = ("Bb5 . Bb5 . F5 G5 A5 Bb5 C6 D6 Eb6 F6 G6 A6 Bb6 - | "
              "- - C7 Bb6 C7 Bb6 C7 Bb6 - - - - . . . .")
JINGLE_CHORDS = "Bb,Bb,Eb,F Bb"


def super_jingle(sr=44100):
    song = Song(tempo=172, sr=sr)
    song.line("lead", JINGLE_LEAD, steps_per_bar=16, accent=0.0)
    song.harmony("harm", JINGLE_LEAD, JINGLE_CHORDS, steps_per_bar=16, below=3)
    song.pattern("bass", JINGLE_CHORDS, "R . R . R . R . R . R . R - - -", 2, steps_per_bar=16)
    song.drums("k.k.h.h.s.s.ssc." + "..h.h.h.........")
    song.advance(2)
    insts = {"lead": band.lead(duty=0.25, duty_end=0.5, duty_time=0.4, vib_depth=0.25,
                               vib_delay=0.05, gate=1.0, release=0.25, echo_mix=0.25,
                               echo_beats=0.5),
             "harm": band.second(duty=0.5, gate=1.0, release=0.2),
             "bass": band.bass(release=0.1)}
    y = song.render(insts, band.STANDARD_GAINS, make_drum_kit(88, sr=sr), drum_gain=0.5,
                    fold=False, keep_tail=0.0, peak_db=-1.5)
    cut = int(1.75 * sr)
    y = y[:cut]
    fade = int(0.35 * sr)
    y[cut - fade:] *= np.cos(np.linspace(0, np.pi / 2, fade)) ** 2
    return normalize(fade_ends(y, 0.003, 0.01, sr), -1.5)
