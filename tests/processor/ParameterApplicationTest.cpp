// Every parameter conversion reaches the engine setting it names, with its curve and its steps.
#include "engine/SynthEngine.h"
#include "processor/PluginProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace P = ParameterIndex;

namespace
{
// Voice 5 is the last of the six voices, so a setting that reaches it has been written past the
// first one.
SynthVoice& voice(PluginProcessor& p, int i = 5) { return p.engine->voiceManager->voices[(size_t)i]; }

// One conversion check: the parameter index, the value written, the value expected in the engine
// and a function that reads that engine setting.
struct Case
{
    int index;
    float value;
    float expected;
    std::function<float(PluginProcessor&)> setting;
};
}  // namespace

TEST(ParameterApplication, ConversionsWriteTheirSettings)
{
    const auto masterVolume = [](PluginProcessor& p) { return p.engine->masterVolume; };
    const auto filterType = [](PluginProcessor& p) { return (float)voice(p).filter->type; };
    const auto osc1Tune = [](PluginProcessor& p) { return voice(p).osc1Tune; };
    const auto osc1Waveform = [](PluginProcessor& p) { return (float)voice(p).osc1->waveform; };
    const auto osc2Waveform = [](PluginProcessor& p) { return (float)voice(p).osc2->waveform; };
    const auto lfo1Waveform = [](PluginProcessor& p) { return (float)p.engine->lfo1->waveform; };
    const auto transpose = [](PluginProcessor& p) { return voice(p).transpose; };
    // Folds the crusher's switch and its level count into one number: -1 when it is off, the level
    // count otherwise.
    const auto crusherLevels = [](PluginProcessor& p)
    { return voice(p).bitCrusherOn ? voice(p).bitCrusherLevels : -1.0f; };
    const auto portamentoMode = [](PluginProcessor& p) { return (float)voice(p).portamentoMode; };
    const auto cutoff = [](PluginProcessor& p) { return p.engine->cutoff; };
    const auto highPass = [](PluginProcessor& p) { return p.engine->masterHighPass.coefficient; };
    const auto reverbDecay = [](PluginProcessor& p) { return p.engine->reverb->reverb.decay; };

    // Each entry names the engine setting it checks; the values outside 0..1 show that the
    // conversion uses the nearer end of the range.
    const Case cases[] = {
        // Master volume (400^v - 1) / 19.
        {P::volume, 0.5f, 1.0f, masterVolume},         // (20 - 1) / 19
        {P::volume, 0.25f, 0.1827440f, masterVolume},  // (sqrt(20) - 1) / 19 = 3.4721360 / 19
        {P::volume, 0.0f, 0.0f, masterVolume},
        {P::volume, 1.0f, 21.0f, masterVolume},  // (400 - 1) / 19
        // Twelve steps over 0..1: each is 1/11 wide, centred on (k - 1) / 11.
        {P::filtertype, 0.04f, 1.0f, filterType},  // 0.04 < 0.5 / 11 = 0.0455
        {P::filtertype, 0.05f, 2.0f, filterType},
        {P::filtertype, 1.0f, 12.0f, filterType},
        // Cutoff (8^v - 1) / 7.
        {P::cutoff, 1.0f, 1.0f, cutoff},
        {P::cutoff, 0.5f, 0.2612039f, cutoff},   // (sqrt(8) - 1) / 7 = 1.8284271 / 7
        {P::cutoff, 0.25f, 0.0973990f, cutoff},  // (8^0.25 - 1) / 7 = (1.6817928 - 1) / 7
        {P::resonance, 0.3f, 0.3f, [](PluginProcessor& p) { return voice(p).resonance; }},
        {P::keyfollow, 0.5f, 0.25f, [](PluginProcessor& p) { return voice(p).keyFollow; }},  // 0.5 squared
        // Contour: the cube of 2v - 1.
        {P::filtercontour, 1.0f, 1.0f, [](PluginProcessor& p) { return voice(p).contour; }},
        {P::filtercontour, 0.25f, -0.125f, [](PluginProcessor& p) { return voice(p).contour; }},  // (-0.5)^3
        // Filter sustain (20^v - 1) / 19, unlike the linear amplifier sustain: (sqrt(20) - 1) / 19 at 0.5.
        {P::filtersustain, 0.5f, 0.1827440f, [](PluginProcessor& p) { return voice(p).filter->envelope.sustain; }},
        {P::ampsustain, 0.5f, 0.5f, [](PluginProcessor& p) { return voice(p).amplitudeEnvelope->sustain; }},
        // Oscillator gain (20^v - 1) / 19: (20^0.25 - 1) / 19 = 1.1147425 / 19 at 0.25.
        {P::osc1volume, 1.0f, 1.0f, [](PluginProcessor& p) { return voice(p).osc1->gain; }},
        {P::osc1volume, 0.25f, 0.0586707f, [](PluginProcessor& p) { return voice(p).osc1->gain; }},
        {P::osc3volume, 0.0f, 0.0f, [](PluginProcessor& p) { return voice(p).subOsc->gain; }},
        {P::oscmastertune, 0.75f, 0.5f, [](PluginProcessor& p) { return voice(p).masterTune; }},  // 2 * 0.75 - 1
        // Tune: 48 v - 24 semitones, truncated towards zero.
        {P::osc1tune, 0.25f, -12.0f, osc1Tune},
        {P::osc1tune, 0.49f, 0.0f, osc1Tune},  // -0.48
        {P::osc1tune, 0.51f, 0.0f, osc1Tune},  // 0.48
        {P::osc1tune, 0.53f, 1.0f, osc1Tune},  // 1.44
        {P::osc1waveform, 0.5f, 1.0f, osc1Waveform},
        {P::osc1waveform, 1.0f, 4.0f, osc1Waveform},
        {P::osc1waveform, 2.0f, 4.0f, osc1Waveform},  // read as 1
        {P::osc2waveform, 0.25f, 1.0f, osc2Waveform},
        {P::osc2waveform, 0.5f, 2.0f, osc2Waveform},
        {P::osc2waveform, 0.75f, 3.0f, osc2Waveform},
        {P::lfo1waveform, 1.0f, 5.0f, lfo1Waveform},
        {P::lfo1waveform, 0.19f, 0.0f, lfo1Waveform},
        {P::transpose, 0.5f, 0.0f, transpose},
        {P::transpose, 0.3f, -12.0f, transpose},
        {P::transpose, 0.99f, 12.0f, transpose},
        {P::transpose, 1.0f, 24.0f, transpose},
        {P::transpose, 1.5f, 24.0f, transpose},  // read as 1
        {P::volume, 2.0f, 21.0f, masterVolume},  // never louder than at 1
        {P::volume, -1.0f, 0.0f, masterVolume},
        {P::lfo1amount, 0.0f, -1.0f, [](PluginProcessor& p) { return p.engine->lfo1->amount; }},
        {P::lfo2destination, 1.0f, 8.0f, [](PluginProcessor& p) { return (float)p.engine->lfo2->destination; }},
        {P::freeaddestination, 0.2f, 2.0f,
         [](PluginProcessor& p) { return (float)voice(p).freeEnvelope->destination; }},
        {P::portamentomode, 0.5f, 2.0f, portamentoMode},
        {P::portamentomode, 1.0f, 3.0f, portamentoMode},
        {P::velocitycontour, 1.0f, 1.0f, [](PluginProcessor& p) { return p.engine->velocity.contour; }},
        {P::pitchwheelpitch, 0.7f, 0.7f, [](PluginProcessor& p) { return p.engine->pitchWheel.pitchAmount; }},
        // Crusher levels: the integer part of 65535 v^8 + 1; exactly 1 switches it off.
        {P::oscbitcrusher, 1.0f, -1.0f, crusherLevels},
        {P::oscbitcrusher, 0.999f, 65013.0f, crusherLevels},  // 0.999^8 = 0.9920279, * 65535 + 1 = 65013.55
        {P::oscbitcrusher, 0.0f, 1.0f, crusherLevels},
        // Master high-pass 0.999 - 0.4 (20^v - 1) / 19.
        {P::highpass, 0.0f, 0.999f, highPass},
        {P::highpass, 0.5f, 0.9259024f, highPass},  // 0.999 - 0.4 * 0.1827440
        {P::highpass, 1.0f, 0.599f, highPass},
        // Delay feedback (2v - 1)^3 + 1: 0.5^3 + 1 at 0.75.
        {P::delayfeedback, 1.0f, 2.0f, [](PluginProcessor& p) { return p.engine->delay->leftDelay.feedback; }},
        {P::delayfeedback, 0.5f, 1.0f, [](PluginProcessor& p) { return p.engine->delay->rightDelay.feedback; }},
        {P::delayfeedback, 0.75f, 1.125f, [](PluginProcessor& p) { return p.engine->delay->leftDelay.feedback; }},
        // Feedback high-pass 0.999 - 0.4 (0.95 v + 0.05): 0.999 - 0.02 at 0.
        {P::delaylowshelf, 0.0f, 0.979f,
         [](PluginProcessor& p) { return p.engine->delay->leftDelay.feedbackHighPass.coefficient; }},
        // Reverb wet (20^v - 1) / 19: (sqrt(20) - 1) / 19 at 0.5.
        {P::reverbwet, 0.5f, 0.1827440f, [](PluginProcessor& p) { return p.engine->reverb->wet; }},
        // Reverb decay 0.99 (1 - (20^(1 - v) - 1) / 19).
        {P::reverbdecay, 1.0f, 0.99f, reverbDecay},
        {P::reverbdecay, 0.5f, 0.8090834f, reverbDecay},  // 0.99 * (1 - 0.1827440)
        {P::reverbdecay, 0.0f, 0.0f, reverbDecay},
        {P::detune, 0.5f, 0.25f, [](PluginProcessor& p) { return voice(p).detuneAmount; }},  // 0.5 squared
        {P::filterdrive, 0.5f, 5.0f, [](PluginProcessor& p) { return voice(p).filter->drive; }},
        {P::osc2fm, 0.5f, 0.1827440f, [](PluginProcessor& p) { return voice(p).osc2Fm; }},  // (sqrt(20) - 1) / 19
    };

    // Each case runs on a fresh processor, so no earlier setting can affect the one under test.
    for (const auto& c : cases)
    {
        PluginProcessor processor;
        // Writing the parameter converts it at once; no block is rendered before the engine is
        // read.
        processor.setParameter(c.index, c.value);
        // The tolerance grows with the expected value: 1e-5 up to magnitude 1, then relative, so
        // 21 allows 2.1e-4.
        EXPECT_NEAR(c.setting(processor), c.expected, 1e-5f * std::max(1.0f, std::fabs(c.expected)))
            << "index " << c.index << " value " << c.value;
        // The stored value is exactly the value written, even 2.0 or -1.0, which convert as 1 and
        // 0.
        EXPECT_EQ(processor.getParameter(c.index), c.value);
    }
}

