// A vertical slider whose thumb is a picture moved over the printed slot.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class ImageSlider : public juce::Slider
{
public:
    ImageSlider(const juce::String& name, juce::Image thumb, int travelInPixels);
    ~ImageSlider() override;

    void paint(juce::Graphics& g) override;

    // The thumb's top edge for the current value: 0 at the maximum, `travel` at the minimum.
    int getThumbY() const;

    juce::Image thumbImage;
    int travel;
    int thumbWidth;
    int thumbHeight;
};
