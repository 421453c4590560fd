// The bank test's loudness meter against the worked figures of ITU-R BS.1770: a full-scale 997 Hz
// sine in one channel reads -3.01 LKFS, and the relative gate drops passages 10 LU below the rest.
#include "tests/plugin/Loudness.h"

#include <gtest/gtest.h>

namespace
{
// A stereo buffer of sine segments: each (seconds, left amplitude, right amplitude) at `hz`.
struct Segment
{
    double seconds, left, right;
};

juce::AudioBuffer<float> sines(std::initializer_list<Segment> segments, double hz = 997.0)
{
    int total = 0;
    for (const auto& s : segments)
        total += (int)(s.seconds * loudness::kRate);
    juce::AudioBuffer<float> audio(2, total);
    int i = 0;
    for (const auto& s : segments)
        for (int n = 0; n < (int)(s.seconds * loudness::kRate); ++n, ++i)
        {
            const double x = std::sin(2.0 * 3.14159265358979323846 * hz * i / loudness::kRate);
            audio.setSample(0, i, (float)(s.left * x));
            audio.setSample(1, i, (float)(s.right * x));
        }
    return audio;
}
}  // namespace

TEST(Loudness, MatchesTheStandardsReferenceLevels)
{
    struct Case
    {
        const char* what;
        juce::AudioBuffer<float> audio;
        double expected;
    };
    const Case cases[] = {
        {"full scale in one channel", sines({{5.0, 1.0, 0.0}}), -3.01},
        {"full scale in both", sines({{5.0, 1.0, 1.0}}), 0.0},
        {"-20 dBFS in both", sines({{5.0, 0.1, 0.1}}), -20.0},
        // A quiet stretch 40 dB down falls below the relative gate and does not count (the three
        // blocks that straddle the step count in part: 0.03 dB).
        {"loud then far quieter", sines({{20.0, 0.1, 0.1}, {20.0, 0.001, 0.001}}), -20.0},
        // 6 dB down is above the gate: the mean power of both halves, (0.01 + 0.0025) / 2 of full scale.
        {"loud then a little quieter", sines({{20.0, 0.1, 0.1}, {20.0, 0.05, 0.05}}), 10.0 * std::log10(0.00625)},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(loudness::integrated(c.audio), c.expected, 0.04) << c.what;
}

TEST(Loudness, SilenceFallsBelowTheAbsoluteGate)
{
    juce::AudioBuffer<float> audio(2, (int)loudness::kRate);
    audio.clear();
    EXPECT_TRUE(std::isinf(loudness::integrated(audio)));
    // -80 dBFS is still below the absolute gate of -70 LKFS.
    EXPECT_TRUE(std::isinf(loudness::integrated(sines({{2.0, 1e-4, 1e-4}}))));
}

// The head shelf lifts the top octaves by about 4 dB (of which 0.7 dB already at 1 kHz) and the low
// cut takes the lowest octaves away.
TEST(Loudness, WeightingFavoursHighOverLowFrequencies)
{
    const double at997 = loudness::integrated(sines({{3.0, 0.1, 0.1}}));
    const double at8000 = loudness::integrated(sines({{3.0, 0.1, 0.1}}, 8000.0));
    const double at25 = loudness::integrated(sines({{3.0, 0.1, 0.1}}, 25.0));
    EXPECT_NEAR(at8000 - at997, 3.3, 0.5);
    EXPECT_LT(at25 - at997, -4.0);
}
