// Block-by-block rendering with a steady play head, sample-accurate MIDI and level statistics.
#include "tools/host/Render.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>

namespace
{
// A transport that plays from zero at a fixed tempo and signature.
class SteadyPlayHead : public juce::AudioPlayHead
{
public:
    // Keeps a reference to the caller's settings, which must outlive the play head.
    explicit SteadyPlayHead(const RenderSettings& s) : settings(s) {}

    // Every field is derived from samplePosition: at 44100 Hz and 120 bpm, sample 88200 is 2 s and
    // ppq 4; in 4/4 a bar is 4 quarters, so the last bar started at ppq 4, while 6/8 gives 3
    // quarters per bar.
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        const double seconds = (double)samplePosition / settings.sampleRate;
        const double ppq = seconds * settings.bpm / 60.0;
        const double quartersPerBar = settings.timeSigNumerator * 4.0 / settings.timeSigDenominator;
        info.setBpm(settings.bpm);
        info.setTimeSignature(
            juce::AudioPlayHead::TimeSignature{settings.timeSigNumerator, settings.timeSigDenominator});
        info.setTimeInSamples(samplePosition);
        info.setTimeInSeconds(seconds);
        info.setPpqPosition(ppq);
        // A zero numerator would make the bar length 0, so the bar start is reported as 0 instead.
        info.setPpqPositionOfLastBarStart(quartersPerBar > 0 ? std::floor(ppq / quartersPerBar) * quartersPerBar : 0.0);
        info.setIsPlaying(true);
        return info;
    }

    // Set by the render loop to each block's first sample before processBlock.
    juce::int64 samplePosition = 0;

private:
    const RenderSettings& settings;
};
}  // namespace

