// Opening and closing the window a hundred times while another thread renders, as a host does when
// the user toggles the editor during playback: no crash, and the audio thread neither allocates
// nor waits for the window (leaks are checked by running this test under valgrind or LeakSanitizer).
#include "editor/PluginEditor.h"
#include "processor/PluginProcessor.h"
#include "tests/support/HeapCounter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>

namespace
{
namespace P = ParameterIndex;

int threadsOfThisProcess()
{
    int n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/task"))
        ++n;
    return n;
}

TEST(EditorLifetime, HundredOpenAndCloseCyclesWhileRenderingLeaveNoThreadBehind)
{
    // JUCE's timer thread, shared by every timer in the process, starts with the first timer and
    // stays: let a first processor and window start it.
    {
        PluginProcessor first;
        PluginEditor window(first);
        window.setVisible(true);
        juce::MessageManager::getInstance()->runDispatchLoopUntil(30);
    }
    const int threadsBefore = threadsOfThisProcess();
    auto owned = std::make_unique<PluginProcessor>();
    auto& processor = *owned;
    processor.setRateAndBufferSizeDetails(44100.0, 256);
    processor.prepareToPlay(44100.0, 256);

    std::atomic<bool> running{true};
    std::atomic<int> blocks{0};
    std::atomic<int> heapTraffic{0};
    std::thread audio(
        [&]
        {
            juce::AudioBuffer<float> buffer(2, 256);
            juce::MidiBuffer midi;
            midi.ensureSize(64);
            int n = 0;
            while (running.load())
            {
                midi.clear();
                if (n % 40 == 0)
                    midi.addEvent(juce::MidiMessage::noteOn(1, 48 + n % 24, (juce::uint8)100), 0);
                if (n % 40 == 20)
                    midi.addEvent(juce::MidiMessage::allNotesOff(1), 0);
                // Every 100th block the whole program is applied on this thread: 92 parameter changes.
                if (n % 100 == 50)
                    processor.setCurrentProgram(processor.getCurrentProgram());
                buffer.clear();
                {
                    // The first blocks may size the engine's buffers; count from the tenth on.
                    const ScopedHeapCount heap;
                    processor.processBlock(buffer, midi);
                    processor.setParameter(P::cutoff, (float)(n % 100) / 100.0f);
                    if (n >= 10)
                        heapTraffic += heap.count();
                }
                ++n;
                blocks = n;
                std::this_thread::sleep_for(std::chrono::microseconds(500));
            }
        });

    for (int i = 0; i < 100; ++i)
    {
        auto editor = std::make_unique<PluginEditor>(processor);
        editor->setVisible(true);
        juce::MessageManager::getInstance()->runDispatchLoopUntil(30);
        // Drawing the window is part of having it open.
        const auto snapshot = editor->createComponentSnapshot(editor->getLocalBounds());
        ASSERT_EQ(snapshot.getWidth(), 675);
        editor.reset();
    }

    running = false;
    audio.join();
    EXPECT_GT(blocks.load(), 100);
    EXPECT_EQ(heapTraffic.load(), 0);

    // With the processor gone, so are its notifier and everything the windows started.
    owned.reset();
    int threadsAfter = threadsOfThisProcess();
    for (int tries = 0; tries < 100 && threadsAfter > threadsBefore; ++tries)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        threadsAfter = threadsOfThisProcess();
    }
    EXPECT_LE(threadsAfter, threadsBefore);
}
}  // namespace
