// The master effects through the real binary: echoes at their computed times, chorus width, reverb
// tails, and a reverb at wet 0 that leaves the sound exactly as it was.
#include "tests/plugin/PlayingSupport.h"

#include <gtest/gtest.h>

using namespace playing;

namespace
{
// A short sine blip: instant attack, fast decay to silence.
Patch blip(std::initializer_list<Attribute> effects)
{
    // The effect attributes are appended after the envelope changes, so each case is the sine
    // patch with a short envelope plus exactly the attributes it lists.
    auto patch = withChanges(kSinePatch, {{"ampdecay", 0.0}, {"ampsustain", 0.0}, {"amprelease", 0.0}});
    patch.insert(patch.end(), effects.begin(), effects.end());
    return patch;
}

// First sample at or after `from` whose level exceeds `threshold`.
int onset(const juce::AudioBuffer<float>& audio, int from, float threshold)
{
    // Only channel 0 is scanned; a `from` at or past the end skips the loop.
    for (int i = from; i < audio.getNumSamples(); ++i)
        if (std::abs(audio.getSample(0, i)) > threshold)
            return i;
    // -1 means nothing crossed the threshold. The callers assert a result above 0, which also
    // rejects an onset at sample 0.
    return -1;
}

double energy(const juce::AudioBuffer<float>& audio, int channel, int from, int to)
{
    double sum = 0.0;
    // The upper end is clamped to the buffer, so a window reaching past the render sums only what
    // exists, and one starting past it gives 0.
    for (int i = from; i < std::min(to, audio.getNumSamples()); ++i)
        sum += (double)audio.getSample(channel, i) * audio.getSample(channel, i);
    return sum;
}
}  // namespace

TEST(EffectsBinary, EchoesArriveAtTheComputedTime)
{
    struct Case
    {
        const char* what;
        Patch patch;
        double echoSeconds;
    };
    // Free times: 20^0.5 = 4.4721, so (4.4721 - 1) / 19 = 0.182744; times 0.99 plus 0.01 gives
    // 0.190917, and times 4 s gives 0.7636662. Synced at 120 bpm: 4 * 45 / 120 = 1.5 s, and the
    // case with "delayfactorl" at 1 expects half of that, 0.75 s.
    const Case cases[] = {
        {"free 0.5", blip({{"delaywet", 1.0}, {"delayfeedback", 0.0}, {"delaytime", 0.5}, {"delaysync", 0.0}}),
         0.7636662},  // free time (20^v - 1) / 19 * 0.99 + 0.01 of 4 s: 4 * (0.1827440 * 0.99 + 0.01)
        {"free 0.2", blip({{"delaywet", 1.0}, {"delayfeedback", 0.0}, {"delaytime", 0.2}, {"delaysync", 0.0}}),
         0.2110229},  // 20^0.2 = 1.8205642: 4 * (0.8205642 / 19 * 0.99 + 0.01)
        {"synced at 120", blip({{"delaywet", 1.0}, {"delayfeedback", 0.0}, {"delaytime", 0.5}, {"delaysync", 1.0}}),
         4.0 * 45.0 / 120.0},
        {"synced, halved",
         blip({{"delaywet", 1.0},
               {"delayfeedback", 0.0},
               {"delaytime", 0.5},
               {"delaysync", 1.0},
               {"delayfactorl", 1.0}}),
         2.0 * 45.0 / 120.0},
    };

    for (const auto& c : cases)
    {
        auto plugin = loadPluginWithPatch(c.patch);
        ASSERT_NE(plugin, nullptr);
        // The last argument grows with the expected echo time, so the longest case asks for the
        // longest render.
        const auto result =
            render(*plugin, makeSequence({{69, kLeadIn, kLeadIn + 0.01}}), kRate, 512, c.echoSeconds + 0.5);
        const int note = onset(result.audio, 0, 0.01f);
        ASSERT_GT(note, 0) << c.what;
        // Past the blip (a few milliseconds), the next sound is the echo.
        const int echo = onset(result.audio, note + (int)(0.03 * kRate), 0.01f);
        ASSERT_GT(echo, 0) << c.what;
        // 2 ms of tolerance covers the threshold crossing landing on a slightly different cycle of
        // the sine in the echo.
        EXPECT_NEAR((echo - note) / kRate, c.echoSeconds, 0.002) << c.what;
    }
}

