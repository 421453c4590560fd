// A Linux plug-in loaded through JUCE's hosting: a VST2 library (with direct access to its effect
// record for what JUCE does not expose: raw chunks, category, flags, vendor version), a VST3 bundle
// or an LV2 bundle. Whatever the format, the chunk calls carry the plug-in's own state bytes.
#pragma once

#include "tools/host/VstInterface.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

enum class PluginFormat
{
    vst2,
    vst3,
    lv2
};

// By the path: a folder ending in .vst3 or .lv2 is a bundle of that format, anything else a VST2 library.
PluginFormat formatOfPath(const juce::String& path);
const char* formatName(PluginFormat format);

class HostedPlugin
{
public:
    // Loads the plug-in at `path`; on failure `isLoaded` is false and `error` says why.
    HostedPlugin(const juce::String& path, double sampleRate, int blockSize);

    bool isLoaded() const noexcept
    {
        return instance != nullptr && (format != PluginFormat::vst2 || effect != nullptr);
    }

    juce::String getEffectName();
    juce::String getVendorString();
    juce::String getProductString();
    int getVendorVersion();
    int getVstVersion();
    int getCategory();
    juce::String getProgramName(int index);
    // Selects the first program of that name; false when there is none. JUCE's LV2 host lists the
    // presets in a different order in every process, so there a name is the only stable handle.
    bool selectProgramNamed(const juce::String& name);
    juce::String getParameterName(int index);
    juce::String getParameterDisplay(int index);
    juce::String getPinLabel(bool isInput, int index);

    // The plug-in's own chunk bytes (the current program chunk when `isPreset`).
    juce::MemoryBlock getChunk(bool isPreset = false);
    void setChunk(const juce::MemoryBlock& chunk, bool isPreset = false);

    // The plug-in's editor through the VST2 editor calls: its size, opening it into a native parent
    // window, the host's idle call and closing it. The size is 0 x 0 when the plug-in reports none.
    juce::Rectangle<int> getEditorRect();
    bool openEditor(void* parentWindow);
    void idleEditor();
    void closeEditor();

    juce::String error;
    PluginFormat format = PluginFormat::vst2;
    juce::PluginDescription description;
    std::unique_ptr<juce::AudioPluginInstance> instance;
    Vst2::AEffect* effect = nullptr;  // VST2 only

private:
    void loadVst2(const juce::File& file, double sampleRate, int blockSize);
    void loadBundle(juce::AudioPluginFormat& pluginFormat, const juce::String& identifier, double sampleRate,
                    int blockSize);
    juce::AudioProcessorParameter* parameter(int index) const;
    Vst2::VstIntPtr dispatch(int opcode, int index, Vst2::VstIntPtr value, void* ptr, float opt = 0.0f);
    juce::String dispatchForString(int opcode, int index, size_t capacity);
};

// Four characters of a VST2 unique id, most significant first.
juce::String uniqueIdToString(int id);
juce::String categoryToString(int category);
juce::String flagsToString(int flags);
