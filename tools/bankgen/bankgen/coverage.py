"""Which programs use which part of the engine, read back from their stored values.

The generator refuses to write a bank in which some part is used by no program, and prints the
table with --coverage.
"""
import math

from bankgen import encode as e


def _step(v, n):
    return int(math.floor(e.f32(v) * (n - 1) + 1.5)) - 1


def _on(v):
    return v > 0.0


def features(values):
    """The set of feature names a program uses."""
    v = values
    used = set()
    used.add("filter " + e.FILTER_TYPES[int(math.floor(v["filtertype"] * 9 + 1.5)) - 1])
    osc1_on, osc2_on = v["osc1volume"] > 0.0, v["osc2volume"] > 0.0
    if osc1_on:
        used.add("osc1 " + e.OSC1_WAVES[_step(v["osc1waveform"], 3)])
    if osc2_on:
        used.add("osc2 " + e.OSC2_WAVES[_step(v["osc2waveform"], 5)])
    if v["osc3volume"] > 0.0:
        used.add("sub oscillator")
    if v["filterdrive"] > 0.0:
        used.add("drive")
    if _on(v["oscsync"]) and (osc1_on or osc2_on):
        used.add("hard sync")
    if v["osc2fm"] > 0.0 and osc2_on:
        used.add("FM")
    if v["ringmodulation"] > 0.0:
        used.add("ring modulation")
    if v["oscbitcrusher"] != 1.0:
        used.add("bit crusher")
    if v["vintagenoise"] > 0.0:
        used.add("vintage noise")
    if v["keyfollow"] > 0.0:
        used.add("key follow")
    if v["filtercontour"] != 0.5:
        used.add("filter envelope")
    for n, destinations in ((1, e.LFO1_DESTINATIONS), (2, e.LFO2_DESTINATIONS)):
        dest = destinations[_step(v[f"lfo{n}destination"], 8)]
        if dest != "off" and v[f"lfo{n}amount"] != 0.5:
            used.add(f"LFO {n} to {dest}")
            used.add(f"LFO {n} {e.LFO_WAVES[min(5, int(e.f32(v[f'lfo{n}waveform']) * 5.000001))]}")
            if _on(v[f"lfo{n}sync"]):
                used.add(f"LFO {n} synced")
            if _on(v[f"lfo{n}keytrigger"]):
                used.add(f"LFO {n} key trigger")
    dest = e.FREE_ENV_DESTINATIONS[_step(v["freeaddestination"], 6)]
    if dest != "off" and v["freeadamount"] != 0.5:
        used.add(f"free envelope to {dest}")
    dest = e.USER_ENV_DESTINATIONS[_step(v["envelopeeditordest1"], 8)]
    if dest != "off" and v["envelopeeditoramount"] > 0.0:
        used.add(f"user envelope to {dest}")
        used.add("user envelope " + ("one-shot" if _on(v["envelopeoneshot"]) else "looping"))
        used.add(f"user envelope x{e.USER_ENV_SPEEDS[_step(v['envelopeeditorspeed'], 6)]}")
        if _on(v["envelopefixtempo"]):
            used.add("user envelope at fixed tempo")
    voices = _step(v["voices"], 6) + 1
    used.add("mono" if voices == 1 else f"{voices} voices")
    used.add("glide " + e.GLIDE_MODES[_step(v["portamentomode"], 3)])
    if v["velocityvolume"] > 0.0:
        used.add("velocity to volume")
    if v["velocitycontour"] > 0.0 and v["filtercontour"] != 0.5:
        used.add("velocity to filter envelope")
    if v["velocitycutoff"] > 0.0:
        used.add("velocity to cutoff")
    if v["pitchwheelpitch"] > 0.0:
        used.add("pitch wheel to pitch")
    if v["pitchwheelcutoff"] > 0.0:
        used.add("pitch wheel to cutoff")
    transpose = [-12, 0, 12, 24][int(e.f32(v["transpose"]) * 3.00001)]
    if transpose:
        used.add(f"transpose {transpose:+d}")
    if v["detune"] > 0.0:
        used.add("detune")
    if v["oscmastertune"] != 0.5:
        used.add("master tune")
    if v["highpass"] > 0.0:
        used.add("master high-pass")
    if _on(v["chorus1enable"]):
        used.add("chorus 1")
    if _on(v["chorus2enable"]):
        used.add("chorus 2")
    if v["delaywet"] > 0.0:
        used.add("delay " + ("synced" if _on(v["delaysync"]) else "free"))
        if _on(v["delayfactorl"]):
            used.add("delay left halved")
        if _on(v["delayfactorr"]):
            used.add("delay right halved")
    if v["reverbwet"] > 0.0:
        used.add("reverb")
    return used


def required():
    """Every part of the engine the bank must use somewhere."""
    names = {"filter " + t for t in e.FILTER_TYPES}
    names |= {"osc1 " + w for w in e.OSC1_WAVES} | {"osc2 " + w for w in e.OSC2_WAVES}
    names |= {"sub oscillator", "drive", "hard sync", "FM", "ring modulation", "bit crusher", "vintage noise",
              "key follow", "filter envelope", "detune", "master tune", "master high-pass"}
    for n, destinations in ((1, e.LFO1_DESTINATIONS), (2, e.LFO2_DESTINATIONS)):
        names |= {f"LFO {n} to {d}" for d in destinations[1:]}
        names |= {f"LFO {n} {w}" for w in e.LFO_WAVES}
        names |= {f"LFO {n} synced", f"LFO {n} key trigger"}
    names |= {f"free envelope to {d}" for d in e.FREE_ENV_DESTINATIONS[1:]}
    names |= {f"user envelope to {d}" for d in e.USER_ENV_DESTINATIONS[1:]}
    names |= {"user envelope one-shot", "user envelope looping", "user envelope at fixed tempo"}
    names |= {f"user envelope x{s}" for s in e.USER_ENV_SPEEDS}
    names |= {"mono"} | {f"{n} voices" for n in range(2, 7)}
    names |= {"glide " + m for m in e.GLIDE_MODES}
    names |= {"velocity to volume", "velocity to filter envelope", "velocity to cutoff",
              "pitch wheel to pitch", "pitch wheel to cutoff"}
    names |= {"transpose -12", "transpose +12", "transpose +24"}
    names |= {"chorus 1", "chorus 2", "delay free", "delay synced", "delay left halved", "delay right halved",
              "reverb"}
    return names


def table(programs):
    """Feature -> names of the programs that use it."""
    result = {name: [] for name in sorted(required())}
    for p in programs:
        for f in features(p.values):
            result.setdefault(f, []).append(p.name)
    return result
