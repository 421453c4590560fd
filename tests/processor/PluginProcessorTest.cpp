// What the host sees of a fresh processor: parameters, programs, buses and their edge cases.
#include "processor/PluginProcessor.h"
#include "engine/SynthEngine.h"
#include "tests/support/StartUpProgram.h"

#include <gtest/gtest.h>

#include <climits>

namespace P = ParameterIndex;

TEST(PluginProcessor, FreshProcessorHasTheStartUpProgram)
{
    PluginProcessor processor;
    EXPECT_EQ(processor.getName(), "ZEM-Quorveline");
    EXPECT_EQ(processor.getNumPrograms(), 256);
    EXPECT_EQ(processor.getCurrentProgram(), 0);
    EXPECT_TRUE(processor.programChangePending);
    // 92 parameters are visible to the host, against 256 programs. Every start-up value is checked
    // against the test support's startup table.
    EXPECT_EQ(processor.getNumParameters(), 92);

    for (int i = 0; i < kNumParameters; ++i)
        EXPECT_FLOAT_EQ(processor.getParameter(i), startup::value(i)) << "index " << i;
}

// Every index of the table with a name shows it, except the four stored-only tab switches.
TEST(PluginProcessor, HostSeesTheNamesOfTheTable)
{
    PluginProcessor processor;
    int named = 0;
    for (int i = 0; i < kNumParameters; ++i)
        named += processor.getParameterName(i).isNotEmpty() ? 1 : 0;
    EXPECT_EQ(named, 82);

    // The ten unnamed indices of the 92 leave the 82 counted above.
    for (int i : {0, 69, 70, 76, 77, 78, 79, 80, 90, 91})
        EXPECT_TRUE(processor.getParameterName(i).isEmpty()) << i;
    EXPECT_EQ(processor.getParameterName(P::envelopeeditordest1), "envelopeeditordest1");
    EXPECT_EQ(processor.getParameterName(P::delayfeedback), "delayfeedback");
}

TEST(PluginProcessor, TextsHaveTwoDecimalsForEveryKindOfParameter)
{
    PluginProcessor processor;
    // The default volume of 0.408 shows as 0.41. Stepped parameters such as voices and filtertype
    // also show their stored value with two decimals.
    EXPECT_EQ(processor.getParameterText(P::volume), "0.41");
    EXPECT_EQ(processor.getParameterText(P::cutoff), "1.00");
    processor.setParameter(P::voices, 0.2f);
    EXPECT_EQ(processor.getParameterText(P::voices), "0.20");
    processor.setParameter(P::filtertype, 0.5f);
    EXPECT_EQ(processor.getParameterText(P::filtertype), "0.50");
}

TEST(PluginProcessor, OutOfRangeIndicesAreIgnoredAndReadAsEmpty)
{
    PluginProcessor processor;
    // 92 is one past the last parameter, 256 is the program count, and INT_MAX and INT_MIN are the
    // extremes of int.
    for (int index : {-1, 92, 256, INT_MAX, INT_MIN})
    {
        EXPECT_TRUE(processor.getParameterName(index).isEmpty()) << index;
        EXPECT_EQ(processor.getParameter(index), 0.0f) << index;
        EXPECT_TRUE(processor.getParameterText(index).isEmpty()) << index;
        EXPECT_EQ(processor.getParameterDefaultValue(index), 0.0f) << index;
        processor.setParameter(index, 0.7f);
        // lastTouchedParameter stays at its start value of 0, so an ignored write records nothing.
        EXPECT_EQ(processor.lastTouchedParameter, 0) << index;
    }
    for (int index : {-1, 256, 300, INT_MAX})
    {
        EXPECT_EQ(processor.getProgramName(index), "Invalid") << index;
        processor.changeProgramName(index, "x");
        // The flag is cleared first, so the check below shows that an invalid index neither
        // selects a program nor flags a change.
        processor.programChangePending = false;
        processor.setCurrentProgram(index);
        EXPECT_EQ(processor.getCurrentProgram(), 0) << index;
        EXPECT_FALSE(processor.programChangePending) << index;
    }
}

TEST(PluginProcessor, ProgramSelectionReadsTheNewValuesAtOnceAndDefersTheSound)
{
    PluginProcessor processor;
    processor.programs[3].values[P::volume] = 0.9f;
    // The flag is cleared so the next check shows that setCurrentProgram raised it.
    processor.programChangePending = false;

    processor.setCurrentProgram(3);
    EXPECT_EQ(processor.getCurrentProgram(), 3);
    EXPECT_TRUE(processor.programChangePending);
    // getParameter already reads the new program's value, while the sound change is only flagged.
    EXPECT_FLOAT_EQ(processor.getParameter(P::volume), 0.9f);

    // Selecting the current program again re-applies it.
    processor.programChangePending = false;
    processor.setCurrentProgram(3);
    EXPECT_TRUE(processor.programChangePending);
}

TEST(PluginProcessor, ProgramNamesShowStalkingAsWtfButStoreItUnchanged)
{
    PluginProcessor processor;
    processor.changeProgramName(7, "Stalking the Stalking");
    // The displayed name replaces every "Stalking" with "WTF". The stored name and the saved
    // document keep the original.
    EXPECT_EQ(processor.getProgramName(7), "WTF the WTF");
    EXPECT_EQ(processor.programs[7].name, "Stalking the Stalking");

    processor.setCurrentProgram(7);
    juce::MemoryBlock chunk;
    processor.getStateInformation(chunk);
    const auto xml = juce::String::fromUTF8(static_cast<const char*>(chunk.getData()) + 8, (int)chunk.getSize() - 9);
    EXPECT_TRUE(xml.contains("programname=\"Stalking the Stalking\""));

    processor.changeProgramName(7, "stalking");  // the replacement is case-sensitive
    EXPECT_EQ(processor.getProgramName(7), "stalking");
}

