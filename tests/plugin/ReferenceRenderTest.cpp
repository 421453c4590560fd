// Renders of a set of patches through the real binary against references the engine made before
// its rendering was restructured for speed. Where the structure keeps the arithmetic, the sound
// must stay the same to within -90 dB of its peak; where modulation is computed at a control rate
// and shifts phases, its short-time spectrum must stay within 0.1 dB per third-octave band and its
// pitch within 0.5 cent.
//
// To make new references (only after a deliberate change of the sound):
//   QUORVELINE_UPDATE_REFERENCES=1 build/tests/plugin/plugin_tests --gtest_filter='ReferenceRender.*'
#include "tests/plugin/PlayingSupport.h"

#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace
{
using namespace playing;

const juce::File kReferenceDir{QUORVELINE_REFERENCE_DIR};
constexpr double kSeconds = 0.4;
// The renders peak above full scale; stored at this gain in 24 bits they keep about 120 dB of
// resolution below their peaks without clipping.
constexpr float kStoredGain = 0.125f;

enum class Criterion
{
    samples,  // phases stay aligned: every sample within -90 dB of the peak
    spectrum  // third-octave bands within 0.1 dB, pitch within 0.5 cent
};

struct ReferenceCase
{
    const char* name;
    Patch patch;
    std::vector<Note> notes;
    Criterion criterion = Criterion::samples;
    double pitchHz = 0.0;                // a partial to follow for the pitch criterion
    const char* splinePoints = nullptr;  // drawn envelope points
};

// Three quick humps a cycle: the envelope moves the cutoff fast.
const char* const kHumps =
    R"(<splinePoints>)"
    R"(<splinePoint isStartPoint="1" isEndPoint="0" centerPointX="0" centerPointY="0" controlPointLeftX="0" controlPointLeftY="0" controlPointRightX="0.05" controlPointRightY="0"/>)"
    R"(<splinePoint isStartPoint="0" isEndPoint="0" centerPointX="0.15" centerPointY="1" controlPointLeftX="0.1" controlPointLeftY="1" controlPointRightX="0.2" controlPointRightY="1"/>)"
    R"(<splinePoint isStartPoint="0" isEndPoint="0" centerPointX="0.3" centerPointY="0.1" controlPointLeftX="0.25" controlPointLeftY="0.1" controlPointRightX="0.35" controlPointRightY="0.1"/>)"
    R"(<splinePoint isStartPoint="0" isEndPoint="0" centerPointX="0.5" centerPointY="0.9" controlPointLeftX="0.45" controlPointLeftY="0.9" controlPointRightX="0.55" controlPointRightY="0.9"/>)"
    R"(<splinePoint isStartPoint="0" isEndPoint="1" centerPointX="1" centerPointY="0" controlPointLeftX="0.9" controlPointLeftY="0" controlPointRightX="1" controlPointRightY="0"/>)"
    R"(</splinePoints>)";

const std::vector<Note> kChord{{48, 0.0, 0.3},  {55, 0.02, 0.3}, {60, 0.04, 0.3},
                               {64, 0.06, 0.3}, {67, 0.08, 0.3}, {72, 0.1, 0.3}};

const ReferenceCase kCases[] = {
    {"program0", {}, {{57, 0.0, 0.2}, {64, 0.15, 0.3}}},
    {"six_voices", {{"voices", 1.0}, {"osc2volume", 0.8}}, kChord},
    {"full_chain",
     {{"voices", 1.0},
      {"osc2volume", 0.8},
      {"chorus1enable", 1.0},
      {"chorus2enable", 1.0},
      {"delaywet", 0.3},
      {"reverbwet", 0.3}},
     kChord},
    {"fast_lfo_cutoff",
     {{"voices", 1.0},
      {"osc2volume", 0.8},
      {"cutoff", 0.5},
      {"resonance", 0.6},
      {"lfo1destination", 1.0 / 7.0},
      {"lfo1rate", 0.75},
      {"lfo1amount", 1.0},
      {"lfo2destination", 5.0 / 7.0},
      {"lfo2rate", 0.6},
      {"lfo2amount", 0.9}},
     kChord},
    {"fast_lfo_pitch",
     {{"voices", 1.0},
      {"lfo1destination", 1.0},
      {"lfo1rate", 0.7},
      {"lfo1amount", 0.8},
      {"lfo2destination", 4.0 / 7.0},
      {"lfo2rate", 0.5},
      {"lfo2amount", 0.1}},
     {{57, 0.0, 0.35}},
     Criterion::samples,
     110.0},
    {"user_envelope",
     {{"voices", 1.0},
      {"osc2volume", 0.8},
      {"cutoff", 0.4},
      {"envelopeeditordest1", 1.0 / 7.0},
      {"envelopeeditoramount", 0.9},
      {"envelopeeditorspeed", 0.0}},
     kChord,
     Criterion::samples,
     0.0,
     kHumps},
    {"sync_fm_ring_crush",
     {{"voices", 1.0},
      {"osc1waveform", 0.5},
      {"osc2volume", 0.8},
      {"oscsync", 1.0},
      {"osc2fm", 0.5},
      {"ringmodulation", 0.4},
      {"oscbitcrusher", 0.9},
      {"vintagenoise", 0.3},
      {"freeaddestination", 0.6},
      {"freeadamount", 0.9},
      {"freeaddecay", 0.3}},
     kChord},
    {"busy", kBusyPatch, kChord},
};

juce::AudioBuffer<float> renderCase(const ReferenceCase& c)
{
    auto plugin = loadPluginWithPatch(c.patch, kRate, 512, c.splinePoints);
    if (plugin == nullptr)
        return {};
    juce::MidiMessageSequence sequence;
    double lastOff = 0.0;
    for (const auto& n : c.notes)
    {
        sequence.addEvent(juce::MidiMessage::noteOn(1, n.number, (juce::uint8)100), n.on);
        sequence.addEvent(juce::MidiMessage::noteOff(1, n.number), n.off);
        lastOff = std::max(lastOff, n.off);
    }
    sequence.updateMatchedPairs();
    auto result = render(*plugin, sequence, kRate, 512, kSeconds - lastOff + 0.05);
    result.audio.setSize(2, (int)(kSeconds * kRate), true);
    return result.audio;
}

juce::File referenceFile(const ReferenceCase& c) { return kReferenceDir.getChildFile(juce::String(c.name) + ".wav"); }

bool writeReference(const juce::File& file, juce::AudioBuffer<float> audio)
{
    audio.applyGain(kStoredGain);
    file.deleteFile();
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer(
        wav.createWriterFor(new juce::FileOutputStream(file), kRate, 2, 24, {}, 0));
    return writer != nullptr && writer->writeFromAudioSampleBuffer(audio, 0, audio.getNumSamples());
}

juce::AudioBuffer<float> readReference(const juce::File& file)
{
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader(wav.createReaderFor(new juce::FileInputStream(file), true));
    juce::AudioBuffer<float> audio;
    if (reader != nullptr)
    {
        audio.setSize(2, (int)reader->lengthInSamples);
        reader->read(&audio, 0, (int)reader->lengthInSamples, 0, true, true);
        audio.applyGain(1.0f / kStoredGain);
    }
    return audio;
}

float peakOf(const juce::AudioBuffer<float>& audio)
{
    return std::max(audio.getMagnitude(0, 0, audio.getNumSamples()), audio.getMagnitude(1, 0, audio.getNumSamples()));
}

// Largest sample difference relative to the reference's peak, in dB.
double sampleDifferenceDb(const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    float worst = 0.0f;
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < b.getNumSamples(); ++i)
            worst = std::max(worst, std::abs(a.getSample(ch, i) - b.getSample(ch, i)));
    return 20.0 * std::log10(std::max(worst, 1.0e-12f) / peakOf(b));
}

