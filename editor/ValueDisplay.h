// What the footer's value display shows while a knob or slider turns: the value in the unit a
// musician thinks in (decibels, hertz, milliseconds, semitones, a note length or a plain number).
#pragma once

#include <juce_core/juce_core.h>

namespace ValueDisplay
{
// What else the texts depend on, read from the processor at the moment of the change.
struct Context
{
    bool lfo1Synced = false;
    bool lfo2Synced = false;
    bool delaySynced = false;
    float bpm = 120.0f;  // the host tempo last applied
};

// The text for the control bound to `parameterIndex` at the normalised value `value`; a plain
// number for controls without a unit of their own.
juce::String getText(int parameterIndex, float value, const Context& context);
}  // namespace ValueDisplay
