// Rebuilds the user envelope's table on the message thread, where allocation is allowed.
#pragma once

#include <juce_events/juce_events.h>

class PluginProcessor;

// Once a second, for whichever engine the processor plays through at that moment; the envelope
// itself knows nothing of timers.
class EnvelopeRebuildTimer : public juce::Timer
{
public:
    explicit EnvelopeRebuildTimer(PluginProcessor& owner);
    ~EnvelopeRebuildTimer() override;

    void timerCallback() override;

    // Starts the second afresh: the envelope view calls it after a drag, so the table is built once
    // the gesture has come to rest rather than in the middle of it.
    void restart();

private:
    PluginProcessor& processor;
};
