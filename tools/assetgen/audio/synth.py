"""Small chip-style synth toolkit: oscillators, envelopes, filters and finishing.

Everything works on float64 numpy arrays in -1..1 at a given sample rate. Nothing here uses
global random state: callers pass a numpy Generator built from a fixed seed.
"""
import numpy as np

SR = 22050


def seconds(n, sr=SR):
    return np.arange(int(n), dtype=np.float64) / sr


def note_freq(midi):
    return 440.0 * 2.0 ** ((midi - 69) / 12.0)


# ---- phase and oscillators ------------------------------------------------------------------

def phase_from_freq(freq, sr=SR, start=0.0):
    """Running phase in cycles for a per-sample frequency array (or a constant)."""
    f = np.asarray(freq, dtype=np.float64)
    inc = f / sr
    ph = np.cumsum(inc) - inc + start  # the first sample sits at the start phase
    return ph


def _blep(t, dt):
    """Polynomial band-limited step correction, t in 0..1 (cycles), dt the phase increment."""
    out = np.zeros_like(t)
    a = t < dt
    x = t[a] / dt[a]
    out[a] = x + x - x * x - 1.0
    b = t > 1.0 - dt
    x = (t[b] - 1.0) / dt[b]
    out[b] = x * x + x + x + 1.0
    return out


def pulse(phase, freq, duty=0.5, sr=SR):
    """Band-limited pulse wave with its DC removed (a duty of 0.25 would otherwise sit at -0.5)."""
    dt = np.broadcast_to(np.abs(np.asarray(freq, dtype=np.float64)) / sr, phase.shape).copy()
    dt = np.clip(dt, 1e-9, 0.5)
    t = phase - np.floor(phase)
    d = np.broadcast_to(np.asarray(duty, dtype=np.float64), phase.shape)
    naive = np.where(t < d, 1.0, -1.0)
    t2 = t - d
    t2 = t2 - np.floor(t2)
    y = naive + _blep(t, dt) - _blep(t2, dt)
    return y - (2.0 * d - 1.0)


def triangle(phase, steps=0):
    """Triangle starting at 0 and rising; steps > 0 quantises it like a chip's 4-bit DAC."""
    t = phase - np.floor(phase)
    y = np.where(t < 0.25, 4 * t, np.where(t < 0.75, 2 - 4 * t, 4 * t - 4))
    if steps:
        y = np.round(y * steps / 2.0) / (steps / 2.0)
    return y


def sine(phase):
    return np.sin(2 * np.pi * phase)


def saw_additive(phase, freq, sr=SR, max_partials=40):
    """Band-limited sawtooth made of sines, all at phase zero at phase 0 (so it starts at 0)."""
    y = np.zeros_like(phase)
    f = float(np.max(np.abs(freq)))
    for k in range(1, max_partials + 1):
        if k * f >= sr * 0.45:
            break
        y += np.sin(2 * np.pi * k * phase) / k
    return y * (2 / np.pi)


def white(rng, n):
    return rng.uniform(-1.0, 1.0, int(n))


def held_noise(rng, n, rate, sr=SR):
    """Sample-and-hold noise: a new random value `rate` times a second (chip noise channel)."""
    n = int(n)
    r = np.broadcast_to(np.asarray(rate, dtype=np.float64), (n,))
    idx = np.floor(np.cumsum(r / sr)).astype(np.int64)
    vals = rng.uniform(-1.0, 1.0, int(idx[-1]) + 2)
    return vals[idx]


def lfsr_noise(n, rate, short=False, sr=SR, seed=1):
    """15-bit shift-register noise clocked at `rate`; short mode gives the metallic 93-step loop."""
    n = int(n)
    clocks = int(np.ceil(rate * n / sr)) + 2
    reg = seed & 0x7FFF or 1
    tap = 6 if short else 1
    bits = np.empty(clocks, dtype=np.float64)
    for i in range(clocks):
        fb = (reg ^ (reg >> tap)) & 1
        reg = (reg >> 1) | (fb << 14)
        bits[i] = 1.0 if reg & 1 else -1.0
    idx = np.floor(np.arange(n) * rate / sr).astype(np.int64)
    return bits[idx]


# ---- envelopes ------------------------------------------------------------------------------

def env_adsr(n, attack, decay, sustain, release_start, release, sr=SR):
    """Piecewise envelope in seconds; the release begins at release_start and falls to 0."""
    t = seconds(n, sr)
    e = np.ones(int(n))
    if attack > 0:
        e = np.minimum(e, t / attack)
    dec = np.clip((t - attack) / max(decay, 1e-6), 0, 1)
    level = 1.0 - (1.0 - sustain) * dec
    e = np.minimum(e, level) if attack > 0 else level
    rel = np.clip(1.0 - (t - release_start) / max(release, 1e-6), 0, 1)
    return e * rel


def env_exp(n, tau, attack=0.002, sr=SR):
    """Fast attack, exponential decay with time constant tau seconds."""
    t = seconds(n, sr)
    e = np.exp(-t / tau)
    if attack > 0:
        e *= np.clip(t / attack, 0, 1)
    return e


