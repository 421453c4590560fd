"""Building blocks of a program: each returns the attribute values of one section of the synthesizer.

A recipe is a name and a list of blocks; later blocks override earlier ones, and everything no block
sets keeps its start-up value. Arguments are musical quantities (seconds, hertz, semitones, gains);
bankgen.encode turns them into stored values.
"""
import math

from bankgen import encode as e
from bankgen.attributes import INIT


class Program:
    def __init__(self, name, values, points):
        self.name = name
        self.values = values
        self.points = points

    @property
    def category(self):
        return self.name.split(" ", 1)[0]


class Curve:
    """A user-envelope block: the drawn points plus the settings that make them sound."""

    def __init__(self, points, values):
        self.points = points
        self.values = values


def program(name, *blocks):
    """Every recipe says what its user envelope does: a drawn curve or `no_curve`."""
    values = dict(INIT)
    points = None
    for block in blocks:
        if isinstance(block, Curve):
            points = block.points
            values.update(block.values)
        elif block is None:
            continue
        else:
            values.update(block)
    assert points is not None, f"{name} has no user-envelope block"
    return Program(name, values, points)


def no_curve():
    """For the few programs that keep whatever curve the previous program left (an empty list)."""
    return Curve([], {"envelopeeditordest1": 0.0, "envelopeeditoramount": 0.0})


# --- oscillators --------------------------------------------------------------------------------

def osc1(wave="saw", tune=0, fine=0.0, gain=0.53, pw=0.5, phase=None):
    v = {"osc1waveform": e.choice(e.OSC1_WAVES, wave), "osc1tune": e.semitones(tune), "osc1finetune": e.fine(fine),
         "osc1volume": e.level(gain), "osc1pw": pw}
    if phase is not None:
        v["osc1phase"] = phase
    return v


def osc2(wave="saw", tune=0, fine=0.0, gain=0.53, fm=0.0, phase=None):
    v = {"osc2waveform": e.choice(e.OSC2_WAVES, wave), "osc2tune": e.semitones(tune), "osc2finetune": e.fine(fine),
         "osc2volume": e.level(gain), "osc2fm": e.e20_inverse(fm) if fm > 0 else 0.0}
    if phase is not None:
        v["osc2phase"] = phase
    return v


def fm_source(tune=0):
    """Oscillator 1 only as the frequency source of oscillator 2's FM: a silent oscillator stops
    following the keys, so it runs just below hearing (-66 dB) at `tune` semitones from the note."""
    return osc1("saw", tune, gain=0.001)


def sub(gain):
    """The pulse two octaves below the played note (oscillator 1's default tune is an octave down)."""
    return {"osc3volume": e.level(gain)}


def hard_sync():
    """Oscillators 1 and 2 restart with the sub oscillator, which runs two octaves below the note, so
    a synced voice speaks two octaves down: it is transposed up two octaves to bring it back, and the
    oscillators' tunes count from there (-24 is the note itself, higher tunes brighten the sync)."""
    return {"oscsync": 1.0, "transpose": e.transpose(24)}


def ring(amount):
    return {"ringmodulation": amount}


def crush(levels):
    """Bit crusher: `levels` quantisation steps per unit of the oscillator mix."""
    return {"oscbitcrusher": ((levels - 1) / 65535.0) ** 0.125}


def crackle(amount):
    return {"vintagenoise": amount}


def detune(amount):
    """Per-note pitch scatter, up to 0.25 % of the pitch at 1."""
    return {"detune": amount}


def transpose(st):
    return {"transpose": e.transpose(st)}


def master_tune(st):
    return {"oscmastertune": e.fine(st)}


# --- filter and envelopes -----------------------------------------------------------------------

def filt(kind="LP 24dB", hz=22050.0, res=0.0, drive=0.0, keys=0.0):
    """Filter type, corner, resonance 0..1, drive 0..1 (input gain up to 11) and key follow 0..1."""
    return {"filtertype": e.filter_type(kind), "cutoff": e.cutoff_hz(hz), "resonance": res, "filterdrive": drive,
            "keyfollow": math.sqrt(keys)}


def fenv(amount, a=0.0, d=0.3, s=0.0, r=0.3):
    """Filter envelope: depth -1..1 added to the cutoff sum, attack, decay, release in seconds,
    sustain as a fraction of full depth."""
    return {"filtercontour": e.bipolar(amount), "filterattack": e.attack(a), "filterdecay": e.decay(d),
            "filtersustain": e.e20_inverse(s), "filterrelease": e.release(r)}


def amp(a=0.0, d=1.0, s=1.0, r=0.1):
    """Amplitude envelope: attack, decay (to 1 %), release in seconds; sustain level 0..1."""
    return {"ampattack": e.attack(a), "ampdecay": e.decay(d), "ampsustain": s, "amprelease": e.release(r)}


