"""The game's sound effects, one function each, all mono at 22050 Hz.

Every effect is built from the synth toolkit with its own fixed seed and finished the same way:
DC removed, a few milliseconds of fade at each end, peak at -1.5 dBFS (or lower for the soft ones).
"""
import numpy as np

from synth import (SR, env_adsr, env_exp, finish_effect, held_noise, mix_at, note_freq,
                   onepole_hp, onepole_lp, phase_from_freq, pulse, seconds, sine, svf, sweep_exp,
                   triangle)


def _n(sec):
    return int(round(sec * SR))


def _tone(freq, n, duty=0.5, wave="pulse"):
    ph = phase_from_freq(freq)
    if wave == "pulse":
        return pulse(ph, freq, duty)
    if wave == "tri":
        return triangle(ph)
    return sine(ph)


def _bell(freq, dur, tau, partials=((1, 1.0), (2.0, 0.35), (3.01, 0.18), (4.2, 0.08))):
    n = _n(dur)
    y = np.zeros(n)
    for ratio, amp in partials:
        y += amp * sine(phase_from_freq(np.full(n, freq * ratio))) * env_exp(n, tau / ratio ** 0.5, 0.002)
    return y


def salto():
    """Jump: a quick springy upward sweep of a thin pulse with a little wobble."""
    n = _n(0.2)
    t = seconds(n)
    f = sweep_exp(n, 260, 820, curve=0.7) * (1 + 0.025 * np.sin(2 * np.pi * 32 * t))
    y = _tone(f, n, 0.25) * env_adsr(n, 0.003, 0.06, 0.6, 0.12, 0.08)
    return finish_effect(onepole_lp(y, 6000), -3.5)


def mortenemici():
    """Enemy death: a crunchy burst and a falling squawk that breaks into noise."""
    rng = np.random.default_rng(101)
    n = _n(0.55)
    t = seconds(n)
    f = sweep_exp(n, 900, 90, curve=0.8)
    sq = _tone(f * (1 + 0.08 * np.sign(np.sin(2 * np.pi * 28 * t))), n, 0.5)
    sq *= env_adsr(n, 0.002, 0.1, 0.6, 0.3, 0.22)
    nz = held_noise(rng, n, sweep_exp(n, 9000, 900))
    nz *= env_exp(n, 0.12, 0.001)
    y = 0.55 * sq + 0.5 * nz
    return finish_effect(onepole_lp(y, 7000))


def esplosione():
    """Explosion: a low thump under a noise roar whose brightness falls away, with crackle."""
    rng = np.random.default_rng(202)
    n = _n(1.1)
    t = seconds(n)
    cutoff = 200 + 5000 * np.exp(-t / 0.12)
    roar = onepole_lp(onepole_lp(held_noise(rng, n, 11000), cutoff), cutoff)
    roar *= env_exp(n, 0.3, 0.003)
    thump = sine(phase_from_freq(sweep_exp(n, 110, 38, curve=0.5))) * env_exp(n, 0.18, 0.002)
    crackle = np.zeros(n)
    for i in range(26):
        at = int(rng.uniform(0.02, 0.7) * SR)
        pop = held_noise(rng, _n(0.012), 9000) * env_exp(_n(0.012), 0.003, 0.0003)
        mix_at(crackle, pop * rng.uniform(0.2, 0.6) * np.exp(-at / (0.35 * SR)), at)
    y = 1.5 * roar + 0.7 * thump + 0.35 * crackle
    return finish_effect(y, -1.2)


def rock():
    """A shot glancing off rock: a hard click and a short inharmonic clink."""
    rng = np.random.default_rng(303)
    n = _n(0.2)
    clink = _bell(1150, 0.2, 0.05, ((1, 1.0), (2.37, 0.6), (3.91, 0.35), (5.4, 0.2)))
    click = onepole_hp(held_noise(rng, n, 15000), 1500) * env_exp(n, 0.006, 0.0004)
    knock = sine(phase_from_freq(sweep_exp(n, 320, 180))) * env_exp(n, 0.025, 0.001)
    y = 0.55 * clink + 0.7 * click + 0.5 * knock
    return finish_effect(y, -2.0, fade_in=0.001)


def spalt():
    """Splat: a wet slap of filtered noise that drops in pitch, with a low blub."""
    rng = np.random.default_rng(404)
    n = _n(0.38)
    t = seconds(n)
    cut = 300 + 3800 * np.exp(-t / 0.05)
    wet = svf(held_noise(rng, n, 12000), cut, q=2.5, mode="bp") * env_exp(n, 0.08, 0.002)
    blub = sine(phase_from_freq(sweep_exp(n, 240, 70, curve=0.6))) * env_exp(n, 0.07, 0.003)
    drip = sine(phase_from_freq(sweep_exp(_n(0.08), 900, 1500))) * env_exp(_n(0.08), 0.02, 0.002)
    y = 1.4 * wet + 0.7 * blub
    mix_at(y, 0.25 * drip, _n(0.2))
    return finish_effect(y, -2.0)


