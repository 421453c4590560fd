// Processor identity, programs and parameter queries.
#include "processor/PluginProcessor.h"

#include "engine/SynthEngine.h"

namespace
{
const juce::String kPluginName{"ZEM-Quorveline"};

bool isValidProgram(int index) noexcept { return index >= 0 && index < kNumPrograms; }
}  // namespace

PluginProcessor::PluginProcessor()
    : juce::AudioProcessor(BusesProperties()
                               .withInput("Input", juce::AudioChannelSet::stereo(), true)
                               .withOutput("Output Master", juce::AudioChannelSet::stereo(), true))
    , programs((size_t)kNumPrograms)
{
    lastVoices = -1.0f;
    lastSampleRate = getSampleRate() > 0.0 ? (float)getSampleRate() : 44100.0f;
    engine = std::make_unique<SynthEngine>();
    engine->initialize(lastSampleRate);

    currentProgram = 0;
    loadFactoryBank();
    setCurrentProgram(currentProgram);

    programs[(size_t)currentProgram].values[ParameterIndex::midiLearn] = 0.0f;
    lastTouchedParameter = 0;

    notifier = std::make_unique<AutomationNotifier>(*this);
    notifier->startThread();
    envelopeTimer = std::make_unique<EnvelopeRebuildTimer>(*this);

    for (auto& count : changeCounts)
        count.store(0, std::memory_order_relaxed);
    programChangePending = true;
    lastBpm = 120.0f;
}

PluginProcessor::~PluginProcessor()
{
    // Stop the notifier and the timer before the programs and the engine they touch go away.
    envelopeTimer.reset();
    notifier.reset();
}

const juce::String PluginProcessor::getName() const { return kPluginName; }

double PluginProcessor::getTailLengthSeconds() const { return 0.0; }
bool PluginProcessor::acceptsMidi() const { return true; }
bool PluginProcessor::producesMidi() const { return false; }
bool PluginProcessor::hasEditor() const { return true; }

// The window belongs to the plug-in glue, where the processor and the editor meet: it overrides this
// in the processor the plug-in ships.
juce::AudioProcessorEditor* PluginProcessor::createEditor() { return nullptr; }

int PluginProcessor::getNumPrograms() { return kNumPrograms; }
int PluginProcessor::getCurrentProgram() { return currentProgram; }

void PluginProcessor::setCurrentProgram(int index)
{
    if (!isValidProgram(index))
        return;
    currentProgram = index;
    // Even re-selecting the current program re-applies its stored values at the next block.
    programChangePending = true;
    // A VST2 host reads every value again after it changes the program. VST3 and LV2 hosts keep
    // their own copy of each value and hear of a change only from the plug-in: without a word
    // they would go on showing, and storing, the previous program's values.
    if (notifier != nullptr && (wrapperType == wrapperType_VST3 || wrapperType == wrapperType_LV2))
        notifier->announceProgram();
}

const juce::String PluginProcessor::getProgramName(int index)
{
    if (!isValidProgram(index))
        return "Invalid";
    // Names are strings a restore replaces; hosts ask for them from any thread.
    const juce::ScopedLock lock(getCallbackLock());
    // Hosts have always listed programs whose stored name holds "Stalking" with "WTF" instead; the
    // stored name stays, so banks and presets that carry it keep reading and writing the same text.
    return programs[(size_t)index].name.replace("Stalking", "WTF");
}

void PluginProcessor::changeProgramName(int index, const juce::String& newName)
{
    if (!isValidProgram(index))
        return;
    const juce::ScopedLock lock(getCallbackLock());
    programs[(size_t)index].name = newName;
}

bool PluginProcessor::isBusesLayoutSupported(const BusesLayout& layouts) const
{
    const auto stereo = juce::AudioChannelSet::stereo();
    if (layouts.getMainOutputChannelSet() != stereo)
        return false;
    const auto input = layouts.getMainInputChannelSet();
    return input == stereo || input.isDisabled();
}

int PluginProcessor::getNumParameters() { return kNumParameters; }

const juce::String PluginProcessor::getParameterName(int index) { return ParameterTable::getHostName(index); }

float PluginProcessor::getParameter(int index)
{
    if (!ParameterTable::isValidIndex(index))
        return 0.0f;
    return programs[(size_t)currentProgram].values[(size_t)index];
}

const juce::String PluginProcessor::getParameterText(int index)
{
    if (!ParameterTable::isValidIndex(index))
        return {};
    return juce::String(getParameter(index), 2);
}

float PluginProcessor::getParameterDefaultValue(int index)
{
    if (!ParameterTable::isValidIndex(index))
        return 0.0f;
    return programs[0].values[(size_t)index];
}

bool PluginProcessor::isParameterAutomatable(int) const { return true; }

const juce::String PluginProcessor::getInputChannelName(int channelIndex) const
{
    return juce::String(channelIndex + 1);
}

const juce::String PluginProcessor::getOutputChannelName(int channelIndex) const
{
    return juce::String(channelIndex + 1);
}

bool PluginProcessor::isInputChannelStereoPair(int) const { return true; }
bool PluginProcessor::isOutputChannelStereoPair(int) const { return true; }

void PluginProcessor::envelopeChanged()
{
    // Copied under the envelope's lock alone, then swapped in under the callback lock, which the plug-in
    // wrapper holds around every block and so while a program change copies these points; the old
    // list is freed after both are released. Never both locks at once: the audio thread takes them in
    // the other order.
    auto copy = engine->envelope->copyPoints();
    {
        const juce::ScopedLock lock(getCallbackLock());
        std::swap(programs[(size_t)currentProgram.load()].splinePoints, copy);
    }
}

void PluginProcessor::handleMessage(const juce::Message& message)
{
    if (const auto* change = dynamic_cast<const ParameterChangedMessage*>(&message))
    {
        JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE("-Wdeprecated-declarations")
        setParameterNotifyingHost(change->index, change->value);
        JUCE_END_IGNORE_WARNINGS_GCC_LIKE
    }
    else if (dynamic_cast<const ProgramValuesMessage*>(&message) != nullptr)
    {
        // The values as they stand now, so a later program change is never overtaken by an older
        // one. Commands are left out: the host would write them back, and a write is the command.
        for (int i = 0; i < kNumParameters; ++i)
            if (!ParameterTable::isCommand(i))
                sendParamChangeMessageToListeners(i, getParameter(i));
    }
}
