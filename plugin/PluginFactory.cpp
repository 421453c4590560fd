// The factory function every JUCE format wrapper calls to make the processor, and its window.
#include "plugin/PluginFactory.h"

#include "editor/PluginEditor.h"
#include "processor/PluginProcessor.h"

namespace
{
// The processor as the plug-in ships it: with its window, and with parameter ids a format can name.
class PluginWithEditor final : public PluginProcessor
{
public:
    juce::AudioProcessorEditor* createEditor() override { return new PluginEditor(*this); }

    // LV2 makes each id part of a URI and of a Turtle name, which must not start with a digit: JUCE's
    // default, the bare index, gives every parameter an invalid name and hosts then list one. Three
    // digits keep hosts that sort by URI in the plug-in's order. The ids are part of the plug-in's
    // identity and stay as they are. (VST3 numbers its parameters by index; VST2 has no ids.)
    juce::String getParameterID(int index) override { return "p" + juce::String(index).paddedLeft('0', 3); }
};

thread_local PluginProcessor* lastCreated = nullptr;
}  // namespace

PluginProcessor* PluginFactory::takeLastCreated() noexcept
{
    auto* processor = lastCreated;
    lastCreated = nullptr;
    return processor;
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    lastCreated = new PluginWithEditor();
    return lastCreated;
}
