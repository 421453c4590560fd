"""Leads: mono lines with legato glide, a bend range on the wheel and vibrato that arrives late."""
from bankgen.blocks import (amp, chorus, crush, delay, detune, fenv, filt, fm_source, free_env, hard_sync, lfo, mono,
                            no_curve, osc1, osc2, poly, program, reverb, ring, sub, transpose, user_env, velocity,
                            wheel)
from bankgen.curves import blip, fall, rise, swell, vibrato, waves

PREFIX = "LD"
TITLE = "Leads"
ABOUT = "Solo voices for melodies: most are mono with legato glide and bend two semitones."


def lead(name, *blocks):
    return program(f"{PREFIX} {name}", mono("auto", 0.06), amp(a=0.004, d=1.0, s=1.0, r=0.15),
                   filt("LP 24dB", 2500, res=0.2), fenv(0.2, d=0.5, s=0.4), wheel(pitch=2), osc1("saw", 0),
                   sub(0.0), *blocks)


def late_vibrato(semitones=0.35, delay=0.06, count=18):
    """Vibrato drawn into a four-second one-shot curve: still for a quarter second, then about 5 Hz."""
    return user_env("osc1+2", vibrato(delay=delay, count=count), semitones, speed=2)


def scoop(semitones=1.0, settle=0.15):
    """Each note slides up into pitch from below."""
    return user_env("osc1+2", blip(peak=0.0, rest=0.5, at=0.01, settle=settle), semitones, speed=16)


