// Frequency response of the reverb's input filter, its hold at 0, the exact pass at 1 and bad settings.
#include "engine/ReverbInputFilter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "tests/engine/Recovery.h"

namespace
{
// Drives ReverbInputFilter with sines and noise and judges it by its output alone. The
// parameterized cases bound the steady peak gain for a given sample rate, setting and frequency.
// The other tests check that setting 0 holds the last output, that switching to 1 is transparent
// from the next sample, and that bad settings with ±1e30 input stay finite and then recover
// through recovery::expectFiniteAndRecovers. Each test builds its own filters.
constexpr double kTwoPi = 6.283185307179586;

float sine(int n, double hz, float sampleRate) { return static_cast<float>(std::sin(kTwoPi * hz * n / sampleRate)); }

// Feeds a unit-amplitude sine and returns the peak output magnitude, so the peak is the gain. The
// filter's state advances and stays advanced.
double gainAt(ReverbInputFilter& filter, float sampleRate, double hz)
{
    // Half a second of samples (22050 at 44.1 kHz) lets the start-up transient pass; only the
    // second half of the 2 * settle samples is measured.
    const int settle = static_cast<int>(sampleRate / 2);
    double peak = 0.0;
    for (int n = 0; n < 2 * settle; ++n)
    {
        const float y = filter.process(sine(n, hz, sampleRate));
        if (n >= settle)
            peak = std::max(peak, static_cast<double>(std::fabs(y)));
    }
    return peak;
}

// One steady-state check: the gain at hz must fall in [minGain, maxGain].
struct ResponseCase
{
    float sampleRate;
    float setting;
    double hz;
    double minGain;
    double maxGain;
};

class ReverbInputFilterResponse : public ::testing::TestWithParam<ResponseCase>
{
};

TEST_P(ReverbInputFilterResponse, GainWithinBounds)
{
    const ResponseCase c = GetParam();
    ReverbInputFilter filter(c.sampleRate, c.setting);
    const double gain = gainAt(filter, c.sampleRate, c.hz);
    EXPECT_GE(gain, c.minGain);
    EXPECT_LE(gain, c.maxGain);
}

// A low-pass whose corner falls with the setting; fully open it is flat at 44.1 kHz and below,
// while at higher rates it still takes off the top.
INSTANTIATE_TEST_SUITE_P(Settings, ReverbInputFilterResponse,
                         ::testing::Values(ResponseCase{44100.0f, 1.0f, 20000.0, 0.9999, 1.0001},
                                           ResponseCase{44100.0f, 0.5f, 100.0, 0.99, 1.001},
                                           ResponseCase{44100.0f, 0.5f, 5000.0, 0.65, 0.85},
                                           ResponseCase{44100.0f, 0.5f, 15000.0, 0.05, 0.2},
                                           ResponseCase{44100.0f, 0.1f, 1000.0, 0.0, 0.3},
                                           ResponseCase{96000.0f, 1.0f, 1000.0, 0.99, 1.001},
                                           ResponseCase{96000.0f, 1.0f, 20000.0, 0.2, 0.45},
                                           ResponseCase{96000.0f, 0.5f, 5000.0, 0.2, 0.35}));

TEST(ReverbInputFilter, SettingZeroHoldsTheLastOutput)
{
    ReverbInputFilter fresh(44100.0f, 0.0f);
    for (int n = 0; n < 1000; ++n)
        ASSERT_EQ(fresh.process(sine(n, 300.0, 44100.0f)), 0.0f);

    // Filter a 0.7 offset with a 0.2 ripple so the held value is clearly nonzero.
    ReverbInputFilter running(44100.0f, 0.5f);
    float last = 0.0f;
    for (int n = 0; n < 1000; ++n)
        last = running.process(0.7f + 0.2f * sine(n, 300.0, 44100.0f));
    // From here every output must equal the value produced just before the switch, whatever the
    // input.
    running.setSetting(0.0f);
    for (int n = 0; n < 1000; ++n)
        ASSERT_FLOAT_EQ(running.process(sine(n, 300.0, 44100.0f)), last);
}

// Opening fully while sound passes used to leave the state's mismatch ringing at half the sample
// rate for minutes; fully open, the filter must be transparent from the next sample on.
TEST(ReverbInputFilter, OpeningFullyMidSoundIsCleanAndClosingAgainIsSmooth)
{
    ReverbInputFilter filter(44100.0f, 0.3f);
    std::uint32_t seed = 8;
    auto noise = [&seed]()
    {
        // Linear congruential step; the top 24 bits are scaled into [-1, 1).
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / 8388608.0f - 1.0f;
    };
    for (int n = 0; n < 2000; ++n)
        filter.process(noise());
    filter.setSetting(1.0f);
    float x = 0.0f;
    float worst = 0.0f;
    for (int n = 0; n < 44100; ++n)
    {
        x = 0.5f + 0.1f * sine(n, 100.0, 44100.0f);
        worst = std::max(worst, std::fabs(filter.process(x) - x));
    }
    // Fully open, output must track input to within 1e-6 on every sample, leaving no trace of the
    // earlier noise state.
    EXPECT_LT(worst, 1e-6f);
    filter.setSetting(0.9f);
    // After a second near 0.5, closing to 0.9 must not jump on the next sample.
    EXPECT_NEAR(filter.process(x), x, 0.01f);
}

TEST(ReverbInputFilter, BadSettingsStayFiniteAndRecover)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Each bad setting is followed by 20000 samples alternating between +1e30 and -1e30.
    recovery::expectFiniteAndRecovers(
        {-1.0f, 2.0f, 1.0e30f, nan}, [](float) { return ReverbInputFilter(44100.0f, 0.5f); },
        [](ReverbInputFilter& filter, float bad) { filter.setSetting(bad); }, 20000,
        [](ReverbInputFilter& filter, float, int n)
        { return recovery::finite(filter.process(n % 2 == 0 ? 1.0e30f : -1.0e30f)); },
        [](ReverbInputFilter& filter, float)
        {
            filter.setSetting(0.5f);
            // A fresh filter at the same setting is the baseline: matching its 5 kHz gain within
            // 1e-4 shows no residue of the hostile run is left.
            ReverbInputFilter reference(44100.0f, 0.5f);
            EXPECT_NEAR(gainAt(filter, 44100.0f, 5000.0), gainAt(reference, 44100.0f, 5000.0), 1e-4);
        });
}
}  // namespace
