"""Musical quantities turned into the normalised values a program stores.

Each function inverts the plug-in's reading of one kind of parameter, so recipes can say "a 300 Hz
low-pass that decays in 0.4 s" instead of writing 0.31 and 0.44. The times are those at 44.1 kHz.
Discrete values are checked by reading them back the way the plug-in does, in single precision.
"""
import math
import struct


def f32(x):
    """The float nearest x, as the plug-in holds it."""
    return struct.unpack("f", struct.pack("f", x))[0]


def nearest_step_value(k, n):
    """Step k (1..n) of an n-step parameter that the plug-in reads as the nearest step."""
    assert 1 <= k <= n
    v = (k - 1) / (n - 1)
    assert math.floor(f32(f32(v) * (n - 1)) + 1.5) == k
    return v


# --- discrete parameters ------------------------------------------------------------------------

# A version 1.6 document still writes the filter type on the old ten-entry menu (entry k is k / 9);
# the plug-in moves it to its twelve-entry menu when it reads the bank. The last two types of that
# menu are therefore out of the bank's reach.
FILTER_TYPES = ["LP 24dB", "LP 18dB", "LP 12dB", "LP 6dB", "HP 12dB", "BP 12dB", "Notch",
                "LP SV 24dB", "HP SV 24dB", "BP SV 24dB"]


def filter_type(label):
    k = FILTER_TYPES.index(label)
    v = k / 9
    assert math.floor(f32(f32(v) * 9) + 1.5) - 1 == k
    return v


OSC1_WAVES = ["saw", "pulse", "noise"]
OSC2_WAVES = ["saw", "pulse", "triangle", "sine", "noise"]
LFO_WAVES = ["sine", "triangle", "saw", "square", "s&h", "noise"]
LFO1_DESTINATIONS = ["off", "filter", "osc1", "osc2", "pw", "fm", "lfo2 rate", "osc1+2"]
LFO2_DESTINATIONS = ["off", "filter", "osc1", "osc2", "pan", "volume", "lfo1 rate", "osc1+2"]
FREE_ENV_DESTINATIONS = ["off", "filter", "osc1", "osc2", "pw", "fm"]
USER_ENV_DESTINATIONS = ["off", "filter", "osc1", "osc2", "osc1+2", "fm", "ringmod", "volume"]
USER_ENV_SPEEDS = [1, 2, 4, 8, 16, 32]
GLIDE_MODES = ["off", "auto", "on"]
# Tempo-synced LFO rates, in the order of the plug-in's note-length table.
SYNCED_RATES = ["1/16", "1/8", "1/4", "1/2", "1/1", "2/1",
                "1/16T", "1/8T", "1/4T", "1/2T", "1/1T", "2/1T",
                "1/16.", "1/8.", "1/4.", "1/2.", "1/1.", "2/1."]
# Synced delay times: the same eighteen labels; entry i lasts (7.5, 15, 30, ...)[i] / bpm of the
# four-second line, so "1/4" at 120 bpm is one second (two beats) and "1/16" a quarter second.
SYNCED_DELAYS = SYNCED_RATES


def choice(options, label):
    return nearest_step_value(options.index(label) + 1, len(options))


def lfo_wave(label):
    # The LFO waveform truncates value * 5.000001 instead of taking the nearest step.
    k = LFO_WAVES.index(label)
    v = k / 5
    assert int(f32(f32(v) * f32(5.000001))) == k
    return v


def synced(label, table=SYNCED_RATES):
    # Read as the integer part of value * 17 (+ 0.001 for the LFO rates).
    i = table.index(label)
    for v in (i / 17, (i + 0.01) / 17):
        if int(f32(f32(v) * 17)) == i:
            return v
    raise AssertionError(label)


def voices(count):
    return nearest_step_value(count, 6)


def semitones(st):
    """Coarse tune, -24..24 semitones, read as the integer part (towards zero) of value * 48 - 24."""
    assert -24 <= st <= 24 and st == int(st)
    for v in ((st + 24) / 48, (st + 24 + 0.25 * (1 if st > 0 else -1)) / 48):
        if int(f32(f32(f32(v) * 48) - 24)) == st:
            return v
    raise AssertionError(st)


def transpose(st):
    """Transposition of all voices: the integer part of value * 3.00001 picks -12, 0, +12 or +24."""
    v = {-12: 0.0, 0: 0.5, 12: 0.75, 24: 1.0}[st]
    assert [-12, 0, 12, 24][int(f32(f32(v) * f32(3.00001)))] == st
    return v


# --- continuous parameters ----------------------------------------------------------------------

def bipolar(x):
    """Cubed bipolar depth: the plug-in reads ((v - 0.5) * 2)^3, from -1 to 1."""
    assert -1.0 <= x <= 1.0
    return 0.5 + math.copysign(abs(x) ** (1.0 / 3.0), x) / 2.0


def fine(st):
    """Fine tune and master tune: a linear bipolar reading, -1..+1 semitone."""
    assert -1.0 <= st <= 1.0
    return 0.5 + st / 2.0