PROGRAMS = [
    lead("Classic Mono Saw", osc2("saw", 0, fine=0.07), filt("LP 24dB", 1800, res=0.25), late_vibrato()),
    lead("Square Whistle", osc1("pulse", 12, pw=0.5), osc2("sine", 0, gain=0.4), filt("LP 12dB", 3000),
         lfo(1, "osc1+2", "sine", hz=5.5, amount=0.15), scoop(0.8)),
    lead("Sync Scream", osc1("saw", -12, gain=0.7), hard_sync(), osc2("saw", -24, gain=0.3), sub(0.3),
         free_env("osc1", 24, d=0.6), filt("LP 24dB", 4000, res=0.3, drive=0.5),
         user_env("osc1", waves(2, 0.5, 0.8), 12, speed=4, oneshot=False)),
    lead("Breathy Flute", osc1("noise", gain=0.06), osc2("sine", 0, gain=0.9), filt("LP SV 24dB", 2500, res=0.1),
         fenv(0.1, a=0.1, d=0.4), amp(a=0.06, d=1.0, s=0.9, r=0.2), lfo(1, "osc1+2", "sine", hz=5.0, amount=0.08),
         scoop(0.6, settle=0.25)),
    lead("Glide Solo", mono("on", 0.12), osc2("saw", 0, fine=-0.08), filt("LP 24dB", 2200, res=0.3),
         late_vibrato(0.4)),
    lead("Fifth Stack", osc2("saw", 7, gain=0.45), filt("LP 18dB", 2600, res=0.2), late_vibrato(0.25)),
    lead("FM Lead", fm_source(), osc2("sine", 0, gain=0.9, fm=0.1), filt("LP 24dB", 8000),
         fenv(0.0), amp(d=2.0, s=0.6, r=0.3), late_vibrato(0.25)),
    lead("Ring Mod Lead", osc2("sine", 5, gain=0.8), ring(0.55), filt("LP 24dB", 3500, res=0.2),
         user_env("ringmod", swell(0.0, 1.0, 0.5), 0.4, speed=4, oneshot=False)),
    lead("PWM Solo", osc1("pulse", 0, pw=0.5), lfo(1, "pw", "triangle", hz=3.0, amount=0.45),
         filt("LP 24dB", 2800, res=0.15), late_vibrato(0.3)),
    lead("Chip Octaves", osc1("pulse", 0, pw=0.25), lfo(1, "osc1+2", "square", note="1/16", amount=6),
         filt("LP 24dB", 12000), fenv(0.0), crush(24), user_env("osc1+2", blip(1.0, 0.5, 0.01, 0.05), 12, speed=32)),
    lead("Wah Lead", osc2("pulse", 0, gain=0.5), filt("LP 24dB", 700, res=0.6), fenv(0.0),
         lfo(1, "filter", "sine", hz=2.2, amount=0.35), late_vibrato(0.2)),
    lead("Resonant Whistle", osc1("saw", 0, gain=0.4), filt("LP 24dB", 1200, res=0.92, keys=0.6), fenv(0.15, d=0.6),
         scoop(0.5)),
    lead("Distortion Lead", osc2("pulse", 0, fine=0.1, gain=0.6), filt("LP 18dB", 3000, res=0.3, drive=1.0),
         late_vibrato(0.4)),
    lead("Hoover Lead", osc2("saw", 0, fine=0.2), poly(3, "auto", 0.08), detune(1.0), chorus("12"),
         filt("LP 24dB", 4000), user_env("osc1+2", blip(0.2, 0.5, 0.02, 0.4), 3, speed=16)),
    lead("Soft Triangle", osc1(gain=0.0), osc2("triangle", 0, gain=0.9), filt("LP 12dB", 4000), fenv(0.0),
         amp(a=0.02, d=1.0, s=1.0, r=0.25), late_vibrato(0.3)),
    lead("Poly Saw Lead", poly(4), detune(0.6), osc2("saw", 0, fine=0.05), filt("LP 24dB", 2000, res=0.2),
         fenv(0.3, d=0.3, s=0.3), chorus("1"), no_curve()),
    lead("Echo Pulse", osc1("pulse", 0, pw=0.35), osc2("saw", 12, gain=0.25), filt("LP 24dB", 2000, res=0.25),
         delay(0.3, note="1/8.", repeat=0.35, halve="r", dark=0.5), late_vibrato(0.25)),
    lead("Whammy Saw", wheel(pitch=12), osc2("saw", 0, fine=0.06), filt("LP 24dB", 2800, res=0.2),
         user_env("osc1+2", blip(1.0, 0.5, 0.01, 0.1), 0.7, speed=16)),
    lead("Talk Box", osc2("pulse", 0, gain=0.5), filt("BP 12dB", 900, res=0.5), fenv(0.0),
         lfo(1, "filter", "triangle", hz=1.8, amount=0.3),
         user_env("filter", waves(3, 0.0, 1.0), 0.2, speed=8, oneshot=False)),
    lead("Theremin", mono("on", 0.12), osc1(gain=0.0), osc2("sine", 0, gain=1.0), filt("LP 6dB", 3000), fenv(0.0),
         amp(a=0.1, d=1.0, s=1.0, r=0.3), lfo(1, "osc1+2", "sine", hz=6.0, amount=0.3), reverb(0.25, 0.5),
         late_vibrato(0.25, delay=0.05)),
    lead("Trance Supersaw", poly(4), detune(1.0), osc2("saw", 0, fine=0.12), filt("LP 24dB", 5000, res=0.1),
         chorus("12"), reverb(0.25, 0.55), delay(0.2, note="1/8", repeat=0.3, halve="l"),
         user_env("filter", fall(1.0, 0.3, at=0.4), 0.2, speed=16)),
    lead("Nasal Notch", osc2("pulse", 0, gain=0.6), filt("Notch", 1500, res=0.5), fenv(0.2, d=0.4),
         lfo(1, "filter", "sine", hz=0.8, amount=0.15), late_vibrato(0.3)),
    lead("Brassy Solo", osc2("saw", 0, fine=-0.06), filt("LP 24dB", 800, res=0.2), fenv(0.4, a=0.08, d=0.6, s=0.5),
         velocity(0.3, contour=0.5), scoop(1.0, 0.2)),
    lead("High Octave Sine", transpose(12), osc1(gain=0.0), osc2("sine", 0, gain=0.8), osc1("pulse", 0, gain=0.15),
         filt("LP 12dB", 6000), fenv(0.0), late_vibrato(0.2)),
    lead("Glass Sync", osc1("saw", -17, gain=0.7), hard_sync(), lfo(1, "osc1", "triangle", hz=0.4, amount=7),
         filt("LP 24dB", 5000, res=0.2), user_env("osc1", swell(0.5, 1.0, 0.5), 12, speed=4, oneshot=False)),
    lead("Acid Lead", osc1("saw", 0, gain=0.8), filt("LP 24dB", 600, res=0.85, drive=0.4), fenv(0.5, d=0.3, s=0.1),
         velocity(0.2, contour=0.6), user_env("filter", fall(1.0, 0.0, at=0.5), 0.2, speed=32)),
    lead("Thin HP Lead", osc2("pulse", 12, gain=0.4), filt("HP SV 24dB", 600, res=0.3), fenv(0.0),
         late_vibrato(0.3)),
    lead("Wheel Wah", osc2("saw", 0, fine=0.05), filt("LP 24dB", 700, res=0.55), fenv(0.1), wheel(pitch=2, cutoff=0.6),
         user_env("filter", swell(0.0, 1.0, 0.5), 0.15, speed=8, oneshot=False)),
    lead("Pan Flute", osc1("noise", gain=0.1), osc2("triangle", 12, gain=0.8), filt("LP 12dB", 3500),
         fenv(0.15, a=0.05, d=0.3), amp(a=0.05, d=1.0, s=0.85, r=0.15), reverb(0.2, 0.45),
         user_env("osc1+2", blip(0.0, 0.5, 0.01, 0.4), 0.5, speed=16)),
    lead("Auto Glide Square", mono("auto", 0.2), osc1("pulse", 0, pw=0.45), osc2("pulse", -12, gain=0.4),
         filt("LP 24dB", 2400, res=0.25), no_curve()),
    lead("Screaming FM", osc2("sine", 12, gain=0.8, fm=0.2), filt("LP 18dB", 1500, res=0.3, drive=0.6),
         user_env("filter", rise(0.0, 1.0, at=0.5), 0.3, speed=8)),
    lead("Sample Hold Lead", osc2("pulse", 0, gain=0.5), filt("LP 24dB", 1500, res=0.5), fenv(0.1),
         lfo(1, "filter", "s&h", note="1/16", amount=0.25), late_vibrato(0.2)),
]
