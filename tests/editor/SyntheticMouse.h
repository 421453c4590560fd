// Mouse events made up for components that are not on a screen: a press, drag steps and a release
// delivered to a component's own handlers, as JUCE's mouse dispatch would deliver them.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class SyntheticMouse
{
public:
    explicit SyntheticMouse(juce::Component& target) : component(target) {}

    void press(juce::Point<int> at, int clicks = 1)
    {
        downAt = at.toFloat();
        downTime = juce::Time::getCurrentTime();
        dragged = false;
        component.mouseDown(make(downAt, clicks));
    }
    void drag(juce::Point<int> to)
    {
        dragged = true;
        component.mouseDrag(make(to.toFloat(), 1));
    }
    void release(juce::Point<int> at) { component.mouseUp(make(at.toFloat(), 1)); }
    void doubleClick(juce::Point<int> at) { component.mouseDoubleClick(make(at.toFloat(), 2)); }
    void exit(juce::Point<int> at) { component.mouseExit(make(at.toFloat(), 0)); }

    // A press and release on the spot.
    void click(juce::Point<int> at)
    {
        press(at);
        release(at);
    }

private:
    juce::MouseEvent make(juce::Point<float> at, int clicks) const
    {
        return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), at,
                                juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier), 1.0f, 0.0f, 0.0f, 0.0f,
                                0.0f, &component, &component, juce::Time::getCurrentTime(), downAt, downTime, clicks,
                                dragged);
    }

    juce::Component& component;
    juce::Point<float> downAt;
    juce::Time downTime;
    bool dragged = false;
};
