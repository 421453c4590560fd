"""Keys and bells: electric pianos and bells from FM and ring modulation, organs, clavinets, mallets."""
from bankgen.blocks import (amp, chorus, delay, fenv, filt, fm_source, free_env, lfo, no_curve, osc1, osc2, poly,
                            program, reverb, ring, sub, transpose, user_env, velocity)
from bankgen.curves import blip, fall, waves

PREFIX = "KY"
TITLE = "Keys and bells"
ABOUT = "Struck and held keyboard sounds; velocity shapes most of them."


def keys(name, *blocks):
    return program(f"{PREFIX} {name}", poly(6), amp(d=2.5, s=0.0, r=0.35), osc1("saw", 0, gain=0.0), sub(0.0),
                   filt("LP 24dB", 5000), fenv(0.0), velocity(volume=0.5), *blocks)


def tine(depth=0.35, at=0.5, speed=16):
    """The strike is brighter: the cutoff falls back within a fraction of a beat."""
    return user_env("filter", fall(1.0, 0.0, at=at), depth, speed=speed)


def bell(depth=0.05, at=0.4, speed=8):
    """A little extra FM at the strike: the partials start sharp and bend down into place (this
    engine's FM raises the carrier by ten times the amount, in multiples of the modulator)."""
    return user_env("fm", fall(1.0, 0.0, at=at), depth, speed=speed)


def organ(name, *blocks):
    return keys(name, amp(a=0.004, d=1.0, s=1.0, r=0.06), velocity(volume=0.0), *blocks)


