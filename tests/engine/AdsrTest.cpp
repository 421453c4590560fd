// Envelope stage timings, the instant-attack rule, gate handling, the release ramp and bad settings.
#include "engine/Adsr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "tests/engine/Recovery.h"

namespace
{
enum class Stage
{
    attack,
    decay,
    release
};

// Describes one stage to time. sustain is used only for decay, since the release measurement sets
// it to 1.
struct TimingCase
{
    float sampleRate;
    Stage stage;
    float setting;  // normalised attack, decay or release value
    float sustain;
    double expectedMs;
};

// Milliseconds the given stage takes: attack from 0 to full level, decay from full level to the
// sustain level, release from full level (sustain 1) to 0.
double measureStageMs(const TimingCase& c)
{
    // Stages not under test get setting 0, so they add as little time as they can. Release is
    // timed from level 1 by holding sustain at 1.
    Adsr env(c.sampleRate);
    env.setAttack(c.stage == Stage::attack ? c.setting : 0.0f);
    env.setDecay(c.stage == Stage::decay ? c.setting : 0.0f);
    env.setRelease(c.stage == Stage::release ? c.setting : 0.0f);
    env.sustain = c.stage == Stage::release ? 1.0f : c.sustain;

    int samples = 0;
    // Counts the gated ticks before level 1 is reached, then the tick that reaches it. At 44.1
    // kHz, 3.26 ms is about 144 such ticks.
    while (env.tick(true) < 1.0f)
        ++samples;
    ++samples;
    if (c.stage == Stage::attack)
        return samples * 1000.0 / c.sampleRate;

    samples = 0;
    if (c.stage == Stage::decay)
    {
        // Counts ticks still above the sustain level; the + 1 in the return adds the tick that
        // lands on it.
        while (env.tick(true) > c.sustain)
            ++samples;
    }
    else
    {
        // One more gated tick is taken before the gate drops. Release ticks are then counted until
        // the level is back to exactly 0.
        env.tick(true);
        while (env.tick(false) > 0.0f)
            ++samples;
    }
    return (samples + 1) * 1000.0 / c.sampleRate;
}

class AdsrTimingTest : public ::testing::TestWithParam<TimingCase>
{
};

TEST_P(AdsrTimingTest, StageLastsAsLongAsExpected)
{
    const TimingCase c = GetParam();
    // The tolerance is 2 percent plus 0.05 ms. For 1444 ms that is about ±28.9 ms; for 3.26 ms it
    // is about ±0.115 ms, some five samples at 44.1 kHz.
    EXPECT_NEAR(measureStageMs(c), c.expectedMs, c.expectedMs * 0.02 + 0.05);
}

// The attack doubles in length at twice the sample rate; decay and release keep nearly their times.
INSTANTIATE_TEST_SUITE_P(Stages, AdsrTimingTest,
                         ::testing::Values(TimingCase{44100.0f, Stage::attack, 0.0f, 1.0f, 3.26},
                                           TimingCase{88200.0f, Stage::attack, 0.0f, 1.0f, 6.58},
                                           TimingCase{44100.0f, Stage::attack, 0.25f, 1.0f, 48.7},
                                           TimingCase{44100.0f, Stage::attack, 0.5f, 1.0f, 1444.0},
                                           TimingCase{44100.0f, Stage::decay, 0.0f, 0.0f, 4.41},
                                           TimingCase{44100.0f, Stage::decay, 0.5f, 0.5f, 404.2},
                                           TimingCase{88200.0f, Stage::decay, 0.5f, 0.5f, 405.4},
                                           TimingCase{44100.0f, Stage::decay, 0.5f, 0.0f, 3241.0},
                                           TimingCase{44100.0f, Stage::release, 0.0f, 1.0f, 4.67},
                                           TimingCase{44100.0f, Stage::release, 0.5f, 1.0f, 1015.0},
                                           TimingCase{88200.0f, Stage::release, 0.5f, 1.0f, 1142.0}));

TEST(AdsrTest, ZeroAttackSettingReadsAsFullLevelOnlyThroughTheInstantAttackRule)
{
    Adsr env(44100.0f);
    env.setAttack(0.0f);  // the coefficient is still nonzero: the level itself ramps
    env.reset();

    const float first = env.tick(true);
    EXPECT_LT(first, 0.1f);
    // The first tick is still below 0.1, yet the reported level is already 1.
    EXPECT_EQ(env.levelWithInstantAttack(), 1.0f);

    while (env.state == Adsr::attack)
    {
        EXPECT_EQ(env.levelWithInstantAttack(), 1.0f);
        env.tick(true);
    }
    // After the attack ends and one further tick, the rule no longer applies and the reported
    // level equals the output.
    env.tick(true);
    EXPECT_EQ(env.levelWithInstantAttack(), env.output);

    Adsr slow(44100.0f);
    // A nonzero attack setting, here 0.01, gets no instant attack: the report is the slowly rising
    // output itself.
    slow.setAttack(0.01f);
    slow.tick(true);
    EXPECT_EQ(slow.levelWithInstantAttack(), slow.output);
    EXPECT_LT(slow.output, 0.1f);
}

TEST(AdsrTest, GateOffDuringAttackReleasesFromTheCurrentLevel)
{
    Adsr env(44100.0f);
    env.setAttack(0.5f);
    env.setRelease(0.3f);
    // 10,000 ticks at 44.1 kHz is about 227 ms, well short of the 1444 ms attack of setting 0.5,
    // so the level is caught partway up.
    for (int i = 0; i < 10000; ++i)
        env.tick(true);
    const float reached = env.output;
    ASSERT_GT(reached, 0.05f);
    ASSERT_LT(reached, 0.9f);

    const float first = env.tick(false);
    EXPECT_EQ(env.state, Adsr::release);
    // The first release tick is nearly equal to the level reached, because the release starts with
    // almost no slope.
    EXPECT_NEAR(first, reached, reached * 1e-3f);
    float last = first;
    // The level never rises during release, and it ends idle at exactly 0.
    while (env.state == Adsr::release)
    {
        const float level = env.tick(false);
        EXPECT_LE(level, last);
        last = level;
    }
    EXPECT_EQ(env.state, Adsr::idle);
    EXPECT_EQ(env.output, 0.0f);
}

TEST(AdsrTest, GateOffAtZeroGoesIdleWithoutRelease)
{
    Adsr env(44100.0f);
    env.reset();
    // After reset the level is 0, so dropping the gate goes straight to idle with no release
    // stage.
    EXPECT_EQ(env.tick(false), 0.0f);
    EXPECT_EQ(env.state, Adsr::idle);
}

TEST(AdsrTest, SustainZeroEndsAtZeroAndReleasesAtOnce)
{
    Adsr env(44100.0f);
    env.setAttack(0.0f);
    env.setDecay(0.2f);
    env.sustain = 0.0f;
    // One second is enough to reach sustain. With sustain 0 the level stays exactly 0, and a gate
    // off from there is idle at once.
    for (int i = 0; i < 44100; ++i)
        env.tick(true);
    EXPECT_EQ(env.state, Adsr::sustainStage);
    for (int i = 0; i < 1000; ++i)
        EXPECT_EQ(env.tick(true), 0.0f);

    EXPECT_EQ(env.tick(false), 0.0f);
    EXPECT_EQ(env.state, Adsr::idle);
}

TEST(AdsrTest, SustainChangeTakesEffectAtOnce)
{
    Adsr env(44100.0f);
    env.setAttack(0.0f);
    env.setDecay(0.0f);
    env.sustain = 0.7f;
    for (int i = 0; i < 44100; ++i)
        env.tick(true);
    env.sustain = 0.2f;
    // The comparison is exact: in sustain, the output takes a new sustain level on the next tick,
    // with no glide.
    EXPECT_EQ(env.tick(true), 0.2f);
}

// The release starts with zero slope and reaches its full exponential speed after 5.67 ms.
TEST(AdsrTest, ReleaseRampsToFullSpeedIn5point67MsAtAnySampleRate)
{
    for (const float sampleRate : {44100.0f, 88200.0f})
    {
        SCOPED_TRACE(sampleRate);
        Adsr env(sampleRate);
        env.setAttack(0.0f);
        env.setRelease(0.3f);
        env.sustain = 1.0f;
        // 2000 gated ticks pass the zero-setting attack of about 3.3 ms, so the release starts
        // from level 1.
        for (int i = 0; i < 2000; ++i)
            env.tick(true);

        // Fraction of the distance to the release target covered per sample.
        const int rampSamples = static_cast<int>(std::lround(0.005669 * sampleRate));
        std::vector<double> speed;
        double previous = env.output;
        for (int i = 0; i < 2 * rampSamples; ++i)
        {
            const double level = env.tick(false);
            // Dividing by previous + rateScale measures progress toward a target at -rateScale.
            speed.push_back((previous - level) / (previous + env.rateScale));
            previous = level;
        }
        const double fullSpeed = speed.back();
        ASSERT_GT(fullSpeed, 0.0);
        // Speed starts under 1 percent of full and is half at mid-ramp, consistent with a linear
        // rise. It is full at the ramp's end and still full 10 samples later.
        EXPECT_LT(speed[0], fullSpeed * 0.01);
        EXPECT_NEAR(speed[rampSamples / 2], fullSpeed * 0.5, fullSpeed * 0.02);
        EXPECT_NEAR(speed[rampSamples - 1], fullSpeed, fullSpeed * 0.01);
        EXPECT_NEAR(speed[rampSamples + 10], fullSpeed, fullSpeed * 2e-3);
    }
}

// A NaN or infinite setting may silence the envelope, but never makes it emit non-finite levels,
// and the next valid setting brings the normal cycle back.
TEST(AdsrTest, BadSettingsStayFiniteAndRecover)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Each bad value goes to all three settings and to sustain. The tick function then drives
    // 20000 samples and reports whether each level is finite.
    recovery::expectFiniteAndRecovers(
        {nan, inf, -inf, 1e30f, -1e30f, -1.0f, 2.0f}, [](float) { return Adsr(44100.0f); },
        [](Adsr& env, float bad)
        {
            env.setAttack(bad);
            env.setDecay(bad);
            env.setRelease(bad);
            env.sustain = bad;
        },
        // Gates of 2500 samples, and a reset every 5000.
        20000,
        [](Adsr& env, float, int i)
        {
            // The gate is on for 2500 samples and off for 2500. The reset falls at the start of
            // each on period, every 5000 samples.
            if (i % 5000 == 0)
                env.reset();
            return recovery::finite(env.tick((i / 2500) % 2 == 0));
        },
        [](Adsr& env, float)
        {
            // Recovery uses zero settings. Within 100 ms (4410 samples) the attack reaches exactly
            // 1 and the decay settles at 0.5, and 100 ms of release returns the level to exactly
            // 0.
            env.setAttack(0.0f);
            env.setDecay(0.0f);
            env.setRelease(0.0f);
            env.sustain = 0.5f;
            env.reset();
            float peak = 0.0f;
            for (int i = 0; i < 4410; ++i)
                peak = std::max(peak, env.tick(true));
            EXPECT_EQ(peak, 1.0f);
            EXPECT_EQ(env.output, 0.5f);
            for (int i = 0; i < 4410; ++i)
                env.tick(false);
            EXPECT_EQ(env.output, 0.0f);
        });
}
}  // namespace
