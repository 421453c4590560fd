// Engine construction, note handling and the per-sample master chain.
#include "engine/SynthEngine.h"

#include "engine/DspMath.h"
#include "engine/FilterBank.h"
#include "engine/ModulationRouting.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float kDenormalNoiseLevel = 1.0e-8f;
}  // namespace

void SynthEngine::initialize(float rate)
{
    sampleRate = rate > 0.0f && std::isfinite(rate) ? rate : 44100.0f;
    masterVolume = 1.0f;
    cutoff = 1.0f;

    cutoffSmoothingA = sampleRate * 1000.0f / 44100.0f;
    cutoffSmoothingB = 1.0f / (cutoffSmoothingA + 1.0f);
    smoothedCutoff = 0.0f;

    // A rebuilt engine draws the same sequence as a fresh one.
    random = RandomSource();
    envelope = std::make_unique<EnvelopeEditor>(sampleRate);
    lfo1 = std::make_unique<LfoHandler>(sampleRate, random);
    lfo2 = std::make_unique<LfoHandler>(sampleRate, random);
    pitchWheel = {};
    velocity = {};
    userEnvelope = {};
    userEnvelope.envelope = envelope.get();

    masterHighPass = DcBlocker();
    denormalSeed = 1;
    allVoicesResting = false;
    delay = std::make_unique<DelaySection>(sampleRate);
    chorus = std::make_unique<ChorusSection>(sampleRate);
    reverb = std::make_unique<ReverbSection>(sampleRate, random);

    voiceManager = std::make_unique<VoiceManager>();
    for (auto& voice : voiceManager->voices)
    {
        voice.lfo1 = lfo1.get();
        voice.lfo2 = lfo2.get();
        voice.velocitySettings = &velocity;
        voice.pitchWheel = &pitchWheel;
        voice.random = &random;
        voice.userEnvelope.settings = &userEnvelope;
        voice.initialize(sampleRate);
    }
}

void SynthEngine::setMasterHighPass(float coefficientAt44k)
{
    // Outside 0..0.999 the coefficient would leave the one-pole's stable range. A fixed coefficient
    // would put the corner at 7 Hz at 44.1 kHz but at 61 Hz at 384 kHz, into the bass; the power
    // keeps the time constant in seconds, and is exactly the coefficient itself at 44.1 kHz.
    const float k = std::clamp(coefficientAt44k, 0.0f, 0.999f);
    masterHighPass.setCoefficient(std::pow(k, 44100.0f / sampleRate));
}

void SynthEngine::settleVoices()
{
    smoothedCutoff = cutoff;
    for (auto& voice : voiceManager->voices)
    {
        float left = 0.0f, right = 0.0f;
        while (voice.isSilent() && voice.idleCount < SynthVoice::kIdleTailSamples)
            voice.process(&left, &right, smoothedCutoff);
    }
}

void SynthEngine::noteOn(int note, float noteVelocity)
{
    allVoicesResting = false;
    voiceManager->noteOn(note, noteVelocity);
}

void SynthEngine::noteOff(int note)
{
    allVoicesResting = false;  // a mono voice may return to a held key
    voiceManager->noteOff(note);
}
void SynthEngine::allNotesOff() { voiceManager->allNotesOff(); }
void SynthEngine::setPitchWheel(float wheel) { pitchWheel.wheel = wheel; }
void SynthEngine::setNumberOfVoices(int count) { voiceManager->setNumberOfVoices(count); }

void SynthEngine::setLfo1Sync(float syncValue, float rateValue, float bpm) { lfo1->setSync(syncValue, rateValue, bpm); }
void SynthEngine::setLfo2Sync(float syncValue, float rateValue, float bpm) { lfo2->setSync(syncValue, rateValue, bpm); }

void SynthEngine::renderRun(float* left, float* right, int length)
{
    for (int start = 0; start < length; start += kMaxRun)
        renderChunk(left + start, right + start, length - start < kMaxRun ? length - start : kMaxRun);
}

