// setParameter: store the value in the program, then convert it into the engine's settings.
#include "processor/PluginProcessor.h"

#include "engine/DspMath.h"
#include "engine/SynthEngine.h"

#include <cmath>

namespace
{
namespace P = ParameterIndex;
using dsp::exp20Curve;
using dsp::exp8Curve;

// Maps 0..1 onto -1..1 linearly: 0 gives -1, 0.5 gives 0 and 1 gives 1.
float bipolar(float v) { return (v - 0.5f) * 2.0f; }
// The bipolar value cubed keeps its sign but flattens the centre, so small offsets from 0.5 do
// little: 0.75 gives 0.5, then 0.125.
float cubic(float v)
{
    const float b = bipolar(v);
    return b * b * b;
}
}  // namespace

// An index outside the table is ignored. The program keeps the raw value as written, out of range
// or NaN included; only the value handed to the engine is limited to 0..1.
void PluginProcessor::setParameter(int index, float value)
{
    if (!ParameterTable::isValidIndex(index))
        return;

    // Hosts write parameters from their own threads while a block renders: the engine's settings
    // change between blocks, never inside one (the audio thread holds this lock for the whole block,
    // and already holds it when a program is applied).
    const juce::ScopedLock lock(getCallbackLock());
    // The editor's tab switches go into every program, so changing program leaves the layout as it
    // is.
    if (ParameterTable::isSharedByAllPrograms(index))
        for (auto& program : programs)
            program.values[(size_t)index] = value;
    else
        programs[(size_t)currentProgram].values[(size_t)index] = value;

    // Counts writes per index, held at 100 so it cannot grow without end. The separate load and
    // store are not one atomic increment; here the callback lock keeps two writers from
    // interleaving them.
    auto& count = changeCounts[(size_t)index];
    count.store(juce::jmin(count.load(std::memory_order_relaxed) + 1, 100), std::memory_order_relaxed);

    applyParameter(index, ParameterTable::limitToRange(value));

    lastTouchedParameter = index;
    // The release store makes the writes above visible to any thread that reads this flag with
    // acquire ordering.
    parametersChanged.store(true, std::memory_order_release);
}

