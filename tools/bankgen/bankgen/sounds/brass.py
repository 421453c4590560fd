"""Brass: saws behind a filter that opens with the breath, velocity on the filter, a lip into pitch."""
from bankgen.blocks import (amp, chorus, detune, fenv, filt, free_env, lfo, no_curve, osc1, osc2, poly, program, reverb,
                            sub, transpose, user_env, velocity, wheel)
from bankgen.curves import blip, fall, rise, vibrato

PREFIX = "BR"
TITLE = "Brass"
ABOUT = "Sections, stabs and solo horns; play harder for brighter."


def brass(name, *blocks):
    return program(f"{PREFIX} {name}", poly(6), osc1("saw", 0), osc2("saw", 0, fine=0.06), sub(0.0),
                   amp(a=0.03, d=1.0, s=0.85, r=0.25), filt("LP 24dB", 500, res=0.15),
                   fenv(0.4, a=0.06, d=0.5, s=0.55, r=0.3), velocity(0.3, contour=0.6), *blocks)


def lip(semitones=1.0, settle=0.25):
    """The pitch comes up into the note from below, as a player's lips do."""
    return user_env("osc1+2", blip(peak=0.0, rest=0.5, at=0.01, settle=settle), semitones, speed=16)


PROGRAMS = [
    brass("Analog Section", chorus("1"), lip()),
    brass("Big Stabs", fenv(0.55, a=0.01, d=0.25, s=0.2), amp(a=0.005, d=0.6, s=0.5, r=0.15),
          filt("LP 24dB", 400, res=0.2, drive=0.4), reverb(0.2, 0.5), lip(0.7, 0.15)),
    brass("Slow Swell", amp(a=0.8, d=2.0, s=1.0, r=0.6), fenv(0.45, a=1.0, d=2.0, s=0.7), chorus("12"),
          user_env("filter", rise(0.0, 1.0, at=1.0, shape="slow"), 0.15, speed=4)),
    brass("French Horns", osc1("saw", 0, gain=0.4), osc2("triangle", 0, gain=0.7), filt("LP 12dB", 400, res=0.1),
          fenv(0.3, a=0.12, d=0.6, s=0.6), reverb(0.35, 0.65), lip(0.8, 0.3)),
    brass("Trumpet Solo", poly(2, "auto", 0.04), osc1("pulse", 0, pw=0.35), filt("LP 18dB", 700, res=0.2),
          fenv(0.45, a=0.04, d=0.4, s=0.6), wheel(pitch=2), lfo(1, "osc1+2", "sine", hz=5.5, amount=0.1),
          user_env("osc1+2", vibrato(delay=0.15, count=20, size=0.8), 0.3, speed=2)),
    brass("Brass Fanfare", transpose(12), osc2("saw", 0, fine=0.1), filt("LP 24dB", 700, res=0.2),
          fenv(0.45, a=0.02, d=0.3, s=0.5), chorus("2"), reverb(0.25, 0.6), lip(1.5, 0.2)),
    brass("Synth Brass 80s", osc1("pulse", 0, pw=0.45), detune(0.5), filt("LP 24dB", 350, res=0.3),
          fenv(0.55, a=0.08, d=0.7, s=0.35), chorus("12"), lip(0.5)),
    brass("Tuba Low", transpose(-12), osc1("saw", 0), osc2("pulse", 0, gain=0.5),
          filt("LP 24dB", 250, res=0.1), fenv(0.35, a=0.08, d=0.5, s=0.5), lip(1.5, 0.3)),
    brass("Muted Brass", filt("BP 12dB", 900, res=0.3), fenv(0.25, a=0.05, d=0.3, s=0.4), amp(a=0.02, d=1.0, s=0.8, r=0.15),
          lip(0.6)),
    brass("Sforzando", amp(a=0.005, d=0.4, s=0.7, r=0.3), fenv(0.5, a=0.005, d=0.15, s=0.25),
          user_env("filter", fall(0.0, 1.0, at=1.0, shape="slow"), 0.2, speed=4)),
    brass("Wide Ensemble", poly(5), detune(0.8), osc2("saw", 0, fine=-0.12), chorus("12"), reverb(0.3, 0.6),
          lfo(2, "pan", "triangle", hz=0.3, amount=0.4), lip(0.8)),
    brass("Soft Mellow Horn", osc1(gain=0.0), osc2("triangle", 0, gain=0.9), filt("LP 6dB", 900), fenv(0.3, a=0.1, d=0.8),
          amp(a=0.08, d=1.0, s=0.9, r=0.3), no_curve()),
    brass("Brass Drive", filt("LP 18dB", 500, res=0.25, drive=0.8), fenv(0.4, a=0.03, d=0.5, s=0.5), lip(1.0, 0.2)),
    brass("Rip Glide", poly(4, "on", 0.05), filt("LP 24dB", 600, res=0.2), free_env("osc2", -4, d=0.3),
          user_env("osc1", blip(0.0, 0.5, 0.01, 0.3), 2, speed=16)),
]
