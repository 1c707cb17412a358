"""Fourth level: a fast, bright tune in D, 176 bpm, with sixteenth-note arpeggios.
Form A A' B B' A' (40 bars)."""
from sequencer import Song, make_drum_kit
from tunes import band

A_CHORDS = "D A Bm G D A G,A D"
A_LEAD = """
F#5 A5 D6 A5 F#5 A5 D6 E6 | E6 - C#6 - A5 - E5 - | D6 - B5 - F#5 - B5 D6 | B5 - G5 - D6 - B5 - |
A5 - F#5 A5 D6 - F#6 - | E6 - C#6 E6 A6 - E6 - | D6 C#6 B5 A5 G5 A5 B5 C#6 | D6 - - - A5 - D6 . |
"""
B_CHORDS = "G A F#m Bm G A Em A"
B_LEAD = """
B5 - - A5 B5 - D6 - | C#6 - - B5 C#6 - E6 - | F#6 - E6 - C#6 - A5 - | B5 - - - F#5 - - - |
G5 - B5 - D6 - G6 - | F#6 - E6 - C#6 - A5 - | G5 - B5 - E6 - D6 - | C#6 - A5 - E5 - A5 C#6 |
"""
BASS = "R 8 R 8 5 8 R 8"
ARP = "1 3 5 8"
DRUMS = ("k.hhs.hhk.hhs.hh" * 3 + "k.hhs.hhk.s.s.ss" + "k.hhs.hhk.hhs.hh" * 3
         + "k.hhs.hhs.s.ssss")


def build():
    song = Song(tempo=176)
    for sec in ("A", "A2", "B", "B2", "A2"):
        b = sec.startswith("B")
        chords = B_CHORDS if b else A_CHORDS
        grid = B_LEAD if b else A_LEAD
        song.line("lead2" if b else "lead", grid)
        if sec.endswith("2"):
            song.harmony("harm", grid, chords, below=3)
        song.pattern("arp", chords, ARP, 4, steps_per_bar=16, vel=0.85)
        song.pattern("bass", chords, BASS, 2)
        song.drums(DRUMS)
        song.advance(8)
    insts = {"lead": band.lead(duty=0.25, vib_depth=0.14),
             "lead2": band.lead(duty=0.125, duty_end=0.25, duty_time=0.2, vib_depth=0.18), "harm": band.second(duty=0.125),
             "arp": band.arp(duty=0.25), "bass": band.bass(gate=0.7)}
    return song.render(insts, dict(band.STANDARD_GAINS, lead2=0.36), make_drum_kit(47, tone=1.1), drum_gain=0.5)