TEST(PluginProcessor, DefaultValuesFollowProgramZero)
{
    PluginProcessor processor;
    // The default value is read from program 0, whichever program is current: writing volume in
    // program 4 leaves it, and changing program 0 moves it.
    EXPECT_FLOAT_EQ(processor.getParameterDefaultValue(P::volume), 0.408f);
    processor.setCurrentProgram(4);
    processor.setParameter(P::volume, 0.1f);
    EXPECT_FLOAT_EQ(processor.getParameterDefaultValue(P::volume), 0.408f);
    processor.programs[0].values[P::volume] = 0.25f;
    EXPECT_FLOAT_EQ(processor.getParameterDefaultValue(P::volume), 0.25f);
}

TEST(PluginProcessor, TabSwitchesAreSharedByAllPrograms)
{
    PluginProcessor processor;
    processor.setCurrentProgram(5);
    // tab3open, written while program 5 is current, lands in every program's values.
    processor.setParameter(P::tab3open, 1.0f);
    for (const auto& program : processor.programs)
        EXPECT_EQ(program.values[P::tab3open], 1.0f);

    // Any other parameter changes the current program only.
    const float neighbour = processor.programs[4].values[P::resonance];
    processor.setParameter(P::resonance, neighbour + 0.3f);
    EXPECT_FLOAT_EQ(processor.programs[5].values[P::resonance], neighbour + 0.3f);
    EXPECT_FLOAT_EQ(processor.programs[4].values[P::resonance], neighbour);
}

TEST(PluginProcessor, OnlyTheCommandParametersActOnRepeatedWrites)
{
    // The host layer passes a write of the value already held only to these.
    for (int index = -1; index <= kNumParameters; ++index)
    {
        const bool command =
            index == P::panic || index == P::envelopeReset || index == P::presetLoad || index == P::presetSave;
        EXPECT_EQ(ParameterTable::isCommand(index), command) << index;
    }
}

TEST(PluginProcessor, ValuesAreStoredUnclampedAndCountedUpToOneHundred)
{
    PluginProcessor processor;
    // 1.5 is above 1 and is stored as given, not clamped.
    processor.setParameter(P::cutoff, 1.5f);
    EXPECT_FLOAT_EQ(processor.getParameter(P::cutoff), 1.5f);
    EXPECT_EQ(processor.lastTouchedParameter, P::cutoff);

    // All 150 identical writes are counted at this layer, and the counter stops at 100.
    for (int i = 0; i < 150; ++i)
        processor.setParameter(P::resonance, 0.5f);
    EXPECT_EQ(processor.changeCounts[P::resonance], 100);
    EXPECT_EQ(processor.changeCounts[P::cutoff], 1);
}

TEST(PluginProcessor, StereoOutputWithStereoOrNoInput)
{
    PluginProcessor processor;
    EXPECT_EQ(processor.getBus(true, 0)->getName(), "Input");
    EXPECT_EQ(processor.getBus(false, 0)->getName(), "Output Master");
    EXPECT_EQ(processor.getTotalNumInputChannels(), 2);
    EXPECT_EQ(processor.getTotalNumOutputChannels(), 2);
    EXPECT_EQ(processor.getOutputChannelName(0), "1");
    EXPECT_EQ(processor.getOutputChannelName(1), "2");
    EXPECT_EQ(processor.getInputChannelName(1), "2");
    EXPECT_TRUE(processor.isOutputChannelStereoPair(0));

    const auto stereo = juce::AudioChannelSet::stereo();
    const auto mono = juce::AudioChannelSet::mono();
    const auto none = juce::AudioChannelSet::disabled();
    struct Case
    {
        juce::AudioChannelSet in, out;
        bool supported;
    };
    // Stereo output is required. Input may be stereo or disabled. Mono on either side is refused.
    for (const auto& c : {Case{stereo, stereo, true}, Case{none, stereo, true}, Case{mono, stereo, false},
                          Case{stereo, mono, false}, Case{stereo, none, false}})
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add(c.in);
        layout.outputBuses.add(c.out);
        EXPECT_EQ(processor.isBusesLayoutSupported(layout), c.supported)
            << c.in.getDescription() << " -> " << c.out.getDescription();
    }
}

TEST(PluginProcessor, IdentityAndCapabilities)
{
    PluginProcessor processor;
    EXPECT_TRUE(processor.acceptsMidi());
    EXPECT_FALSE(processor.producesMidi());
    EXPECT_TRUE(processor.hasEditor());  // made by the plug-in glue, which the binary's tests open
    EXPECT_EQ(processor.getTailLengthSeconds(), 0.0);
    EXPECT_FALSE(processor.supportsDoublePrecisionProcessing());
    for (int i = 0; i < kNumParameters; ++i)
        EXPECT_TRUE(processor.isParameterAutomatable(i));
}

TEST(PluginProcessor, TheEnvelopeTableIsRebuiltOnTheMessageThreadOnceASecond)
{
    PluginProcessor processor;
    auto& envelope = *processor.engine->envelope;
    ASSERT_TRUE(envelope.isDirty);
    // Half an interval in the dispatch loop leaves the table dirty. A further full interval
    // rebuilds it, so the constructor only marks it dirty and a timer on the message thread builds
    // it.
    juce::MessageManager::getInstance()->runDispatchLoopUntil(EnvelopeEditor::kRebuildIntervalMs / 2);
    EXPECT_TRUE(envelope.isDirty);
    juce::MessageManager::getInstance()->runDispatchLoopUntil(EnvelopeEditor::kRebuildIntervalMs);
    EXPECT_FALSE(envelope.isDirty);
    EXPECT_FALSE(envelope.lookupTable.empty());
}
