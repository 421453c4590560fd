// A bare VST 2.4 host for the tests: the library, its entry point, the dispatcher and the process
// call, with nothing of JUCE's hosting layer in between, which tidies up what a careless host
// would send (it skips parameter writes of the value already held, for one).
#pragma once

#include "tools/host/VstInterface.h"

#include <dlfcn.h>

#include <cstring>
#include <string>
#include <vector>

namespace rawvst
{
struct MidiAt
{
    int frame;
    unsigned char status, data1, data2;
};

inline MidiAt noteOn(int frame, int note, int velocity = 100)
{
    return {frame, 0x90, (unsigned char)note, (unsigned char)velocity};
}
inline MidiAt noteOff(int frame, int note) { return {frame, 0x80, (unsigned char)note, 0}; }

class Host
{
public:
    explicit Host(const std::string& path)
    {
        library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr)
            return;
        using Entry = Vst2::AEffect* (*)(Vst2::audioMasterCallback);
        if (auto entry = reinterpret_cast<Entry>(dlsym(library, "VSTPluginMain")))
            effect = entry(&hostCallback);
        if (effect != nullptr)
            dispatch(Vst2::effOpen);
    }

    ~Host()
    {
        if (effect != nullptr)
        {
            dispatch(Vst2::effMainsChanged, 0, 0);
            dispatch(Vst2::effClose);
        }
        if (library != nullptr)
            dlclose(library);
    }

    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    bool isLoaded() const { return effect != nullptr; }

    // What hosts do before playing: rate, block size, resume.
    void start(float rate, int blockSize)
    {
        dispatch(Vst2::effSetSampleRate, 0, 0, nullptr, rate);
        dispatch(Vst2::effSetBlockSize, 0, blockSize);
        resume();
    }
    void resume() { dispatch(Vst2::effMainsChanged, 0, 1); }
    void suspend() { dispatch(Vst2::effMainsChanged, 0, 0); }

    void setParameter(int index, float value) { effect->setParameter(effect, index, value); }
    float getParameter(int index) { return effect->getParameter(effect, index); }

    // One effProcessEvents call with short MIDI messages at the given frames, taken as they are.
    void sendMidi(const std::vector<MidiAt>& messages)
    {
        std::vector<Vst2::VstMidiEvent> events(messages.size());
        std::vector<char> list(sizeof(Vst2::VstEvents) + messages.size() * sizeof(Vst2::VstEvent*));
        auto* header = reinterpret_cast<Vst2::VstEvents*>(list.data());
        header->numEvents = (Vst2::VstInt32)messages.size();
        for (size_t i = 0; i < messages.size(); ++i)
        {
            auto& e = events[i];
            std::memset(&e, 0, sizeof(e));
            e.type = Vst2::kVstMidiType;
            e.byteSize = (Vst2::VstInt32)sizeof(e);
            e.deltaFrames = messages[i].frame;
            e.midiData[0] = (char)messages[i].status;
            e.midiData[1] = (char)messages[i].data1;
            e.midiData[2] = (char)messages[i].data2;
            header->events[i] = reinterpret_cast<Vst2::VstEvent*>(&e);
        }
        dispatch(Vst2::effProcessEvents, 0, 0, header);
    }

    // Renders `frames` and appends both channels to `left` and `right`.
    void process(int frames)
    {
        std::vector<float> in(2 * (size_t)frames, 0.0f), out(2 * (size_t)frames, 0.0f);
        float* inputs[] = {in.data(), in.data() + frames};
        float* outputs[] = {out.data(), out.data() + frames};
        effect->processReplacing(effect, inputs, outputs, frames);
        left.insert(left.end(), outputs[0], outputs[0] + frames);
        right.insert(right.end(), outputs[1], outputs[1] + frames);
    }

    // The host's chunk calls (isPreset 0, as hosts save sessions).
    std::vector<char> getChunk()
    {
        void* data = nullptr;
        const auto size = dispatch(Vst2::effGetChunk, 0, 0, &data);
        if (data == nullptr || size <= 0)
            return {};
        const auto* bytes = static_cast<const char*>(data);
        return {bytes, bytes + size};
    }
    void setChunk(std::vector<char> chunk)
    {
        dispatch(Vst2::effSetChunk, 0, (Vst2::VstIntPtr)chunk.size(), chunk.data());
    }

    Vst2::VstIntPtr dispatch(int opcode, int index = 0, Vst2::VstIntPtr value = 0, void* ptr = nullptr,
                             float opt = 0.0f)
    {
        return effect->dispatcher(effect, opcode, index, value, ptr, opt);
    }

    std::vector<float> left, right;
    Vst2::AEffect* effect = nullptr;

private:
    static Vst2::VstIntPtr hostCallback(Vst2::AEffect*, Vst2::VstInt32 opcode, Vst2::VstInt32, Vst2::VstIntPtr, void*,
                                        float)
    {
        // A host of the 2.4 generation that reports no transport: the plug-in falls back to its own tempo.
        return opcode == Vst2::audioMasterVersion ? 2400 : 0;
    }

    void* library = nullptr;
};
}  // namespace rawvst
