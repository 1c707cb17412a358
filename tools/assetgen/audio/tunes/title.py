"""Title theme: an inviting, singing tune in G, 112 bpm. It opens softly (lead and arpeggio only),
then the drums and harmony join. Form A A' B A'' (35 bars), and the last phrase comes home
to a held G over a slowing arpeggio that dies away, so the title falls quiet with an ending
rather than a cut."""
import numpy as np

from sequencer import Song, make_drum_kit
from synth import SR
from tunes import band

A_CHORDS = "G Em C D G Em C,D G"
A_LEAD = """
G5 - F#5 G5 A5 - B5 - | G5 - - - E5 - - - | E5 - D5 E5 G5 - C6 - | B5 - A5 - - - . . |
G5 - F#5 G5 A5 - B5 D6 | E6 - D6 B5 G5 - E5 - | C6 - B5 - A5 - D6 - | G5 - - - - - . . |
"""
B_CHORDS = "Em C G D Em C Am D"
B_LEAD = """
B5 - - - A5 - G5 - | E5 - - - G5 - C6 - | B5 - - - D6 - B5 - | A5 - - - - - . . |
G5 - B5 - E6 - D6 - | C6 - B5 - A5 - G5 - | A5 - C6 - E6 - D6 C6 | A5 - - - F#5 - A5 - |
"""
# The last A: the answer slows onto the tonic and holds it for two more bars.
END_CHORDS = "G Em C D G Em C,D G G G"
END_LEAD = """
G5 - F#5 G5 A5 - B5 - | G5 - - - E5 - - - | E5 - D5 E5 G5 - C6 - | B5 - A5 - - - . . |
G5 - F#5 G5 A5 - B5 D6 | E6 - D6 B5 G5 - E5 - | C6 - - - B5 - A5 - | B5 - - - A5 - - - |
G5 - - - - - - - | - - - - - - - - | - - - - - - . . |
"""
BASS_SOFT = "R - - - 5 - - -"
BASS = "R - R 5 8 - 5 -"
END_BASS = "R - - - - - - -"
ARP = "1 5 8 10 12 10 8 5"
DRUMS = "k...h...s...h..." * 3 + "k...h...s.h.s.hh"
END_DRUMS = DRUMS + "k...h...s...h..." * 3 + "k...h...s.h.s.ss" + "c..............." + "." * 32
RING_OUT = 3.0  # seconds of the last chord's arpeggio fading after the final bar


def build():
    song = Song(tempo=112)
    for sec in ("A", "A2", "B"):
        b = sec.startswith("B")
        chords = B_CHORDS if b else A_CHORDS
        grid = B_LEAD if b else A_LEAD
        song.line("lead", grid)
        song.pattern("arp", chords, ARP, 3, steps_per_bar=16, vel=0.8)
        if sec != "A":
            song.harmony("harm", grid, chords, below=3)
            song.pattern("bass", chords, BASS, 2)
            song.drums(DRUMS, bars=8)
        else:
            song.pattern("bass", chords, BASS_SOFT, 2, vel=0.8)
        song.advance(8)
    song.line("lead", END_LEAD)
    song.harmony("harm", END_LEAD, END_CHORDS, below=3)
    song.pattern("arp", END_CHORDS + " G", ARP, 3, steps_per_bar=16, vel=0.8)
    song.drums(END_DRUMS)
    song.pattern("bass", A_CHORDS, BASS, 2)
    song.advance(8)
    song.pattern("bass", "G G G", END_BASS, 2)
    song.advance(3)
    insts = {"lead": band.lead(duty=0.5, duty_end=0.125, duty_time=0.5, vib_depth=0.22),
             "harm": band.second(duty=0.25, sustain=0.5),
             "arp": band.arp(duty=0.25), "bass": band.bass()}
    gains = dict(band.STANDARD_GAINS, arp=0.12)
    x = song.render(insts, gains, make_drum_kit(5, tone=0.9), drum_gain=0.45, fold=False,
                    keep_tail=RING_OUT)
    # The held last chord dies away: a gentle fade over the last two bars and the ring-out.
    n = int((2 * 4 * 60 / 112 + RING_OUT) * SR)
    x[-n:] *= np.linspace(1.0, 0.0, n) ** 2
    return x
