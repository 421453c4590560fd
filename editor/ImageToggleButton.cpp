// Image toggle button: off frame on top, on frame below; momentary buttons release after 200 ms.
#include "editor/ImageToggleButton.h"

ImageToggleButton::ImageToggleButton(juce::Image strip, bool momentary)
    : juce::Button("Toggle Button")
    , filmStrip(std::move(strip))
    , isMomentary(momentary)
    , frameWidth(filmStrip.getWidth())
    , frameHeight(filmStrip.getHeight() / 2)
{
    setClickingTogglesState(true);
}

ImageToggleButton::~ImageToggleButton() { stopTimer(); }

void ImageToggleButton::clicked()
{
    // A second click within the hold time would toggle it off: keep it lit and restart the hold.
    if (isMomentary)
    {
        setToggleState(true, juce::dontSendNotification);
        startTimer(kMomentaryMilliseconds);
    }
}

void ImageToggleButton::paintButton(juce::Graphics& g, bool, bool)
{
    const int frame = getToggleState() ? 1 : 0;
    g.drawImage(filmStrip, 0, 0, getWidth(), getHeight(), 0, frame * frameHeight, frameWidth, frameHeight);
}

void ImageToggleButton::timerCallback()
{
    // Listeners hear only the press: the release is the button's own business.
    stopTimer();
    setToggleState(false, juce::dontSendNotification);
    repaint();
}
