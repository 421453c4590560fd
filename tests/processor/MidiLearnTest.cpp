// Learning controllers, driving parameters with them, and reporting the changes to the host.
#include "engine/SynthEngine.h"
#include "processor/PluginProcessor.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace P = ParameterIndex;

namespace
{
// Records what the host would be told.
struct HostListener : juce::AudioProcessorListener
{
    // Records each reported change, index and value, in arrival order.
    void audioProcessorParameterChanged(juce::AudioProcessor*, int index, float value) override
    {
        changes.push_back({index, value});
    }
    void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails&) override {}

    std::vector<std::pair<int, float>> changes;
};

class MidiLearn : public testing::Test
{
protected:
    MidiLearn()
    {
        processor.setRateAndBufferSizeDetails(44100.0, 512);
        // In non-real-time mode a controller writes its parameter during the block; the real-time
        // tests switch this off to route changes through the notifier instead.
        processor.setNonRealtime(true);
        // The first block starts the stream and the second applies the program, so the tests begin
        // from a settled processor.
        block();
        block();
    }

    // Places the messages at consecutive sample positions, wrapping at the block length of 64.
    void block(std::initializer_list<juce::MidiMessage> controllers = {})
    {
        juce::AudioBuffer<float> audio(2, 64);
        juce::MidiBuffer midi;
        int position = 0;
        for (const auto& m : controllers)
            midi.addEvent(m, position++ % 64);
        processor.processBlock(audio, midi);
    }

    static juce::MidiMessage cc(int controller, int value, int channel = 1)
    {
        return juce::MidiMessage::controllerEvent(channel, controller, value);
    }

    // Runs the message loop for the given time, so queued notifications reach the listener.
    void deliverMessages(int milliseconds = 150)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil(milliseconds);
    }

    PluginProcessor processor;
};
}  // namespace

TEST_F(MidiLearn, AControllerBindsToTheLastTouchedParameterEverywhere)
{
    processor.setParameter(P::midiLearn, 1.0f);
    // Touching cutoff while learning makes it the parameter the next controller binds to.
    processor.setParameter(P::cutoff, 0.2f);
    // The teaching message comes on channel 9 and the later moves on channel 1, so channels play
    // no part in binding.
    block({cc(74, 127, 9)});
    for (const auto& program : processor.programs)
        EXPECT_EQ(program.controllerMap[74], P::cutoff);
    EXPECT_FLOAT_EQ(processor.getParameter(P::cutoff), 1.0f);  // it moves in the message that teaches it

    processor.setParameter(P::midiLearn, 0.0f);
    // After learning, the controller value maps as value / 127: 64 gives 0.5039.
    for (const auto& [value, expected] : {std::pair{0, 0.0f}, std::pair{64, 64.0f / 127.0f}, std::pair{127, 1.0f}})
    {
        block({cc(74, value)});
        EXPECT_FLOAT_EQ(processor.getParameter(P::cutoff), expected);
    }
}

TEST_F(MidiLearn, RightAfterSwitchingLearningOnAControllerBindsToTheSwitchItself)
{
    processor.setParameter(P::midiLearn, 1.0f);
    // Right after learning is switched on, the switch itself is the last touched parameter, so
    // controller 20 binds to it.
    block({cc(20, 0)});
    EXPECT_EQ(processor.programs[0].controllerMap[20], P::midiLearn);
    EXPECT_EQ(processor.getParameter(P::midiLearn), 0.0f);  // and that controller turned learning off

    block({cc(21, 100)});
    // With learning off, controller 21 leaves its map entry at 0.
    EXPECT_EQ(processor.programs[0].controllerMap[21], 0);
}

TEST_F(MidiLearn, UnassignedControllersChangeNothing)
{
    const auto before = processor.programs[0].values;
    // With no bindings, common controllers such as modulation, volume and sustain leave every
    // stored value as it was.
    block({cc(1, 90), cc(7, 20), cc(64, 127)});
    EXPECT_EQ(processor.programs[0].values, before);
}

