// The audio thread's block: pending program, sample rate, voice count, host tempo, then the
// sample-accurate MIDI walk and rendering under the callback lock.
#include "processor/PluginProcessor.h"

#include "engine/SynthEngine.h"

#include <cmath>

namespace
{
namespace P = ParameterIndex;

constexpr float kVelocityScale = 0.007874016f;  // 1 / 127

}  // namespace

void PluginProcessor::prepareToPlay(double sampleRate, int samplesPerBlock)
{
    // JUCE's wrappers set these before; a direct caller may not have.
    setRateAndBufferSizeDetails(sampleRate, samplesPerBlock);
    // Build the engine for a new rate here, where the host allows allocation; starting the stream
    // swaps it in.
    const auto rate = (float)sampleRate;
    if (rate > 0.0f && rate != lastSampleRate && (spareEngine == nullptr || spareEngine->sampleRate != rate))
    {
        auto fresh = std::make_unique<SynthEngine>();
        fresh->initialize(rate);
        spareEngine = std::move(fresh);
    }
    // A host resumes before it plays, and never while playing: the stream starts here, where its
    // preparation may take its time, with whatever the host set while suspended. The window's timers
    // reach the engine through the processor, so a swap of engines happens under the callback lock.
    const juce::ScopedLock lock(getCallbackLock());
    streamStartPending = false;
    startStream();
}

void PluginProcessor::releaseResources() {}

void PluginProcessor::processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages)
{
    juce::ScopedNoDenormals noDenormals;
    const int numSamples = buffer.getNumSamples();
    // Held for the whole block, program application and rate changes included: host writes, state
    // restores and the window see the engine and the programs only between blocks. JUCE's wrappers
    // already hold it around this call.
    const juce::ScopedLock lock(getCallbackLock());

    for (int ch = getTotalNumInputChannels(); ch < juce::jmin(getTotalNumOutputChannels(), buffer.getNumChannels());
         ++ch)
        buffer.clear(ch, 0, numSamples);

    if (streamStartPending.exchange(false))
        startStream();
    else
    {
        if (programChangePending.exchange(false))
        {
            applyCurrentProgram();
            // With nothing sounding, a program (or a restored state) starts as it would at the
            // stream's start: a host that restores its session after resuming must hear the same
            // first note as one that restores it before.
            if (nothingSounds())
                engine->settleVoices();
        }
        followSampleRate();
        followVoiceCount();
    }
    followHostTransport();

    auto event = midiMessages.cbegin();
    const auto end = midiMessages.cend();

    if (getTotalNumOutputChannels() == 2 && buffer.getNumChannels() >= 2)
    {
        float* left = buffer.getWritePointer(0);
        float* right = buffer.getWritePointer(1);
        // The engine renders the stretches between events in one go; each event takes effect before
        // the sample at its position. Events before the block start apply at its first sample; a host
        // that places one at or past the end gets it at the last sample rather than losing a note-off.
        for (int i = 0; i < numSamples;)
        {
            const bool lastSample = i == numSamples - 1;
            for (; event != end && (lastSample || (*event).samplePosition <= i); ++event)
                handleMidiEvent((*event).data, (*event).numBytes);
            const int next = event != end ? juce::jlimit(i + 1, numSamples - 1, (*event).samplePosition) : numSamples;
            engine->renderRun(left + i, right + i, next - i);
            i = next;
        }
    }

    // An empty block, or one the engine cannot render into, still takes its events: a note-off
    // dropped here would leave its note sounding for good.
    for (; event != end; ++event)
        handleMidiEvent((*event).data, (*event).numBytes);

    restPlayHeadWhenSilent();
}

bool PluginProcessor::nothingSounds() const
{
    for (const auto& voice : engine->voiceManager->voices)
        if (!voice.isSilent())
            return false;
    return true;
}

void PluginProcessor::restPlayHeadWhenSilent()
{
    // The sounding voices move the envelope's play-head; once none sounds it goes back to the start.
    if (nothingSounds())
        engine->envelope->position.store(0.0f, std::memory_order_relaxed);
}

void PluginProcessor::startStream()
{
    // The stream's start (a resume, or the first block of a host that never resumed): rate, voice
    // count and program all take effect before the first event, so a note struck at once sounds from
    // its own sample and is not released again by a program application that the voice count would
    // otherwise re-arm for the next block.
    adoptSampleRate();
    lastVoices = limitedParameter(P::voices);
    engine->setNumberOfVoices(voiceCount(lastVoices));
    programChangePending = false;
    applyCurrentProgram();
    // Resting voices start a new filter's settling tail from a charged state, and the cutoff
    // smoothing from 0: left to the stream, they would thump and muffle a note struck at once.
    engine->settleVoices();
}

