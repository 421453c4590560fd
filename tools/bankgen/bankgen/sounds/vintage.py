"""Vintage and lo-fi: worn tape, bit-crushed samplers, crackle, radios and toys."""
from bankgen.blocks import (amp, chorus, crackle, crush, detune, fenv, filt, fm_source, highpass, lfo, master_tune,
                            mono, osc1, osc2, poly, program, reverb, sub, user_env)
from bankgen.curves import blip, fall, waves

PREFIX = "LO"
TITLE = "Vintage and lo-fi"
ABOUT = "Worn and broken: tape wow, crackle, crushed bits, small speakers."


def lofi(name, *blocks):
    return program(f"{PREFIX} {name}", poly(6), osc1("saw", 0), sub(0.0), amp(d=2.0, s=0.3, r=0.3),
                   filt("LP 24dB", 3000), fenv(0.0), crackle(0.25), *blocks)


def wow(semitones=0.25, speed=2):
    """Tape wow: the pitch sags and recovers a few times per cycle."""
    return user_env("osc1+2", waves(3, 0.4, 0.6), semitones, speed=speed, oneshot=False)


PROGRAMS = [
    lofi("Tape Keys", master_tune(-0.3), fm_source(), osc2("sine", 0, gain=0.9, fm=0.1), amp(d=2.5, s=0.0, r=0.4), wow()),
    lofi("Crushed Organ", osc1("pulse", 0, pw=0.5, gain=0.4), osc2("sine", 12, gain=0.6), sub(0.3), crush(10),
         amp(d=1.0, s=1.0, r=0.1), wow(0.15)),
    lofi("Vinyl Pad", osc2("saw", 0, fine=0.1), amp(a=0.6, d=2.0, s=1.0, r=1.0), crackle(0.7), filt("LP 12dB", 1400),
         chorus("1"), wow(0.2, speed=1)),
    lofi("Chip Tune", osc1("pulse", 0, pw=0.25), crush(8), crackle(0.0), amp(d=1.0, s=0.6, r=0.05),
         lfo(1, "osc1", "square", note="1/16", amount=12), user_env("osc1+2", blip(1.0, 0.5, 0.01, 0.04), 12,
                                                                   speed=32)),
    lofi("Broken Radio", osc1("saw", 0, gain=0.5), osc2("noise", gain=0.1), filt("BP SV 24dB", 1200, res=0.4),
         crush(30), highpass(0.3), lfo(2, "volume", "s&h", hz=3.0, amount=0.4), wow(0.4)),
    lofi("Cassette Strings", osc2("saw", 0, fine=0.12), detune(0.8), amp(a=0.4, d=2.0, s=1.0, r=0.8),
         filt("LP 18dB", 2000), chorus("12"), wow(0.3, speed=1)),
    lofi("Worn E Piano", fm_source(), osc2("triangle", 0, gain=0.8, fm=0.1), amp(d=2.5, s=0.1, r=0.3),
         filt("LP 24dB", 1800), lfo(2, "volume", "sine", hz=4.0, amount=0.25),
         user_env("filter", fall(1.0, 0.0, at=0.4), 0.3, speed=16)),
    lofi("Telephone Lead", mono("auto", 0.05), osc1("pulse", 0, pw=0.4), filt("HP 12dB", 900, res=0.3),
         highpass(0.5), amp(d=1.0, s=1.0, r=0.1), crush(50), wow(0.2)),
    lofi("Twelve Bit Choir", osc1("pulse", 0, pw=0.3, gain=0.3), osc2("saw", 0, fine=0.1), crush(2048),
         filt("BP 12dB", 1000, res=0.3), amp(a=0.3, d=2.0, s=1.0, r=0.8), reverb(0.3, 0.6), wow(0.15)),
    lofi("VHS Brass", osc2("saw", 0, fine=0.08), filt("LP 24dB", 600, res=0.2), fenv(0.4, a=0.05, d=0.5, s=0.5),
         amp(a=0.03, d=1.0, s=0.9, r=0.3), chorus("2"), wow(0.35, speed=1)),
    lofi("Toy Keyboard", osc1("pulse", 12, pw=0.3, gain=0.5), crush(16), filt("LP 6dB", 2500),
         amp(d=0.8, s=0.2, r=0.1), user_env("osc1+2", blip(0.0, 0.5, 0.01, 0.1), 1, speed=16)),
]
