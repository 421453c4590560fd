// The sound engine: six voices and their allocation, the shared modulation sources, and the
// master chain from cutoff smoothing to master volume.
#pragma once

#include "engine/ChorusSection.h"
#include "engine/DcBlocker.h"
#include "engine/DelaySection.h"
#include "engine/FilterBank.h"
#include "engine/LfoHandler.h"
#include "engine/RandomSource.h"
#include "engine/ReverbSection.h"
#include "engine/VoiceManager.h"
#include "engine/VoiceSettings.h"
#include "envelope/EnvelopeEditor.h"
#include "envelope/UserEnvelope.h"

#include <array>
#include <cstdint>
#include <memory>

class SynthEngine
{
public:
    // Builds every member for the sample rate (44,100 Hz when the rate is not above 0). Allocates:
    // call it where allocation is allowed.
    void initialize(float sampleRate);

    void noteOn(int note, float velocity);
    void noteOff(int note);
    void allNotesOff();
    // -1..1
    void setPitchWheel(float wheel);
    // 1 is mono, 2 to 6 polyphonic.
    void setNumberOfVoices(int count);

    // `length` output sample pairs, overwritten. The caller splits its block at its events, so a run
    // holds no note or controller change; settings may change between any two samples.
    void renderRun(float* left, float* right, int length);
    // One output sample pair; both are overwritten.
    void renderSample(float& left, float& right) { renderRun(&left, &right, 1); }

    // Sync switch and rate of an LFO from their normalised parameter values, at the given tempo.
    void setLfo1Sync(float syncValue, float rateValue, float bpm);
    void setLfo2Sync(float syncValue, float rateValue, float bpm);

    // The master high-pass's one-pole coefficient as it would be at 44.1 kHz (0..0.999); at other
    // rates the corner stays at the same frequency.
    void setMasterHighPass(float coefficientAt44k);

    // Before a stream starts: the cutoff smoothing stands at its target (there is no earlier sound
    // to glide from), and every resting voice runs at once the settling tail it has not finished,
    // so that a note struck first meets a quiet filter at its program's cutoff. Costs up to a few
    // milliseconds.
    void settleVoices();

    // Voices run their filter tail again after a setting that restarts it (a new filter type).
    void wakeVoices() noexcept { allVoicesResting = false; }

    // Every voice gets the same setting.
    template <typename Function>
    void forEachVoice(Function&& f)
    {
        for (auto& voice : voiceManager->voices)
            f(voice);
    }

    float sampleRate = 44100.0f;
    float masterVolume = 1.0f;
    float cutoff = 1.0f;  // normalised target, smoothed per sample

    // One-pole smoothing of the cutoff: about 1,000 samples at 44.1 kHz.
    float cutoffSmoothingA = 1000.0f;
    float cutoffSmoothingB = 1.0f / 1001.0f;
    float smoothedCutoff = 0.0f;

    // Every random draw of this engine: seeds, sample and hold, per-note detune.
    RandomSource random;

    std::unique_ptr<LfoHandler> lfo1;
    std::unique_ptr<LfoHandler> lfo2;
    PitchWheelSettings pitchWheel;
    VelocitySettings velocity;
    std::unique_ptr<EnvelopeEditor> envelope;
    UserEnvelopeSettings userEnvelope;

    // Master high-pass on the voice sum.
    DcBlocker masterHighPass;

    // Tiny noise keeps the master chain out of denormal range when the voices are silent.
    std::int32_t denormalSeed = 1;

    std::unique_ptr<DelaySection> delay;
    std::unique_ptr<ChorusSection> chorus;
    std::unique_ptr<ReverbSection> reverb;

    std::unique_ptr<VoiceManager> voiceManager;
    // While every voice rests, a sample skips them all; note handling and wakeVoices clear it.
    bool allVoicesResting = false;

private:
    static constexpr int kMaxRun = FilterBank::kMaxRun;
    static constexpr int kVoices = VoiceManager::kNumVoices;

    // What one voice did in each sample of a run, for the filter and amplifier passes.
    struct VoiceRun
    {
        SynthVoice::SampleKind kind[kMaxRun];
        bool resetFilter[kMaxRun];
        float input[kMaxRun];
        float cutoff[kMaxRun];
        float resonance[kMaxRun];
        float amplitude[kMaxRun];
        float output[kMaxRun];
        SynthVoice::UserEnvelopeSample user[kMaxRun];
    };

    void renderChunk(float* left, float* right, int length);
    bool renderQuietChunk(float* left, float* right, int length);
    // Every awake voice up to its filter for one sample, and the LFOs; true if a voice sounds.
    bool beginVoices(int n);
    void filterVoices(int length);

    std::array<VoiceRun, kVoices> runs;
    bool voicesRan[kMaxRun];  // false where every voice rested and none was even asked
    bool sounding[kMaxRun];
    float lfo2Value[kMaxRun];
    float runNoise[kMaxRun];
};
