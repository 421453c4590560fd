// Everything a host and the window do at once, for some seconds: blocks with notes, controllers
// that drive parameters through the notifier, host parameter writes, program changes and renames,
// state saves and restores, and the open window's refresh on the message thread. Run under
// ThreadSanitizer (scripts/sanitize.sh thread) it finds races; in any build it checks that the
// output stays finite and that every state saved meanwhile restores into a fresh instance.
#include "editor/PluginEditor.h"
#include "processor/PluginProcessor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

namespace
{
namespace P = ParameterIndex;

// A fixed sequence per thread, so a failing run can be repeated.
struct Lcg
{
    juce::uint32 state;
    juce::uint32 next() { return state = state * 1664525u + 1013904223u; }
    int below(int n) { return (int)((next() >> 8) % (juce::uint32)n); }
    float unit() { return (float)(next() >> 8) / 16777216.0f; }
};

bool restoresIntoAFreshInstance(const juce::MemoryBlock& chunk)
{
    PluginProcessor fresh;
    fresh.setStateInformation(chunk.getData(), (int)chunk.getSize());
    juce::MemoryBlock again;
    fresh.getStateInformation(again);
    return again == chunk;
}

TEST(ConcurrentHost, BlocksParametersProgramsStatesNotifierAndWindowAtOnce)
{
    constexpr double kSeconds = 4.0;
    PluginProcessor processor;
    processor.setRateAndBufferSizeDetails(48000.0, 256);
    processor.prepareToPlay(48000.0, 256);
    // Controllers 20 to 29 drive cutoff, resonance and the envelopes: every block queues changes
    // for the notifier, which posts them to the message thread.
    for (auto& program : processor.programs)
        for (int c = 20; c < 30; ++c)
            program.controllerMap[(size_t)c] = P::cutoff + (c - 20);

    std::atomic<bool> running{true};
    std::atomic<int> blocks{0}, nonFinite{0}, parameterWrites{0}, stateRounds{0};

    std::thread audio(
        [&]
        {
            Lcg random{1};
            juce::AudioBuffer<float> buffer(2, 512);
            juce::MidiBuffer midi;
            midi.ensureSize(256);
            while (running.load())
            {
                const int frames = 16 + random.below(497);
                buffer.setSize(2, frames, false, false, true);
                midi.clear();
                for (int e = 0; e < 6; ++e)
                {
                    const int at = random.below(frames);
                    const int note = 36 + random.below(48);
                    switch (random.below(4))
                    {
                    case 0: midi.addEvent(juce::MidiMessage::noteOn(1, note, (juce::uint8)100), at); break;
                    case 1: midi.addEvent(juce::MidiMessage::noteOff(1, note), at); break;
                    case 2:
                        midi.addEvent(
                            juce::MidiMessage::controllerEvent(1, 20 + random.below(10), 127 & (int)random.next()), at);
                        break;
                    default: midi.addEvent(juce::MidiMessage::pitchWheel(1, random.below(16384)), at); break;
                    }
                }
                processor.processBlock(buffer, midi);
                for (int ch = 0; ch < 2; ++ch)
                    for (int i = 0; i < frames; ++i)
                        if (!std::isfinite(buffer.getSample(ch, i)))
                            ++nonFinite;
                ++blocks;
            }
        });

    std::thread automation(
        [&]
        {
            Lcg random{2};
            while (running.load())
            {
                const int index = random.below(kNumParameters);
                // Panic and learn stay off: the one would silence everything, the other would rebind the
                // controllers to whatever was touched last.
                if (index != P::midiLearn && index != P::panic)
                    processor.setParameter(index, random.unit());
                if (random.below(50) == 0)
                    processor.setCurrentProgram(random.below(kNumPrograms));
                if (random.below(200) == 0)
                    processor.changeProgramName(processor.getCurrentProgram(),
                                                "renamed " + juce::String(random.below(100)));
                (void)processor.getParameter(random.below(kNumParameters));
                (void)processor.getParameterText(random.below(kNumParameters));
                (void)processor.getProgramName(random.below(kNumPrograms));
                ++parameterWrites;
                std::this_thread::sleep_for(std::chrono::microseconds(50));
            }
        });

    std::vector<juce::MemoryBlock> saved;
    std::thread states(
        [&]
        {
            while (running.load())
            {
                juce::MemoryBlock chunk;
                processor.getStateInformation(chunk);
                processor.setStateInformation(chunk.getData(), (int)chunk.getSize());
                if (saved.size() < 8 && stateRounds.load() % 50 == 0)
                    saved.push_back(chunk);
                ++stateRounds;
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        });

    {
        // The message thread: the open window refreshes every 20 ms and takes the notifier's messages.
        PluginEditor editor(processor);
        editor.setVisible(true);
        const auto until = juce::Time::getMillisecondCounter() + (juce::uint32)(kSeconds * 1000.0);
        while (juce::Time::getMillisecondCounter() < until)
        {
            juce::MessageManager::getInstance()->runDispatchLoopUntil(50);
            (void)editor.createComponentSnapshot(editor.getLocalBounds());
        }
    }

    running = false;
    audio.join();
    automation.join();
    states.join();

    EXPECT_GT(blocks.load(), 100);
    EXPECT_GT(parameterWrites.load(), 200);
    EXPECT_GT(stateRounds.load(), 50);
    EXPECT_EQ(nonFinite.load(), 0);
    ASSERT_FALSE(saved.empty());
    for (const auto& chunk : saved)
        EXPECT_TRUE(restoresIntoAFreshInstance(chunk));
    juce::MemoryBlock last;
    processor.getStateInformation(last);
    EXPECT_TRUE(restoresIntoAFreshInstance(last));
}
}  // namespace