void PluginProcessor::applyCurrentProgram()
{
    auto& program = programs[(size_t)currentProgram];
    // Applying the stored values must not reset the user envelope.
    program.values[P::envelopeReset] = 0.0f;
    engine->envelope->loadProgramPoints(program.splinePoints);
    for (auto& count : changeCounts)
        count.store(1, std::memory_order_relaxed);
    engine->allNotesOff();
    for (int i = 0; i < kNumParameters; ++i)
        setParameter(i, program.values[(size_t)i]);
}

bool PluginProcessor::adoptSampleRate()
{
    const auto rate = (float)getSampleRate();
    if (!(rate > 0.0f) || rate == lastSampleRate)
        return false;

    lastSampleRate = rate;
    if (spareEngine != nullptr && spareEngine->sampleRate == rate)
        std::swap(engine, spareEngine);  // the old one is freed later, off the audio thread
    else
        engine->initialize(rate);
    return true;
}

void PluginProcessor::followSampleRate()
{
    if (!adoptSampleRate())
        return;
    // This block plays the engine's initial settings; the program follows at the next one.
    setCurrentProgram(currentProgram);
    lastVoices = -1.0f;
}

int PluginProcessor::voiceCount(float value) { return (int)std::floor(value * 5.0f + 1.0f + 0.5f); }

void PluginProcessor::followVoiceCount()
{
    const float v = limitedParameter(P::voices);
    if (v == lastVoices)
        return;
    lastVoices = v;
    engine->setNumberOfVoices(voiceCount(v));
    // Re-apply the whole program at the next block, which also releases every voice.
    setCurrentProgram(currentProgram);
}

void PluginProcessor::followHostTransport()
{
    bool haveTempo = false;
    if (auto* host = getPlayHead())
    {
        if (const auto position = host->getPosition())
        {
            positionInfo = *position;
            haveTempo = position->getBpm().hasValue() && *position->getBpm() > 0.0;
        }
    }

    if (!haveTempo)
    {
        lastBpm = 120.0f;
        engine->envelope->applyHostTiming(0.0, 4, 4);
        return;
    }

    const auto bpm = (float)*positionInfo.getBpm();
    if (bpm != lastBpm)
    {
        lastBpm = bpm;
        engine->setLfo1Sync(limitedParameter(P::lfo1sync), limitedParameter(P::lfo1rate), bpm);
        engine->setLfo2Sync(limitedParameter(P::lfo2sync), limitedParameter(P::lfo2rate), bpm);
    }

    if (positionInfo.getIsPlaying())
    {
        const double ppq = positionInfo.getPpqPosition().orFallback(0.0);
        engine->lfo1->rephaseToHost(ppq, bpm);
        engine->lfo2->rephaseToHost(ppq, bpm);
    }

    // The delay follows tempos it can use; outside 1..1000 bpm it keeps the last one.
    engine->delay->followTempo(lastBpm);

    const auto signature = positionInfo.getTimeSignature().orFallback(juce::AudioPlayHead::TimeSignature{});
    engine->envelope->applyHostTiming(*positionInfo.getBpm(), signature.numerator, signature.denominator);
}

void PluginProcessor::handleMidiEvent(const juce::uint8* data, int numBytes)
{
    if (numBytes < 1)
        return;

    const int status = data[0];
    const int type = status & 0xf0;
    const int data1 = numBytes > 1 ? (data[1] & 0x7f) : 0;
    const int data2 = numBytes > 2 ? (data[2] & 0x7f) : 0;

    if (status == 0xfc || (type == 0xb0 && (data1 == 123 || data1 == 120)))
        engine->allNotesOff();
    else if (type == 0xb0)
        handleController(data1, data2);
    else if (type == 0x90 && data2 > 0)
        engine->noteOn(data1, (float)data2 * kVelocityScale);
    else if (type == 0x80 || type == 0x90)
        engine->noteOff(data1);
    else if (type == 0xe0)
        engine->setPitchWheel((float)(data2 * 128 + data1 - 8192) / 8191.5f);
}

void PluginProcessor::handleController(int controller, int value)
{
    if (programs[(size_t)currentProgram].values[P::midiLearn] > 0.0f)
        for (auto& program : programs)
            program.controllerMap[(size_t)controller] = lastTouchedParameter;

    const int parameter = programs[(size_t)currentProgram].controllerMap[(size_t)controller];
    if (parameter < 1)
        return;

    const float x = (float)value / 127.0f;
    if (isNonRealtime())
        setParameter(parameter, x);  // offline: at its own sample, no host to tell
    else
        notifier->enqueue(parameter, x);
}
