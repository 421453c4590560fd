// A rotary slider drawn from a film strip: one frame per step, from the minimum at the top.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class FilmStripKnob : public juce::Slider
{
public:
    FilmStripKnob(const juce::String& name, juce::Image strip, int frames);
    ~FilmStripKnob() override;

    void paint(juce::Graphics& g) override;

    // The frame the current value shows: truncated, so only the maximum reaches the last frame.
    int getFrameIndex() const;

    juce::Image filmStrip;
    int numFrames;
    int frameWidth;
    int frameHeight;
};
