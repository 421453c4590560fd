// Listens to a processor as the host does and keeps what it was told: parameter values and the
// begin and end of change gestures, in order.
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <ostream>
#include <vector>

// One callback the recorder heard, in a form tests can compare. Tests compare whole vectors of
// these against lists built with valueOf, beginOf and endOf.
struct HostMessage
{
    enum Kind
    {
        value,
        begin,
        end
    };
    Kind kind;
    int index;
    // Defaults to 0 so that beginOf and endOf can leave it out. Only value messages use it.
    float newValue = 0.0f;

    bool operator==(const HostMessage& other) const
    {
        // newValue is compared only for value messages, so begin and end messages match on kind
        // and index whatever newValue holds. Value messages compare exactly with ==, not within a
        // tolerance.
        return kind == other.kind && index == other.index && (kind != value || newValue == other.newValue);
    }
    friend std::ostream& operator<<(std::ostream& out, const HostMessage& m)
    {
        // Indexed by Kind, so this order must stay the same as the enum's.
        const char* const kinds[] = {"value", "begin", "end"};
        out << kinds[m.kind] << " " << m.index;
        if (m.kind == value)
            out << " = " << m.newValue;
        return out;
    }
};

inline HostMessage valueOf(int index, float v) { return {HostMessage::value, index, v}; }
inline HostMessage beginOf(int index) { return {HostMessage::begin, index}; }
inline HostMessage endOf(int index) { return {HostMessage::end, index}; }

class HostRecorder : public juce::AudioProcessorListener
{
public:
    // Registers on construction and unregisters in the destructor, so the processor must outlive
    // the recorder. Copying is deleted so each registration has exactly one matching removal.
    explicit HostRecorder(juce::AudioProcessor& p) : processor(p) { processor.addListener(this); }
    ~HostRecorder() override { processor.removeListener(this); }
    HostRecorder(const HostRecorder&) = delete;
    HostRecorder& operator=(const HostRecorder&) = delete;

    void audioProcessorParameterChanged(juce::AudioProcessor*, int index, float v) override
    {
        messages.push_back(valueOf(index, v));
    }
    // Other processor changes are not recorded.
    void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin(juce::AudioProcessor*, int index) override
    {
        messages.push_back(beginOf(index));
    }
    void audioProcessorParameterChangeGestureEnd(juce::AudioProcessor*, int index) override
    {
        messages.push_back(endOf(index));
    }

    // Filled in the order the callbacks arrive; a test reads it after driving the controls.
    std::vector<HostMessage> messages;

private:
    juce::AudioProcessor& processor;
};
