// Where the plug-in's builds are, one per format, for the tests that run them all.
#pragma once

#include <juce_core/juce_core.h>

// The VST3 bundle around the built module: ZEM-Quorveline.vst3/Contents/x86_64-linux/ZEM-Quorveline.so.
inline juce::String vst3Bundle()
{
    return juce::File(QUORVELINE_VST3_MODULE)
        .getParentDirectory()
        .getParentDirectory()
        .getParentDirectory()
        .getFullPathName();
}

// The path the host tool loads each format's build from: "VST2", "VST3" or "LV2".
inline juce::String pluginBuild(const juce::String& format)
{
    if (format == "VST3")
        return vst3Bundle();
    if (format == "LV2")
        return QUORVELINE_LV2_BUNDLE;
    return QUORVELINE_PLUGIN_BINARY;
}
