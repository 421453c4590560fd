// The footer strip under the tabs: its band of the sheet, with the footer's controls on it.
#pragma once

#include "editor/ChildOwner.h"

#include <juce_gui_basics/juce_gui_basics.h>

class LogoPanel : public juce::Component, public ChildOwner
{
public:
    LogoPanel(juce::Image backgroundSheet, int firstRow, int height);
    ~LogoPanel() override;

    void paint(juce::Graphics& g) override;

    juce::Image sheet;
    int sourceY;
    int stripHeight;

protected:
    juce::Component& asComponent() override { return *this; }
};
