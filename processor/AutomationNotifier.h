// Carries controller changes and program changes from the audio thread to the message thread,
// where the host may be told about them.
#pragma once

#include <juce_events/juce_events.h>

#include <array>
#include <atomic>

class PluginProcessor;

// One controller-driven parameter change, delivered to the processor on the message thread.
class ParameterChangedMessage : public juce::Message
{
public:
    ParameterChangedMessage(int parameterIndex, float newValue) : index(parameterIndex), value(newValue) {}

    int index;
    float value;
};

// The current program's values, to be shown to a host that keeps its own copy of every value.
class ProgramValuesMessage : public juce::Message
{
};

class AutomationNotifier : public juce::Thread
{
public:
    static constexpr int kQueueSize = 600;
    static constexpr int kPeriodMs = 20;
    static constexpr int kStopTimeoutMs = 10000;

    explicit AutomationNotifier(PluginProcessor& owner);
    ~AutomationNotifier() override;

    // Audio thread, with the processor's callback lock held. Never blocks or allocates; a full
    // queue drops the change.
    bool enqueue(int index, float value) noexcept;
    // Any thread. Asks for one ProgramValuesMessage; several requests before it is posted make one.
    void announceProgram() noexcept { programAnnouncement.store(true); }

    void run() override;

    struct Entry
    {
        int index = 0;
        float value = 0.0f;
    };

    PluginProcessor& processor;
    std::array<Entry, kQueueSize> queue{};
    int count = 0;  // guarded by the processor's callback lock
    std::atomic<bool> programAnnouncement{false};
};
