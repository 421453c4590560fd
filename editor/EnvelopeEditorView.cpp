// Envelope view: fills its ground; the artwork's well shows through a transparent one.
#include "editor/EnvelopeEditorView.h"

EnvelopeEditorView::EnvelopeEditorView(PluginProcessor& owner) : processor(owner) {}

EnvelopeEditorView::~EnvelopeEditorView() { deleteAllChildren(); }

void EnvelopeEditorView::paint(juce::Graphics& g)
{
    g.setColour(backgroundColour);
    g.fillRect(0, 0, viewWidth, viewHeight);
}
