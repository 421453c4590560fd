// Selection box drawing: a translucent rounded background and the selected item's text.
#include "editor/ZemComboBox.h"

ZemComboBox::ZemComboBox(const juce::String& name, PluginProcessor& owner, int index)
    : juce::ComboBox(name)
    , processor(owner)
    , parameterIndex(index)
{
}

// The box's label belongs to juce::ComboBox, which deletes it.
ZemComboBox::~ZemComboBox() = default;

void ZemComboBox::paint(juce::Graphics& g)
{
    g.setColour(juce::Colour(0x33ffffff));
    g.fillRoundedRectangle(0.0f, 1.0f, (float)getWidth(), (float)getHeight() - 2.0f, 4.0f);
    g.setColour(juce::Colour(0xbbffffff));
    g.drawText(getText(), juce::Rectangle<int>(-5, 0, getWidth() + 10, getHeight()),
               juce::Justification::horizontallyCentred, false);
}
