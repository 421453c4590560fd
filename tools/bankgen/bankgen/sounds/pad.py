"""Pads: six voices, slow attacks and releases, chorus and reverb, and a drawn curve that moves the
sound across four bars."""
from bankgen.blocks import (amp, chorus, crackle, crush, delay, detune, fenv, filt, fm_source, hard_sync, lfo, no_curve,
                            osc1, osc2, poly, program, reverb, ring, sub, transpose, user_env, velocity)
from bankgen.curves import rise, steps, swell, waves

PREFIX = "PD"
TITLE = "Pads"
ABOUT = "Held chords: slow attacks, long releases, chorus and reverb; most move slowly by themselves."


def pad(name, *blocks):
    return program(f"{PREFIX} {name}", poly(6), amp(a=0.5, d=2.0, s=0.9, r=1.2), osc1("saw", 0), sub(0.0),
                   filt("LP 24dB", 1500, res=0.15), fenv(0.1, a=0.8, d=2.0, s=0.5, r=1.0), chorus("1"),
                   reverb(0.25, 0.55), *blocks)


def drift(depth=0.25, speed=1, count=1):
    """The cutoff opens and closes over four bars (at speed 1), looping."""
    return user_env("filter", waves(count, 0.0, 1.0), depth, speed=speed, oneshot=False)


