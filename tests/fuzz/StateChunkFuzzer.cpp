// libFuzzer harness: any bytes as the host's state chunk (setStateInformation and the current
// program's chunk), then a block so the restored program is applied to the engine.
#include "tests/fuzz/FuzzSupport.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto& processor = fuzzing::fixture().processor;
    if (size > 0 && (data[0] & 1) != 0)
        processor.setCurrentProgramStateInformation(data, (int)size);
    else
        processor.setStateInformation(data, (int)size);
    fuzzing::expectValidProgram(processor);

    juce::AudioBuffer<float> buffer(2, 64);
    juce::MidiBuffer midi;
    midi.addEvent(juce::MidiMessage::noteOn(1, 60, (juce::uint8)100), 0);
    processor.processBlock(buffer, midi);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 64; ++i)
            if (!(std::fabs(buffer.getSample(ch, i)) <= fuzzing::kOutputBound))
                fuzzing::fail("the output left its bound");

    fuzzing::expectStateSurvives(processor);
    return 0;
}
