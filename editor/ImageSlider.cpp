// Image slider: the thumb picture drawn at the height of the value, clipped to the component.
#include "editor/ImageSlider.h"

#include "editor/SliderPosition.h"

ImageSlider::ImageSlider(const juce::String& name, juce::Image thumb, int travelInPixels)
    : juce::Slider(name)
    , thumbImage(std::move(thumb))
    , travel(travelInPixels)
    , thumbWidth(thumbImage.getWidth())
    , thumbHeight(thumbImage.getHeight())
{
}

// The slider has no text box, so it has no children to delete.
ImageSlider::~ImageSlider() = default;

int ImageSlider::getThumbY() const { return (int)((1.0 - getSliderProportion(*this)) * travel); }

void ImageSlider::paint(juce::Graphics& g)
{
    g.drawImage(thumbImage, 0, getThumbY(), thumbWidth, thumbHeight, 0, 0, thumbWidth, thumbHeight);
}
