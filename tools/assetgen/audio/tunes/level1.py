"""First level: a bouncy major-key tune in C, 144 bpm. Form A A' B A' (32 bars)."""
from sequencer import Song, make_drum_kit
from tunes import band

A_CHORDS = "C Am F G C Am F,G C"
A_LEAD = """
E5 - G5 - C6 - G5 E5 | A5 - E5 - A5 G5 E5 . | F5 - A5 - C6 - A5 F5 | G5 - - - D5 - . . |
E5 - G5 - C6 - D6 - | E6 - D6 C6 A5 - G5 - | F5 A5 C6 A5 B5 - D6 - | C6 - - - . . G5 . |
"""
B_CHORDS = "F G Em Am Dm G C G"
B_LEAD = """
C6 - - A5 - - F5 - | D6 - - B5 - - G5 - | E6 - - D6 - - B5 - | C6 - B5 - A5 - E5 - |
F5 - A5 - D6 - C6 - | B5 - G5 - D5 - G5 - | E5 G5 C6 E6 D6 - C6 - | B5 - - - G5 - A5 B5 |
"""
BASS = "R 8 R 8 R 8 5 8"
BASS_B = "R - 5 - 8 - 5 3"
ARP = "1 3 5 8 5 3 1 3 5 8 10 8 5 3 5 3"
DRUMS_A = ("k.h.s.h.k.k.s.hh" * 3 + "k.h.s.h.k.s.s.sh" + "k.h.s.h.k.k.s.hh" * 3
           + "k.h.s.h.k.s.ssss")
DRUMS_B = "k.h.s.hok.h.s.hh" * 7 + "k.h.s.s.s.s.sss."


def build():
    song = Song(tempo=144)
    for sec in ("A", "A2", "B", "A2"):
        chords = B_CHORDS if sec == "B" else A_CHORDS
        grid = B_LEAD if sec == "B" else A_LEAD
        song.line("lead2" if sec == "B" else "lead", grid)
        if sec == "A2":
            song.harmony("harm", grid, chords)
        else:
            song.pattern("arp", chords, ARP, 4, steps_per_bar=16, vel=0.9)
        song.pattern("bass", chords, BASS_B if sec == "B" else BASS, 2)
        song.drums(DRUMS_B if sec == "B" else DRUMS_A)
        song.advance(8)
    insts = {"lead": band.lead(duty=0.25, duty_end=0.5, duty_time=0.3),
             "lead2": band.lead(duty=0.5, duty_end=0.125, duty_time=0.4, vib_depth=0.22),
             "harm": band.second(),
             "arp": band.arp(), "bass": band.bass()}
    return song.render(insts, dict(band.STANDARD_GAINS, lead2=0.3), make_drum_kit(11), drum_gain=0.55)