def free_env(dest, amount, a=0.0, d=0.2):
    """The free attack/decay envelope: a pitch scoop in semitones for osc1/osc2 (amount / 48 of full
    depth), or a depth -1..1 on the filter, pulse width or FM."""
    depth = amount / 48.0 if dest in ("osc1", "osc2") else amount
    return {"freeaddestination": e.choice(e.FREE_ENV_DESTINATIONS, dest), "freeadamount": e.bipolar(depth),
            "freeadattack": e.attack(a), "freeaddecay": e.decay(d)}


# --- modulation ---------------------------------------------------------------------------------

def lfo(n, dest, wave="sine", hz=None, note=None, amount=0.2, phase=0.0, key=False):
    """LFO `n` (1 or 2): rate in Hz or a note length at the host tempo; pitch destinations take
    `amount` in semitones (48 at full depth), the others a depth -1..1."""
    destinations = e.LFO1_DESTINATIONS if n == 1 else e.LFO2_DESTINATIONS
    depth = amount / 48.0 if dest in ("osc1", "osc2", "osc1+2") else amount
    v = {f"lfo{n}destination": e.choice(destinations, dest), f"lfo{n}waveform": e.lfo_wave(wave),
         f"lfo{n}amount": e.bipolar(depth), f"lfo{n}phase": phase, f"lfo{n}keytrigger": 1.0 if key else 0.0}
    if note is not None:
        v.update({f"lfo{n}sync": 1.0, f"lfo{n}rate": e.synced(note)})
    else:
        v.update({f"lfo{n}sync": 0.0, f"lfo{n}rate": e.lfo_rate_hz(hz)})
    return v


def mono(glide="off", time=None):
    """One voice with the held-key stack; `time` is the glide in seconds per octave."""
    v = {"voices": e.voices(1), "portamentomode": e.choice(e.GLIDE_MODES, glide)}
    if time is not None:
        v["portamento"] = e.glide_seconds_per_octave(time)
    return v


def poly(count=6, glide="off", time=None):
    v = mono(glide, time)
    v["voices"] = e.voices(count)
    return v


def velocity(volume=0.0, contour=0.0, cutoff=0.0):
    """How much a soft note is quieter (0..1); how much filter-envelope depth (-1..1 scale) and
    cutoff (normalised, before it is squared) a note at full velocity adds."""
    return {"velocityvolume": volume, "velocitycontour": e.e8_inverse(contour), "velocitycutoff": e.e8_inverse(cutoff)}


def wheel(pitch=2, cutoff=0.0):
    """Pitch-wheel range in semitones (12 at most) and its pull on the cutoff."""
    return {"pitchwheelpitch": pitch / 12.0, "pitchwheelcutoff": cutoff}


def user_env(dest, points, depth, speed=1, oneshot=True, fixed_tempo=False):
    """The drawn envelope on `dest`. Depth: semitones for the pitch destinations (the curve's middle
    is the note itself, its top `depth` above), otherwise 0..1 of the destination's range."""
    amount = depth / 24.0 if dest in ("osc1", "osc2", "osc1+2") else depth
    assert 0.0 < amount <= 1.0
    return Curve(points, {"envelopeeditordest1": e.choice(e.USER_ENV_DESTINATIONS, dest),
                          "envelopeeditoramount": math.sqrt(amount),
                          "envelopeeditorspeed": e.nearest_step_value(e.USER_ENV_SPEEDS.index(speed) + 1, 6),
                          "envelopeoneshot": 1.0 if oneshot else 0.0,
                          "envelopefixtempo": 1.0 if fixed_tempo else 0.0})


# --- master section -----------------------------------------------------------------------------

def volume(v):
    return {"volume": v}


def highpass(v):
    return {"highpass": v}


def chorus(units="1"):
    return {"chorus1enable": 1.0 if "1" in units else 0.0, "chorus2enable": 1.0 if "2" in units else 0.0}


def delay(wet, seconds=None, note=None, repeat=0.4, halve="", dark=0.3, thin=0.2):
    """Stereo echo: free time in seconds or a synced note length, the level of each repeat (0..1),
    `halve` "l" and/or "r" to halve a side, `dark` the high cut and `thin` the low cut of the repeats."""
    v = {"delaywet": wet, "delayfeedback": e.delay_feedback(repeat), "delayhighshelf": dark, "delaylowshelf": thin,
         "delayfactorl": 1.0 if "l" in halve else 0.0, "delayfactorr": 1.0 if "r" in halve else 0.0}
    if note is not None:
        v.update({"delaysync": 1.0, "delaytime": e.synced(note, e.SYNCED_DELAYS)})
    else:
        v.update({"delaysync": 0.0, "delaytime": e.delay_seconds(seconds)})
    return v


def reverb(wet, decay=0.5, predelay=0.0, top=1.0, bottom=0.0):
    """Reverb level (0..1), decay (0..1; 0.5 is about 1.5 s), pre-delay (0..1 of a second, on a
    curve), and the band sent into it: `top` lowers its upper edge, `bottom` raises its lower edge."""
    return {"reverbwet": wet, "reverbdecay": decay, "reverbpredelay": predelay, "reverblowcut": top,
            "reverbhighcut": bottom}
