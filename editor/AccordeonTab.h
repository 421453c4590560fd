// One collapsible section of the window: a band of the background sheet whose title bar opens and
// closes it. Its toggle state is its open state. It owns the controls placed on it.
#pragma once

#include "editor/ChildOwner.h"

#include <juce_gui_basics/juce_gui_basics.h>

class AccordeonTab : public juce::Button, public ChildOwner
{
public:
    AccordeonTab(juce::Image backgroundSheet, int firstRow);
    ~AccordeonTab() override;

    bool isOpen() const { return getToggleState(); }
    int getCurrentHeight() const { return isOpen() ? openHeight : headerHeight; }

    void mouseDown(const juce::MouseEvent& e) override;

    juce::Image sheet;
    int sourceY;
    int headerHeight = 25;
    int openHeight = 275;

protected:
    void paintButton(juce::Graphics& g, bool isHighlighted, bool isDown) override;

    juce::Component& asComponent() override { return *this; }
};
