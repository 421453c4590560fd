"""Plucks: short notes that die by themselves, a filter that snaps shut, echoes at the tempo."""
from bankgen.blocks import (amp, chorus, crackle, crush, delay, detune, fenv, filt, fm_source, free_env, hard_sync,
                            no_curve, osc1, osc2, poly, program, reverb, ring, sub, transpose, user_env, velocity)
from bankgen.curves import blip, fall

PREFIX = "PL"
TITLE = "Plucks"
ABOUT = "Short, struck sounds for arpeggios and riffs; many echo at the host tempo."


def pluck(name, *blocks):
    return program(f"{PREFIX} {name}", poly(6), osc1("saw", 0), sub(0.0), amp(d=0.6, s=0.0, r=0.25),
                   filt("LP 24dB", 400, res=0.25), fenv(0.5, d=0.25, s=0.0, r=0.2), velocity(0.4, contour=0.5),
                   *blocks)


def snap(depth=0.35, at=0.8):
    """A second filter decay, steep at first and then long: the attack snaps, the body glows."""
    return user_env("filter", fall(1.0, 0.0, at=at), depth, speed=16)


PROGRAMS = [
    pluck("Analog Pluck", osc2("saw", 0, fine=0.08), snap()),
    pluck("Echo Pluck", osc2("pulse", 12, gain=0.3), delay(0.3, note="1/8.", repeat=0.4, dark=0.4), snap()),
    pluck("Harp", osc1(gain=0.0), osc2("triangle", 0, gain=0.9), filt("LP 12dB", 2000), fenv(0.2, d=0.3),
          amp(d=1.5, s=0.0, r=0.8), reverb(0.3, 0.6), user_env("osc1+2", blip(1.0, 0.5, 0.002, 0.02), 0.3, speed=32)),
    pluck("Kalimba", fm_source(), osc2("sine", 0, gain=0.9, fm=0.05), filt("LP 24dB", 6000), fenv(0.0),
          amp(d=0.6, s=0.0, r=0.3), user_env("fm", fall(1.0, 0.0, at=0.2), 0.08, speed=32), reverb(0.15, 0.5)),
    pluck("Koto", osc1("pulse", 0, pw=0.2), filt("BP 12dB", 1200, res=0.35), fenv(0.3, d=0.2), amp(d=1.2, s=0.0, r=0.4),
          user_env("osc1+2", blip(0.0, 0.5, 0.01, 0.2), 1, speed=16), reverb(0.2, 0.55)),
    pluck("Sync Pick", osc1("saw", -12, gain=0.7), hard_sync(), free_env("osc1", 20, d=0.15), filt("LP 24dB", 3000),
          fenv(0.2, d=0.2), snap()),
    pluck("Marimba Pluck", osc1(gain=0.0), osc2("sine", 0, gain=0.9), osc1("pulse", 12, gain=0.1),
          filt("LP 12dB", 2500), fenv(0.0), amp(d=0.35, s=0.0, r=0.2),
          user_env("osc1+2", blip(1.0, 0.5, 0.003, 0.03), 12, speed=32)),
    pluck("Steel Ring", osc2("sine", 7, gain=0.7), ring(0.6), filt("LP 24dB", 4000), amp(d=0.8, s=0.0, r=0.3),
          user_env("ringmod", fall(1.0, 0.0, at=0.4), 0.4, speed=32)),
    pluck("Pulse Pizz", osc1("pulse", 0, pw=0.3), filt("LP 12dB", 600, res=0.2), fenv(0.45, d=0.15),
          amp(d=0.3, s=0.0, r=0.1), snap()),
    pluck("Bright Digital", osc1("saw", 12, gain=0.5), osc2("pulse", 0, gain=0.4), filt("LP 24dB", 1500, res=0.4),
          fenv(0.4, d=0.15), crush(200), delay(0.2, note="1/16", repeat=0.3, halve="r"), snap()),
    pluck("Ping Pong Pluck", osc1("pulse", 0, pw=0.3), osc2("pulse", 12, gain=0.3), filt("LP 12dB", 700, res=0.4), delay(0.35, note="1/8", repeat=0.45, halve="l", dark=0.3),
          snap()),
    pluck("Plucked Guitar", osc1("saw", 0, gain=0.6), osc2("pulse", 0, gain=0.3), filt("LP 18dB", 700, res=0.15),
          fenv(0.45, d=0.3), amp(d=1.5, s=0.0, r=0.3), user_env("osc1+2", blip(1.0, 0.5, 0.003, 0.03), 0.4, speed=32)),
    pluck("Resonant Drop", filt("LP 24dB", 200, res=0.8), fenv(0.6, d=0.2), free_env("filter", 0.25, d=0.08), amp(d=0.5, s=0.0, r=0.2), snap()),
    pluck("Soft Mallet", osc1("pulse", 12, pw=0.5, gain=0.15), osc2("sine", 0, gain=0.9), filt("LP 6dB", 1500),
          fenv(0.3, d=0.2),
          amp(d=0.7, s=0.0, r=0.3), velocity(0.6, cutoff=0.12), reverb(0.2, 0.5),
          user_env("ringmod", fall(1.0, 0.0, at=0.3), 0.5, speed=16)),
    pluck("Noise Pluck", osc1("noise", gain=0.3), osc2("saw", 0, gain=0.6), filt("LP 24dB", 500, res=0.3),
          fenv(0.5, d=0.1), amp(d=0.4, s=0.0, r=0.15), snap()),
    pluck("FM Pluck", fm_source(), osc2("sine", 12, gain=0.8, fm=0.1), free_env("fm", 0.1, d=0.05),
          filt("LP 24dB", 5000), fenv(0.0), amp(d=0.5, s=0.0, r=0.2),
          user_env("fm", fall(1.0, 0.0, at=0.15), 0.1, speed=32)),
    pluck("Lofi Pluck", osc1("pulse", 0, pw=0.4), filt("LP 24dB", 800, res=0.2), fenv(0.35, d=0.2), crush(30),
          crackle(0.2), snap()),
    pluck("HP Tick", osc2("pulse", 12, gain=0.6), filt("HP SV 24dB", 800, res=0.4), fenv(0.3, d=0.1),
          amp(d=0.25, s=0.0, r=0.1), delay(0.25, note="1/16T", repeat=0.3), snap()),
    pluck("Fifth Pluck", osc2("saw", 7, gain=0.45), filt("LP 18dB", 500, res=0.3), fenv(0.45, d=0.2), snap()),
    pluck("Octave Pluck", transpose(12), osc2("triangle", -12, gain=0.6), filt("LP SV 24dB", 600, res=0.2), fenv(0.45, d=0.2),
          reverb(0.2, 0.5), snap()),
    pluck("Notch Pluck", osc2("saw", 0, fine=-0.08), filt("Notch", 1000, res=0.5), fenv(0.4, d=0.2),
          amp(d=0.5, s=0.0, r=0.2), snap()),
    pluck("Glass Pluck", osc1(gain=0.0), osc2("sine", 0, gain=0.8, fm=0.02), osc1("pulse", 24, pw=0.1, gain=0.08),
          filt("LP SV 24dB", 4000, res=0.3), fenv(0.2, d=0.3), amp(d=0.8, s=0.0, r=0.5), reverb(0.3, 0.6),
          user_env("fm", fall(1.0, 0.0, at=0.3), 0.06, speed=16)),
    pluck("Wide Chorus Pluck", osc2("saw", 0, fine=0.1), chorus("12"), detune(0.6), no_curve()),
    pluck("Sub Pluck", osc1("pulse", 0, pw=0.5), sub(0.5), filt("LP 24dB", 300, res=0.3), fenv(0.45, d=0.15),
          amp(d=0.5, s=0.0, r=0.15), no_curve()),
]
