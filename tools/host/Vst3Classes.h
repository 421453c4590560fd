// The classes a VST3 module's factory declares, read through its own entry point: their ids are
// what hosts store in sessions, so they are printed exactly as the factory gives them.
#pragma once

#include <juce_core/juce_core.h>

#include <vector>

struct Vst3Class
{
    juce::String id;        // the 16 bytes of the class id in hexadecimal, in memory order
    juce::String category;  // "Audio Module Class", "Component Controller Class", ...
    juce::String name;
};

// The module of a .vst3 bundle for this machine, or a non-existing file.
juce::File vst3ModuleInBundle(const juce::File& bundle);

// Empty when the module does not load or has no factory.
std::vector<Vst3Class> readVst3Classes(const juce::File& bundle);
