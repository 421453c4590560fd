// The bank test's third-octave spectra: a tone lands in its own band, and the distance between two
// spectra ignores their levels but not their colour.
#include "tests/plugin/BandSpectrum.h"

#include <gtest/gtest.h>

namespace
{
constexpr double kRate = 48000.0;

juce::AudioBuffer<float> tone(double hz, double amplitude, double seconds = 1.0)
{
    juce::AudioBuffer<float> audio(2, (int)(seconds * kRate));
    for (int i = 0; i < audio.getNumSamples(); ++i)
        for (int ch = 0; ch < 2; ++ch)
            audio.setSample(ch, i, (float)(amplitude * std::sin(2.0 * 3.14159265358979323846 * hz * i / kRate)));
    return audio;
}

int loudestBand(const std::vector<double>& levels)
{
    return (int)(std::max_element(levels.begin(), levels.end()) - levels.begin());
}
}  // namespace

TEST(BandSpectrum, ATonePeaksInTheBandAroundIt)
{
    // Band b is centred on 1000 * 2^((b - 17) / 3) Hz.
    const std::pair<double, int> cases[] = {{1000.0, 17}, {63.0, 5}, {250.0, 11}, {4000.0, 23}, {16000.0, 29}};
    for (const auto& [hz, band] : cases)
    {
        const auto levels = bands::thirdOctaveLevels(tone(hz, 0.5), kRate);
        EXPECT_EQ(loudestBand(levels), band) << hz << " Hz";
        const int octaveAway = band + 3 < bands::kNumBands ? band + 3 : band - 3;
        EXPECT_LT(levels[(size_t)octaveAway], -40.0) << hz << " Hz: an octave away is far down";
    }
}

TEST(BandSpectrum, DistanceIgnoresLevelButNotColour)
{
    const auto a = bands::thirdOctaveLevels(tone(440.0, 0.5), kRate);
    const auto quieter = bands::thirdOctaveLevels(tone(440.0, 0.05), kRate);
    const auto octave = bands::thirdOctaveLevels(tone(880.0, 0.5), kRate);
    EXPECT_LT(bands::distance(a, quieter), 0.01);
    EXPECT_GT(bands::distance(a, octave), 10.0);
    EXPECT_EQ(bands::distance(octave, a), bands::distance(a, octave));
}
