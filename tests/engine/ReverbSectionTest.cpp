// The reverb section: exact bypass and frozen tail at wet 0, the wet mix, bad wet values.
#include "engine/ReverbSection.h"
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

ReverbSection openSection(float wet)
{
    RandomSource random(11);
    ReverbSection section(kSampleRate, random);
    section.reverb.inputFilterA.setSetting(1.0f);
    section.reverb.inputFilterB.setSetting(0.0f);
    section.setWet(wet);
    return section;
}

float randomSample(std::uint32_t& seed)
{
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / 8388608.0f - 1.0f;
}

TEST(ReverbSection, WetZeroLeavesSamplesExactlyAndFreezesTheTail)
{
    ReverbSection paused = openSection(1.0f);
    ReverbSection reference = openSection(1.0f);
    std::uint32_t seed = 1;
    for (int n = 0; n < 4410; ++n)
    {
        const float x = randomSample(seed);
        float l = x;
        float r = x;
        paused.process(l, r);
        l = x;
        r = x;
        reference.process(l, r);
    }

    paused.setWet(0.0f);
    for (int n = 0; n < 44100; ++n)
    {
        const float x = randomSample(seed);
        float l = x;
        float r = -x;
        paused.process(l, r);
        ASSERT_EQ(l, x);  // not even the denormal noise is added
        ASSERT_EQ(r, -x);
    }

    // Raised again, the old tail carries on as if the pause had not happened.
    paused.setWet(1.0f);
    for (int n = 0; n < 44100; ++n)
    {
        float pl = 0.0f;
        float pr = 0.0f;
        paused.process(pl, pr);
        float rl = 0.0f;
        float rr = 0.0f;
        reference.process(rl, rr);
        ASSERT_EQ(pl, rl);
        ASSERT_EQ(pr, rr);
    }
}

// Each channel gets its own reverb, scaled by the wet level, on top of the dry signal.
TEST(ReverbSection, WetLevelScalesTheAddedReverb)
{
    ReverbSection half = openSection(0.5f);
    ReverbSection full = openSection(1.0f);
    std::uint32_t seed = 5;
    double worst = 0.0;
    double largest = 0.0;
    for (int n = 0; n < 2 * 44100; ++n)
    {
        const float l = n < 4410 ? randomSample(seed) : 0.0f;
        const float r = n < 4410 ? 0.5f * l : 0.0f;
        float hl = l;
        float hr = r;
        half.process(hl, hr);
        float fl = l;
        float fr = r;
        full.process(fl, fr);
        worst = std::max(worst, std::fabs(2.0 * (hl - l) - (fl - l)) + std::fabs(2.0 * (hr - r) - (fr - r)));
        largest = std::max(largest, std::fabs(static_cast<double>(fl - l)));
    }
    EXPECT_GT(largest, 0.01);
    // Each section falls asleep once its own tail is below the silence threshold, the quieter one
    // first: from then on each may differ from its exact tail by up to that threshold.
    EXPECT_LT(worst, 3.0 * SilenceGate::kThreshold);
}

// A section with the noise that feeds it, restarted for every bad value.
struct NoisySection
{
    ReverbSection section;
    std::uint32_t seed = 3;
};

TEST(ReverbSection, BadWetValuesStayFiniteAndRecover)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    recovery::expectFiniteAndRecovers(
        {-1.0f, 2.0f, 1.0e30f, nan}, [](float) { return NoisySection{openSection(0.3f)}; },
        [](NoisySection& rig, float bad) { rig.section.setWet(bad); }, 44100,
        [](NoisySection& rig, float, int)
        {
            float l = randomSample(rig.seed);
            float r = l;
            rig.section.process(l, r);
            // Whatever the wet value, the reverb never swamps the dry signal.
            if (!(std::fabs(l) < 10.0f))
                return ::testing::AssertionFailure() << "left " << l;
            return recovery::finite(l, r);
        },
        [](NoisySection& rig, float)
        {
            rig.section.setWet(0.0f);
            float l = 0.25f;
            float r = 0.25f;
            rig.section.process(l, r);
            EXPECT_EQ(l, 0.25f);
        });
}
}  // namespace
