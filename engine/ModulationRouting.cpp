// Where LFO 1, LFO 2 and the free attack/decay envelope act: per-voice contributions, the engine
// output (LFO 2 pan and volume) and the LFOs' modulation of each other's rate.
#include "engine/ModulationRouting.h"

#include <cmath>

namespace modulation
{
namespace
{
// Maps the bipolar LFO value onto 0..1, so -1 gives 0, 0 gives 0.5 and 1 gives 1.
float unipolar(float bipolar) { return (bipolar + 1.0f) * 0.5f; }

// The pitch and filter codes 1 to 4 and 8 mean the same for both LFOs.
void addLfoShared(int destination, float v, float a, VoiceModulation& out)
{
    // Filter adds the unipolar value, so a positive amount only opens the cutoff; pitch uses the
    // bipolar value over 48 semitones, e.g. v 0.5 and amount 0.5 give 12 semitones.
    switch (destination)
    {
    case Lfo1Destination::filter: out.cutoff += unipolar(v) * a; break;
    case Lfo1Destination::osc1: out.osc1Pitch += v * kPitchRangeSemitones * a; break;
    case Lfo1Destination::osc2: out.osc2Pitch += v * kPitchRangeSemitones * a; break;
    case Lfo1Destination::osc1And2:
        out.osc1Pitch += v * kPitchRangeSemitones * a;
        out.osc2Pitch += v * kPitchRangeSemitones * a;
        break;
    default: break;
    }
}
}  // namespace

void addLfo1(const LfoHandler& lfo1, VoiceModulation& out)
{
    const float v = lfo1.value;
    switch (lfo1.destination)
    {
    case Lfo1Destination::pulseWidth: out.pulseWidth += unipolar(v) * std::fabs(lfo1.amount); break;
    case Lfo1Destination::fm: out.fm += unipolar(v) * std::fabs(lfo1.amount); break;
    // Pulse width and FM take the depth's magnitude, so its sign is ignored; codes 1 and 7 add
    // nothing per voice.
    default: addLfoShared(lfo1.destination, v, lfo1.amount, out); break;
    }
}

void addLfo2(const LfoHandler& lfo2, VoiceModulation& out)
{
    // LFO 2's codes 5 to 7 add nothing here; they act through applyLfo2ToOutput and advanceLfos.
    addLfoShared(lfo2.destination, lfo2.value, lfo2.amount, out);
}

void addFreeEnvelope(const FreeEnvelope& envelope, VoiceModulation& out)
{
    const float v = envelope.value;
    const float a = envelope.amount;
    switch (envelope.destination)
    {
    case FreeEnvelopeDestination::filter: out.cutoff += v * a; break;
    case FreeEnvelopeDestination::osc1: out.osc1Pitch += v * kPitchRangeSemitones * a; break;
    case FreeEnvelopeDestination::osc2: out.osc2Pitch += v * kPitchRangeSemitones * a; break;
    case FreeEnvelopeDestination::pulseWidth: out.pulseWidth += v * std::fabs(a); break;
    case FreeEnvelopeDestination::fm: out.fm += v * std::fabs(a); break;
    default: break;
    }
}

void applyLfo2ToOutput(const LfoHandler& lfo2, float& left, float& right)
{
    applyLfo2ToOutput(lfo2, lfo2.value, left, right);
}

void applyLfo2ToOutput(const LfoHandler& lfo2, float v, float& left, float& right)
{
    if (lfo2.destination == Lfo2Destination::volume)
    {
        // With amount 1, v = 1 gives silence and v = -1 leaves the level unchanged; a negative
        // amount raises the gain above 1.
        const float gain = 1.0f - unipolar(v) * lfo2.amount;
        left *= gain;
        right *= gain;
    }
    else if (lfo2.destination == Lfo2Destination::pan)
    {
        const float p = unipolar(v);
        const float depth = std::fabs(lfo2.amount);
        // With depth 1, p = 1 mutes the left channel and p = 0 mutes the right, while the other
        // side stays unchanged.
        left *= 1.0f - p * depth;
        right *= 1.0f - (1.0f - p) * depth;
    }
}

float modulatedRate(const LfoHandler& target, const LfoHandler& modulator, int rateDestination)
{
    float m = 0.0f;
    if (modulator.destination == rateDestination)
    {
        // Cubing keeps the amount's sign; e.g. amount 0.5 and v 0 give depth 0.25, m 0.015625, and
        // a rate 2.5625 times the base.
        const float depth = modulator.amount * unipolar(modulator.value);
        m = depth * depth * depth;
    }
    // Speeding up reaches 101 times the base rate; slowing down at most 1 %.
    return m >= 0.0f ? target.baseRate * (1.0f + 100.0f * m) : target.baseRate * (1.0f + 0.01f * m);
}

void advanceLfos(LfoHandler& lfo1, LfoHandler& lfo2)
{
    // Each rate is set from baseRate every sample, so modulation never accumulates; LFO 2 sees LFO
    // 1's new value, LFO 1 sees LFO 2's previous one.
    lfo1.lfo.setRate(modulatedRate(lfo1, lfo2, Lfo2Destination::lfo1Rate));
    lfo1.process();
    lfo2.lfo.setRate(modulatedRate(lfo2, lfo1, Lfo1Destination::lfo2Rate));
    lfo2.process();
}
}  // namespace modulation
