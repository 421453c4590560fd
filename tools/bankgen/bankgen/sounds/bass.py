"""Basses: mono, short release, the body in the sub and a filter that speaks at the attack."""
from bankgen.blocks import (amp, chorus, crackle, crush, delay, detune, fenv, filt, fm_source, free_env, hard_sync,
                            highpass, lfo, mono, no_curve, osc1, osc2, poly, program, ring, sub, user_env, velocity,
                            wheel)
from bankgen.curves import blip, fall, gate, swell, waves

PREFIX = "BA"
TITLE = "Basses"
ABOUT = "Mono and two-voice basses for the lowest octaves; most take velocity on the filter."


def bass(name, *blocks):
    return program(f"{PREFIX} {name}", mono(), amp(d=1.0, s=1.0, r=0.08), filt("LP 24dB", 350, res=0.2),
                   fenv(0.35, d=0.35, r=0.1), velocity(volume=0.2, contour=0.3), *blocks)


def punch(depth=0.45, at=0.8):
    """A second, faster filter decay at the attack: a quarter of a beat long, steep at first."""
    return user_env("filter", fall(1.0, 0.0, at=at), depth, speed=32)


def bloom():
    """The attack stands out: the level settles about 4 dB lower within half a beat."""
    return user_env("volume", fall(1.0, 0.6, at=0.9, shape="ease"), 1.0, speed=16)


def thump(semitones=12, settle=0.12):
    """The pitch starts high and drops onto the note within a few milliseconds."""
    return user_env("osc1+2", blip(peak=1.0, rest=0.5, at=0.01, settle=settle), semitones, speed=32)


