"""Second level: a driving minor tune in A minor, 152 bpm, with a pumping eighth-note bass.
Form A B A B' (32 bars)."""
from sequencer import Song, make_drum_kit
from tunes import band

A_CHORDS = "Am F G Am Am F G E"
A_LEAD = """
A4 A4 . A4 C5 - E5 - | F5 - E5 - C5 - A4 - | G4 G4 . G4 B4 - D5 - | E5 - - - . . A4 B4 |
C5 C5 . C5 E5 - A5 - | A5 - G5 - F5 - E5 - | D5 - E5 - F5 - D5 - | B4 - E5 - G#5 - - - |
"""
B_CHORDS = "F G C Am F G E E7"
B_LEAD = """
A5 - - G5 F5 - C5 - | D5 - - E5 F5 - G5 - | E5 - - D5 C5 - G4 - | A4 - C5 - E5 - A5 - |
C6 - - B5 A5 - F5 - | G5 - - F5 E5 - D5 - | E5 - G#5 - B5 - E6 - | D6 - C6 - B5 - G#5 - |
"""
BASS = "R R R R R R 5 8"
ARP = "1 5 8 5"
DRUMS = ("k.h.s.hkk.h.s.h." * 3 + "k.h.s.hkk.s.s.ss" + "k.h.s.hkk.h.s.h." * 3
         + "k.h.s.hks.s.ssss")
DRUMS_B = "k.hks.hkk.hks.ho" * 7 + "k.s.s.s.ssssssss"


def build():
    song = Song(tempo=152)
    for sec in ("A", "B", "A2", "B2"):
        b = sec.startswith("B")
        chords = B_CHORDS if b else A_CHORDS
        grid = B_LEAD if b else A_LEAD
        song.line("lead", grid)
        if sec in ("A2", "B2"):
            song.harmony("harm", grid, chords, below=3)
        song.pattern("arp", chords, ARP, 3, steps_per_bar=16, vel=0.8)
        song.pattern("bass", chords, BASS, 2)
        song.drums(DRUMS_B if b else DRUMS)
        song.advance(8)
    insts = {"lead": band.lead(duty=0.5, duty_end=0.25, duty_time=0.15, vib_depth=0.15),
             "harm": band.second(duty=0.25), "arp": band.arp(duty=0.125),
             "bass": band.bass(gate=0.6)}
    return song.render(insts, band.STANDARD_GAINS, make_drum_kit(23, tone=0.95), drum_gain=0.6)
