// Reads back what the host tool rendered.
#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>
#include <vector>

// The first channel of a WAV file; empty when the file is missing or no WAV.
inline std::vector<float> readLeftChannel(const juce::File& wav)
{
    std::vector<float> samples;
    juce::WavAudioFormat format;
    if (std::unique_ptr<juce::AudioFormatReader> reader{format.createReaderFor(new juce::FileInputStream(wav), true)})
    {
        juce::AudioBuffer<float> audio((int)reader->numChannels, (int)reader->lengthInSamples);
        reader->read(&audio, 0, (int)reader->lengthInSamples, 0, true, true);
        samples.assign(audio.getReadPointer(0), audio.getReadPointer(0) + audio.getNumSamples());
    }
    return samples;
}
