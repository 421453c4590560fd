// One voice's note starts by portamento mode, its silence and its per-note detune.
#include "engine/SynthEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
class Voice : public testing::Test
{
protected:
    Voice()
    {
        engine.initialize(44100.0f);
        // A freshly built engine has every envelope speed at 0 until a program sets them.
        auto& amp = *voice().amplitudeEnvelope;
        amp.setAttack(0.0f);
        amp.setDecay(0.0f);
        amp.setRelease(0.9f);
    }

    SynthVoice& voice() { return engine.voiceManager->voices[0]; }

    float render(int samples)
    {
        float l = 0.0f, r = 0.0f;
        for (int i = 0; i < samples; ++i)
        {
            l = r = 0.0f;
            voice().process(&l, &r, 1.0f);
        }
        return l;
    }

    SynthEngine engine;
};
}  // namespace

TEST_F(Voice, ModeOffRestartsTheAmplifierFromItsLevelAndTheOthersFromZero)
{
    voice().portamentoMode = PortamentoMode::off;
    voice().setNoteOn(60, 1.0f);
    render(3000);
    voice().gate = false;
    render(100);
    const float releasing = voice().amplitudeEnvelope->value;
    ASSERT_GT(releasing, 0.0f);

    voice().setNoteOn(62, 1.0f);
    EXPECT_EQ(voice().amplitudeEnvelope->value, releasing);
    EXPECT_EQ(voice().filter->envelope.value, 0.0f);
    EXPECT_EQ(voice().freeEnvelope->envelope.value, 0.0f);
    EXPECT_EQ(voice().currentPitch, 62.0f);
}

TEST_F(Voice, ModeOnGlidesFromPitch42AndLegatoKeepsTheEnvelopes)
{
    voice().portamentoMode = PortamentoMode::on;
    voice().setNoteOn(60, 1.0f);
    render(10);
    EXPECT_GT(voice().currentPitch, 42.0f);
    EXPECT_LT(voice().currentPitch, 60.0f);

    render(5000);
    EXPECT_EQ(voice().currentPitch, 60.0f);
    const float level = voice().amplitudeEnvelope->value;
    voice().setNoteOn(72, 0.5f);  // legato
    EXPECT_EQ(voice().velocity, 1.0f);
    EXPECT_EQ(voice().amplitudeEnvelope->value, level);
    render(1);
    EXPECT_GT(voice().currentPitch, 60.0f);
    EXPECT_LT(voice().currentPitch, 72.0f);
}

TEST_F(Voice, ModeAutoJumpsWhenNoKeyIsHeld)
{
    voice().portamentoMode = PortamentoMode::automatic;
    voice().setNoteOn(60, 1.0f);
    EXPECT_EQ(voice().currentPitch, 60.0f);
    voice().gate = false;
    voice().setNoteOn(48, 1.0f);
    EXPECT_EQ(voice().currentPitch, 48.0f);
}

TEST_F(Voice, ASilentVoiceAddsNothing)
{
    float l = 0.25f, r = -0.5f;
    for (int i = 0; i < 3000; ++i)
        EXPECT_FALSE(voice().process(&l, &r, 1.0f));
    EXPECT_EQ(l, 0.25f);
    EXPECT_EQ(r, -0.5f);
    EXPECT_EQ(voice().idleCount, SynthVoice::kIdleTailSamples);
}

namespace
{
// Frequency of a clean tone from its upward zero crossings, each placed between its two samples.
double measuredHz(const std::vector<float>& tone, double sampleRate)
{
    double first = -1.0;
    double last = -1.0;
    int cycles = -1;
    for (size_t i = 1; i < tone.size(); ++i)
        if (tone[i - 1] < 0.0f && tone[i] >= 0.0f)
        {
            last = static_cast<double>(i - 1) + tone[i - 1] / (tone[i - 1] - tone[i]);
            if (first < 0.0)
                first = last;
            ++cycles;
        }
    return cycles > 0 ? cycles * sampleRate / (last - first) : 0.0;
}
}  // namespace

// Detune scales the pitch in semitones, not the frequency: the note number times up to 0.25 %
// either way, drawn afresh at every note. At note 69 that is at most 69 * 0.0025 = 0.1725
// semitones, 17.25 cents; the amount scales that bound.
TEST_F(Voice, DetuneZeroKeepsExactPitchAndFullDetuneStaysWithinAQuarterPercent)
{
    // Oscillator 1 alone as a sine, unfiltered and at a steady level.
    voice().portamentoMode = PortamentoMode::off;
    voice().osc1->waveform = OscWaveform::sine;
    voice().osc1Tune = 0.0f;
    voice().osc2->gain = 0.0f;
    voice().subOsc->gain = 0.0f;
    voice().filter->type = FilterType::none;
    voice().amplitudeEnvelope->sustain = 1.0f;

    // Cents between the note as played (after the filter's oversampling has settled) and its
    // equal-tempered frequency.
    const auto centsOff = [&](int note)
    {
        voice().setNoteOn(note, 1.0f);
        render(256);
        std::vector<float> tone(8192);
        for (float& x : tone)
        {
            float r = 0.0f;
            x = 0.0f;
            voice().process(&x, &r, 1.0f);
        }
        const double equalTempered = 440.0 * std::pow(2.0, (note - 69) / 12.0);
        return 1200.0 * std::log2(measuredHz(tone, 44100.0) / equalTempered);
    };

    constexpr double kTolerance = 0.05;  // cents: the measurement and the oscillator's tuning
    for (const float amount : {0.0f, 0.25f, 1.0f})
        for (const int note : {45, 69, 93})
        {
            SCOPED_TRACE(testing::Message() << "amount " << amount << " note " << note);
            voice().detuneAmount = amount;
            const double bound = note * 0.25 * amount;  // cents: 0.25 % of 100 cents per semitone
            double lowest = bound;
            double highest = -bound;
            for (int i = 0; i < 40; ++i)
            {
                const double cents = centsOff(note);
                EXPECT_GE(voice().detuneRandom, -0.0025f);
                EXPECT_LT(voice().detuneRandom, 0.0025f);
                ASSERT_LE(std::fabs(cents), bound + kTolerance) << "note-on " << i;
                // The deviation is the one drawn for this note.
                EXPECT_NEAR(cents, 100.0 * note * voice().detuneRandom * amount, kTolerance) << "note-on " << i;
                lowest = std::min(lowest, cents);
                highest = std::max(highest, cents);
            }
            // Redrawn at every note, over most of the range in both directions.
            if (amount > 0.0f)
            {
                EXPECT_LT(lowest, -0.5 * bound);
                EXPECT_GT(highest, 0.5 * bound);
            }
        }
}
