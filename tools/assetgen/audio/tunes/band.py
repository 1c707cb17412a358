"""The shared chip band: two pulse voices, a stepped triangle bass and the noise kit.
Each maker takes keyword overrides of its defaults."""
from sequencer import Inst


def _inst(wave, defaults, overrides):
    params = dict(defaults)
    params.update(overrides)
    return Inst(wave, **params)


def lead(**kw):
    return _inst("pulse", dict(duty=0.25, attack=0.004, decay=0.15, sustain=0.65, release=0.06,
                               gate=0.9, vib_depth=0.18, vib_rate=5.6, vib_delay=0.16,
                               echo_beats=0.75, echo_feedback=0.35, echo_mix=0.22), kw)


def second(**kw):
    return _inst("pulse", dict(duty=0.125, attack=0.003, decay=0.08, sustain=0.45, release=0.04,
                               gate=0.8), kw)


def arp(**kw):
    return _inst("pulse", dict(duty=0.5, attack=0.002, decay=0.06, sustain=0.25, release=0.02,
                               gate=0.7), kw)


def bass(**kw):
    return _inst("tri", dict(attack=0.002, decay=0.1, sustain=0.9, release=0.02, gate=0.85,
                             tri_steps=16), kw)


STANDARD_GAINS = {"lead": 0.34, "harm": 0.16, "arp": 0.11, "bass": 0.42}