// Expects an engine to exist, since it is dereferenced without a test, and expects v already
// limited to 0..1. The caller holds the callback lock, as setParameter does.
void PluginProcessor::applyParameter(int index, float v)
{
    auto& e = *engine;
    // Runs the given function on each voice of the engine. Per-voice settings are written into
    // every voice, so a newly started note has the same settings as one already playing.
    const auto voices = [&e](auto&& f) { e.forEachVoice(f); };
    // v is within 0..1 here, so every step lies within 1..n and every truncation within its range.
    const int k = ParameterTable::readStep(v, ParameterTable::kParameters[index].reading.steps);

    switch (index)
    {
    case P::volume: e.masterVolume = exp20Curve(2.0f * v); break;
    case P::filtertype:
    {
        // A newly selected filter settles in its voices' tail; writing the type a voice already
        // has leaves the voice as it is (a program change writes every value again).
        bool changed = false;
        voices(
            [k, &changed](SynthVoice& s)
            {
                if (s.filter->type == k)
                    return;
                s.filter->type = k;
                s.idleCount = 0;
                changed = true;
            });
        // Voices are woken only when at least one filter type actually changed.
        if (changed)
            e.wakeVoices();
        break;
    }
    case P::cutoff: e.cutoff = exp8Curve(v); break;
    case P::resonance: voices([v](SynthVoice& s) { s.resonance = v; }); break;
    // Squared, so the low half of the range is finer: 0.5 gives 0.25.
    case P::keyfollow: voices([v](SynthVoice& s) { s.keyFollow = v * v; }); break;
    case P::filtercontour: voices([v](SynthVoice& s) { s.contour = cubic(v); }); break;
    case P::filterattack: voices([v](SynthVoice& s) { s.filter->envelope.setAttack(v); }); break;
    case P::filterdecay: voices([v](SynthVoice& s) { s.filter->envelope.setDecay(v); }); break;
    case P::filtersustain: voices([v](SynthVoice& s) { s.filter->envelope.sustain = exp20Curve(v); }); break;
    case P::filterrelease: voices([v](SynthVoice& s) { s.filter->envelope.setRelease(v); }); break;
    case P::ampattack: voices([v](SynthVoice& s) { s.amplitudeEnvelope->setAttack(v); }); break;
    case P::ampdecay: voices([v](SynthVoice& s) { s.amplitudeEnvelope->setDecay(v); }); break;
    case P::ampsustain: voices([v](SynthVoice& s) { s.amplitudeEnvelope->sustain = v; }); break;
    case P::amprelease: voices([v](SynthVoice& s) { s.amplitudeEnvelope->setRelease(v); }); break;
    case P::osc1volume: voices([v](SynthVoice& s) { s.osc1->gain = exp20Curve(v); }); break;
    case P::osc2volume: voices([v](SynthVoice& s) { s.osc2->gain = exp20Curve(v); }); break;
    case P::osc3volume: voices([v](SynthVoice& s) { s.subOsc->gain = exp20Curve(v); }); break;
    case P::oscmastertune: voices([v](SynthVoice& s) { s.masterTune = bipolar(v); }); break;
    // The cast truncates toward zero, giving whole semitones from -24 to 24: 0.25 gives -12, 0.5
    // gives 0, and 0.26 gives -11.52, which becomes -11.
    case P::osc1tune: voices([v](SynthVoice& s) { s.osc1Tune = (float)(int)(v * 48.0f - 24.0f); }); break;
    case P::osc2tune: voices([v](SynthVoice& s) { s.osc2Tune = (float)(int)(v * 48.0f - 24.0f); }); break;
    case P::osc1finetune: voices([v](SynthVoice& s) { s.osc1Fine = bipolar(v); }); break;
    case P::osc2finetune: voices([v](SynthVoice& s) { s.osc2Fine = bipolar(v); }); break;
    case P::osc1waveform:
    {
        // Step 2 selects pulse, step 3 noise, and step 1 saw.
        const int waveform = k == 2 ? OscWaveform::pulse : (k == 3 ? OscWaveform::noise : OscWaveform::saw);
        voices([waveform](SynthVoice& s) { s.osc1->waveform = waveform; });
        break;
    }
    case P::osc2waveform:
    {
        // Steps 1..5 become waveform numbers 0..4.
        const int waveform = k - 1;
        voices([waveform](SynthVoice& s) { s.osc2->waveform = waveform; });
        break;
    }
    case P::oscsync: voices([v](SynthVoice& s) { s.osc1->syncEnabled = s.osc2->syncEnabled = v > 0.0f; }); break;
    case P::lfo1waveform:
    case P::lfo2waveform:
    {
        // A hair above 5, so that a value written as a rounded decimal of k / 5 still selects shape k.
        LfoHandler& lfo = index == P::lfo1waveform ? static_cast<LfoHandler&>(*e.lfo1) : *e.lfo2;
        // 0.2 gives 1.0000002, which truncates to 1, and 1.0 gives 5.
        lfo.waveform = (int)(v * 5.000001f);
        break;
    }
    case P::lfo1rate: e.lfo1->setRateFromParameter(v, lastBpm); break;
    case P::lfo2rate: e.lfo2->setRateFromParameter(v, lastBpm); break;
    case P::lfo1amount:
        e.lfo1->amount = cubic(v);
        // The magnitude is kept beside the signed amount, so whoever reads it need not compute it
        // again.
        e.lfo1->absoluteAmount = std::fabs(e.lfo1->amount);
        break;
    case P::lfo2amount:
        e.lfo2->amount = cubic(v);
        e.lfo2->absoluteAmount = std::fabs(e.lfo2->amount);
        break;
    case P::lfo1destination: e.lfo1->destination = k; break;
    case P::lfo2destination: e.lfo2->destination = k; break;
    case P::lfo1phase: e.lfo1->startPhase = v; break;
    case P::lfo2phase: e.lfo2->startPhase = v; break;
    case P::osc2fm: voices([v](SynthVoice& s) { s.osc2Fm = exp20Curve(v); }); break;
    case P::osc2phase: voices([v](SynthVoice& s) { s.osc2->setStartPhase(v); }); break;
    case P::osc1pw: voices([v](SynthVoice& s) { s.osc1PulseWidth = v; }); break;
    case P::osc1phase: voices([v](SynthVoice& s) { s.osc1->setStartPhase(v); }); break;
    case P::transpose:
    {
        // A hair above 3, so that 0.333333 (a third written with six decimals) still reaches 0 semitones.
        const float semitones = (float)((int)(v * 3.00001f) * 12 - 12);
        voices([semitones](SynthVoice& s) { s.transpose = semitones; });
        break;
    }
    case P::freeadattack: voices([v](SynthVoice& s) { s.freeEnvelope->envelope.setAttack(v); }); break;
    case P::freeaddecay: voices([v](SynthVoice& s) { s.freeEnvelope->envelope.setDecay(v); }); break;
    case P::freeadamount:
        voices(
            [v](SynthVoice& s)
            {
                s.freeEnvelope->amount = cubic(v);
                s.freeEnvelope->absoluteAmount = std::fabs(s.freeEnvelope->amount);
            });
        break;
    case P::freeaddestination: voices([k](SynthVoice& s) { s.freeEnvelope->destination = k; }); break;
    // The LFO's stored rate is read again through limitedParameter, so switching sync reinterprets
    // the rate the program already holds.
    case P::lfo1sync: e.setLfo1Sync(v, limitedParameter(P::lfo1rate), lastBpm); break;
    case P::lfo1keytrigger: e.lfo1->keyTrigger = v > 0.0f; break;
    case P::lfo2sync: e.setLfo2Sync(v, limitedParameter(P::lfo2rate), lastBpm); break;
    case P::lfo2keytrigger: e.lfo2->keyTrigger = v > 0.0f; break;
    case P::portamento: voices([v](SynthVoice& s) { s.portamento = v; }); break;
    case P::portamentomode:
    {
        voices([k](SynthVoice& s) { s.portamentoMode = k; });
        break;
    }
    case P::velocityvolume: e.velocity.volume = v; break;
    case P::velocitycontour: e.velocity.contour = exp8Curve(v); break;
    case P::velocitycutoff: e.velocity.cutoff = exp8Curve(v); break;
    case P::pitchwheelcutoff: e.pitchWheel.cutoffAmount = v; break;
    case P::pitchwheelpitch: e.pitchWheel.pitchAmount = v; break;
    case P::ringmodulation: voices([v](SynthVoice& s) { s.ringModulation = v; }); break;
    case P::oscbitcrusher:
    {
        // The crusher is off only at exactly 1. Levels truncate v^8 · 65535 + 1, so 0 gives 1
        // level and 0.5 gives 256.996, which becomes 256.
        const bool on = v != 1.0f;
        const float levels = (float)(int)(std::pow(v, 8.0f) * 65535.0f + 1.0f);
        voices(
            [on, levels](SynthVoice& s)
            {
                s.bitCrusherOn = on;
                s.bitCrusherLevels = levels;
            });
        break;
    }
    // Subtracts the curved value, scaled by 0.4, from 0.999, so raising the value lowers the
    // setting passed on.
    case P::highpass: e.setMasterHighPass(0.999f - exp20Curve(v) * 0.4f); break;
    case P::detune: voices([v](SynthVoice& s) { s.detuneAmount = v * v; }); break;
    case P::vintagenoise: voices([v](SynthVoice& s) { s.vintageNoise = v; }); break;
    case P::chorus1enable:
    case P::chorus2enable:
        // Each switch re-reads the other from the program, so the two never drift apart.
        e.chorus->chorus1On = (index == P::chorus1enable ? v : limitedParameter(P::chorus1enable)) > 0.0f;
        e.chorus->chorus2On = (index == P::chorus2enable ? v : limitedParameter(P::chorus2enable)) > 0.0f;
        break;
    case P::reverbwet: e.reverb->setWet(exp20Curve(v)); break;
    case P::reverbdecay: e.reverb->reverb.setDecay((1.0f - exp20Curve(1.0f - v)) * 0.99f); break;
    case P::reverbpredelay: e.reverb->reverb.setPreDelay(exp20Curve(v)); break;
    case P::reverbhighcut: e.reverb->reverb.inputFilterB.setSetting(exp20Curve(v)); break;
    case P::reverblowcut: e.reverb->reverb.inputFilterA.setSetting(exp20Curve(v)); break;
    case P::delaywet: e.delay->setWet(v); break;
    case P::delaytime: e.delay->setTimeValue(v); break;
    case P::delaysync: e.delay->setSync(v > 0.0f); break;
    case P::delayfactorl: e.delay->setHalveLeft(v > 0.0f); break;
    case P::delayfactorr: e.delay->setHalveRight(v > 0.0f); break;
    case P::delayhighshelf: e.delay->setTone(v); break;
    // Maps 0..1 linearly onto 0.979 down to 0.599: 0 gives 0.05 · -0.4 + 0.999.
    case P::delaylowshelf: e.delay->setHighPass((v * 0.95f + 0.05f) * -0.4f + 0.999f); break;
    case P::delayfeedback:
    {
        // Gives feedback 0 at v = 0, 1 at v = 0.5 and 2 at v = 1, and is flat around the centre.
        const float b = 2.0f * v - 1.0f;
        e.delay->setFeedback(b * b * b + 1.0f);
        break;
    }
    case P::panic: e.allNotesOff(); break;
    case P::envelopeeditordest1: e.userEnvelope.destination = k; break;
    case P::envelopeeditorspeed:
    {
        // A limited value always reads as step 1..6 here, so k - 1 stays within the six factors.
        // The envelope is marked dirty so the rebuild timer builds its table again on the message
        // thread.
        static constexpr float factors[] = {1.0f, 2.0f, 4.0f, 8.0f, 16.0f, 32.0f};
        e.envelope->speedFactor = factors[k - 1];
        e.envelope->isDirty = true;
        break;
    }
    // Squared, so 0.5 gives an amount of 0.25.
    case P::envelopeeditoramount: e.userEnvelope.amount = v * v; break;
    case P::envelopeoneshot: e.envelope->isOneShot = v > 0.0f; break;
    case P::envelopefixtempo:
        e.envelope->isFixTempo = v > 0.0f;
        e.envelope->bpm = 120.0f;  // makes the next block apply the timing again
        break;
    case P::envelopeReset:
        // Only a write above 0 resets the points; a write of 0 leaves them as they are.
        if (v > 0.0f)
        {
            e.envelope->initializePoints();
            e.envelope->isDirty = true;
        }
        break;
    // Drive spans 0..10.
    case P::filterdrive: voices([v](SynthVoice& s) { s.filter->drive = v * 10.0f; }); break;
    default: break;  // no engine setting: the value is only stored
    }
}
