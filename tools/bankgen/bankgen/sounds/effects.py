"""Effects: risers, zaps, sirens, noise sweeps and machines; sounds for a moment, not for a melody."""
from bankgen.blocks import (amp, crush, delay, fenv, filt, free_env, hard_sync, highpass, lfo, mono, osc1, osc2, poly,
                            program, reverb, ring, sub, transpose, user_env, wheel)
from bankgen.curves import fall, gate, rise, swell, waves

PREFIX = "FX"
TITLE = "Effects"
ABOUT = "Risers, zaps, sirens, noise and machines."


def fx(name, *blocks):
    return program(f"{PREFIX} {name}", poly(4), osc1("saw", 0), sub(0.0), amp(a=0.005, d=2.0, s=1.0, r=0.4),
                   filt("LP 24dB", 4000, res=0.2), fenv(0.0), *blocks)


PROGRAMS = [
    fx("Riser", osc1("noise", gain=0.3), osc2("saw", 0, gain=0.5), filt("BP SV 24dB", 300, res=0.4),
       fenv(0.6, a=3.0, d=2.0, s=1.0), user_env("osc1+2", rise(0.5, 1.0, at=1.0), 12, speed=4), reverb(0.3, 0.6)),
    fx("Laser Zap", mono(), osc1("saw", -12, gain=0.7), hard_sync(), free_env("osc1", 40, d=0.25),
       user_env("osc1+2", fall(1.0, 0.2, at=0.6), 24, speed=16), amp(d=0.5, s=0.0, r=0.1),
       delay(0.25, note="1/16", repeat=0.35, halve="l")),
    fx("Police Siren", mono(), osc1(gain=0.0), osc2("triangle", 12, gain=0.9),
       lfo(1, "osc1+2", "triangle", hz=0.8, amount=6), filt("LP 12dB", 6000),
       user_env("volume", rise(0.3, 1.0, at=0.3, shape="ease"), 1.0, speed=4)),
    fx("Wind Gusts", osc1("noise", gain=0.5), filt("BP SV 24dB", 800, res=0.6), lfo(1, "filter", "noise", hz=0.3,
                                                                                     amount=0.3),
       lfo(2, "pan", "sine", hz=0.2, amount=0.6), amp(a=0.4, d=2.0, s=1.0, r=1.2),
       user_env("filter", waves(3, 0.0, 1.0), 0.2, speed=2, oneshot=False)),
    fx("Bubbles", osc1(gain=0.0), osc2("sine", 12, gain=0.8), lfo(1, "osc2", "s&h", hz=9.0, amount=14),
       user_env("volume", gate("x-x-xx-xx-x-x-xx"), 1.0, speed=16, oneshot=False), reverb(0.3, 0.6)),
    fx("Robot Voice", osc2("pulse", 0, gain=0.6), ring(0.8), lfo(1, "osc2", "square", note="1/16", amount=7),
       filt("BP 12dB", 1200, res=0.4), user_env("ringmod", gate("x-x-x-x-"), 0.3, speed=8, oneshot=False)),
    fx("Radio Tuning", osc1("noise", gain=0.15), osc2("sine", 12, gain=0.5, fm=0.1), filt("HP 12dB", 800, res=0.3),
       lfo(1, "fm", "s&h", hz=4.0, amount=0.6), crush(80),
       user_env("osc2", waves(3, 0.2, 0.8), 12, speed=4, oneshot=False)),
    fx("Thunder Roll", osc1("noise", gain=0.8), filt("LP 24dB", 150, res=0.2, drive=0.5),
       amp(a=0.05, d=3.0, s=0.0, r=1.5), lfo(2, "volume", "noise", hz=6.0, amount=0.5), reverb(0.4, 0.7),
       user_env("filter", fall(1.0, 0.0, at=0.5), 0.2, speed=4)),
    fx("UFO Hover", osc2("sine", 0, gain=0.9, fm=0.1), lfo(1, "fm", "sine", hz=0.6, amount=0.6),
       lfo(2, "osc2", "sine", hz=7.0, amount=0.4), delay(0.3, seconds=0.3, repeat=0.45),
       user_env("osc2", swell(0.5, 1.0, 0.5), 7, speed=4, oneshot=False)),
    fx("Glitch Burst", osc1("pulse", 0, pw=0.1), crush(4), highpass(0.2), lfo(1, "osc1", "s&h", note="1/16T", amount=24),
       lfo(2, "volume", "square", note="1/16", amount=0.8), amp(d=1.0, s=0.0, r=0.2),
       user_env("filter", fall(1.0, 0.0, at=0.7), 0.3, speed=8)),
    fx("Metal Hit", osc1("saw", 0, gain=0.6), osc2("sine", 23, gain=0.8), ring(1.0), amp(d=2.0, s=0.0, r=1.0),
       reverb(0.4, 0.7), user_env("osc1", fall(1.0, 0.5, at=0.2), 5, speed=16)),
    fx("Reverse Swell", osc2("saw", 0, fine=0.1), amp(a=1.5, d=1.0, s=1.0, r=0.05),
       user_env("volume", rise(0.0, 1.0, at=1.0, shape="slow"), 1.0, speed=8), reverb(0.35, 0.7)),
    fx("Alarm Beeps", mono(), osc1("pulse", 24, pw=0.5, gain=0.5), lfo(2, "osc1+2", "square", note="1/8", amount=5),
       user_env("volume", gate("xx-xx-xx-xx-xx-x"), 1.0, speed=8, oneshot=False)),
    fx("Drip Echoes", osc1(gain=0.0), osc2("sine", 24, gain=0.9), amp(d=0.2, s=0.0, r=0.1),
       user_env("osc2", fall(0.0, 0.5, at=0.2, shape="fast"), 12, speed=16),
       delay(0.5, seconds=0.45, repeat=0.5, halve="r", dark=0.2)),
    fx("Engine Rumble", transpose(-12), osc1("pulse", -12, pw=0.2), osc2("saw", -12, fine=0.3), sub(0.6),
       filt("LP 24dB", 300, res=0.3, drive=0.7), lfo(1, "osc1+2", "noise", hz=10.0, amount=0.5),
       user_env("osc1+2", rise(0.3, 0.8, at=1.0, shape="ease"), 12, speed=4)),
    fx("Dive Bomb", mono(), osc1("saw", -12), hard_sync(), osc2("saw", -24, gain=0.3), wheel(pitch=12),
       user_env("osc1+2", fall(1.0, 0.0, at=1.0, shape="ease"), 24, speed=8), filt("LP 24dB", 4000, drive=0.5)),
]