TEST(ParameterApplication, OutOfRangeValuesConvertAsTheNearerEndButAreStoredAsTheyCame)
{
    PluginProcessor processor;
    // 1.2 is above the range and converts as 1, giving waveform 5, the same as 1.0.
    processor.setParameter(P::lfo1waveform, 1.2f);
    EXPECT_EQ(processor.engine->lfo1->waveform, 5);
    EXPECT_FLOAT_EQ(processor.getParameter(P::lfo1waveform), 1.2f);

    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Wild
    {
        float value;
        int destination;  // of LFO 2: step 1 at 0, 8 at 1
        float gain;       // master volume: 0 at 0, 21 at 1
    };
    // NaN converts like the low end, giving destination step 1 and a gain of 0.
    for (const auto& w : {Wild{-1.0f, 1, 0.0f}, Wild{2.0f, 8, 21.0f}, Wild{1e30f, 8, 21.0f}, Wild{-1e30f, 1, 0.0f},
                          Wild{inf, 8, 21.0f}, Wild{-inf, 1, 0.0f}, Wild{nan, 1, 0.0f}})
    {
        processor.setParameter(P::lfo2destination, w.value);
        processor.setParameter(P::volume, w.value);
        EXPECT_EQ(processor.engine->lfo2->destination, w.destination) << w.value;
        EXPECT_FLOAT_EQ(processor.engine->masterVolume, w.gain) << w.value;
        const float stored = processor.getParameter(P::volume);
        // NaN never equals itself, so a stored NaN is checked with isnan instead of ==.
        EXPECT_TRUE(stored == w.value || (std::isnan(stored) && std::isnan(w.value))) << w.value;
    }
}

