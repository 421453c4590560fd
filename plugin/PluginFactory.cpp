// The factory function every JUCE format wrapper calls to make the processor.
#include "plugin/PluginFactory.h"

#include "processor/PluginProcessor.h"

namespace
{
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
    lastCreated = new PluginProcessor();
    return lastCreated;
}
