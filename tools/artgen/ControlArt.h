// The pictures of the controls: knob strips, the switch, the slider thumb, the waveform symbols and
// the two preset buttons. Each is drawn at `scale` times its size with the same layout.
#pragma once

#include "tools/artgen/Legend.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace ControlArt
{
enum class Knob
{
    light,
    dark
};

enum class Waveform
{
    sine,
    triangle,
    saw,
    square,
    sampleAndHold,
    noise,
    pulse
};

enum class PresetAction
{
    load,
    save
};

// Frames of 37 x 37 from the minimum (top) to the maximum (bottom), the pointer turning over the
// knob arc of the control table.
juce::Image drawKnobStrip(Knob variant, float scale, Legend& legend);

// Off on top, lit below.
juce::Image drawSwitch(float scale, Legend& legend);

// The fader cap, centred on the thumb's middle row; only its left 40 columns ever show.
juce::Image drawSliderThumb(float scale, Legend& legend);

// One 38 x 23 frame per waveform, in the given order.
juce::Image drawWaveformSymbols(const std::vector<Waveform>& shapes, float scale, Legend& legend);

// Caption bright when off (top frame), dimmed when pressed (bottom frame).
juce::Image drawPresetButton(PresetAction action, float scale, Legend& legend);
}  // namespace ControlArt
