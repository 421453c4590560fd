// An on/off button drawn from two stacked frames; a momentary one switches itself off again.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class ImageToggleButton : public juce::Button, private juce::Timer
{
public:
    ImageToggleButton(juce::Image strip, bool momentary);
    ~ImageToggleButton() override;

    static constexpr int kMomentaryMilliseconds = 200;

    juce::Image filmStrip;
    bool isMomentary;
    int frameWidth;
    int frameHeight;

protected:
    using juce::Button::clicked;
    void clicked() override;
    void paintButton(juce::Graphics& g, bool isHighlighted, bool isDown) override;

private:
    void timerCallback() override;
};