// Three passes over the run, each in sample order. First every voice up to its filter, sample by
// sample, with the LFOs advancing between samples as they always have; then the filters, all voices
// side by side with their state in registers for the whole run; then every voice's amplifier and
// the master chain. Nothing in the first pass depends on the filters, so each sample comes out as
// it would one at a time.
void SynthEngine::renderChunk(float* left, float* right, int length)
{
    if (allVoicesResting && renderQuietChunk(left, right, length))
        return;

    bool anyVoicesRan = false;
    for (int n = 0; n < length; ++n)
    {
        denormalSeed = dsp::advanceNoiseSeed(denormalSeed);
        runNoise[n] = dsp::bipolarNoise(denormalSeed) * kDenormalNoiseLevel;
        smoothedCutoff = (cutoffSmoothingA * smoothedCutoff + cutoff) * cutoffSmoothingB;
        voicesRan[n] = !allVoicesResting;
        sounding[n] = voicesRan[n] && beginVoices(n);
        anyVoicesRan = anyVoicesRan || voicesRan[n];
        // While nothing sounds the LFOs stand still and resume where they stopped.
        if (sounding[n])
        {
            modulation::advanceLfos(*lfo1, *lfo2);
            lfo2Value[n] = lfo2->value;
        }
    }

    if (anyVoicesRan)
        filterVoices(length);

    for (int n = 0; n < length; ++n)
    {
        float l = runNoise[n];
        float r = l;
        if (sounding[n])
        {
            for (int v = 0; v < kVoices; ++v)
            {
                const auto& run = runs[(size_t)v];
                if (run.kind[n] == SynthVoice::SampleKind::sounding)
                    voiceManager->voices[(size_t)v].endSample(run.output[n], run.amplitude[n], run.user[n], &l, &r);
            }
        }

        l = r = masterHighPass.process(l);
        if (sounding[n])
            modulation::applyLfo2ToOutput(*lfo2, lfo2Value[n], l, r);
        l *= masterVolume;
        r *= masterVolume;

        delay->process(l, r);
        chorus->process(l, r);
        reverb->process(l, r);
        left[n] = l;
        right[n] = r;
    }
}

// Every voice rests and every active effect sleeps: the chain reduces to the denormal noise through
// the high-pass and the volume, plus the levels the sleeping effects settled on. Done for the whole
// run at once, if the noise keeps each effect asleep throughout (it does, being far below the
// effects' threshold); otherwise nothing is touched and the run takes the full path.
bool SynthEngine::renderQuietChunk(float* left, float* right, int length)
{
    if ((delay->isActive() && !delay->gate.isResting()) || (chorus->isActive() && !chorus->gate.isResting()) ||
        (reverb->isActive() && !reverb->gate.isResting()))
        return false;

    // The run's samples up to the effects, with what they would do to the state kept aside until
    // the effects have agreed to sleep through it.
    std::int32_t seed = denormalSeed;
    float smoothed = smoothedCutoff;
    DcBlocker highPass = masterHighPass;
    float lowest = 0.0f, highest = 0.0f;
    for (int n = 0; n < length; ++n)
    {
        seed = dsp::advanceNoiseSeed(seed);
        smoothed = (cutoffSmoothingA * smoothed + cutoff) * cutoffSmoothingB;
        const float x = highPass.process(dsp::bipolarNoise(seed) * kDenormalNoiseLevel) * masterVolume;
        left[n] = x;
        lowest = n == 0 ? x : std::min(lowest, x);
        highest = n == 0 ? x : std::max(highest, x);
    }

    float offsetLeft = 0.0f, offsetRight = 0.0f;
    const auto sleeps = [&](SilenceGate& gate, bool active)
    {
        if (!active)
            return true;
        if (!gate.staysAsleepThrough(lowest, highest, offsetLeft, offsetRight))
            return false;
        offsetLeft += gate.restingLeft;
        offsetRight += gate.restingRight;
        return true;
    };
    // Each effect checks the input it would see; a later one sees the earlier ones' levels.
    if (!(sleeps(delay->gate, delay->isActive()) && sleeps(chorus->gate, chorus->isActive()) &&
          sleeps(reverb->gate, reverb->isActive())))
        return false;

    denormalSeed = seed;
    smoothedCutoff = smoothed;
    masterHighPass = highPass;
    // Added one effect at a time, in the chain's order, as the sleeping effects add them.
    const float delayLeft = delay->isActive() ? delay->gate.restingLeft : 0.0f;
    const float delayRight = delay->isActive() ? delay->gate.restingRight : 0.0f;
    const float chorusLeft = chorus->isActive() ? chorus->gate.restingLeft : 0.0f;
    const float chorusRight = chorus->isActive() ? chorus->gate.restingRight : 0.0f;
    const float reverbLeft = reverb->isActive() ? reverb->gate.restingLeft : 0.0f;
    const float reverbRight = reverb->isActive() ? reverb->gate.restingRight : 0.0f;
    if (chorus->isActive())
        chorus->tickSweeps(length);
    for (int n = 0; n < length; ++n)
    {
        const float x = left[n];
        left[n] = ((x + delayLeft) + chorusLeft) + reverbLeft;
        right[n] = ((x + delayRight) + chorusRight) + reverbRight;
    }
    return true;
}

