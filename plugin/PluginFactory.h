// Where the plug-in's processor is made, for the format glue that needs to reach it.
#pragma once

class PluginProcessor;

namespace PluginFactory
{
// The processor most recently made on the calling thread by the format wrapper's factory call, or
// nullptr. A format entry reads it right after the wrapper returns, to find its own instance.
PluginProcessor* takeLastCreated() noexcept;
}  // namespace PluginFactory
