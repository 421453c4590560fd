// Film-strip knob: picks the frame for the value and draws it over the whole component.
#include "editor/FilmStripKnob.h"

#include "editor/SliderPosition.h"

FilmStripKnob::FilmStripKnob(const juce::String& name, juce::Image strip, int frames)
    : juce::Slider(name)
    , filmStrip(std::move(strip))
    , numFrames(frames)
    , frameWidth(filmStrip.getWidth())
    , frameHeight(frames > 0 ? filmStrip.getHeight() / frames : 0)
{
}

// The knob has no text box, so it has no children to delete.
FilmStripKnob::~FilmStripKnob() = default;

int FilmStripKnob::getFrameIndex() const { return (int)((double)(numFrames - 1) * getSliderProportion(*this)); }

void FilmStripKnob::paint(juce::Graphics& g)
{
    g.drawImage(filmStrip, 0, 0, getWidth(), getHeight(), 0, getFrameIndex() * frameHeight, frameWidth, frameHeight);
}
