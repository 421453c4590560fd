// What every harness shares: JUCE alive for the whole run, a processor that takes the fuzzed input
// and a second one that checks that nothing was lost.
#pragma once

#include "processor/PluginProcessor.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace fuzzing
{
// The plug-in's output never leaves this bound (tests/plugin/HostileHostTest.cpp says why).
constexpr float kOutputBound = 2048.0f;

// JUCE's message manager and the processors live for the whole run: a processor reads its
// 256-program factory bank when it is made, which would cost more than most inputs.
struct Fixture
{
    juce::ScopedJuceInitialiser_GUI juce;
    PluginProcessor processor;
    PluginProcessor witness;
};

inline Fixture& fixture()
{
    static auto* instance = new Fixture();  // never destroyed: libFuzzer ends the process by exit()
    return *instance;
}

[[noreturn]] inline void fail(const char* what)
{
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

// Nothing lost: what the processor saves after taking an input is a document that a fresh
// instance restores and saves back byte for byte. The witness stands in for a fresh instance: a
// state overwrites all of program 0 and selects it, and only the controller map, which a restore
// adds to, carries over from earlier inputs, so it is emptied first.
inline void expectStateSurvives(PluginProcessor& processor)
{
    juce::MemoryBlock saved;
    processor.getStateInformation(saved);
    if (saved.getSize() < 9 || static_cast<const char*>(saved.getData())[saved.getSize() - 1] != 0)
        fail("the saved state is not a chunk");
    auto root = juce::AudioProcessor::getXmlFromBinary(saved.getData(), (int)saved.getSize());
    if (root == nullptr || !root->hasTagName("zem"))
        fail("the saved state holds no document");

    auto& witness = fixture().witness;
    for (auto& program : witness.programs)
        program.controllerMap.fill(0);
    witness.setStateInformation(saved.getData(), (int)saved.getSize());
    juce::MemoryBlock again;
    witness.getStateInformation(again);
    if (again != saved)
    {
        std::fprintf(stderr, "saved:    %s\nrestored: %s\n",
                     juce::String::fromUTF8(static_cast<const char*>(saved.getData()) + 8).toRawUTF8(),
                     juce::String::fromUTF8(static_cast<const char*>(again.getData()) + 8).toRawUTF8());
        fail("the saved state does not restore into a fresh instance unchanged");
    }
}

// The current program must stay a valid index whatever an input asked for.
inline void expectValidProgram(PluginProcessor& processor)
{
    if (!juce::isPositiveAndBelow(processor.getCurrentProgram(), kNumPrograms))
        fail("the current program is no valid index");
}
}  // namespace fuzzing