def taradead():
    """The friendly creature's death: a sad, wobbling two-step fall."""
    n = _n(0.62)
    t = seconds(n)
    f = np.where(t < 0.22, note_freq(76), note_freq(71)) * sweep_exp(n, 1.0, 0.7, curve=2.0)
    f = f * 2 ** (0.35 * np.sin(2 * np.pi * 9 * t) / 12)
    y = _tone(f, n, 0.25) * env_adsr(n, 0.004, 0.1, 0.7, 0.45, 0.16)
    y += 0.4 * _tone(f / 2, n, wave="tri") * env_adsr(n, 0.004, 0.1, 0.7, 0.45, 0.16)
    return finish_effect(onepole_lp(y, 5000), -2.0)


def taraok():
    """Energy refill: a bright rising chime of bells with a shimmer on top."""
    n = _n(1.2)
    y = np.zeros(n)
    for i, m in enumerate((84, 88, 91, 96)):
        mix_at(y, (1.0 - 0.1 * i) * _bell(note_freq(m), 1.0 - 0.12 * i, 0.3), _n(0.07 * i))
    sparkle = np.zeros(n)
    for i, m in enumerate((100, 103, 108, 103, 108)):
        mix_at(sparkle, 0.18 * _bell(note_freq(m), 0.25, 0.06, ((1, 1.0),)), _n(0.3 + 0.06 * i))
    return finish_effect(y + sparkle, -1.5)


def suonocacca():
    """The dragon's dropping: a comic falling plop with a squelchy landing."""
    rng = np.random.default_rng(505)
    n = _n(0.36)
    f = sweep_exp(n, 700, 160, curve=0.6)
    plop = _tone(f, n, wave="sine") * env_adsr(n, 0.003, 0.05, 0.8, 0.2, 0.1)
    plop += 0.3 * _tone(f * 2, n, wave="tri") * env_exp(n, 0.06, 0.003)
    squelch = svf(held_noise(rng, _n(0.12), 10000), 900, q=3, mode="bp") * env_exp(_n(0.12), 0.03)
    y = 0.8 * plop
    mix_at(y, 1.2 * squelch, _n(0.2))
    return finish_effect(y, -2.0)


def morteplayer():
    """The player's death: a descending, wobbling minor line that sinks into a growl."""
    n = _n(1.35)
    y = np.zeros(n)
    steps = [(76, 0.0, 0.16), (75, 0.16, 0.16), (74, 0.32, 0.16), (70, 0.48, 0.8)]
    for m, at, dur in steps:
        k = _n(dur + 0.08)
        t = seconds(k)
        f = note_freq(m) * 2 ** (0.45 * np.sin(2 * np.pi * 7 * t) * np.clip(t / 0.1, 0, 1) / 12)
        if dur > 0.5:
            f = f * sweep_exp(k, 1.0, 0.5, curve=1.6)
        v = _tone(f, k, 0.5) * env_adsr(k, 0.004, 0.08, 0.75, dur, 0.08)
        v += 0.5 * _tone(f / 2, k, wave="tri") * env_adsr(k, 0.004, 0.08, 0.8, dur, 0.08)
        mix_at(y, v, _n(at))
    return finish_effect(onepole_lp(y, 4500), -2.0)


def fire():
    """The mud shot: a short, hollow 'thwup', a square wave dropping from 700 Hz under a wet
    splash of band-passed noise. It plays many times a minute, so it stays brief and round; the
    square wave carries it over the music without a sharp peak."""
    rng = np.random.default_rng(606)
    n = _n(0.16)
    t = seconds(n)
    env = np.minimum(1.0, t / 0.004) * np.exp(-t / 0.06)
    thup = onepole_lp(_tone(sweep_exp(n, 700, 190, curve=0.6), n, 0.5), 2600)
    splash = svf(held_noise(rng, n, 10000), sweep_exp(n, 1800, 500, curve=0.7), q=1.6, mode="bp")
    y = (0.8 * thup + 0.5 * splash) * env
    return finish_effect(y, -4.0, fade_in=0.002, fade_out=0.03)


def nofango():
    """Empty gun: a dry double click and a short low buzz, the buzz carrying most of it."""
    rng = np.random.default_rng(707)
    n = _n(0.32)
    y = np.zeros(n)
    for at in (0.0, 0.05):
        c = onepole_hp(held_noise(rng, _n(0.02), 12000), 2000) * env_exp(_n(0.02), 0.004, 0.0003)
        mix_at(y, 0.3 * c, _n(at))
    k = _n(0.2)
    buzz = _tone(np.full(k, 110.0), k, 0.5) * env_adsr(k, 0.004, 0.05, 0.85, 0.16, 0.04)
    mix_at(y, 0.9 * onepole_lp(buzz, 1800), _n(0.1))
    return finish_effect(y, -5.0, fade_in=0.001)


