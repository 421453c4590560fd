"""The stored attributes of a program, in the order the plug-in writes them, and the start-up values."""

# Attribute order of a program element, as the plug-in itself writes it.
ATTRIBUTE_ORDER = [
    "volume", "filtertype", "cutoff", "resonance", "osc1volume", "osc2volume", "osc3volume",
    "osc1waveform", "osc2waveform", "oscsync", "oscmastertune", "osc1tune", "osc2tune",
    "osc1finetune", "osc2finetune", "portamento", "keyfollow", "filtercontour", "filterattack",
    "filterdecay", "filtersustain", "filterrelease", "ampattack", "ampdecay", "ampsustain",
    "amprelease", "voices", "portamentomode", "lfo1waveform", "lfo2waveform", "lfo1rate",
    "lfo2rate", "lfo1amount", "lfo2amount", "lfo1destination", "lfo2destination", "lfo1phase",
    "lfo2phase", "osc1pw", "osc2fm", "osc1phase", "osc2phase", "transpose", "freeadattack",
    "freeaddecay", "freeadamount", "freeaddestination", "lfo1sync", "lfo1keytrigger", "lfo2sync",
    "lfo2keytrigger", "velocityvolume", "velocitycontour", "velocitycutoff", "pitchwheelcutoff",
    "pitchwheelpitch", "highpass", "detune", "vintagenoise", "ringmodulation", "chorus1enable",
    "chorus2enable", "reverbwet", "reverbdecay", "reverbpredelay", "reverbhighcut", "reverblowcut",
    "oscbitcrusher", "filterdrive", "delaywet", "delaytime", "delaysync", "delayfactorl",
    "delayfactorr", "delayhighshelf", "delaylowshelf", "delayfeedback", "envelopeeditordest1",
    "envelopeeditorspeed", "envelopeeditoramount", "envelopeoneshot", "envelopefixtempo",
    "tab1open", "tab2open", "tab3open", "tab4open",
]
assert len(ATTRIBUTE_ORDER) == 86 and len(set(ATTRIBUTE_ORDER)) == 86

# The start-up sound, program 0: one saw an octave down with the sub oscillator, filter open, organ
# envelope, every effect off.
INIT = {name: 0.0 for name in ATTRIBUTE_ORDER}
INIT.update({
    "volume": 0.408, "cutoff": 1.0, "filtercontour": 0.5, "filtersustain": 1.0, "ampsustain": 1.0,
    "osc1volume": 0.8, "osc3volume": 0.8, "oscmastertune": 0.5, "osc1tune": 0.25, "osc2tune": 0.5,
    "osc1finetune": 0.5, "osc2finetune": 0.5, "lfo1amount": 0.5, "lfo2amount": 0.5, "osc1pw": 0.5,
    "osc1phase": 0.5, "transpose": 0.5, "reverbdecay": 0.5, "reverblowcut": 1.0, "oscbitcrusher": 1.0,
    "delaytime": 0.5, "delayfeedback": 0.5, "tab1open": 1.0, "tab4open": 1.0,
})
