"""Third level: a jaunty swing tune in F, 126 bpm with a triplet swing, oom-pah bass and
off-beat chord stabs. Form A B A' B' (32 bars)."""
from sequencer import Song, make_drum_kit
from tunes import band

A_CHORDS = "F D7 Gm C7 F D7 Gm,C7 F"
A_LEAD = """
F5 - A5 G5 F5 - C5 - | F#5 - A5 - D6 - C6 - | Bb5 - A5 G5 D5 - G5 - | E5 - G5 - Bb5 - A5 G5 |
A5 - C6 - A5 F5 C5 - | D5 - F#5 A5 C6 - A5 - | G5 Bb5 D6 - C6 Bb5 G5 E5 | F5 - - - A4 - C5 . |
"""
B_CHORDS = "Bb Bbm F D7 G7 G7 C7 C7"
B_LEAD = """
D6 - - Bb5 F5 - D5 - | Db6 - - Bb5 F5 - Db5 - | C6 - A5 - F5 - A5 - | F#5 - A5 - C6 - D6 - |
B5 - - A5 G5 - F5 - | D5 - F5 - B5 - D6 - | C6 - Bb5 - G5 - E5 - | C5 - D5 E5 G5 - Bb5 - |
"""
BASS = "R - . . 5 - . ."
STABS = ". . 3 . . . 5 . . . 3 . . . 7 ."
DRUMS = "k...s.h.k.h.s.hh" * 7 + "k.h.s.h.k.s.s.sh"


def build():
    song = Song(tempo=126, swing=1.0 / 3.0)
    for sec in ("A", "B", "A2", "B2"):
        b = sec.startswith("B")
        chords = B_CHORDS if b else A_CHORDS
        grid = B_LEAD if b else A_LEAD
        song.line("lead", grid, accent=0.18)
        song.pattern("arp", chords, STABS, 4, steps_per_bar=16, vel=1.0)
        if sec.endswith("2"):
            song.harmony("harm", grid, chords, below=3)
        song.pattern("bass", chords, BASS, 2)
        song.drums(DRUMS)
        song.advance(8)
    insts = {"lead": band.lead(duty=0.5, vib_depth=0.22), "harm": band.second(duty=0.25),
             "arp": band.arp(duty=0.25, gate=0.5, sustain=0.5),
             "bass": band.bass(gate=0.9)}
    gains = dict(band.STANDARD_GAINS, arp=0.16)
    return song.render(insts, gains, make_drum_kit(31, tone=1.05), drum_gain=0.5)
