"""Percussion: synthesized drums, one instrument per program; the pitch is set by the key."""
from bankgen.blocks import (amp, crackle, crush, fenv, filt, free_env, no_curve, osc1, osc2, poly, program, reverb,
                            ring, sub, transpose, user_env, velocity)
from bankgen.curves import blip, fall, gate

PREFIX = "DR"
TITLE = "Percussion"
ABOUT = "Drums and hand percussion, one instrument per program across the keyboard."


def drum(name, *blocks):
    return program(f"{PREFIX} {name}", poly(6), osc1("saw", 0, gain=0.0), sub(0.0), amp(d=0.3, s=0.0, r=0.1),
                   filt("LP 24dB", 22050), fenv(0.0), velocity(volume=0.7), *blocks)


def drop(semitones=24, settle=0.3, speed=32):
    """The pitch falls from above onto the note: the body of a drum."""
    return user_env("osc1+2", blip(peak=1.0, rest=0.5, at=0.005, settle=settle), semitones, speed=speed)


def noise_snap(depth=0.4, at=0.3):
    return user_env("filter", fall(1.0, 0.0, at=at), depth, speed=32)


PROGRAMS = [
    drum("Analog Kick", osc2("sine", -7, gain=1.0), amp(d=0.45, s=0.0, r=0.1), drop(24, 0.25)),
    drum("Boom Kick", osc2("sine", -9, gain=1.0), sub(0.3), amp(d=1.2, s=0.0, r=0.2), drop(12, 0.5, speed=16),
         filt("LP 24dB", 300, drive=0.4)),
    drum("Noise Snare", osc1("noise", gain=0.6), osc2("triangle", 0, gain=0.5), filt("HP 12dB", 300),
         amp(d=0.25, s=0.0, r=0.1), free_env("osc2", -12, d=0.05), noise_snap(0.3)),
    drum("Closed Hat", osc1("noise", gain=0.8), filt("HP SV 24dB", 10000, res=0.2, keys=0.4), amp(d=0.06, s=0.0, r=0.03),
         velocity(0.8), no_curve()),
    drum("Open Hat", osc1("noise", gain=0.6), osc2("pulse", 24, gain=0.4), ring(0.5), filt("HP SV 24dB", 3500, res=0.3),
         amp(d=0.5, s=0.0, r=0.2), noise_snap(0.1, at=0.5)),
    drum("Hand Clap", osc1("noise", gain=0.8), filt("BP 12dB", 1200, res=0.3), amp(d=0.35, s=0.0, r=0.1),
         user_env("volume", gate(">>>>x-----------------------", edge=0.004), 1.0, speed=16), reverb(0.2, 0.4)),
    drum("Tom", osc2("sine", 0, gain=1.0), osc1("noise", gain=0.05), amp(d=0.6, s=0.0, r=0.15),
         drop(7, 0.4, speed=16), reverb(0.15, 0.45)),
    drum("Rim Shot", osc1("pulse", 12, pw=0.3, gain=0.6), osc2("sine", 19, gain=0.5), ring(0.4),
         filt("BP 12dB", 1800, res=0.4), amp(d=0.08, s=0.0, r=0.04), drop(5, 0.2)),
    drum("Cowbell", transpose(12), osc1("pulse", 12, pw=0.5, gain=0.6), osc2("pulse", 19, gain=0.6), filt("BP 12dB", 1500, res=0.4),
         amp(d=0.4, s=0.0, r=0.1), no_curve()),
    drum("Claves", transpose(24), osc2("sine", 7, gain=0.9), amp(d=0.12, s=0.0, r=0.05), drop(2, 0.05)),
    drum("Shaker", osc1("noise", gain=0.7), filt("HP 12dB", 5000, res=0.2), amp(a=0.02, d=0.12, s=0.0, r=0.05),
         user_env("volume", gate(">->-", edge=0.01), 1.0, speed=32, oneshot=False)),
    drum("Zap Kick", osc1("saw", -7, gain=0.4), osc2("sine", -7, gain=0.9), amp(d=0.35, s=0.0, r=0.1), drop(24, 0.5),
         filt("LP 18dB", 1500, res=0.3)),
    drum("Long Eight Oh", osc2("sine", -10, gain=1.0), amp(d=2.5, s=0.0, r=0.3), drop(12, 0.15),
         filt("LP 24dB", 400, drive=0.6)),
    drum("Metal Perc", osc1("pulse", 0, pw=0.5, gain=0.5), osc2("sine", 17, gain=0.8), ring(0.7),
         amp(a=0.003, d=1.2, s=0.0, r=0.15), velocity(volume=0.3), reverb(0.2, 0.5), filt("HP 12dB", 800),
         drop(3, 0.2)),
    drum("Conga", osc2("triangle", 0, gain=1.0), amp(d=0.35, s=0.0, r=0.1), drop(5, 0.25),
         filt("LP 12dB", 2500), velocity(0.7, cutoff=0.12)),
    drum("Lofi Kit Snare", osc1("noise", gain=0.5), osc2("triangle", 5, gain=0.6), crush(16),
         filt("LP 24dB", 4000), amp(d=0.2, s=0.0, r=0.1), noise_snap(0.2), crackle(0.3)),
]
