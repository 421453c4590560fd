"""Sequenced and arpeggiated: held chords that play rhythms by themselves at the host tempo, from
drawn gates, drawn pitch steps, synced LFOs and synced echoes."""
from bankgen.blocks import (amp, chorus, crush, delay, detune, fenv, filt, fm_source, lfo, mono, osc1, osc2, poly,
                            program, reverb, ring, sub, user_env)
from bankgen.curves import arpeggio, gate, ramp_loop, rise, steps, swell

PREFIX = "SQ"
TITLE = "Sequenced and arpeggiated"
ABOUT = "Hold a chord: the rhythm comes from the host tempo (drawn gates and steps, synced LFOs and echoes)."


def seq(name, *blocks):
    return program(f"{PREFIX} {name}", poly(6), osc1("saw", 0), sub(0.0), amp(a=0.002, d=1.0, s=1.0, r=0.15),
                   filt("LP 24dB", 1500, res=0.3), fenv(0.1, d=0.3), *blocks)


def gated(pattern, speed=4, **kwargs):
    """A drawn volume gate, one bar long at speed 4."""
    return user_env("volume", gate(pattern, **kwargs), 1.0, speed=speed, oneshot=False)


PROGRAMS = [
    seq("Trance Gate", osc2("saw", 0, fine=0.1), chorus("1"), gated("x-x-xx-xx-x-xx-x")),
    seq("Sixteenth Chop", osc1("pulse", 0, pw=0.4), osc2("saw", 12, gain=0.3), gated("xxx-xxx-xx-xxx-x"),
        delay(0.2, note="1/16", repeat=0.3, halve="r")),
    seq("Arp Up Octaves", mono(), osc2("pulse", 0, gain=0.4), filt("LP 24dB", 2000, res=0.35),
        user_env("osc1+2", arpeggio([0, 12, 24, 12], 24), 24, speed=16, oneshot=False)),
    seq("Arp Minor Seventh", poly(3), osc1("pulse", 0, pw=0.3), filt("LP 24dB", 1800, res=0.3),
        user_env("osc1+2", arpeggio([0, 3, 7, 10, 12, 10, 7, 3], 12), 12, speed=4, oneshot=False),
        delay(0.2, note="1/8.", repeat=0.3)),
    seq("Filter Steps", osc2("saw", 0, fine=0.08), filt("LP 24dB", 300, res=0.55),
        user_env("filter", steps([0.0, 0.6, 0.2, 1.0, 0.1, 0.8, 0.3, 0.5], edge=0.01), 0.35, speed=4,
                 oneshot=False)),
    seq("Synced Wobble", osc2("pulse", 0, gain=0.5), filt("LP 24dB", 200, res=0.5, drive=0.3),
        lfo(1, "filter", "sine", note="1/8T", amount=0.45, key=True), user_env("filter", swell(0.0, 1.0, 0.5), 0.1,
                                                                             speed=4, oneshot=False)),
    seq("Random Steps", osc1("pulse", 0, pw=0.35), filt("LP 24dB", 600, res=0.5),
        lfo(1, "filter", "s&h", note="1/16", amount=0.4), gated("x-xxx-xxx-xxx-xx", speed=4)),
    seq("Square Pulse Gate", osc2("triangle", 12, gain=0.5), lfo(2, "volume", "square", note="1/8", amount=1.0),
        filt("LP 24dB", 1200), user_env("filter", rise(0.0, 1.0, at=1.0), 0.45, speed=2)),
    seq("Ping Pong Gate", osc2("saw", 0, fine=0.06), gated("x---x---x---x-x-"),
        delay(0.35, note="1/8", repeat=0.45, halve="l", dark=0.3)),
    seq("Offbeat Pump", osc2("saw", 0, fine=0.1), detune(0.5),
        user_env("volume", steps([0.1, 1.0, 0.1, 1.0, 0.1, 1.0, 0.1, 1.0], edge=0.04, shape="ease"), 1.0, speed=4,
                 oneshot=False)),
    seq("Acid Sequence", mono("auto", 0.05), osc1("saw", 0, gain=0.8), filt("LP 24dB", 400, res=0.85, drive=0.4),
        fenv(0.3, d=0.2), lfo(1, "filter", "saw", note="1/8", amount=-0.35), user_env("osc1+2", arpeggio([-12, 0, 0, 12, -12, 3, 0, 7], 12), 12, speed=4,
                                   oneshot=False)),
    seq("Bouncing FM", fm_source(), osc2("sine", 0, gain=0.9, fm=0.02),
        user_env("fm", ramp_loop(1.0, 0.0, shape="fast"), 0.5, speed=16, oneshot=False), filt("LP 24dB", 6000)),
    seq("Ring Rhythm", osc2("sine", 12, gain=0.8), ring(0.2),
        user_env("ringmod", gate("x-x-xx-x-x-xx-x-"), 0.8, speed=4, oneshot=False)),
    seq("Tempo Sweep", osc2("saw", 7, gain=0.4), filt("LP 24dB", 250, res=0.6),
        user_env("filter", rise(0.0, 1.0, at=0.9, shape="ease"), 0.4, speed=4, oneshot=True),
        lfo(1, "filter", "triangle", note="1/16", amount=0.1)),
    seq("Fixed Tempo Gate", osc1("pulse", 0, pw=0.5), osc2("pulse", 7, gain=0.3),
        user_env("volume", gate("x-xx-x-xx-xx-x-x"), 1.0, speed=4, oneshot=False, fixed_tempo=True)),
    seq("Dotted Echo Chords", osc2("pulse", 0, gain=0.4), gated("x--x--x-x-------"),
        delay(0.45, note="1/8.", repeat=0.55, halve="", dark=0.35, thin=0.3)),
    seq("Halved Stereo Echo", osc1("pulse", 0, pw=0.3), gated("x-------x-------"),
        delay(0.4, note="1/4", repeat=0.5, halve="lr", dark=0.3)),
    seq("Glitch Crush", osc1("pulse", 0, pw=0.2), crush(6), lfo(1, "osc1", "s&h", note="1/16", amount=12),
        gated("xx-x-xxx-x-xx-xx")),
    seq("Lfo Rate Ramp", osc2("saw", 0, fine=0.08), filt("LP 24dB", 500, res=0.4),
        lfo(1, "filter", "sine", note="1/4", amount=0.35), lfo(2, "lfo1 rate", "saw", note="1/1", amount=0.4),
        user_env("filter", swell(0.0, 1.0, 0.5), 0.1, speed=2, oneshot=False)),
    seq("Triplet Gate", osc1("pulse", 0, pw=0.3), osc2("triangle", 12, gain=0.5), filt("LP 12dB", 2500, res=0.2),
        chorus("2"), gated("x-xx-xx-xx-x")),
    seq("Pitch Sequence", mono(), osc2("saw", 0, fine=0.05), filt("LP 24dB", 1200, res=0.4),
        user_env("osc1+2", arpeggio([0, 0, 7, 0, 10, 0, 5, 3], 12), 12, speed=4, oneshot=False)),
    seq("Keyed Lfo Pluck", osc1("pulse", 0, pw=0.4), filt("LP 24dB", 400, res=0.4),
        lfo(1, "filter", "saw", note="1/16", amount=-0.4, key=True), gated("x-x-x-x-x-x-x-x-")),
    seq("Sequenced Bass Line", mono("auto", 0.04), osc1("saw", 0), osc2("sine", 0, gain=0.5),
        filt("LP 24dB", 500, res=0.5), fenv(0.4, d=0.15), lfo(1, "filter", "saw", note="1/8", amount=-0.3),
        user_env("osc1+2", arpeggio([0, 0, 12, 0, 7, 0, 10, 12], 12), 12, speed=4, oneshot=False)),
    seq("Pad Chopper", amp(a=0.3, d=2.0, s=1.0, r=0.5), osc2("saw", 0, fine=0.12), chorus("12"), reverb(0.3, 0.6),
        gated("x-x-x-x-x-x-x-x-x-x-x-x-x-x-x-x-", edge=0.002)),
]
