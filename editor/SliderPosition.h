// Where a slider's value lies in its range, as the picture-driven sliders draw it.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// (value - minimum) / (maximum - minimum) in double precision; 0 for an empty range.
inline double getSliderProportion(const juce::Slider& slider)
{
    const double span = slider.getMaximum() - slider.getMinimum();
    return span > 0.0 ? (slider.getValue() - slider.getMinimum()) / span : 0.0;
}