RenderResult renderSequence(HostedPlugin& plugin, const juce::MidiMessageSequence& sequence,
                            const RenderSettings& settings)
{
    auto& instance = *plugin.instance;
    SteadyPlayHead playHead(settings);
    // The play head is a local object, so it is detached again before this function returns.
    instance.setPlayHead(&playHead);
    instance.setNonRealtime(!settings.realtime);
    instance.prepareToPlay(settings.sampleRate, settings.blockSize);

    // An empty sequence renders the tail alone.
    const double lastEvent = sequence.getNumEvents() > 0 ? sequence.getEndTime() : 0.0;
    // A last event at 3 s with a 2 s tail at 44100 Hz gives 220500 samples.
    const auto totalSamples = (int)std::ceil((lastEvent + settings.tailSeconds) * settings.sampleRate);
    const auto lastEventSample = (int)std::ceil(lastEvent * settings.sampleRate);
    const auto silenceSamples = (int)std::ceil(settings.silenceSeconds * settings.sampleRate);
    int renderedSamples = totalSamples;
    // processBlock uses one buffer for input and output, so it needs room for whichever count is
    // larger, and never fewer than two channels.
    const int channels = juce::jmax(2, instance.getTotalNumInputChannels(), instance.getTotalNumOutputChannels());

    RenderResult result;
    result.audio.setSize(2, totalSamples);
    result.audio.clear();

    juce::AudioBuffer<float> block(channels, settings.blockSize);
    juce::MidiBuffer midi;
    int nextEvent = 0;
    size_t nextAutomation = 0;
    double processingSeconds = 0.0;

    for (int start = 0; start < totalSamples; start += settings.blockSize)
    {
        // The last block may be shorter; resizing with avoidReallocating set keeps the allocated
        // memory.
        const int n = juce::jmin(settings.blockSize, totalSamples - start);
        block.setSize(channels, n, false, false, true);
        block.clear();
        midi.clear();

        // Walks the sequence in its stored order; at 44100 Hz an event at 0.5 s lands at sample
        // 22050, offset 34 in the block starting at 22016.
        while (nextEvent < sequence.getNumEvents())
        {
            const auto& message = sequence.getEventPointer(nextEvent)->message;
            const auto position = (juce::int64)std::llround(message.getTimeStamp() * settings.sampleRate);
            if (position >= start + n)
                break;
            // Meta events such as tempo or track names are not sent to the plug-in.
            if (!message.isMetaEvent())
                midi.addEvent(message, (int)juce::jmax((juce::int64)0, position - start));
            ++nextEvent;
        }

        // A change takes effect at the first block starting at or after its time: 1.0 s with
        // 512-sample blocks at 44100 Hz lands on the block at sample 44544.
        while (nextAutomation < settings.automation.size() &&
               settings.automation[nextAutomation].seconds * settings.sampleRate <= (double)start)
        {
            // Straight to the effect, as a host writes automation: JUCE's hosting layer would skip a
            // write of the value the parameter already holds.
            const auto& change = settings.automation[nextAutomation++];
            // A VST2 index is checked against numParams; otherwise the JUCE list gives nullptr for
            // an index out of range, and that change is skipped.
            if (plugin.effect != nullptr && change.index >= 0 && change.index < plugin.effect->numParams)
                plugin.effect->setParameter(plugin.effect, change.index, change.value);
            else if (auto* parameter = instance.getParameters()[change.index])
                parameter->setValue(change.value);
        }

        playHead.samplePosition = start;
        // Only the processBlock call is timed, so RenderResult::seconds excludes message-loop
        // time.
        const auto t0 = juce::Time::getHighResolutionTicks();
        instance.processBlock(block, midi);
        processingSeconds += juce::Time::highResolutionTicksToSeconds(juce::Time::getHighResolutionTicks() - t0);

        // A real-time host keeps its message thread running beside the audio: that is where a
        // plug-in reports parameter changes it makes itself (automation from learned controllers).
        if (settings.realtime)
            juce::MessageManager::getInstance()->runDispatchLoopUntil(1);

        // A mono plug-in's single output fills both result channels; outputs beyond the second are
        // dropped.
        const int outputs = juce::jmax(1, instance.getTotalNumOutputChannels());
        for (int ch = 0; ch < 2; ++ch)
            result.audio.copyFrom(ch, start, block, juce::jmin(ch, outputs - 1), 0, n);

        // The negated test also treats NaN samples as above the silence level.
        if (settings.silenceLevel > 0.0f)
        {
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < n; ++i)
                    if (!(std::abs(result.audio.getSample(ch, start + i)) <= settings.silenceLevel))
                        result.lastSampleAboveSilence = juce::jmax(result.lastSampleAboveSilence, start + i);
            const int end = start + n;
            const bool afterLastEvent = end >= lastEventSample;
            // Stops once the block end is past the last event and at least silenceSeconds lie
            // after the later of the last loud sample and the last event; 0.5 s at 44100 Hz is
            // 22050 samples.
            if (afterLastEvent && end - juce::jmax(result.lastSampleAboveSilence, lastEventSample) >= silenceSamples)
            {
                renderedSamples = end;
                break;
            }
        }
    }
    // Shrinks the buffer while keeping its content.
    if (renderedSamples < totalSamples)
        result.audio.setSize(2, renderedSamples, true);

    // Gives the message thread time to deliver reports the plug-in posted during the last blocks.
    if (settings.realtime)
        juce::MessageManager::getInstance()->runDispatchLoopUntil(200);

    instance.releaseResources();
    instance.setPlayHead(nullptr);

    // Non-finite samples are counted but kept out of peak and RMS, while the RMS still divides by
    // every sample of both channels.
    double sumSquares = 0.0;
    for (int ch = 0; ch < 2; ++ch)
    {
        const float* data = result.audio.getReadPointer(ch);
        for (int i = 0; i < renderedSamples; ++i)
        {
            if (!std::isfinite(data[i]))
            {
                ++result.nonFiniteSamples;
                continue;
            }
            result.peak = juce::jmax(result.peak, std::abs(data[i]));
            sumSquares += (double)data[i] * data[i];
        }
    }
    // A constant 0.5 on both channels gives an RMS of 0.5.
    result.rms = renderedSamples > 0 ? (float)std::sqrt(sumSquares / (2.0 * renderedSamples)) : 0.0f;
    result.seconds = processingSeconds;
    return result;
}

bool readMidiFile(const juce::File& file, juce::MidiMessageSequence& sequence, juce::String& error)
{
    juce::FileInputStream stream(file);
    juce::MidiFile midiFile;
    if (!stream.openedOk() || !midiFile.readFrom(stream))
    {
        error = "cannot read MIDI file " + file.getFullPathName();
        return false;
    }
    // Converted before merging, so each track's timestamps use the file's tempo map.
    midiFile.convertTimestampTicksToSeconds();
    sequence.clear();
    for (int t = 0; t < midiFile.getNumTracks(); ++t)
        sequence.addSequence(*midiFile.getTrack(t), 0.0);
    // Links each note-on to its note-off in the merged sequence.
    sequence.updateMatchedPairs();
    return true;
}

bool writeWav(const juce::File& file, const juce::AudioBuffer<float>& audio, double sampleRate)
{
    // JUCE's FileOutputStream appends to an existing file, so the old file is deleted first.
    file.deleteFile();
    auto stream = std::make_unique<juce::FileOutputStream>(file);
    if (!stream->openedOk())
        return false;
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer(
        wav.createWriterFor(stream.get(), sampleRate, (unsigned int)audio.getNumChannels(), 32, {}, 0));
    if (writer == nullptr)
        return false;
    // Released only after the writer exists; if creation failed, the unique_ptr still owns the
    // stream and deletes it.
    stream.release();  // the writer owns it now
    return writer->writeFromAudioSampleBuffer(audio, 0, audio.getNumSamples());
}
