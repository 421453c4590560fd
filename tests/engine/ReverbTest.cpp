// Reverb core: prime line lengths, tail length against decay, pre-delay, the input band, seeding,
// denormals, sample rates and bad settings or input.
#include "engine/Reverb.h"
#include "engine/RandomSource.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "tests/engine/Recovery.h"

namespace
{
constexpr float kSampleRate = 44100.0f;

bool isPrime(int n)
{
    if (n < 2)
        return false;
    for (int d = 2; d * d <= n; ++d)
        if (n % d == 0)
            return false;
    return true;
}

// Default parameter values: the low-cut filter open (1), the high-cut filter at 0 (holding 0), so
// the whole band enters.
Reverb openReverb(float sampleRate = kSampleRate, unsigned seed = 1)
{
    RandomSource random(seed);
    Reverb reverb(sampleRate, random);
    reverb.inputFilterA.setSetting(1.0f);
    reverb.inputFilterB.setSetting(0.0f);
    return reverb;
}

// The feedback lines' lengths of one channel (0 left, 1 right); the storage must match each.
std::vector<int> lineLengths(const Reverb& reverb, int channel)
{
    std::vector<int> out;
    for (int k = 0; k < Reverb::kLinesPerChannel; ++k)
    {
        const int lane = channel * Reverb::kLinesPerChannel + k;
        EXPECT_EQ(reverb.lines.lines[(size_t)lane].size(), (size_t)reverb.lines.length(lane));
        out.push_back(reverb.lines.length(lane));
    }
    return out;
}

std::vector<int> lengths(const std::vector<AllpassDiffuser>& diffusers)
{
    std::vector<int> out;
    for (const AllpassDiffuser& diffuser : diffusers)
        out.push_back(static_cast<int>(diffuser.line.size()));
    return out;
}

TEST(Reverb, LineLengthsAtFortyFourPointOneKilohertz)
{
    const Reverb reverb = openReverb();
    EXPECT_EQ(reverb.preDelayLine.size(), 44101u);
    EXPECT_EQ(lineLengths(reverb, 0), (std::vector<int>{1973, 2111, 2297, 2467}));
    EXPECT_EQ(lineLengths(reverb, 1), (std::vector<int>{1973, 2129, 2281, 2503}));
    EXPECT_EQ(lengths(reverb.leftDiffusers), (std::vector<int>{263, 281, 307, 331, 353}));
    EXPECT_EQ(lengths(reverb.rightDiffusers), (std::vector<int>{251, 269, 293, 311, 337}));
}

// Every rate from 8 kHz to 384 kHz builds prime lines of the same duration and runs finite.
TEST(Reverb, EverySampleRateBuildsPrimeLinesAndRuns)
{
    for (const float rate : {8000.0f, 22050.0f, 48000.0f, 96000.0f, 192000.0f, 384000.0f})
    {
        Reverb reverb = openReverb(rate);
        std::vector<int> all = lineLengths(reverb, 0);
        for (const auto& group :
             {lineLengths(reverb, 1), lengths(reverb.leftDiffusers), lengths(reverb.rightDiffusers)})
            all.insert(all.end(), group.begin(), group.end());
        all.push_back(static_cast<int>(reverb.preDelayLine.size()));
        for (const int length : all)
            EXPECT_TRUE(isPrime(length)) << length << " at " << rate;
        EXPECT_NEAR(reverb.preDelayLine.size() / rate, 1.0, 0.01) << rate;
        EXPECT_NEAR(reverb.lines.length(0) / rate, 0.0446, 0.001) << rate;

        reverb.setDecay(0.9f);
        float peak = 0.0f;
        for (int n = 0; n < static_cast<int>(rate); ++n)
        {
            float left = 0.0f;
            float right = 0.0f;
            reverb.process(n < 100 ? 1.0f : 0.0f, 0.0f, left, right);
            ASSERT_TRUE(std::isfinite(left) && std::isfinite(right)) << rate;
            peak = std::max(peak, std::fabs(left));
        }
        EXPECT_GT(peak, 0.01f) << rate;
    }
}

// Milliseconds from the loudest 10 ms block of the tail after a pulse until the last block above
// -40 dB of it.
double tailMs(float decay)
{
    Reverb reverb = openReverb();
    reverb.setDecay(decay);
    std::vector<double> blocks;
    double energy = 0.0;
    const int block = 441;
    for (int n = 0; n < 30 * 44100; ++n)
    {
        float left = 0.0f;
        float right = 0.0f;
        reverb.process(n == 0 ? 1.0f : 0.0f, n == 0 ? 1.0f : 0.0f, left, right);
        energy += static_cast<double>(left) * left + static_cast<double>(right) * right;
        if ((n + 1) % block == 0)
        {
            blocks.push_back(std::sqrt(energy / block));
            energy = 0.0;
        }
    }
    size_t loudest = 0;
    for (size_t i = 0; i < blocks.size(); ++i)
        if (blocks[i] > blocks[loudest])
            loudest = i;
    size_t last = loudest;
    for (size_t i = loudest; i < blocks.size(); ++i)
        if (blocks[i] > 0.01 * blocks[loudest])
            last = i;
    EXPECT_LT(last + 10, blocks.size()) << "tail still above -40 dB at the end, decay " << decay;
    return static_cast<double>(last - loudest) * 10.0;
}

TEST(Reverb, TailDiesAwayAndLastsLongerWithMoreDecay)
{
    double previous = 0.0;
    for (const float decay : {0.3f, 0.5f, 0.7f, 0.9f, 0.99f})
    {
        const double ms = tailMs(decay);
        EXPECT_GT(ms, previous * 1.3) << decay;
        previous = ms;
    }
    EXPECT_GT(previous, 10000.0);  // the longest setting rings for well over ten seconds
}

// Samples from a pulse to the first clearly audible reverb output.
int onsetSamples(float preDelay)
{
    Reverb reverb = openReverb();
    reverb.setPreDelay(preDelay);
    for (int n = 0; n < 2 * 44100; ++n)
    {
        float left = 0.0f;
        float right = 0.0f;
        reverb.process(n == 0 ? 1.0f : 0.0f, n == 0 ? 1.0f : 0.0f, left, right);
        if (std::fabs(left) > 1e-4f)
            return n;
    }
    return -1;
}

TEST(Reverb, PreDelayPostponesTheOnsetByItsShareOfASecond)
{
    const int base = onsetSamples(0.0f);
    ASSERT_GT(base, 0);
    for (const float preDelay : {0.25f, 0.5f, 1.0f})
        EXPECT_NEAR(onsetSamples(preDelay) - base, preDelay * 44099.0f, 0.001 * 44100) << preDelay;
}

// Peak reverb output for a burst of noise with the given input filter settings.
float peakWithFilters(float settingA, float settingB)
{
    Reverb reverb = openReverb();
    reverb.inputFilterA.setSetting(settingA);
    reverb.inputFilterB.setSetting(settingB);
    std::uint32_t seed = 6;
    float peak = 0.0f;
    for (int n = 0; n < 44100; ++n)
    {
        seed = seed * 1664525u + 1013904223u;
        const float x = n < 4410 ? static_cast<float>(seed >> 8) / 8388608.0f - 1.0f : 0.0f;
        float left = 0.0f;
        float right = 0.0f;
        reverb.process(x, x, left, right);
        peak = std::max(peak, std::fabs(left) + std::fabs(right));
    }
    return peak;
}

// The band entering is A's output minus what B passes of it: A shut from the start, or both open,
// lets nothing in.
TEST(Reverb, InputBandCanShutTheReverb)
{
    EXPECT_GT(peakWithFilters(1.0f, 0.0f), 0.05f);
    EXPECT_GT(peakWithFilters(0.5f, 0.2f), 0.01f);
    EXPECT_EQ(peakWithFilters(0.0f, 0.0f), 0.0f);
    EXPECT_EQ(peakWithFilters(1.0f, 1.0f), 0.0f);
}

TEST(Reverb, SameSeedSameTail)
{
    auto render = [](unsigned seed)
    {
        Reverb reverb = openReverb(kSampleRate, seed);
        std::vector<float> out;
        for (int n = 0; n < 3 * 44100; ++n)
        {
            float left = 0.0f;
            float right = 0.0f;
            reverb.process(n == 0 ? 1.0f : 0.0f, 0.0f, left, right);
            out.push_back(left);
        }
        return out;
    };
    EXPECT_EQ(render(3), render(3));
    EXPECT_NE(render(3), render(4));  // the drift comes from the seeds
}

// With nothing entering (both filters open) the tail decays towards zero; it must get there
// without passing through the slow denormal range.
TEST(Reverb, DecayingTailLeavesNoDenormals)
{
    Reverb reverb = openReverb();
    reverb.setDecay(0.5f);
    std::uint32_t seed = 2;
    for (int n = 0; n < 40 * 44100; ++n)
    {
        if (n == 4410)
            reverb.inputFilterB.setSetting(1.0f);
        seed = seed * 1664525u + 1013904223u;
        const float x = static_cast<float>(seed >> 8) / 8388608.0f - 1.0f;
        float left = 0.0f;
        float right = 0.0f;
        reverb.process(x, x, left, right);
    }
    auto expectNormal = [](const std::vector<float>& line)
    {
        for (const float v : line)
            ASSERT_NE(std::fpclassify(v), FP_SUBNORMAL);
    };
    for (int lane = 0; lane < ReverbLines::kLines; ++lane)
    {
        expectNormal(reverb.lines.lines[(size_t)lane]);
        EXPECT_NE(std::fpclassify(reverb.lines.previousOutput[(size_t)lane]), FP_SUBNORMAL);
    }
    for (const auto* diffusers : {&reverb.leftDiffusers, &reverb.rightDiffusers})
        for (const AllpassDiffuser& diffuser : *diffusers)
            expectNormal(diffuser.line);
}

TEST(Reverb, BadSettingsAndInputStayFiniteAndRecover)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const float max = std::numeric_limits<float>::max();
    recovery::expectFiniteAndRecovers(
        {-1.0f, 2.0f, 1.0e30f, nan}, [](float) { return openReverb(); },
        [](Reverb& reverb, float bad)
        {
            reverb.setDecay(bad);
            reverb.setPreDelay(bad);
            reverb.inputFilterA.setSetting(bad);
            reverb.inputFilterB.setSetting(bad);
        },
        3 * 44100,
        [&](Reverb& reverb, float, int n)
        {
            const float inputs[] = {1.0e30f, -1.0e30f, nan, inf, max, max, 0.3f};
            float left = 0.0f;
            float right = 0.0f;
            reverb.process(inputs[n % 7], inputs[(n + 3) % 7], left, right);
            return recovery::finite(left, right);
        },
        [](Reverb& reverb, float)
        {
            reverb.setDecay(0.5f);
            reverb.setPreDelay(0.0f);
            reverb.inputFilterA.setSetting(1.0f);
            reverb.inputFilterB.setSetting(0.0f);
            // Eight seconds for the 1e30 tail to die away, then a pulse must ring as usual.
            const int pulse = 8 * 44100;
            float peak = 0.0f;
            for (int n = 0; n < pulse + 44100; ++n)
            {
                float left = 0.0f;
                float right = 0.0f;
                reverb.process(n == pulse ? 1.0f : 0.0f, n == pulse ? 1.0f : 0.0f, left, right);
                if (n >= pulse)
                    peak = std::max(peak, std::fabs(left));
            }
            EXPECT_GT(peak, 0.01f);
            EXPECT_LT(peak, 1.0f);
        });
}
}  // namespace
