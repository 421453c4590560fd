// The drawing surface of the user envelope in the third tab. For now it holds its place and its
// colours; the curve, the points and the mouse editing draw into it.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class PluginProcessor;

class EnvelopeEditorView : public juce::Component
{
public:
    explicit EnvelopeEditorView(PluginProcessor& owner);
    ~EnvelopeEditorView() override;

    void paint(juce::Graphics& g) override;

    PluginProcessor& processor;
    int viewWidth = 540;
    int viewHeight = 200;
    juce::Colour backgroundColour{0xff0a0a0a};
    juce::Colour curveColour{0xff6464ff};
};