PROGRAMS = [
    bass("Rubber Sub", osc1(gain=0.0), osc2("sine", 0, gain=0.9), sub(0.0), filt("LP 24dB", 600),
         fenv(0.2, d=0.2), thump(7)),
    bass("Fat Ladder", osc1("saw", 0), osc2("saw", 0, fine=0.08), sub(0.0), filt("LP 24dB", 260, res=0.35, drive=0.2),
         fenv(0.45, d=0.4, s=0.2), punch(0.6)),
    bass("Acid Squelch", mono("auto", 0.06), osc1("saw", 0, gain=0.8), sub(0.0),
         filt("LP 24dB", 240, res=0.82, drive=0.35), fenv(0.55, d=0.25, s=0.0), velocity(0.3, contour=0.7),
         user_env("filter", swell(0.0, 1.0, 0.7), 0.35, speed=4, oneshot=False)),
    bass("Acid Square Slide", mono("auto", 0.1), osc1("pulse", 0, gain=0.8, pw=0.5), sub(0.0),
         filt("LP 18dB", 300, res=0.75, drive=0.3), fenv(0.5, d=0.3), velocity(0.3, contour=0.6),
         user_env("filter", swell(0.0, 1.0, 0.5), 0.15, speed=4, oneshot=False)),
    bass("Pluck Square", osc1("pulse", 0, pw=0.3), sub(0.0), filt("LP 12dB", 300, res=0.25),
         fenv(0.45, d=0.2), amp(d=0.6, s=0.0, r=0.05), punch()),
    bass("Sync Growl", osc1("saw", -12, gain=0.7), hard_sync(), sub(0.3), free_env("osc1", 30, d=0.35),
         filt("LP 24dB", 900, res=0.3, drive=0.4), fenv(0.2, d=0.4), thump(5, 0.2)),
    bass("FM Knock", fm_source(), osc2("sine", 0, gain=0.9, fm=0.05), sub(0.0), filt("LP 24dB", 2500),
         fenv(0.0), amp(d=0.9, s=0.3, r=0.08), user_env("fm", fall(1.0, 0.0, at=0.3), 0.6, speed=16)),
    bass("Reese Drift", osc1("saw", 0), osc2("saw", 0, fine=0.14), sub(0.0), filt("LP 24dB", 700, res=0.15),
         fenv(0.1, d=0.5), lfo(1, "filter", "triangle", hz=0.3, amount=0.12), chorus("1"),
         user_env("filter", waves(2, 0.0, 1.0), 0.25, speed=2, oneshot=False)),
    bass("Deep Sine", osc1(gain=0.0), osc2("sine", 0, gain=1.0), sub(0.0), filt("LP 6dB", 500), fenv(0.0),
         amp(a=0.005, d=1.0, s=1.0, r=0.12), no_curve()),
    bass("Wobble Eighths", osc1("saw", 0), osc2("pulse", 0, fine=0.05), sub(0.0),
         filt("LP 24dB", 150, res=0.5, drive=0.3), fenv(0.1, d=0.2), lfo(1, "filter", "sine", note="1/8", amount=0.5),
         user_env("filter", fall(1.0, 0.0, at=1.0, shape="line"), 0.2, speed=4)),
    bass("Finger Round", osc1("saw", 0, gain=0.45), osc2("triangle", 0, gain=0.8), sub(0.0),
         filt("LP 12dB", 450, res=0.1, keys=0.3), fenv(0.3, d=0.25), amp(d=1.2, s=0.35, r=0.06),
         velocity(0.5, contour=0.2, cutoff=0.03), thump(1.5, 0.15)),
    bass("Slap Notch", osc1("saw", 0), osc2("pulse", 12, gain=0.3), sub(0.0), filt("Notch", 700, res=0.4),
         fenv(0.5, d=0.12), amp(d=0.8, s=0.2, r=0.05), velocity(0.4, contour=0.5), thump(3, 0.08)),
    bass("Overdrive Saw", osc1("saw", 0, gain=0.7), osc2("saw", 12, gain=0.25), sub(0.0),
         filt("LP 18dB", 500, res=0.3, drive=0.9), fenv(0.35, d=0.3), thump(5, 0.1)),
    bass("Glide Lead Bass", mono("on", 0.15), osc1("saw", 0), osc2("pulse", 0, fine=-0.06, gain=0.45), sub(0.0),
         filt("LP 24dB", 500, res=0.3), fenv(0.3, d=0.5, s=0.3),
         user_env("osc1+2", blip(peak=0.3, rest=0.5, at=0.02, settle=0.3), 1, speed=16)),
    bass("Hollow Pulse", osc1("pulse", 0, pw=0.2), free_env("pw", 0.4, d=0.3), sub(0.0), filt("LP 24dB", 600, res=0.2),
         fenv(0.25, d=0.3), lfo(1, "pw", "triangle", hz=0.6, amount=0.5),
         user_env("filter", waves(2, 0.0, 1.0), 0.25, speed=4, oneshot=False)),
    bass("Round SV", osc1("saw", 0), osc2("pulse", 0, gain=0.4), sub(0.0), filt("LP SV 24dB", 450, res=0.3),
         fenv(0.3, d=0.3), bloom()),
    bass("Ring Metal", osc1("saw", 0), osc2("sine", 7, gain=0.8), ring(0.45), sub(0.0),
         filt("LP 24dB", 800, res=0.2), fenv(0.3, d=0.3), amp(d=0.9, s=0.4, r=0.06),
         user_env("ringmod", fall(1.0, 0.0, at=0.6), 0.5, speed=16)),
    bass("Crushed Eight Bit", osc1("pulse", 0, pw=0.25), sub(0.0), crush(12), filt("LP 24dB", 1800, res=0.1),
         fenv(0.2, d=0.2), user_env("osc1+2", blip(peak=1.0, rest=0.5, at=0.02, settle=0.06), 12, speed=32)),
    bass("Twin Unison", poly(2), detune(0.9), osc1("saw", 0), osc2("saw", 0, fine=0.1), sub(0.0),
         filt("LP 24dB", 400, res=0.25), fenv(0.35, d=0.35), no_curve()),
    bass("Octave Bounce", osc1("pulse", 0, pw=0.4), osc2("saw", 12, gain=0.5), sub(0.0),
         filt("LP 24dB", 500, res=0.4), fenv(0.4, d=0.2), lfo(2, "osc2", "square", note="1/8", amount=12),
         user_env("filter", fall(1.0, 0.3, at=0.5), 0.2, speed=32)),
    bass("Funk Velocity", osc1("saw", 0), osc2("pulse", 0, gain=0.3), sub(0.0), filt("LP 24dB", 200, res=0.45),
         fenv(0.6, d=0.15, s=0.1), velocity(0.4, contour=1.0, cutoff=0.12), amp(d=1.0, s=0.5, r=0.05),
         punch()),
    bass("Sub Drop", osc1(gain=0.0), osc2("triangle", 0, gain=1.0), sub(0.0), filt("LP 12dB", 400), fenv(0.0),
         free_env("osc2", -5, d=0.5), amp(d=1.5, s=0.6, r=0.15), thump(12, 0.05)),
    bass("Dirty Fifth", osc1("saw", 0), osc2("saw", 7, gain=0.5), sub(0.0), filt("LP 18dB", 450, res=0.25, drive=0.6),
         fenv(0.3, d=0.4), punch()),
    bass("Noise Grit", osc1("saw", 0), osc2("noise", gain=0.12), sub(0.0), filt("LP 24dB", 500, res=0.3),
         fenv(0.35, d=0.25), crackle(0.3), punch()),
    bass("Band Honk", osc1("saw", 0), osc2("pulse", 0, gain=0.5), sub(0.0), filt("BP 12dB", 900, res=0.3),
         fenv(0.25, d=0.3), user_env("filter", fall(1.0, 0.2, at=0.4), 0.25, speed=16)),
    bass("High Pass Click", osc1("pulse", 0, pw=0.35), sub(0.0), osc2("saw", 0, gain=0.6),
         filt("HP 12dB", 120, res=0.3), fenv(0.2, d=0.1), amp(d=0.5, s=0.0, r=0.04), highpass(0.15),
         user_env("osc1+2", blip(peak=1.0, rest=0.5, at=0.01, settle=0.05), 24, speed=32)),
    bass("Portamento Sine", mono("on", 0.35), osc1(gain=0.0), osc2("sine", 0, gain=1.0),
         sub(0.0), filt("LP 6dB", 900), fenv(0.0), wheel(pitch=2),
         user_env("osc1+2", waves(3, 0.4, 0.6), 1, speed=4, oneshot=False)),
    bass("Velo Pick", osc1("saw", 0, gain=0.7), sub(0.0), filt("LP 24dB", 300, res=0.2),
         fenv(0.5, d=0.15, s=0.05), velocity(0.6, contour=0.8, cutoff=0.19), amp(d=0.7, s=0.15, r=0.05),
         thump(2, 0.1)),
    bass("Dub Pressure", osc1(gain=0.0), osc2("sine", 0, gain=1.0), sub(0.0), filt("LP 24dB", 250, res=0.1),
         fenv(0.1, d=0.5), delay(0.15, note="1/8.", repeat=0.3, dark=0.6, thin=0.5),
         user_env("filter", fall(1.0, 0.0, at=0.8, shape="line"), 0.3, speed=8)),
    bass("Ladder Drive Wheel", osc1("saw", 0), osc2("saw", 0, fine=-0.05), sub(0.0),
         filt("LP 24dB", 350, res=0.55, drive=0.7), fenv(0.3, d=0.4), wheel(pitch=0, cutoff=0.3), punch()),
    bass("Vintage Tube", osc1("saw", 0), osc2("pulse", 0, gain=0.45), sub(0.0),
         filt("LP 18dB", 700, res=0.2, drive=0.3), fenv(0.3, d=0.3), crackle(0.15),
         user_env("osc1+2", waves(2, 0.45, 0.55), 0.5, speed=2, oneshot=False)),
    bass("Gated Sub Pump", osc1(gain=0.0), osc2("sine", 0, gain=1.0), sub(0.0), filt("LP 24dB", 500), fenv(0.0),
         user_env("volume", gate("x-x-x-x-x-x-x-x-"), 1.0, speed=4, oneshot=False)),
]
