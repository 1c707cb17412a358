"""The two saucer hums, built as exact loops.

Every oscillator runs a whole number of cycles over the loop and starts at phase zero (sines
only), and the noise is filtered circularly and gated by an envelope that is zero at the seam,
so the last sample runs into the first like any other pair of neighbours."""
import numpy as np

from synth import SR, fft_filter_circular


def _loop_phase(freq):
    """Phase in cycles for a per-sample frequency, scaled so the loop holds whole cycles."""
    inc = freq / SR
    total = np.sum(inc)
    inc = inc * (round(total) / total)
    return np.concatenate([[0.0], np.cumsum(inc)[:-1]])


def _partials(ph, amps):
    """Sine partials with alternating signs: the wave still starts at 0, but on its gentle
    mid-slope rather than on the steep edge, so the seam step stays small."""
    y = np.zeros_like(ph)
    for k, a in enumerate(amps, start=1):
        y += (a if k % 2 else -a) * np.sin(2 * np.pi * k * ph)
    return y


def ufo(seconds=4.0):
    """A smooth, wavering saucer hum: a soft round tone, a whistle that swells twice per loop
    and a throbbing hiss."""
    n = int(seconds * SR)
    t = np.arange(n) / SR
    rng = np.random.default_rng(1111)
    f = 196.0 * (1 + 0.018 * np.sin(2 * np.pi * 5.0 * t))
    # Most of the tone's energy sits in the partials above 200 Hz, which small laptop speakers
    # still play; the fundamental only rounds it off.
    tone = _partials(_loop_phase(f), [0.55, 0.6, 0.45, 0.25, 0.12, 0.06])
    fw = 1320.0 * (1 + 0.04 * np.sin(2 * np.pi * 0.5 * t))
    whistle = np.sin(2 * np.pi * _loop_phase(fw)) * (0.5 - 0.5 * np.cos(2 * np.pi * 0.5 * t))
    throb = 0.8 + 0.2 * np.cos(2 * np.pi * 2.5 * t)
    hiss = fft_filter_circular(rng.uniform(-1, 1, n), 900, 3200)
    hiss = hiss / np.max(np.abs(hiss)) * np.sin(np.pi * 2.5 * t) ** 2
    y = throb * (0.7 * tone + 0.22 * whistle) + 0.12 * hiss
    return y


def ovnix(seconds=4.0):
    """The meaner saucer: a low, buzzy, beating drone with a fast tremolo and a slow siren."""
    n = int(seconds * SR)
    t = np.arange(n) / SR
    rng = np.random.default_rng(2222)
    siren = 2 ** (1.0 * np.sin(2 * np.pi * 0.5 * t) / 12)
    warble = 1 + 0.012 * np.sin(2 * np.pi * 7.0 * t)
    saw = [1.0 / k for k in range(1, 30)]
    a = _partials(_loop_phase(82.5 * siren * warble), saw)
    b = _partials(_loop_phase(83.25 * siren * warble), saw)
    sub = np.sin(2 * np.pi * _loop_phase(41.25 * siren))
    trem = 0.62 + 0.38 * np.cos(2 * np.pi * 6.0 * t)
    grit = fft_filter_circular(rng.uniform(-1, 1, n), 200, 1500)
    grit = grit / np.max(np.abs(grit)) * np.sin(np.pi * 6.0 * t) ** 2
    y = trem * (0.45 * a + 0.45 * b + 0.3 * sub) + 0.2 * grit
    return y