bool SynthEngine::beginVoices(int n)
{
    bool anySounding = false;
    int awake = 0;
    for (int v = 0; v < kVoices; ++v)
    {
        auto& voice = voiceManager->voices[(size_t)v];
        auto& run = runs[(size_t)v];
        // A voice resting after its tail has nothing to do until its next note.
        if (voice.idleCount >= SynthVoice::kIdleTailSamples && voice.isSilent())
        {
            run.kind[n] = SynthVoice::SampleKind::resting;
            continue;
        }
        const auto kind = voice.beginSample(smoothedCutoff);
        run.kind[n] = kind;
        if (kind == SynthVoice::SampleKind::resting)
            continue;
        ++awake;
        run.resetFilter[n] = voice.filterResetDue;
        voice.filterResetDue = false;
        run.input[n] = voice.filterInput;
        run.cutoff[n] = voice.filterCutoff;
        run.resonance[n] = voice.resonance;
        if (kind == SynthVoice::SampleKind::sounding)
        {
            run.amplitude[n] = voice.amplitude;
            run.user[n] = voice.userThisSample;
            anySounding = true;
        }
    }
    allVoicesResting = awake == 0;
    return anySounding;
}

void SynthEngine::filterVoices(int length)
{
    // Voices awake for the whole run without an idle reset go to the filter bank together; the
    // others (starting or ending their tail in this run) sample by sample.
    FilterSection* sections[kVoices];
    const float* inputs[kVoices];
    const float* cutoffs[kVoices];
    const float* resonances[kVoices];
    float* outputs[kVoices];
    int together = 0;
    for (int v = 0; v < kVoices; ++v)
    {
        auto& run = runs[(size_t)v];
        auto& filter = *voiceManager->voices[(size_t)v].filter;
        bool whole = true;
        bool any = false;
        for (int n = 0; n < length; ++n)
        {
            const bool awake = voicesRan[n] && run.kind[n] != SynthVoice::SampleKind::resting;
            whole = whole && awake && !run.resetFilter[n];
            any = any || awake;
        }
        if (whole)
        {
            sections[together] = &filter;
            inputs[together] = run.input;
            cutoffs[together] = run.cutoff;
            resonances[together] = run.resonance;
            outputs[together] = run.output;
            ++together;
            continue;
        }
        if (!any)
            continue;
        for (int n = 0; n < length; ++n)
        {
            if (!voicesRan[n] || run.kind[n] == SynthVoice::SampleKind::resting)
                continue;
            if (run.resetFilter[n])
                filter.resetForIdle();
            run.output[n] = filter.process(run.input[n], run.cutoff[n], run.resonance[n]);
        }
    }
    FilterBank::processRun(sections, together, length, inputs, cutoffs, resonances, outputs);
}
