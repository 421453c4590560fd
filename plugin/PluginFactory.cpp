// The factory function every JUCE format wrapper calls to make the processor, and its window.
#include "plugin/PluginFactory.h"

#include "editor/PluginEditor.h"
#include "processor/PluginProcessor.h"

namespace
{
// The processor as the plug-in ships it: with its window.
class PluginWithEditor final : public PluginProcessor
{
public:
    juce::AudioProcessorEditor* createEditor() override { return new PluginEditor(*this); }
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