def sweep_exp(n, f0, f1, sr=SR, curve=1.0):
    """Exponential glide from f0 to f1 over n samples (curve > 1 lingers near f0)."""
    x = np.linspace(0.0, 1.0, int(n)) ** curve
    return f0 * (f1 / f0) ** x


def fade_ends(x, fade_in=0.004, fade_out=0.006, sr=SR):
    """Raised-cosine fades so the sound starts and ends at exactly zero."""
    y = x.copy()
    a = max(2, int(fade_in * sr))
    b = max(2, int(fade_out * sr))
    y[:a] *= 0.5 - 0.5 * np.cos(np.pi * np.arange(a) / a)
    y[-b:] *= 0.5 - 0.5 * np.cos(np.pi * (np.arange(b)[::-1]) / b)
    y[0] = 0.0
    y[-1] = 0.0
    return y


# ---- filters --------------------------------------------------------------------------------

def onepole_lp(x, cutoff, sr=SR):
    """One-pole low-pass; cutoff in Hz, constant or per sample."""
    c = np.broadcast_to(np.asarray(cutoff, dtype=np.float64), x.shape)
    a = 1.0 - np.exp(-2 * np.pi * np.clip(c, 1, sr * 0.49) / sr)
    y = np.empty_like(x)
    s = 0.0
    for i in range(len(x)):
        s += a[i] * (x[i] - s)
        y[i] = s
    return y


def onepole_hp(x, cutoff, sr=SR):
    return x - onepole_lp(x, cutoff, sr)


def svf(x, cutoff, q=0.7, mode="bp", sr=SR):
    """State-variable filter (Chamberlin, 2x oversampled) with a per-sample cutoff."""
    c = np.broadcast_to(np.asarray(cutoff, dtype=np.float64), x.shape)
    f = 2 * np.sin(np.pi * np.clip(c, 20, sr * 0.2) / (2 * sr))
    damp = 1.0 / q
    low = band = 0.0
    y = np.empty_like(x)
    for i in range(len(x)):
        fi = f[i]
        for _ in range(2):
            low += fi * band
            high = x[i] - low - damp * band
            band += fi * high
        y[i] = band if mode == "bp" else (low if mode == "lp" else high)
    return y


def fft_filter_circular(x, lo, hi, sr=SR):
    """Brick-wall-ish band filter done in the frequency domain, so a loop stays a loop."""
    spec = np.fft.rfft(x)
    f = np.fft.rfftfreq(len(x), 1.0 / sr)
    w = np.ones_like(f)
    if lo > 0:
        w *= 1.0 / (1.0 + (lo / np.maximum(f, 1e-3)) ** 4)
    if hi > 0:
        w *= 1.0 / (1.0 + (f / hi) ** 4)
    return np.fft.irfft(spec * w, len(x))


# ---- finishing ------------------------------------------------------------------------------

def mix_at(dst, src, start):
    """Adds src into dst from sample `start`, clipping what falls outside."""
    start = int(start)
    if start >= len(dst):
        return
    end = min(len(dst), start + len(src))
    if start < 0:
        src = src[-start:]
        start = 0
        end = min(len(dst), len(src))
    dst[start:end] += src[: end - start]


def normalize(x, peak_db=-1.5):
    m = np.max(np.abs(x))
    if m <= 0:
        return x
    return x * (10 ** (peak_db / 20.0) / m)


def finish_effect(x, peak_db=-1.5, fade_in=0.003, fade_out=0.008, sr=SR):
    """DC removed, faded at both ends, normalised: the common last step of every effect."""
    y = fade_ends(x - np.mean(x), fade_in, fade_out, sr)
    return normalize(y, peak_db)


def to_int16(x):
    return np.clip(np.round(x * 32767.0), -32767, 32767).astype(np.int16)


def limit(x, ceiling_db, sr=SR, attack=0.002, release=0.015):
    """Look-ahead peak limiter: the gain dips smoothly over `attack` around each peak that would
    pass the ceiling and recovers over `release`, so loud effects keep their punch with a lower
    peak. Silence stays silence, so faded ends stay at zero."""
    c = 10 ** (ceiling_db / 20.0)
    need = np.minimum(1.0, c / np.maximum(np.abs(x), 1e-12))
    a = max(1, int(attack * sr))
    padded = np.pad(need, (a, a), constant_values=1.0)
    lowest = np.lib.stride_tricks.sliding_window_view(padded, 2 * a + 1).min(axis=1)
    kernel = np.ones(a + 1) / (a + 1)
    smooth = np.convolve(np.pad(lowest, (a // 2, a - a // 2), mode="edge"), kernel, mode="valid")
    r = 1.0 - np.exp(-1.0 / (release * sr))
    gain = np.empty_like(smooth)
    g = 1.0
    for i in range(len(smooth)):
        g = min(smooth[i], g + (1.0 - g) * r)
        gain[i] = g
    return x * gain