TEST_F(MidiLearn, InRealTimeTheChangeReachesTheHostThroughTheMessageThread)
{
    HostListener host;
    processor.addListener(&host);
    processor.setNonRealtime(false);
    for (auto& program : processor.programs)
        program.controllerMap[11] = P::resonance;

    block({cc(11, 127)});
    EXPECT_EQ(processor.getParameter(P::resonance), 0.0f);  // not yet: it travels through the notifier
    deliverMessages();
    EXPECT_FLOAT_EQ(processor.getParameter(P::resonance), 1.0f);
    // Exactly one report reaches the host for the single controller message.
    ASSERT_EQ(host.changes.size(), 1u);
    EXPECT_EQ(host.changes[0].first, P::resonance);
    processor.removeListener(&host);
}

TEST_F(MidiLearn, AFullQueueDropsTheRest)
{
    HostListener host;
    processor.addListener(&host);
    processor.setNonRealtime(false);
    for (auto& program : processor.programs)
        program.controllerMap[12] = P::resonance;

    // The audio thread holds the callback lock for the whole block, so the notifier cannot drain
    // while these 700 arrive.
    juce::AudioBuffer<float> audio(2, 64);
    juce::MidiBuffer midi;
    for (int i = 0; i < 700; ++i)
        midi.addEvent(cc(12, i % 128), 0);
    processor.processBlock(audio, midi);
    // Messages are delivered for 300 ms after the block ends, so every queued entry has had time
    // to drain.
    deliverMessages(300);
    // Only as many changes as the queue holds arrive; the remaining entries of the 700 are
    // dropped.
    EXPECT_EQ(host.changes.size(), (size_t)AutomationNotifier::kQueueSize);
    processor.removeListener(&host);
}

// Entries appended while the notifier drains are neither lost nor sent twice.
TEST_F(MidiLearn, TheDrainDeliversEveryEntryOnceAndInOrder)
{
    HostListener host;
    processor.addListener(&host);
    constexpr int total = 3000;

    std::thread audio(
        [this]
        {
            // The thread appends only while there is room and under the callback lock, so no entry
            // is dropped and the values 0 to total - 1 go in order.
            for (int i = 0; i < total;)
            {
                const juce::ScopedLock lock(processor.getCallbackLock());
                if (processor.notifier->count < AutomationNotifier::kQueueSize)
                    processor.notifier->enqueue(P::resonance, (float)i++ / total);
            }
        });
    // The main thread drains in 50 ms rounds, up to 100 of them, while the producer is still
    // running.
    for (int i = 0; i < 100 && host.changes.size() < (size_t)total; ++i)
        deliverMessages(50);
    audio.join();
    deliverMessages(100);

    ASSERT_EQ(host.changes.size(), (size_t)total);
    for (int i = 0; i < total; ++i)
        ASSERT_FLOAT_EQ(host.changes[(size_t)i].second, (float)i / total) << i;
    processor.removeListener(&host);
}

TEST_F(MidiLearn, EnvelopeEditsReachTheProgramOnlyThroughEnvelopeChanged)
{
    auto& envelope = *processor.engine->envelope;
    {
        // The points are edited under the envelope's own lock, as an editor would.
        const EnvelopeEditor::ScopedLock lock(envelope.lock);
        envelope.points.add(0.5f, 0.9f);
        envelope.points.sort();
    }
    // The program still holds its two points until envelopeChanged copies the edit across.
    EXPECT_EQ(processor.programs[0].splinePoints.size(), 2);
    processor.envelopeChanged();
    ASSERT_EQ(processor.programs[0].splinePoints.size(), 3);
    EXPECT_FLOAT_EQ(processor.programs[0].splinePoints[1].centerPoint.y, 0.9f);

    processor.setParameter(P::envelopeReset, 1.0f);
    EXPECT_EQ(envelope.points.size(), 2);
    // The reset clears the editor's points but leaves the program's three, since envelopeChanged
    // was not called.
    EXPECT_EQ(processor.programs[0].splinePoints.size(), 3);
}

// Run under valgrind or a leak sanitizer, this also shows that a hundred lifetimes leak nothing.
TEST(AutomationNotifierLifetime, ManyProcessorsComeAndGo)
{
    for (int i = 0; i < 100; ++i)
    {
        PluginProcessor processor;
        // Each processor starts its notifier thread on construction; destroying it on each loop
        // pass must stop that thread.
        EXPECT_TRUE(processor.notifier->isThreadRunning());
        EXPECT_EQ(processor.notifier->getThreadName(), "Midi Controller Notifications");
    }
}
