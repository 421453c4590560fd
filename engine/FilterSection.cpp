// A voice's filter section: cutoff sum, drive, 4x oversampling, the twelve filter types and the filter envelope.
#include "engine/FilterSection.h"

namespace
{
// The unoversampled path scales down before the filter and up after it.
constexpr float kDirectInputScale = 0.25f;
// With the 0.25 input scale, the unoversampled path has a net gain of 3 before compensation: with
// drive 0, a "none" section turns an input of 0.5 into 1.5.
constexpr float kDirectOutputScale = 12.0f;
}  // namespace

// All the filters get the same sample rate; the three state-variable members differ only in their
// mode.
FilterSection::FilterSection(float sampleRate)
    : lp24db(sampleRate)
    , lp18db(sampleRate)
    , lp12db(sampleRate)
    , lp06db(sampleRate)
    , hp12db(sampleRate)
    , bp24db(sampleRate)
    , n24db(sampleRate)
    , svLowPass(sampleRate, FilterStateVariable12db::lowPass)
    , svHighPass(sampleRate, FilterStateVariable12db::highPass)
    , svBandPass(sampleRate, FilterStateVariable12db::bandPass)
    , zdfLadder(sampleRate)
    , envelope(sampleRate)
{
}

float FilterSection::cutoff(const CutoffInputs& in)
{
    // The key-follow term is zero at note 72: note 84 with keyFollow 1 adds 12 / 512, about 0.023.
    const float sum = in.velocityCutoff * in.velocity + in.pitchWheelCutoffAmount * in.wheel + in.smoothedCutoff +
                      static_cast<float>(in.note - 72) / 512.0f * in.keyFollow + in.modulation +
                      (in.velocityContour * in.velocity + in.contour) * in.filterEnvelope;
    // Squaring maps a sum of -0.5 and one of 0.5 to the same 0.25, and any sum of magnitude 1 or
    // more gives 1.
    const float squared = sum * sum;
    return squared < 1.0f ? squared : 1.0f;
}

float FilterSection::process(float input, float c, float r)
{
    // The cutoff is clamped once here, so every filter below receives 0..1.
    c = usableCutoff(c);
    if (runsOversampled(type))
    {
        upsample(input);
        filterOversampled(c, r);
        return decimate();
    }
    // Drive is applied here exactly as upsample applies it, so both paths see the same drive.
    float x = input * (1.0f + drive) * kDirectInputScale;
    if (type == FilterType::zdfLadder)
        zdfLadder.process(&x, c, r);
    return compensate(x * kDirectOutputScale);
}

void FilterSection::filterOversampled(float c, float r)
{
    switch (type)
    {
    case FilterType::lp24db: lp24db.processOversampled(oversampled, c, r); break;
    case FilterType::lp18db: lp18db.processOversampled(oversampled, c, r); break;
    case FilterType::lp12db: lp12db.processOversampled(oversampled, c, r); break;
    case FilterType::lp06db: lp06db.processOversampled(oversampled, c, r); break;
    case FilterType::hp12db: hp12db.processOversampled(oversampled, c, r); break;
    case FilterType::bp24db: bp24db.processOversampled(oversampled, c, r); break;
    case FilterType::n24db: n24db.processOversampled(oversampled, c, r); break;
    case FilterType::svLowPass: svLowPass.processOversampled(oversampled, c, r); break;
    case FilterType::svHighPass: svHighPass.processOversampled(oversampled, c, r); break;
    case FilterType::svBandPass: svBandPass.processOversampled(oversampled, c, r); break;
    // process never reaches this branch for zdfLadder or none, because runsOversampled sends both
    // to the direct path.
    default:  // any other type passes the oversampled signal unchanged
        break;
    }
}

void FilterSection::resetForIdle()
{
    decimatorA.clear();
    decimatorB.clear();
    lp24db.resetForIdle();
    lp18db.resetForIdle();
    lp12db.resetForIdle();
    lp06db.resetForIdle();
    hp12db.resetForIdle();
    bp24db.resetForIdle();
    n24db.resetForIdle();
    svLowPass.resetForIdle();
    svHighPass.resetForIdle();
    svBandPass.resetForIdle();
}

void FilterSection::clearAfterFault()
{
    // Unlike resetForIdle, this also zeroes the upsampler's previous input and the zero-delay
    // ladder; the envelope keeps its state.
    upsampler.previousInput = 0.0f;
    decimatorA.clear();
    decimatorB.clear();
    lp24db.clear();
    lp18db.clear();
    lp12db.clear();
    lp06db.clear();
    hp12db.clear();
    bp24db.clear();
    n24db.clear();
    svLowPass.clear();
    svHighPass.clear();
    svBandPass.clear();
    zdfLadder.clear();
}