def e20_inverse(y):
    """The value whose (20^v - 1) / 19 is y: levels, sustain of the filter envelope, FM."""
    return math.log(19.0 * y + 1.0) / math.log(20.0)


def e8_inverse(y):
    """The value whose (8^v - 1) / 7 is y: the velocity amounts."""
    return math.log(7.0 * y + 1.0) / math.log(8.0)


def level(gain):
    """Oscillator level from its linear gain (0..1)."""
    assert 0.0 <= gain <= 1.0
    return e20_inverse(gain)


def cutoff_hz(hz):
    """The cutoff knob for a low-pass corner near `hz` with no modulation.

    The knob's (8^v - 1) / 7 is squared into the filters' normalised cutoff, of which 1 is about
    22 kHz; the ladder's own tuning moves the real corner by some percent, which does not matter here.
    """
    c = math.sqrt(min(1.0, hz / 22050.0))
    return math.log(7.0 * c + 1.0) / math.log(8.0)


def lfo_rate_hz(hz):
    """Free-running LFO rate: (e^(v * 3 * ln 20 + 0.2) - 1) / 19 Hz, 0.0117 to 514 Hz."""
    v = (math.log(19.0 * hz + 1.0) - 0.2) / (3.0 * math.log(20.0))
    assert 0.0 <= v <= 1.0, hz
    return v


def delay_seconds(seconds):
    """Free delay time: 4 s * ((20^v - 1) / 19 * 0.99 + 0.01), 40 ms to 4 s."""
    t = seconds / 4.0
    return e20_inverse((t - 0.01) / 0.99)


def delay_feedback(gain):
    """Echo feedback from the gain of one repeat: (2v - 1)^3 + 1, so 0.5 is already unity."""
    assert 0.0 <= gain <= 1.0
    x = gain - 1.0
    return (math.copysign(abs(x) ** (1.0 / 3.0), x) + 1.0) / 2.0


def glide_seconds_per_octave(seconds):
    """Portamento time: the pitch moves ((0.11 - 0.1 v)^6 + 1e-8) * 10000 semitones per sample."""
    step = 12.0 / (seconds * 44100.0)
    base = step / 10000.0 - 1e-8
    assert base > 0.0, seconds
    v = (0.11 - base ** (1.0 / 6.0)) / 0.1
    assert 0.0 <= v <= 1.0, seconds
    return v


# --- envelope times -----------------------------------------------------------------------------
# The envelopes move per sample by coefficients built from b = 1 - v / 2 and the rate scale
# rs = 176.4 / 44100: attack A = b^24 * rs * 7 + rs * 0.0003 (times rs * 200 per sample, towards
# 1.04 + v / 2), decay D = b^23 * rs * 7 + rs * 0.0003 and release R = 8 * (b^22 * rs * 2 + rs * 0.0003),
# both falling exponentially towards -rs. Times below are solved from those laws by bisection.

RATE = 44100.0
RS = 176.4 / RATE


def _attack_seconds(v):
    b = 1.0 - 0.5 * v
    k = (b ** 24 * RS * 7.0 + RS * 0.0003) * RS * 200.0
    target = 1.04 + 0.5 * v
    return math.log(1.0 - 1.0 / target) / math.log(1.0 - k) / RATE


def _fall_seconds(coefficient, to_level):
    # From full level to `to_level`, (level + rs) shrinking by (1 - coefficient) per sample.
    return math.log((to_level + RS) / (1.0 + RS)) / math.log(1.0 - coefficient) / RATE


def _decay_seconds(v):
    b = 1.0 - 0.5 * v
    return _fall_seconds(b ** 23 * RS * 7.0 + RS * 0.0003, 0.01)


def _release_seconds(v):
    b = 1.0 - 0.5 * v
    # The first 1 / rs samples fade the release in; they count about half.
    return 0.5 / RS / RATE + _fall_seconds(8.0 * (b ** 22 * RS * 2.0 + RS * 0.0003), 0.01)


def _solve(time_of, seconds, hi=1.0):
    lo = 0.0
    assert time_of(lo) <= seconds <= time_of(hi), seconds
    for _ in range(60):
        mid = (lo + hi) / 2.0
        if time_of(mid) < seconds:
            lo = mid
        else:
            hi = mid
    return round((lo + hi) / 2.0, 4)


def attack(seconds):
    """Attack time from silence to full level (3 ms to 17 s; beyond 0.7 the curve turns back)."""
    return 0.0 if seconds <= 0.0 else _solve(_attack_seconds, max(seconds, _attack_seconds(0.0)), hi=0.7)


def decay(seconds):
    """Decay time from full level down to 1 % (-40 dB) when the sustain is 0 (2 ms to 30 s)."""
    return _solve(_decay_seconds, max(seconds, _decay_seconds(0.0)))


def release(seconds):
    """Release time from full level down to 1 % (about 5 ms to 40 s)."""
    return _solve(_release_seconds, max(seconds, _release_seconds(0.0)))
