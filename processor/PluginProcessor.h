// The object the host talks to: identity, buses, 256 programs, 92 index-based parameters and state.
#pragma once

#include "processor/AutomationNotifier.h"
#include "processor/EnvelopeRebuildTimer.h"
#include "processor/ParameterTable.h"
#include "processor/Program.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <memory>
#include <vector>

class SynthEngine;

class PluginProcessor : public juce::AudioProcessor, public juce::MessageListener
{
public:
    PluginProcessor();
    ~PluginProcessor() override;

    const juce::String getName() const override;
    void prepareToPlay(double sampleRate, int samplesPerBlock) override;
    void releaseResources() override;
    using juce::AudioProcessor::processBlock;
    void processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages) override;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram(int index) override;
    const juce::String getProgramName(int index) override;
    void changeProgramName(int index, const juce::String& newName) override;

    void getStateInformation(juce::MemoryBlock& destData) override;
    void getCurrentProgramStateInformation(juce::MemoryBlock& destData) override;
    void setStateInformation(const void* data, int sizeInBytes) override;
    void setCurrentProgramStateInformation(const void* data, int sizeInBytes) override;

    bool isBusesLayoutSupported(const BusesLayout& layouts) const override;

    using juce::AudioProcessor::getParameterName;
    using juce::AudioProcessor::getParameterText;
    int getNumParameters() override;
    const juce::String getParameterName(int index) override;
    float getParameter(int index) override;
    const juce::String getParameterText(int index) override;
    float getParameterDefaultValue(int index) override;
    void setParameter(int index, float value) override;
    bool isParameterAutomatable(int index) const override;

    const juce::String getInputChannelName(int channelIndex) const override;
    const juce::String getOutputChannelName(int channelIndex) const override;
    bool isInputChannelStereoPair(int index) const override;
    bool isOutputChannelStereoPair(int index) const override;

    void handleMessage(const juce::Message& message) override;

    // Program documents: the host chunk, the factory bank and preset files share this format.
    // Parses a document that came from outside (a chunk's text, a preset file's bytes): nothing
    // when the text is not valid UTF-8, not XML, or not safe for JUCE's reader (DocumentScreen).
    static std::unique_ptr<juce::XmlElement> parseDocument(const void* text, size_t sizeInBytes);
    // The same for text already decoded: nothing when it does not pass DocumentScreen.
    static std::unique_ptr<juce::XmlElement> parseDocument(const juce::String& text);
    void setStateInformationFromXml(const juce::XmlElement* root);
    void getXmlPrograms(juce::XmlElement* parent, int index) const;
    void setXmlPrograms(const juce::XmlElement* program, int index, float version);
    void restoreMidiMapping(const juce::XmlElement* first);

    // The envelope view stores its edits in the current program through this.
    void envelopeChanged();

    std::vector<Program> programs;
    std::unique_ptr<SynthEngine> engine;
    // Selected by the host on its threads, read by the audio thread.
    std::atomic<int> currentProgram{0};
    std::atomic<bool> programChangePending{false};
    // Set at construction: a host that plays without resuming starts its stream in the first block.
    std::atomic<bool> streamStartPending{true};
    float lastSampleRate = 44100.0f;
    float lastVoices = -1.0f;
    // The host tempo last applied; the editor reads it for the synced rate texts.
    std::atomic<float> lastBpm{120.0f};
    std::atomic<int> lastTouchedParameter{0};
    // Raised by every setParameter, on whichever thread calls it; the editor reads and resets them.
    std::array<std::atomic<int>, kNumParameters> changeCounts{};
    // Set by every setParameter, tested and cleared by the editor's refresh timer. A flag instead of
    // a change broadcast: applying a program on the audio thread sets 92 parameters, and a
    // broadcast from there would post messages, which takes the message queue's lock.
    std::atomic<bool> parametersChanged{false};
    juce::AudioPlayHead::PositionInfo positionInfo;
    std::unique_ptr<AutomationNotifier> notifier;
    std::unique_ptr<EnvelopeRebuildTimer> envelopeTimer;

private:
    static void writeProgram(juce::XmlElement& parent, const Program& program);
    void loadFactoryBank();
    void applyParameter(int index, float value);
    // The current program's value as the conversions read it (limited to 0..1).
    float limitedParameter(int index) { return ParameterTable::limitToRange(getParameter(index)); }
    void applyCurrentProgram();
    void startStream();
    bool adoptSampleRate();
    void followSampleRate();
    // 1 to 6 from the value of `voices`, limited to 0..1.
    static int voiceCount(float voicesValue);
    void followVoiceCount();
    void followHostTransport();
    void handleMidiEvent(const juce::uint8* data, int numBytes);
    void handleController(int controller, int value);
    bool nothingSounds() const;
    void restPlayHeadWhenSilent();

    // An engine built ahead for a new sample rate (prepareToPlay), or the one it replaced.
    std::unique_ptr<SynthEngine> spareEngine;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PluginProcessor)
};
