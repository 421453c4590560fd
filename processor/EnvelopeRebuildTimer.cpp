// Rebuilds the user envelope's table on the message thread, where allocation is allowed.
#include "processor/EnvelopeRebuildTimer.h"

#include "engine/SynthEngine.h"
#include "processor/PluginProcessor.h"

EnvelopeRebuildTimer::EnvelopeRebuildTimer(PluginProcessor& owner) : processor(owner) { restart(); }

EnvelopeRebuildTimer::~EnvelopeRebuildTimer() { stopTimer(); }

void EnvelopeRebuildTimer::timerCallback()
{
    // The audio thread may swap engines at a new sample rate; it does so under this lock.
    const juce::ScopedLock lock(processor.getCallbackLock());
    if (auto* engine = processor.engine.get())
        engine->envelope->rebuildIfDirty();
}

void EnvelopeRebuildTimer::restart() { startTimer(EnvelopeEditor::kRebuildIntervalMs); }
