"""Loudness as the player hears it: K-weighted, gated loudness after the volume the game sets.

The measure follows the broadcast loudness recipe (K-weighting: a high shelf near 1.7 kHz and a
high-pass near 38 Hz; 400 ms momentary and 3 s short-term windows every 100 ms; integrated
loudness gated at -70 LUFS and 10 LU under the ungated mean). The filter is applied in the
frequency domain with the biquads' exact response, which keeps it vectorised and repeatable.
A mono file counts as one channel, as ffmpeg's ebur128 filter counts it.
"""
import os
import re

import numpy as np

# The game's volumes: SDL_mixer takes a volume of 0..128, and the platform rounds v * 128.
GAME_VOLUME = {"effect": 1.0, "hum": 0.8, "music": 0.65, "intro": 1.0}

# The output chain: SDL_mixer mixes every channel at its master volume (the mix's headroom, out
# of 128) and the master limiter multiplies the sum back by 128 / HEADROOM_VOLUME. The figure is
# read from the game's source, so the two never disagree.
LIMITER_H = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..",
                         "src", "platform", "audio", "limiter.h")


def _headroom_volume():
    with open(LIMITER_H, encoding="utf-8") as f:
        found = re.search(r"constexpr int mixHeadroomVolume = (\d+);", f.read())
    if not found:
        raise SystemExit("loudness: no mixHeadroomVolume in " + os.path.normpath(LIMITER_H))
    return int(found.group(1))


HEADROOM_VOLUME = _headroom_volume()


def mixer_volume(v):
    return int(v * 128 + 0.5)


def channel_volume(v):
    """The volume SDL_mixer mixes a channel at, 0..128: the channel's volume times the master
    volume over 128, truncated (the chunk's own volume stays 128)."""
    return HEADROOM_VOLUME * mixer_volume(v) * 128 // (128 * 128)


def heard_gain(v):
    """The gain from a file's samples to the output for a game volume v, before any limiting."""
    return channel_volume(v) / HEADROOM_VOLUME


def true_peak(x, oversample=4):
    """The peak of the signal between its samples too: the largest magnitude after band-limited
    upsampling (as a DAC rebuilds it)."""
    x = np.asarray(x, dtype=np.float64)
    if len(x) == 0:
        return 0.0
    n = len(x)
    spec = np.fft.rfft(x)
    up = np.fft.irfft(spec, n * oversample) * oversample
    return float(max(np.max(np.abs(up)), np.max(np.abs(x))))


def _biquad_response(b, a, w):
    z = np.exp(-1j * w)
    return (b[0] + b[1] * z + b[2] * z * z) / (a[0] + a[1] * z + a[2] * z * z)


def k_weight(x, sr):
    """The K-weighting pre-filter, designed for sample rate sr."""
    f0, gain_db, q = 1681.974450955533, 3.999843853973347, 0.7071752369554196
    k = np.tan(np.pi * f0 / sr)
    vh = 10 ** (gain_db / 20)
    vb = vh ** 0.4996667741545416
    a0 = 1 + k / q + k * k
    shelf_b = [(vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0]
    shelf_a = [1.0, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0]
    f0, q = 38.13547087602444, 0.5003270373238773
    k = np.tan(np.pi * f0 / sr)
    a0 = 1 + k / q + k * k
    hp_b = [1.0, -2.0, 1.0]
    hp_a = [1.0, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0]
    pad = len(x) + sr  # a second of tail keeps the filter from wrapping round
    n = 1 << int(np.ceil(np.log2(pad)))
    w = 2 * np.pi * np.fft.rfftfreq(n)
    h = _biquad_response(shelf_b, shelf_a, w) * _biquad_response(hp_b, hp_a, w)
    return np.fft.irfft(np.fft.rfft(x, n) * h, n)[: len(x) + sr]


def _lufs(mean_square):
    return -0.691 + 10 * np.log10(np.maximum(mean_square, 1e-20))


def _block_powers(y, sr, seconds):
    """Mean square of every window of the given length, one every 100 ms; a sound shorter than
    the window counts as one window with silence after it."""
    win = int(round(seconds * sr))
    hop = int(round(0.1 * sr))
    if len(y) < win:
        y = np.concatenate([y, np.zeros(win - len(y))])
    c = np.concatenate([[0.0], np.cumsum(y * y)])
    starts = np.arange(0, len(y) - win + 1, hop)
    return (c[starts + win] - c[starts]) / win


def measure(x, sr, volume=1.0):
    """Integrated, maximum momentary and maximum short-term loudness (LUFS) and sample peak
    (dBFS) of x played at the given game volume, through the output chain."""
    x = np.asarray(x, dtype=np.float64) * heard_gain(volume)
    y = k_weight(x, sr)
    momentary = _block_powers(y, sr, 0.4)
    gated = momentary[_lufs(momentary) > -70.0]
    integrated = -120.0
    if len(gated):
        rel = _lufs(np.mean(gated)) - 10.0
        gated = gated[_lufs(gated) > rel]
        integrated = float(_lufs(np.mean(gated)))
    peak = float(np.max(np.abs(x))) if len(x) else 0.0
    return {
        "integrated": integrated,
        "momentary": float(_lufs(np.max(momentary))),
        "short_term": float(_lufs(np.max(_block_powers(y, sr, 3.0)))),
        "peak_db": -120.0 if peak == 0 else 20 * np.log10(peak),
    }
