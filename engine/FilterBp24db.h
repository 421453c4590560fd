// Ladder band-pass from a mix of the stage outputs, run at four times the sample rate.
#pragma once

#include "engine/LadderFilter.h"

class FilterBp24db : public LadderVariant<FilterBp24db>
{
public:
    explicit FilterBp24db(float sampleRate) : LadderVariant(sampleRate) {}

    static constexpr float kTuningConstant = kTuning;
    static constexpr float kCutoffSlope = 1.0f;  // k = slope * c + offset
    static constexpr float kCutoffOffset = 1.0f;
    static constexpr bool kAsymmetricFeedback = true;
    template <class Float>
    [[gnu::always_inline]] static Float output(const Taps<Float>& t, [[maybe_unused]] Float c, [[maybe_unused]] Float r,
                                               [[maybe_unused]] Float outputGain)
    {
        return (c * r + outputGain) * (2.0f * t.y2 - 4.0f * t.y3 + 2.0f * t.y4);
    }

    // The resonance's gains, recomputed only when it changed; the lockstep bank calls this too.
    void prepare(float r)
    {
        if (r != lastResonance)
        {
            lastResonance = r;
            inputGain = 4.0f;  // fixed: the band-pass mix loses level
            outputGain = 1.1f * r + 1.0f;
        }
    }
};
