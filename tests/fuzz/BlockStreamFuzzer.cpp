// libFuzzer harness: a host session decoded from bytes and rendered through a fresh processor:
// blocks of 0 to 8192 frames, MIDI of any bytes at any position (short messages, lone status
// bytes, system exclusive), parameter writes with any index and any float bit pattern, program
// changes, sample-rate switches with and without a resume, and offline rendering. Every block's
// output must be finite and within the bound, and the state saved at the end must survive.
//
// A fresh processor per input would spend most of the time reading the factory bank; instead one
// processor is brought back to a fresh one's state before each input: the programs as they were
// read, program 0, real-time rendering and an engine initialised anew, then a resume.
#include "engine/SynthEngine.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace
{
const double kRates[] = {8000.0, 11025.0, 22050.0, 44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0, 384000.0};
// Enough frames for envelopes, glides and the effects to get going, few enough to keep inputs fast.
constexpr int kFramesPerInput = 1 << 13;

struct Reader
{
    const uint8_t* data;
    size_t size;
    size_t at = 0;

    bool done() const { return at >= size; }
    uint8_t byte() { return at < size ? data[at++] : 0; }
    int u16() { return byte() | (byte() << 8); }
    float anyFloat()
    {
        uint32_t bits = 0;
        for (int i = 0; i < 4; ++i)
            bits |= (uint32_t)byte() << (8 * i);
        float value;
        std::memcpy(&value, &bits, sizeof(value));
        return value;
    }
};

void render(PluginProcessor& processor, juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, int frames)
{
    buffer.setSize(2, frames, false, false, true);
    processor.processBlock(buffer, midi);
    midi.clear();
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < frames; ++i)
            if (!(std::fabs(buffer.getSample(ch, i)) <= fuzzing::kOutputBound))
                fuzzing::fail("the output is not finite or left its bound");
}

void switchRate(PluginProcessor& processor, double rate, bool resume)
{
    processor.setRateAndBufferSizeDetails(rate, 512);
    if (resume)
        processor.prepareToPlay(rate, 512);
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    (void)fuzzing::fixture();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Reader in{data, size};
    auto& processor = fuzzing::fixture().processor;
    static const std::vector<Program> freshPrograms = processor.programs;
    processor.programs = freshPrograms;
    processor.setCurrentProgram(0);
    processor.setNonRealtime(false);
    const double rate = kRates[in.byte() % 10];
    processor.engine->initialize((float)rate);
    switchRate(processor, rate, true);

    juce::AudioBuffer<float> buffer(2, 8192);
    juce::MidiBuffer midi;
    std::vector<uint8_t> sysex;
    int frames = 0;
    while (!in.done() && frames < kFramesPerInput)
    {
        switch (in.byte() % 8)
        {
        case 0:
        {
            const int blockSize = in.u16() % 8193;
            render(processor, buffer, midi, blockSize);
            frames += blockSize + 1;
            break;
        }
        case 1:
        {
            const int position = in.u16();
            const uint8_t message[] = {in.byte(), in.byte(), in.byte()};
            midi.addEvent(message, 3, position);
            break;
        }
        case 2:
        {
            const uint8_t status = in.byte();
            midi.addEvent(&status, 1, in.byte());
            break;
        }
        case 3:
        {
            const int index = (int8_t)in.byte();
            processor.setParameter(index, in.anyFloat());
            break;
        }
        case 4: processor.setCurrentProgram((int)(int8_t)in.byte() * 3); break;
        case 5:
        {
            sysex.assign((size_t)in.byte() * 64 + 2, in.byte());
            sysex.front() = 0xf0;
            sysex.back() = 0xf7;
            midi.addEvent(sysex.data(), (int)sysex.size(), in.u16() % 8192);
            break;
        }
        case 6:
        {
            const uint8_t pick = in.byte();
            switchRate(processor, kRates[pick % 10], (pick & 0x80) != 0);
            break;
        }
        default: processor.setNonRealtime((in.byte() & 1) != 0); break;
        }
    }
    render(processor, buffer, midi, 64);
    fuzzing::expectValidProgram(processor);
    fuzzing::expectStateSurvives(processor);
    return 0;
}