TEST(ParameterApplication, EverySettingIsWrittenIntoAllSixVoices)
{
    PluginProcessor processor;
    processor.setParameter(P::resonance, 0.7f);
    processor.setParameter(P::osc2waveform, 0.5f);
    // All six voices, 0 to 5, must carry both the continuous and the stepped setting.
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_FLOAT_EQ(voice(processor, i).resonance, 0.7f);
        // Value 0.5 selects the oscillator-2 waveform step 2, which is the triangle.
        EXPECT_EQ(voice(processor, i).osc2->waveform, OscWaveform::triangle);
    }
}

TEST(ParameterApplication, SyncedLfoRateFollowsTheTempoAndTheSyncSwitch)
{
    PluginProcessor processor;
    processor.setParameter(P::lfo1rate, 0.5f);
    const float freeRate = processor.engine->lfo1->baseRate;
    // (20^(3v) e^0.2 - 1) / 19 at v = 0.5: (89.442719 * 1.2214028 - 1) / 19.
    EXPECT_NEAR(freeRate, 5.697136f, 1e-4f);

    // With sync on, the base rate is taken from the tempo, so it differs from the free rate.
    processor.setParameter(P::lfo1sync, 1.0f);
    const float synced = processor.engine->lfo1->baseRate;
    EXPECT_TRUE(processor.engine->lfo1->sync);
    EXPECT_NE(synced, freeRate);

    processor.setParameter(P::lfo1sync, 0.0f);
    // Switching sync off restores exactly the free rate computed from the stored rate value.
    EXPECT_FLOAT_EQ(processor.engine->lfo1->baseRate, freeRate);
}