TEST(EffectsBinary, ReverbAtWetZeroLeavesTheSoundExactlyAsItWas)
{
    const auto sequence = makeSequence({{57, kLeadIn, kLeadIn + 0.5}, {64, kLeadIn + 0.2, kLeadIn + 0.6}});
    // Both patches keep wet at 0 and differ only in the other reverb settings, so any audible
    // reverb path would make the renders differ.
    auto plain = loadPluginWithPatch(withChanges(kBusyPatch, {{"reverbwet", 0.0}}));
    auto dialled = loadPluginWithPatch(withChanges(kBusyPatch, {{"reverbwet", 0.0},
                                                                {"reverbdecay", 0.95},
                                                                {"reverbpredelay", 0.7},
                                                                {"reverbhighcut", 0.3},
                                                                {"reverblowcut", 0.2}}));
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(dialled, nullptr);
    const auto a = render(*plain, sequence);
    const auto b = render(*dialled, sequence);
    // Equal lengths must hold before the renders are compared sample by sample. The first mismatch
    // stops the test and reports its channel and index.
    ASSERT_EQ(a.audio.getNumSamples(), b.audio.getNumSamples());
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < a.audio.getNumSamples(); ++i)
            ASSERT_EQ(a.audio.getSample(ch, i), b.audio.getSample(ch, i)) << ch << " " << i;
}

TEST(EffectsBinary, ReverbLeavesATailThatGrowsWithItsDecay)
{
    const auto sequence = makeSequence({{69, kLeadIn, kLeadIn + 0.2}});
    double tails[3] = {};
    const double decays[3] = {0.0, 0.5, 0.95};
    for (int k = 0; k < 3; ++k)
    {
        // Case 0 is dry, with wet 0, and gives the baseline. Cases 1 and 2 share wet 0.6 and
        // differ only in decay.
        const double wet = k == 0 ? 0.0 : 0.6;
        auto plugin = loadPluginWithPatch(withChanges(kSinePatch, {{"reverbwet", wet}, {"reverbdecay", decays[k]}}));
        ASSERT_NE(plugin, nullptr);
        const auto result = render(*plugin, sequence, kRate, 512, 2.0);
        // The window opens 50 ms after the note-off at kLeadIn + 0.2 and spans one second of
        // channel 0.
        const int end = (int)((kLeadIn + 0.25) * kRate);
        tails[k] = energy(result.audio, 0, end, end + (int)kRate);
    }
    EXPECT_LT(tails[0], 1e-6);
    EXPECT_GT(tails[1], 1e-3);
    EXPECT_GT(tails[2], tails[1] * 2.0);
}

TEST(EffectsBinary, ChorusWidensTheMonoVoiceIntoStereo)
{
    const auto sequence = makeSequence({{57, kLeadIn, kLeadIn + 1.0}});
    // All four on/off combinations of the two choruses.
    for (const auto& [chorus1, chorus2] :
         {std::pair{0.0, 0.0}, std::pair{1.0, 0.0}, std::pair{0.0, 1.0}, std::pair{1.0, 1.0}})
    {
        auto plugin =
            loadPluginWithPatch(withChanges(kSinePatch, {{"chorus1enable", chorus1}, {"chorus2enable", chorus2}}));
        ASSERT_NE(plugin, nullptr);
        const auto result = render(*plugin, sequence);
        // Energy of the left-minus-right difference: 0 exactly when both channels match sample for
        // sample.
        double difference = 0.0;
        for (int i = 0; i < result.audio.getNumSamples(); ++i)
            difference += std::pow(result.audio.getSample(0, i) - result.audio.getSample(1, i), 2.0);
        const double total = energy(result.audio, 0, 0, result.audio.getNumSamples());
        // With both choruses off the voice must stay exactly mono. With either one on, the
        // difference must exceed 1% of the left channel's energy.
        if (chorus1 == 0.0 && chorus2 == 0.0)
            EXPECT_EQ(difference, 0.0);
        else
            EXPECT_GT(difference, total * 0.01) << chorus1 << " " << chorus2;
    }
}
