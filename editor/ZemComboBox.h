// A selection box that paints itself as a soft pill with centred text and no arrow.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class PluginProcessor;

class ZemComboBox : public juce::ComboBox
{
public:
    ZemComboBox(const juce::String& name, PluginProcessor& owner, int index);
    ~ZemComboBox() override;

    void paint(juce::Graphics& g) override;

    PluginProcessor& processor;
    int parameterIndex;
};
