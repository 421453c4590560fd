"""Strings: ensembles with slow bows, chorus and reverb; pizzicato and tremolo; solo lines."""
from bankgen.blocks import (amp, chorus, crackle, detune, fenv, filt, hard_sync, lfo, no_curve, osc1, osc2, poly,
                            program, reverb, sub, transpose, user_env, velocity, wheel)
from bankgen.curves import blip, fall, swell, vibrato, waves

PREFIX = "ST"
TITLE = "Strings"
ABOUT = "Bowed ensembles, string machines and plucked strings."


def strings(name, *blocks):
    return program(f"{PREFIX} {name}", poly(6), osc1("saw", 0), osc2("saw", 0, fine=0.1), sub(0.0), detune(0.5),
                   amp(a=0.35, d=2.0, s=1.0, r=0.7), filt("LP 24dB", 2500, res=0.1), fenv(0.1, a=0.4, d=1.5, s=0.6),
                   chorus("12"), reverb(0.3, 0.65), *blocks)


def bow(depth=0.25):
    """Each note is bowed brighter, then eases off."""
    return user_env("filter", fall(1.0, 0.3, at=0.6, shape="ease"), depth, speed=4)


PROGRAMS = [
    strings("Analog Ensemble", bow()),
    strings("String Machine", osc1("pulse", 0, pw=0.5), osc2("saw", 12, gain=0.4), filt("LP 12dB", 3500),
            lfo(1, "pw", "triangle", hz=0.5, amount=0.4), bow()),
    strings("Slow Bows", amp(a=1.2, d=2.0, s=1.0, r=1.5), filt("LP 24dB", 1500, res=0.15), reverb(0.4, 0.75), bow()),
    strings("Pizzicato", amp(a=0.002, d=0.35, s=0.0, r=0.2), fenv(0.4, a=0.0, d=0.15), filt("LP 24dB", 800),
            chorus("1"), reverb(0.25, 0.55), user_env("osc1+2", blip(1.0, 0.5, 0.003, 0.04), 0.5, speed=32)),
    strings("Tremolo Strings", lfo(2, "volume", "triangle", note="1/16", amount=0.6, key=True), bow()),
    strings("Cello Section", transpose(-12), osc2("saw", 0, fine=-0.07), filt("LP 18dB", 1100, res=0.2),
            lfo(1, "osc1+2", "sine", hz=5.0, amount=0.1),
            user_env("osc1+2", vibrato(delay=0.1, count=20, size=0.7), 0.2, speed=2)),
    strings("Violin Solo", poly(2, "auto", 0.05), osc1("saw", 12), osc2("pulse", 12, gain=0.3),
            filt("BP SV 24dB", 2200, res=0.2), amp(a=0.12, d=1.0, s=1.0, r=0.3), chorus(""), wheel(pitch=2),
            user_env("osc1+2", vibrato(delay=0.08, count=22, size=1.0), 0.35, speed=2)),
    strings("Glass Harmonics", transpose(12), osc1("pulse", 0, pw=0.1, gain=0.15), osc2("sine", 12, gain=0.6),
            amp(a=0.6, d=2.0, s=1.0, r=1.5), filt("LP SV 24dB", 5000, res=0.2), reverb(0.35, 0.65), bow()),
    strings("Sync Strings", osc1("saw", -19, gain=0.6), osc2("saw", -24, fine=0.1), hard_sync(), lfo(1, "osc1", "triangle", hz=0.3, amount=3),
            filt("LP 24dB", 2000), user_env("osc1", swell(0.5, 0.8, 0.5), 7, speed=2, oneshot=False)),
    strings("Dark Low Strings", osc1("saw", -12), osc2("saw", -12, fine=0.12), sub(0.2), filt("LP 24dB", 700, res=0.2),
            amp(a=0.6, d=2.0, s=1.0, r=1.0), no_curve()),
    strings("Velocity Bows", filt("LP 24dB", 900, res=0.2), fenv(0.35, a=0.3, d=1.0, s=0.5),
            velocity(0.5, contour=0.8, cutoff=0.12), bow()),
    strings("Tape Strings", osc2("saw", 0, fine=0.15), crackle(0.15), filt("LP 12dB", 2200),
            user_env("osc1+2", waves(4, 0.45, 0.55), 0.3, speed=2, oneshot=False)),
    strings("Phase Ensemble", filt("Notch", 1800, res=0.4), lfo(1, "filter", "sine", hz=0.3, amount=0.25), bow()),
    strings("Octave Chamber", osc2("saw", 12, fine=0.05, gain=0.4), filt("LP 24dB", 3000, res=0.1),
            amp(a=0.25, d=2.0, s=1.0, r=0.8), no_curve()),
]