def spacedead():
    """The space ghost's death: an eerie wail sliding down, with a ring-modulated shimmer."""
    n = _n(1.0)
    t = seconds(n)
    f = sweep_exp(n, 1100, 180, curve=1.3) * 2 ** (0.6 * np.sin(2 * np.pi * 6.5 * t) / 12)
    ph = phase_from_freq(f)
    wail = (sine(ph) + 0.3 * sine(2 * ph)) * env_adsr(n, 0.02, 0.3, 0.6, 0.75, 0.25)
    shimmer = sine(phase_from_freq(f * 2.76)) * sine(phase_from_freq(np.full(n, 37.0)))
    shimmer *= env_exp(n, 0.25, 0.01)
    y = 0.8 * wail + 0.35 * shimmer
    return finish_effect(y, -2.0)


def bonus():
    """Extra life or bonus: a quick rising arpeggio with an echo, ending on a bright octave."""
    n = _n(0.8)
    y = np.zeros(n)
    notes = (72, 76, 79, 84, 88, 91, 96)
    for i, m in enumerate(notes):
        dur = 0.05 if i < len(notes) - 1 else 0.28
        k = _n(dur + 0.05)
        v = _tone(np.full(k, note_freq(m)), k, 0.25 if i % 2 else 0.5)
        v *= env_adsr(k, 0.002, 0.04, 0.6, dur, 0.05)
        mix_at(y, v, _n(0.045 * i))
    echo = np.concatenate([np.zeros(_n(0.12)), y[: n - _n(0.12)]])
    y = y + 0.3 * onepole_lp(echo, 3000)
    return finish_effect(y, -2.0)


def corre():
    """Running steps: two soft footfalls, a left and a right, inside the 500 ms repeat limit."""
    rng = np.random.default_rng(808)
    n = _n(0.42)
    y = np.zeros(n)
    for at, pitch in ((0.0, 1.0), (0.22, 0.88)):
        k = _n(0.09)
        t = seconds(k)
        thud = sine(phase_from_freq(sweep_exp(k, 150 * pitch, 70 * pitch))) * env_exp(k, 0.02, 0.002)
        scuff = onepole_lp(held_noise(rng, k, 8000), 1800 + 2500 * np.exp(-t / 0.01))
        scuff *= env_exp(k, 0.015, 0.001)
        mix_at(y, 0.7 * thud + 0.6 * scuff, _n(at))
    return finish_effect(y, -5.0)


def shotgun():
    """Fire power-up: a mechanical pump (two clacks) and a rising, pulsing charge tone."""
    rng = np.random.default_rng(909)
    n = _n(0.75)
    y = np.zeros(n)
    for at, br in ((0.0, 4000), (0.12, 2600)):
        k = _n(0.05)
        c = svf(held_noise(rng, k, 14000), br, q=4, mode="bp") * env_exp(k, 0.012, 0.0005)
        mix_at(y, 1.3 * c, _n(at))
    k = _n(0.5)
    t = seconds(k)
    f = sweep_exp(k, 220, 880, curve=0.8)
    charge = _tone(f, k, 0.25) * (0.75 + 0.25 * np.sign(np.sin(2 * np.pi * 24 * t)))
    charge *= env_adsr(k, 0.01, 0.2, 0.8, 0.4, 0.1)
    mix_at(y, 0.5 * onepole_lp(charge, 5000), _n(0.22))
    return finish_effect(y, -1.8, fade_in=0.001)


def rocket():
    """Rocket power-up: an ignition rumble, a whoosh sweeping upward and a climbing whistle."""
    rng = np.random.default_rng(1010)
    n = _n(1.0)
    t = seconds(n)
    whoosh = svf(held_noise(rng, n, 12000), sweep_exp(n, 400, 5000, curve=0.9), q=1.5, mode="bp")
    whoosh *= env_adsr(n, 0.12, 0.3, 0.8, 0.7, 0.3)
    rumble = onepole_lp(held_noise(rng, n, 4000), 220) * env_exp(n, 0.25, 0.01)
    f = sweep_exp(n, 300, 1800, curve=1.2) * 2 ** (0.2 * np.sin(2 * np.pi * 11 * t) / 12)
    whistle = _tone(f, n, 0.125) * env_adsr(n, 0.1, 0.3, 0.6, 0.75, 0.25)
    y = 1.0 * whoosh + 2.0 * rumble + 0.55 * onepole_lp(whistle, 6000)
    return finish_effect(y, -1.5)
