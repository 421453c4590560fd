"""Atmospheres: drones and textures that evolve over bars, deep in reverb and echo."""
from bankgen.blocks import (amp, chorus, crackle, crush, delay, fenv, filt, fm_source, hard_sync, lfo, osc1, osc2, poly,
                            program, reverb, ring, sub, transpose, user_env)
from bankgen.curves import fall, rise, steps, swell, waves

PREFIX = "AT"
TITLE = "Atmospheres"
ABOUT = "Drones and slowly moving textures with long reverb and echoes; hold a chord."


def atmos(name, *blocks):
    return program(f"{PREFIX} {name}", poly(6), osc1("saw", 0), sub(0.0), amp(a=1.2, d=2.0, s=1.0, r=2.0),
                   filt("LP 24dB", 1200, res=0.2), fenv(0.0), chorus("12"), reverb(0.45, 0.75), *blocks)


PROGRAMS = [
    atmos("Deep Space", osc2("sine", 7, gain=0.6), lfo(2, "pan", "sine", hz=0.1, amount=0.6),
          lfo(1, "lfo2 rate", "sine", hz=0.05, amount=0.6),
          user_env("filter", waves(1, 0.0, 1.0), 0.2, speed=1, oneshot=False)),
    atmos("Frozen Lake", osc1("pulse", 12, pw=0.1, gain=0.3), osc2("sine", 19, gain=0.6), filt("HP 12dB", 600),
          delay(0.3, seconds=0.8, repeat=0.5, halve="l", dark=0.5), user_env("osc2", waves(2, 0.48, 0.52), 1,
                                                                              speed=1, oneshot=False)),
    atmos("Dark Drone", transpose(-12), osc1("saw", 0), osc2("saw", 7, fine=0.1),
          filt("LP 24dB", 300, res=0.5, drive=0.3), lfo(1, "filter", "sine", hz=0.07, amount=0.2),
          user_env("filter", swell(0.0, 1.0, 0.6), 0.2, speed=1, oneshot=False)),
    atmos("Singing Glass", osc1("pulse", 0, pw=0.5, gain=0.3), osc2("sine", 12, gain=0.7, fm=0.01),
          filt("BP SV 24dB", 1500, res=0.5), user_env("fm", waves(2, 0.0, 1.0), 0.03, speed=1, oneshot=False)),
    atmos("Noise Ocean", osc1("noise", gain=0.5), filt("LP SV 24dB", 800, res=0.2), lfo(1, "filter", "sine", hz=0.12,
                                                                                        amount=0.3),
          lfo(2, "pan", "triangle", hz=0.09, amount=0.7), user_env("volume", waves(2, 0.3, 1.0), 1.0, speed=2,
                                                                   oneshot=False)),
    atmos("Haunted Choir", osc1("pulse", 0, pw=0.35), osc2("saw", 0, fine=0.15), filt("BP 12dB", 700, res=0.5),
          lfo(1, "osc1+2", "sine", hz=4.5, amount=0.15), user_env("filter", steps([0.0, 0.5, 0.2, 0.8], edge=0.1),
                                                                 0.2, speed=1, oneshot=False)),
    atmos("Rusty Machine", osc1("saw", -12), osc2("pulse", 6, gain=0.6), ring(0.6), crush(60), crackle(0.4),
          filt("LP 18dB", 1500, res=0.3), user_env("ringmod", waves(3, 0.0, 1.0), 0.4, speed=2, oneshot=False)),
    atmos("Solar Wind", osc1("noise", gain=0.25), osc2("saw", 12, gain=0.3), filt("BP SV 24dB", 1000, res=0.6),
          lfo(1, "filter", "triangle", hz=0.05, amount=0.35), lfo(2, "lfo1 rate", "sine", hz=0.1, amount=0.3),
          user_env("filter", rise(0.0, 1.0, at=1.0, shape="ease"), 0.2, speed=1)),
    atmos("Shimmer Veil", transpose(12), osc1("pulse", 0, pw=0.2, gain=0.3), osc2("sine", 7, gain=0.6),
          reverb(0.55, 0.85, predelay=0.4), delay(0.3, note="1/4.", repeat=0.5, halve="r", dark=0.4),
          user_env("osc1+2", waves(2, 0.49, 0.51), 2, speed=1, oneshot=False)),
    atmos("Underwater", osc2("triangle", 0, gain=0.8), filt("LP 12dB", 400, res=0.4),
          lfo(1, "filter", "sine", hz=0.3, amount=0.15), lfo(2, "osc1+2", "sine", hz=0.2, amount=0.3),
          user_env("filter", waves(4, 0.0, 1.0), 0.1, speed=1, oneshot=False)),
    atmos("Distant Bells", fm_source(), osc2("sine", 0, gain=0.8, fm=0.06), amp(a=0.005, d=4.0, s=0.0, r=3.0),
          delay(0.35, seconds=1.2, repeat=0.5, dark=0.5), reverb(0.5, 0.8),
          user_env("fm", fall(1.0, 0.0, at=0.4), 0.08, speed=4)),
    atmos("Static Field", osc1("noise", gain=0.3), osc2("pulse", 0, gain=0.2), crackle(0.8), crush(20),
          filt("HP SV 24dB", 2000, res=0.3), user_env("volume", waves(3, 0.4, 1.0), 1.0, speed=2, oneshot=False)),
    atmos("Sync Aurora", osc1("saw", -12, gain=0.5), hard_sync(), lfo(1, "osc1", "triangle", hz=0.08, amount=12),
          osc2("saw", -24, fine=0.1, gain=0.4), user_env("osc1", swell(0.5, 1.0, 0.5), 12, speed=1, oneshot=False)),
    atmos("Slow Tide Pan", osc2("saw", 0, fine=-0.1), lfo(2, "pan", "sine", note="2/1", amount=0.8),
          filt("LP 24dB", 900, res=0.3), user_env("filter", swell(0.0, 1.0, 0.5), 0.2, speed=2, oneshot=False)),
]