PROGRAMS = [
    keys("Tine Piano", fm_source(), osc2("sine", 0, gain=0.9, fm=0.1), filt("LP 24dB", 1500), fenv(0.25, d=0.6),
         tine(), reverb(0.15, 0.45),
         lfo(2, "pan", "sine", hz=3.5, amount=0.3)),
    keys("Dyno Tine", osc2("sine", 0, gain=0.9, fm=0.2), osc1("pulse", 0, gain=0.05), filt("LP 24dB", 2500),
         tine(0.45, at=0.3),
         chorus("1"), amp(d=3.0, s=0.0, r=0.3), velocity(volume=0.7)),
    keys("Reed Piano", osc1("pulse", 0, pw=0.3, gain=0.3), osc2("triangle", 0, gain=0.8), filt("LP 12dB", 1500, res=0.1),
         fenv(0.3, d=0.4), velocity(0.6, contour=0.6), lfo(2, "volume", "sine", hz=5.0, amount=0.2),
         user_env("filter", fall(1.0, 0.0, at=0.6), 0.5, speed=16)),
    keys("Glass Bell", fm_source(), osc2("sine", 0, gain=0.9, fm=0.035), bell(0.05, at=0.8, speed=4),
         amp(d=4.0, s=0.0, r=1.5),
         reverb(0.3, 0.65)),
    keys("Tubular Bell", osc2("sine", 7, gain=0.7, fm=0.05), osc1("saw", 0, gain=0.1), ring(0.3),
         amp(d=5.0, s=0.0, r=2.0), reverb(0.25, 0.7), user_env("ringmod", fall(1.0, 0.0, at=0.5), 0.4, speed=8)),
    keys("Ring Bells", osc1("saw", 0, gain=0.6), osc2("sine", 17, gain=0.8), ring(0.9), filt("LP 24dB", 7000),
         amp(d=2.5, s=0.0, r=1.0), reverb(0.3, 0.6), bell(0.04, at=0.3, speed=16)),
    keys("Drawbar Organ", osc1("pulse", 0, pw=0.5, gain=0.3), osc2("sine", 12, gain=0.7), sub(0.4),
         filt("LP 24dB", 6000), no_curve(), chorus("12"), lfo(2, "pan", "sine", hz=6.0, amount=0.25)),
    keys("Rock Organ", osc1("saw", 12, gain=0.3), osc2("sine", 0, gain=0.8), sub(0.6), filt("LP 18dB", 3000, drive=0.4),
         chorus("1"), user_env("osc1+2", blip(1.0, 0.5, 0.005, 0.03), 12, speed=32)),
    keys("Church Organ", osc1("pulse", 12, pw=0.5, gain=0.4), osc2("saw", 7, gain=0.3), sub(0.5),
         filt("LP 12dB", 2500), reverb(0.45, 0.8), amp(a=0.05, d=1.0, s=1.0, r=0.8), no_curve()),
    keys("Clav Funk", osc1("pulse", 0, pw=0.15, gain=0.8), filt("BP 12dB", 1500, res=0.35, keys=0.5),
         fenv(0.3, d=0.15), amp(d=0.9, s=0.2, r=0.05), velocity(0.5, contour=0.5, cutoff=0.12),
         user_env("filter", fall(1.0, 0.0, at=0.5), 0.35, speed=16)),
    keys("Harpsichord", osc1("pulse", 12, pw=0.1, gain=0.6), osc2("saw", 0, gain=0.4), filt("HP 12dB", 400),
         amp(d=1.8, s=0.0, r=0.2), velocity(0.2), user_env("osc1+2", blip(1.0, 0.5, 0.003, 0.02), 0.5, speed=32)),
    keys("Vibraphone", osc2("triangle", 0, gain=0.9), filt("LP 24dB", 1200), amp(d=3.5, s=0.0, r=0.8),
         lfo(2, "volume", "sine", hz=5.5, amount=0.4), reverb(0.25, 0.6), tine(0.4, at=0.2)),
    keys("Marimba", osc2("triangle", 0, gain=0.9), osc1("saw", 12, gain=0.08), filt("LP 12dB", 3000), fenv(0.0),
         amp(d=0.7, s=0.0, r=0.3), reverb(0.15, 0.45),
         user_env("osc1+2", blip(1.0, 0.5, 0.004, 0.03), 12, speed=32)),
    keys("Celesta", transpose(12), osc2("sine", 0, gain=0.8, fm=0.1), osc1("pulse", 0, pw=0.2, gain=0.05),
         filt("LP 24dB", 3000), amp(d=2.0, s=0.0, r=0.6), reverb(0.3, 0.6), tine(0.35, at=0.3)),
    keys("Music Box", transpose(24), osc2("sine", 0, gain=0.8), osc1("pulse", 0, pw=0.1, gain=0.1), ring(0.2),
         amp(d=1.6, s=0.0, r=0.6), reverb(0.3, 0.6), user_env("ringmod", fall(1.0, 0.0, at=0.5), 0.6, speed=16)),
    keys("Toy Piano", osc1("pulse", 12, pw=0.25, gain=0.4), osc2("sine", 19, gain=0.5), ring(0.45),
         amp(d=1.0, s=0.0, r=0.2), filt("LP 24dB", 6000), velocity(0.6),
         user_env("ringmod", fall(1.0, 0.2, at=0.3), 0.3, speed=16)),
    keys("Soft Rhodes", fm_source(), osc2("sine", 0, gain=0.9, fm=0.1), filt("LP 24dB", 1200), amp(d=3.0, s=0.15, r=0.4),
         velocity(0.7), tine(0.3, at=0.4), chorus("2"), lfo(2, "pan", "triangle", hz=2.0, amount=0.4)),
    keys("Digital Piano", osc1("saw", 0, gain=0.4), osc2("triangle", 12, gain=0.4), filt("LP 24dB", 2500, res=0.1),
         fenv(0.35, d=0.8), amp(d=3.0, s=0.0, r=0.3), velocity(0.6, contour=0.5), no_curve()),
    keys("Glock", fm_source(), transpose(24), osc2("sine", 0, gain=0.9, fm=0.04), amp(d=1.4, s=0.0, r=0.8), reverb(0.3, 0.6),
         bell(0.06, at=0.1, speed=8)),
    keys("Kalimba Keys", fm_source(), osc2("sine", 0, gain=0.9, fm=0.03), amp(d=0.8, s=0.0, r=0.3),
         bell(0.05, at=0.1, speed=16),
         delay(0.15, note="1/8", repeat=0.3)),
    keys("Steel Drum", osc2("sine", 12, gain=0.6), osc1("saw", 0, gain=0.3), ring(0.5), filt("LP 12dB", 3000),
         amp(d=1.0, s=0.0, r=0.3), user_env("osc1+2", blip(0.0, 0.5, 0.005, 0.08), 1, speed=16)),
    keys("Wurly Bark", osc1("pulse", 0, pw=0.35, gain=0.5), osc2("sine", 0, gain=0.6),
         filt("LP 18dB", 1200, res=0.2, drive=0.5), fenv(0.3, d=0.3), velocity(0.6, contour=1.0),
         amp(d=2.0, s=0.1, r=0.2), lfo(2, "volume", "triangle", hz=5.5, amount=0.25),
         user_env("filter", fall(1.0, 0.0, at=0.6), 0.3, speed=16)),
    keys("Pipe Flute Organ", osc1("noise", gain=0.03), osc2("sine", 12, gain=0.8), sub(0.3), filt("LP SV 24dB", 3500),
         amp(a=0.04, d=1.0, s=1.0, r=0.25), velocity(0.0), reverb(0.35, 0.7), no_curve()),
    keys("Percussive Organ", osc2("sine", 0, gain=0.7), osc1("pulse", 12, gain=0.3), sub(0.3),
         filt("LP 24dB", 1200), amp(a=0.004, d=1.0, s=1.0, r=0.05), velocity(0.0),
         user_env("filter", fall(1.0, 0.0, at=0.4), 0.45, speed=16)),
    keys("Crystal Keys", osc2("sine", 0, gain=0.8, fm=0.03), osc1("pulse", 24, pw=0.1, gain=0.05),
         filt("HP SV 24dB", 300), amp(d=2.0, s=0.0, r=0.5), delay(0.2, note="1/4.", repeat=0.3, halve="lr"),
         reverb(0.2, 0.55), bell(0.03, at=0.2, speed=16)),
    keys("Wooden Keys", osc2("triangle", 0, gain=0.9), filt("LP 6dB", 1500), fenv(0.0), amp(d=0.5, s=0.0, r=0.15),
         velocity(0.6, cutoff=0.19), user_env("osc1+2", blip(1.0, 0.5, 0.002, 0.02), 7, speed=32)),
    keys("Bell Pad Keys", fm_source(), osc2("sine", 0, gain=0.8, fm=0.04), amp(a=0.01, d=4.0, s=0.3, r=1.2), chorus("1"),
         reverb(0.35, 0.7), bell(0.06, at=0.5, speed=4)),
    organ("Cheese Organ", osc1("pulse", 0, pw=0.3, gain=0.4), osc2("pulse", 12, gain=0.35), filt("LP 12dB", 3000),
          lfo(1, "osc1+2", "sine", hz=6.0, amount=0.15), chorus("2"),
          user_env("osc1+2", waves(2, 0.45, 0.55), 0.3, speed=2, oneshot=False)),
]