PROGRAMS = [
    pad("Warm Analog", osc2("saw", 0, fine=0.1), detune(0.4), drift()),
    pad("Glass Choir", osc1("pulse", 0, pw=0.3, gain=0.4), osc2("sine", 12, gain=0.6), filt("LP SV 24dB", 2500, res=0.5),
        lfo(2, "filter", "sine", hz=0.15, amount=0.15), chorus("2"), drift(0.25, count=2)),
    pad("Slow Sweep", osc2("saw", 0, fine=-0.08), filt("LP 24dB", 300, res=0.45), fenv(0.5, a=2.5, d=3.0, s=0.3, r=2.0),
        user_env("filter", rise(0.0, 1.0, at=1.0, shape="ease"), 0.35, speed=2)),
    pad("Dark Matter", osc1("saw", -12), osc2("noise", gain=0.05), sub(0.4), filt("LP 12dB", 400, res=0.2),
        amp(a=1.0, d=2.0, s=1.0, r=2.0), reverb(0.35, 0.7), drift(0.25, speed=2)),
    pad("PWM Ensemble", osc1("pulse", 0, pw=0.5), osc2("pulse", 12, gain=0.3), lfo(1, "pw", "triangle", hz=0.4,
                                                                                   amount=0.6),
        chorus("12"), drift(0.25)),
    pad("Hollow Fifths", osc1("pulse", 0, pw=0.4), osc2("triangle", 7, gain=0.6), filt("LP 18dB", 1800, res=0.1),
        drift(0.25, speed=2, count=1)),
    pad("Shimmer Octaves", transpose(12), osc1("saw", 0, gain=0.4), osc2("sine", 12, gain=0.7),
        filt("LP 24dB", 6000), reverb(0.45, 0.75, predelay=0.3), delay(0.2, note="1/4", repeat=0.3, dark=0.5),
        user_env("osc2", waves(2, 0.45, 0.55), 0.6, speed=1, oneshot=False)),
    pad("Ring Halo", osc2("sine", 19, gain=0.6), ring(0.25), filt("LP 24dB", 3000), reverb(0.35, 0.7),
        user_env("ringmod", swell(0.0, 1.0, 0.5), 0.4, speed=1, oneshot=False)),
    pad("Vowel Morph", osc1("saw", 0), osc2("saw", 0, fine=0.08), filt("BP 12dB", 800, res=0.4),
        user_env("filter", steps([0.0, 0.5, 1.0, 0.3], edge=0.08), 0.25, speed=2, oneshot=False)),
    pad("Noise Air", osc1("noise", gain=0.06), osc2("sine", 12, gain=0.7), filt("HP SV 24dB", 600, res=0.2),
        amp(a=1.2, d=2.0, s=1.0, r=2.0), reverb(0.4, 0.7), drift(0.3, speed=2)),
    pad("Soft Sine Bed", osc2("sine", 0, gain=0.9), osc1("saw", 12, gain=0.08),
        filt("LP 6dB", 2000), fenv(0.0), reverb(0.3, 0.6),
        user_env("volume", swell(0.6, 1.0, 0.5), 1.0, speed=1, oneshot=False)),
    pad("Wide Pan Drift", osc2("saw", 0, fine=0.12), lfo(2, "pan", "sine", hz=0.25, amount=0.7), chorus("2"),
        drift(0.25)),
    pad("Tremolo Glow", osc1("pulse", 0, pw=0.45), osc2("triangle", 0, gain=0.6),
        lfo(2, "volume", "sine", hz=4.5, amount=0.35), filt("LP 24dB", 2200), drift(0.25)),
    pad("FM Glow", fm_source(), osc2("sine", 0, gain=0.9, fm=0.1), filt("LP 24dB", 1200), drift(0.3)),
    pad("Detuned Cloud", detune(1.0), osc2("saw", 0, fine=-0.15), chorus("12"), reverb(0.35, 0.65), no_curve()),
    pad("Crushed Dream", osc2("triangle", 12, gain=0.5), crush(40), filt("LP 24dB", 3000), reverb(0.4, 0.7),
        drift(0.3, speed=2)),
    pad("Notch Phaser", osc2("saw", 0, fine=0.06), filt("Notch", 1200, res=0.6), fenv(0.0),
        lfo(1, "filter", "triangle", hz=0.2, amount=0.3), chorus("1"), drift(0.3, speed=4)),
    pad("Rising Tide", osc2("saw", 7, gain=0.35), filt("LP 24dB", 200, res=0.35), fenv(0.0),
        user_env("filter", rise(0.0, 1.0, at=1.0, shape="line"), 0.45, speed=2)),
    pad("Quarter Pulse Pad", osc2("pulse", 0, gain=0.4), filt("LP 24dB", 900, res=0.3),
        lfo(1, "filter", "sine", note="1/4", amount=0.25), drift(0.25)),
    pad("Sync Drift", osc1("saw", -19, gain=0.6), hard_sync(), lfo(2, "osc1", "sine", hz=0.12, amount=5),
        filt("LP 24dB", 2500, res=0.2), user_env("osc1", swell(0.5, 0.9, 0.5), 12, speed=1, oneshot=False)),
    pad("Vintage Poly", poly(4), osc2("pulse", 0, gain=0.45), detune(0.7), crackle(0.1),
        filt("LP 24dB", 1300, res=0.2), drift(0.25)),
    pad("Cold Fifths", osc1("saw", 7), osc2("saw", 0, fine=0.05), filt("LP 18dB", 1100, res=0.3),
        reverb(0.35, 0.7, bottom=0.3), drift(0.3, speed=2)),
    pad("Brass Pad", osc2("saw", 0, fine=-0.1), filt("LP 24dB", 600, res=0.1), fenv(0.35, a=0.5, d=1.5, s=0.6),
        amp(a=0.3, d=2.0, s=0.9, r=0.8), drift(0.25, speed=2)),
    pad("Square Organ Pad", osc1("pulse", 0, pw=0.5), osc2("pulse", 12, gain=0.4), filt("LP 12dB", 2500),
        amp(a=0.2, d=2.0, s=1.0, r=0.6), chorus("12"), drift(0.25)),
    pad("Triad Strings Pad", poly(3), osc2("saw", 0, fine=0.1), filt("LP 24dB", 1800, res=0.1),
        amp(a=0.7, d=2.0, s=1.0, r=1.0), no_curve()),
    pad("Breathing", osc2("saw", 0, fine=0.07), filt("LP 24dB", 1600),
        user_env("volume", swell(0.4, 1.0, 0.5), 1.0, speed=4, oneshot=False)),
    pad("Pitch Drift", osc2("saw", 0, gain=0.6), filt("LP 24dB", 1800, res=0.1),
        user_env("osc2", waves(3, 0.47, 0.53), 2, speed=1, oneshot=False)),
    pad("Low Octave Bed", transpose(-12), osc2("saw", 12, gain=0.5), sub(0.2), filt("LP 24dB", 900, res=0.2),
        drift(0.25)),
    pad("Random Shimmer", osc2("sine", 12, gain=0.7), filt("LP 24dB", 1500, res=0.5),
        lfo(1, "filter", "s&h", note="1/8", amount=0.2), delay(0.25, note="1/8", repeat=0.4, halve="l", dark=0.4),
        reverb(0.35, 0.7), drift(0.3)),
    pad("Velvet Velocity", osc2("saw", 0, fine=0.08), filt("LP 24dB", 700, res=0.2), fenv(0.35, a=0.6, d=2.0, s=0.5),
        velocity(0.5, contour=0.8, cutoff=0.07), drift(0.25)),
]