TEST(ParameterApplication, EveryIndexBecomesTheLearnTargetAndCountsItsChanges)
{
    PluginProcessor processor;
    // Indices with no sound setting, such as none, the learn switch and preset save, still become
    // the learn target.
    for (int index : {P::none, P::midiLearn, P::presetSave, P::cutoff})
    {
        processor.setParameter(index, 0.5f);
        EXPECT_EQ(processor.lastTouchedParameter, index);
        // Each index is written once on a fresh processor, so its change count is 1.
        EXPECT_EQ(processor.changeCounts[(size_t)index], 1);
    }
}

TEST(ParameterApplication, PanicReleasesEveryVoice)
{
    PluginProcessor processor;
    // Six voices are set up, and two notes are struck directly on the engine.
    processor.engine->setNumberOfVoices(6);
    processor.engine->noteOn(60, 1.0f);
    processor.engine->noteOn(64, 1.0f);
    // Panic acts even when the value written is 0.
    processor.setParameter(P::panic, 0.0f);
    for (int i = 0; i < 6; ++i)
        EXPECT_FALSE(voice(processor, i).gate);
}

TEST(ParameterApplication, DelayTimesFollowTheTimeRule)
{
    PluginProcessor processor;
    auto& delay = *processor.engine->delay;
    processor.setParameter(P::delaysync, 1.0f);
    processor.setParameter(P::delaytime, 0.5f);  // table entry 8 at 120 bpm: 45 / 120
    EXPECT_FLOAT_EQ(delay.leftDelay.time, 0.375f);
    EXPECT_FLOAT_EQ(delay.rightDelay.time, 0.375f);
    // A right factor of 1 halves only the right delay: 0.375 / 2 = 0.1875 s, while the left delay
    // keeps 0.375 s.
    processor.setParameter(P::delayfactorr, 1.0f);
    EXPECT_FLOAT_EQ(delay.leftDelay.time, 0.375f);
    EXPECT_FLOAT_EQ(delay.rightDelay.time, 0.1875f);

    processor.setParameter(P::delayfactorr, 0.0f);
    // The small offset keeps the value clear of the step boundary at 2/17, so float rounding
    // cannot select the neighbouring entry.
    processor.setParameter(P::delaytime, 2.0f / 17.0f + 0.001f);  // the entry the editor calls "1/4"
    EXPECT_FLOAT_EQ(delay.leftDelay.time, 0.25f);
}

TEST(ParameterApplication, ChorusSwitchesStayInStepWithTheProgram)
{
    PluginProcessor processor;
    // The chorus 1 switch is written straight into the program, bypassing setParameter, so the
    // engine has not yet seen it.
    processor.programs[0].values[P::chorus1enable] = 1.0f;  // stored, not yet applied
    processor.setParameter(P::chorus2enable, 1.0f);
    // Writing the chorus 2 switch also applies chorus 1 from the program's stored value, so both
    // switches turn on together.
    EXPECT_TRUE(processor.engine->chorus->chorus1On);
    EXPECT_TRUE(processor.engine->chorus->chorus2On);
    processor.setParameter(P::chorus1enable, 0.0f);
    EXPECT_FALSE(processor.engine->chorus->chorus1On);
    // Turning chorus 1 off leaves chorus 2 on.
    EXPECT_TRUE(processor.engine->chorus->chorus2On);
}
