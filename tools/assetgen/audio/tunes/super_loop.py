"""Super mode: a short, urgent loop in E minor, 184 bpm, over a running sixteenth bass.
Eight bars, the last one leading back to the first."""
from sequencer import Song, make_drum_kit
from tunes import band

CHORDS = "Em C D B Em C Am,B Em"
LEAD = """
E5 - G5 E5 B5 - G5 E5 | E5 - G5 E5 C6 - G5 E5 | F#5 - A5 F#5 D6 - A5 F#5 | B5 - D#6 - F#6 - D#6 B5 |
E6 - B5 E6 G6 - E6 B5 | C6 - E6 - G6 - E6 C6 | A5 C6 E6 C6 B5 D#6 F#6 D#6 | E6 - - - B5 - D#6 - |
"""
BASS = "R R 8 R R R 8 R R R 8 R 5 R 8 R"
DRUMS = "k.hhs.hkk.hhs.hh" * 7 + "k.s.s.s.ssssssss"


def build():
    song = Song(tempo=184)
    song.line("lead", LEAD)
    song.harmony("harm", LEAD, CHORDS, below=5)
    song.pattern("bass", CHORDS, BASS, 2, steps_per_bar=16)
    song.drums(DRUMS)
    song.advance(8)
    insts = {"lead": band.lead(duty=0.25, vib_depth=0.12), "harm": band.second(duty=0.5),
             "bass": band.bass(gate=0.75)}
    return song.render(insts, band.STANDARD_GAINS, make_drum_kit(61, tone=1.1), drum_gain=0.55,
                       ends_fade=0.0015)