// Energy per third-octave band (31.5 Hz to 16 kHz) of 50 ms Hann frames of the left channel, in dB.
std::vector<std::vector<double>> bandSpectra(const juce::AudioBuffer<float>& audio)
{
    const int frame = (int)(0.05 * kRate);
    std::vector<std::vector<double>> spectra;
    for (int start = 0; start + frame <= audio.getNumSamples(); start += frame)
    {
        std::vector<double> bands;
        for (int k = -15; k <= 12; ++k)
        {
            const double centre = 1000.0 * std::pow(2.0, k / 3.0);
            double energy = 0.0;
            for (int j = -2; j <= 2; ++j)  // five probes across the band
            {
                const double f = centre * std::pow(2.0, j / 15.0);
                const double a = partialAmplitude(audio, kRate, start / kRate, (start + frame) / kRate, f);
                energy += a * a;
            }
            bands.push_back(10.0 * std::log10(energy + 1.0e-20));
        }
        spectra.push_back(bands);
    }
    return spectra;
}
}  // namespace

TEST(ReferenceRender, PatchesSoundAsTheirReferences)
{
    const bool update = std::getenv("QUORVELINE_UPDATE_REFERENCES") != nullptr;
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.name);
        const auto audio = renderCase(c);
        ASSERT_EQ(audio.getNumSamples(), (int)(kSeconds * kRate));
        const auto file = referenceFile(c);
        if (update)
        {
            ASSERT_TRUE(writeReference(file, audio)) << file.getFullPathName();
            continue;
        }
        ASSERT_TRUE(file.existsAsFile()) << file.getFullPathName();
        const auto reference = readReference(file);
        ASSERT_EQ(reference.getNumSamples(), audio.getNumSamples());
        ASSERT_GT(peakOf(reference), 0.01f);

        if (c.criterion == Criterion::samples)
        {
            EXPECT_LT(sampleDifferenceDb(audio, reference), -90.0);
            continue;
        }
        const auto ours = bandSpectra(audio);
        const auto theirs = bandSpectra(reference);
        for (size_t f = 0; f < ours.size(); ++f)
        {
            const double loudest = *std::max_element(theirs[f].begin(), theirs[f].end());
            for (size_t b = 0; b < ours[f].size(); ++b)
            {
                if (theirs[f][b] > loudest - 60.0)  // bands that carry the sound
                {
                    EXPECT_NEAR(ours[f][b], theirs[f][b], 0.1) << "frame " << f << " band " << b;
                }
            }
        }
        if (c.pitchHz > 0.0)
        {
            EXPECT_NEAR(centsBetween(partialFrequency(audio, kRate, 0.05, 0.15, 0.15, c.pitchHz),
                                     partialFrequency(reference, kRate, 0.05, 0.15, 0.15, c.pitchHz)),
                        0.0, 0.5);
        }
    }
}
