// Value display texts: the same curves the sound uses, so the number shown is the one heard.
#include "editor/ValueDisplay.h"

#include "engine/AudioUtils.h"
#include "engine/DspMath.h"
#include "engine/LfoHandler.h"
#include "processor/ParameterTable.h"

#include <cmath>

namespace ValueDisplay
{
namespace
{
namespace P = ParameterIndex;

// A level of silence the display shows for a gain of 0, whose logarithm has none.
constexpr float kSilenceDecibels = -96.0f;
constexpr float kLongestDelayMs = 4000.0f;
constexpr float kPitchWheelRangeSemitones = 12.0f;
// The transpose steps in semitones; the slight excess over 3 matches how the engine reads a third
// written with six decimals.
constexpr float kTransposeSteps[] = {-12.0f, 0.0f, 12.0f, 24.0f};
constexpr float kTransposeScale = 3.00001f;

float bipolar(float v) { return (v - 0.5f) * 2.0f; }

juce::String decibels(float gain)
{
    const float db = gain > 0.0f ? 20.0f * std::log10(gain) : kSilenceDecibels;
    return juce::String(db, 2) + " dB";
}

juce::String transposeText(float v)
{
    const int k = (int)(v * kTransposeScale);
    return juce::String(k >= 0 && k < 4 ? kTransposeSteps[k] : 0.0f, 2);
}

juce::String lfoRate(float v, bool synced, float bpm)
{
    if (synced)
    {
        float rate = v;
        return juce::String(AudioUtils::getSyncedRateAndGetText(&rate, bpm));
    }
    return juce::String(LfoHandler::freeRateHz(v), 2) + " Hz";
}

juce::String delayTime(float v, bool synced)
{
    // Unlike the LFOs' rates, the delay's note length takes the plain integer part.
    if (synced)
        return juce::String(AudioUtils::getNoteLengthText((int)(v * 17.0f)));
    return juce::String(dsp::exp20Curve(v) * kLongestDelayMs, 2) + " ms";
}
}  // namespace

juce::String getText(int parameterIndex, float v, const Context& context)
{
    switch (parameterIndex)
    {
    case P::osc1tune:
    case P::osc2tune: return juce::String((int)(v * 48.0f - 24.0f));
    case P::osc1finetune:
    case P::osc2finetune:
    case P::oscmastertune: return juce::String(bipolar(v), 4);
    case P::filtercontour: return juce::String(bipolar(v), 2);
    case P::lfo1amount:
    case P::lfo2amount:
    case P::freeadamount:
    {
        const float b = bipolar(v);
        return juce::String(b * b * b, 4);
    }
    case P::osc1volume:
    case P::osc2volume:
    case P::osc3volume: return decibels(dsp::exp20Curve(v));
    case P::volume: return decibels(dsp::exp20Curve(2.0f * v));
    case P::pitchwheelpitch: return juce::String(v * kPitchWheelRangeSemitones, 2);
    case P::transpose: return transposeText(v);
    case P::osc1pw: return juce::String(bipolar(v), 2);
    case P::lfo1rate: return lfoRate(v, context.lfo1Synced, context.bpm);
    case P::lfo2rate: return lfoRate(v, context.lfo2Synced, context.bpm);
    case P::delaytime: return delayTime(v, context.delaySynced);
    case P::delayfeedback:
    {
        const float b = 2.0f * v - 1.0f;
        return juce::String(b * b * b + 1.0f, 2);
    }
    default: return juce::String(v, 2);
    }
}
}  // namespace ValueDisplay
