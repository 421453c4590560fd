// The filter sections of several voices run side by side in vector lanes over a run of samples.
#include "engine/FilterBank.h"

#include "engine/LaneMath.h"

#include <cmath>

namespace
{
// Sections' ladders of one type in vector lanes (Float is dsp::Float4 or dsp::Float8; every member
// is always inlined into the target clone that uses it, see LaneMath.h) for a whole run: the state is gathered once, lives in registers while every sample of the run passes, and
// is stored once. Each sample does what FilterSection::process does for these types, in the same
// order: drive, upsampling, the resonance gains and cutoff coefficients where they changed, four
// oversampled steps, the fault check, the flush of tiny state, decimation and the drive's level
// compensation. Lanes past `used` repeat the first section and are never stored.
template <class Ladder, class Float>
class LadderRun
{
public:
    using Int = typename dsp::Lanes<Float>::Int;
    static constexpr int kLanes = dsp::Lanes<Float>::kWidth;

    [[gnu::always_inline]] LadderRun(FilterSection* const* sectionsIn, Ladder FilterSection::*member, int used)
        : lanes(used)
    {
        for (int i = 0; i < kLanes; ++i)
        {
            sections[i] = sectionsIn[i < used ? i : 0];
            filters[i] = &(sections[i]->*member);
        }
        for (int i = 0; i < kLanes; ++i)
        {
            previous[i] = sections[i]->upsampler.previousInput;
            driveGain[i] = 1.0f + sections[i]->drive;
            driveCompensation[i] = sections[i]->drive * 0.5f + 1.0f;
            loop.seed[i] = filters[i]->noiseSeed;
        }
        lastCutoff = gather(&LadderFilter::lastCutoff);
        lastResonance = gather(&LadderFilter::lastResonance);
        tuning = gather(&LadderFilter::tuning);
        k = gather(&LadderFilter::k);
        loop.g = gather(&LadderFilter::g);
        loop.gain = gather(&LadderFilter::inputGain);
        loop.outputGain = gather(&LadderFilter::outputGain);
        loop.a1 = gatherStage(&LadderFilter::subtracted, 0);
        loop.a2 = gatherStage(&LadderFilter::subtracted, 1);
        loop.a3 = gatherStage(&LadderFilter::subtracted, 2);
        loop.a4 = gatherStage(&LadderFilter::subtracted, 3);
        loop.b1 = gatherStage(&LadderFilter::added, 0);
        loop.b2 = gatherStage(&LadderFilter::added, 1);
        loop.b3 = gatherStage(&LadderFilter::added, 2);
        loop.b4 = gatherStage(&LadderFilter::added, 3);
        loop.fb = gather(&LadderFilter::feedback);
        gatherDecimator(&FilterSection::decimatorA, decimatorA);
        gatherDecimator(&FilterSection::decimatorB, decimatorB);
    }

    // One base-rate sample; returns each lane's filtered, decimated and compensated output.
    [[gnu::always_inline]] Float sample(Float input, Float c, Float r)
    {
        const Float x = input * driveGain;
        const Float step = x - previous;
        Float sub[4] = {previous + step * 0.25f, previous + step * 0.5f, previous + step * 0.75f, x};
        previous = x;

        // Resonance gains: each filter works them out for itself, rarely (only when it changed).
        if (dsp::anyLane(r != lastResonance))
        {
            for (int i = 0; i < kLanes; ++i)
                filters[i]->prepare(r[i]);
            lastResonance = gather(&LadderFilter::lastResonance);
            loop.gain = gather(&LadderFilter::inputGain);
            loop.outputGain = gather(&LadderFilter::outputGain);
        }

        // Only the lanes whose cutoff moved take the new coefficients, as in the scalar run.
        const Int moved = c != lastCutoff;
        if (dsp::anyLane(moved))
        {
            const auto fresh =
                LadderFilter::coefficientsFor(c, gather(&LadderFilter::sampleRateScale), Ladder::kTuningConstant,
                                              Ladder::kCutoffSlope, Ladder::kCutoffOffset);
            lastCutoff = dsp::select(moved, c, lastCutoff);
            tuning = dsp::select(moved, fresh.tuning, tuning);
            k = dsp::select(moved, fresh.k, k);
            loop.g = dsp::select(moved, fresh.g, loop.g);
        }
        loop.setUp(c, r, k);

        Float sum = {};
        for (auto& s : sub)
        {
            s = loop.template step<Ladder>(s);
            sum += s;
        }

        const Int finite = dsp::finiteLanes(sum);
        if (dsp::anyLane(~finite))
        {
            // A NaN or infinite setting must not leave a ladder stuck: that lane starts again from
            // silence, with coefficients and gains recomputed at the next sample.
            const Int broken = ~finite;
            for (auto& s : sub)
                s = dsp::select(broken, Float{}, s);
            for (Float* state :
                 {&loop.a1, &loop.a2, &loop.a3, &loop.a4, &loop.b1, &loop.b2, &loop.b3, &loop.b4, &loop.fb})
                *state = dsp::select(broken, Float{}, *state);
            lastCutoff = dsp::select(broken, Float{} - 1.0f, lastCutoff);
            lastResonance = dsp::select(broken, Float{} - 1.0f, lastResonance);
            for (int i = 0; i < kLanes; ++i)
                if (broken[i])
                    filters[i]->lastResonance = -1.0f;
        }
        // Decaying stages are cut to zero long before they could reach the slow denormal range.
        loop.a1 = dsp::flushTiny(loop.a1), loop.a2 = dsp::flushTiny(loop.a2);
        loop.a3 = dsp::flushTiny(loop.a3), loop.a4 = dsp::flushTiny(loop.a4);
        loop.b1 = dsp::flushTiny(loop.b1), loop.b2 = dsp::flushTiny(loop.b2);
        loop.b3 = dsp::flushTiny(loop.b3), loop.b4 = dsp::flushTiny(loop.b4);
        loop.fb = dsp::flushTiny(loop.fb);
        for (int j = 0; j < 4; ++j)
            last[j] = sub[j];

        const Float a = decimatorA.process(sub[0], sub[1]);
        const Float b = decimatorA.process(sub[2], sub[3]);
        // The outputs of finite inputs through finite filters are finite; the sections' own fault
        // handling is not needed here.
        return decimatorB.process(a, b) / driveCompensation;
    }

    [[gnu::always_inline]] void store()
    {
        for (int i = 0; i < lanes; ++i)
        {
            Ladder& f = *filters[i];
            sections[i]->upsampler.previousInput = previous[i];
            f.lastCutoff = lastCutoff[i];
            f.tuning = tuning[i];
            f.k = k[i];
            f.g = loop.g[i];
            f.noiseSeed = loop.seed[i];
            f.subtracted[0] = loop.a1[i], f.subtracted[1] = loop.a2[i];
            f.subtracted[2] = loop.a3[i], f.subtracted[3] = loop.a4[i];
            f.added[0] = loop.b1[i], f.added[1] = loop.b2[i], f.added[2] = loop.b3[i], f.added[3] = loop.b4[i];
            f.feedback = loop.fb[i];
            storeDecimator(&FilterSection::decimatorA, decimatorA, i);
            storeDecimator(&FilterSection::decimatorB, decimatorB, i);
            for (int j = 0; j < 4; ++j)
                sections[i]->oversampled[j] = last[j][i];
        }
    }

private:
    using LaneDecimator = HalfBandDecimatorOf<Float>;

    [[gnu::always_inline]] Float gather(float LadderFilter::*field) const
    {
        Float v;
        for (int i = 0; i < kLanes; ++i)
            v[i] = filters[i]->*field;
        return v;
    }
    [[gnu::always_inline]] Float gatherStage(float (LadderFilter::*field)[LadderFilter::kStages], int stage) const
    {
        Float v;
        for (int i = 0; i < kLanes; ++i)
            v[i] = (filters[i]->*field)[stage];
        return v;
    }

    // Each lane's history laid out from its newest sample on, so that all lanes share the
    // decimator's ring positions; the arithmetic sees the same samples in the same order.
    [[gnu::always_inline]] void gatherDecimator(HalfBandDecimator FilterSection::*member, LaneDecimator& lane)
    {
        for (int i = 0; i < kLanes; ++i)
        {
            const HalfBandDecimator& d = sections[i]->*member;
            for (int m = 0; m < HalfBandDecimator::kEvenTaps; ++m)
                lane.evenHistory[m][i] = lane.evenHistory[m + HalfBandDecimator::kEvenTaps][i] =
                    d.evenHistory[d.evenPosition + m];
            for (int m = 0; m < HalfBandDecimator::kOddDelay; ++m)
                lane.oddHistory[m][i] = d.oddHistory[(d.oddPosition + m) % HalfBandDecimator::kOddDelay];
        }
        lane.evenPosition = 0;
        lane.oddPosition = 0;
    }
    [[gnu::always_inline]] void storeDecimator(HalfBandDecimator FilterSection::*member, const LaneDecimator& lane,
                                               int i)
    {
        HalfBandDecimator& d = sections[i]->*member;
        for (int m = 0; m < 2 * HalfBandDecimator::kEvenTaps; ++m)
            d.evenHistory[m] = lane.evenHistory[m][i];
        for (int m = 0; m < HalfBandDecimator::kOddDelay; ++m)
            d.oddHistory[m] = lane.oddHistory[m][i];
        d.evenPosition = lane.evenPosition;
        d.oddPosition = lane.oddPosition;
    }

    int lanes;
    FilterSection* sections[kLanes];
    Ladder* filters[kLanes];
    LadderFilter::Loop<Float, Int> loop;
    Float previous;
    Float driveGain;
    Float driveCompensation;
    Float last[4];
    Float lastCutoff;
    Float lastResonance;
    Float tuning;
    Float k;
    LaneDecimator decimatorA;
    LaneDecimator decimatorB;
};

bool runsLadder(int type) { return type >= FilterType::lp24db && type <= FilterType::n24db; }

bool allFinite(const float* x, int length)
{
    float sum = 0.0f;
    for (int n = 0; n < length; ++n)
        sum += x[n] * 0.0f;  // NaN for a NaN or an infinity, 0 otherwise
    return sum == 0.0f;
}

// One group of sections through the whole run.
template <class Ladder, class Float>
[[gnu::always_inline]] inline void runGroup(FilterSection* const* sections, Ladder FilterSection::*member, int used,
                                            int length, const float* const* inputs, const float* const* cutoffs,
                                            const float* const* resonances, float* const* outputs)
{
    constexpr int kLanes = dsp::Lanes<Float>::kWidth;
    int lane[kLanes];
    for (int i = 0; i < kLanes; ++i)
        lane[i] = i < used ? i : 0;
    LadderRun<Ladder, Float> run(sections, member, used);
    for (int n = 0; n < length; ++n)
    {
        Float input, c, r;
        for (int i = 0; i < kLanes; ++i)
        {
            input[i] = inputs[lane[i]][n];
            c[i] = FilterSection::usableCutoff(cutoffs[lane[i]][n]);
            r[i] = resonances[lane[i]][n];
        }
        const Float y = run.sample(input, c, r);
        for (int i = 0; i < used; ++i)
            outputs[i][n] = y[i];
    }
    run.store();
}

// Up to four sections in one group of four lanes, up to eight in one of eight: with AVX, eight
// lanes cost about what four do; without it, the compiler runs them as two groups of four.
template <class Ladder>
[[gnu::always_inline]] inline void runLadders(FilterSection* const* sections, Ladder FilterSection::*member, int count,
                                              int length, const float* const* inputs, const float* const* cutoffs,
                                              const float* const* resonances, float* const* outputs)
{
    if (count <= 4)
        runGroup<Ladder, dsp::Float4>(sections, member, count, length, inputs, cutoffs, resonances, outputs);
    else
        runGroup<Ladder, dsp::Float8>(sections, member, count, length, inputs, cutoffs, resonances, outputs);
}
}  // namespace

QUORVELINE_LANE_COPIES void FilterBank::processRun(FilterSection* const* sections, int count, int length,
                                                   const float* const* inputs, const float* const* cutoffs,
                                                   const float* const* resonances, float* const* outputs)
{
    if (count <= 0 || length <= 0)
        return;
    const int type = sections[0]->type;
    bool together = runsLadder(type) && count > 1;
    for (int i = 0; i < count && together; ++i)
        together = sections[i]->type == type && allFinite(inputs[i], length);
    // A single voice gains nothing from lanes and would pay for moving its state into them.
    if (!together)
    {
        for (int i = 0; i < count; ++i)
            for (int n = 0; n < length; ++n)
                outputs[i][n] = sections[i]->process(inputs[i][n], cutoffs[i][n], resonances[i][n]);
        return;
    }

    switch (type)
    {
    case FilterType::lp24db:
        runLadders(sections, &FilterSection::lp24db, count, length, inputs, cutoffs, resonances, outputs);
        break;
    case FilterType::lp18db:
        runLadders(sections, &FilterSection::lp18db, count, length, inputs, cutoffs, resonances, outputs);
        break;
    case FilterType::lp12db:
        runLadders(sections, &FilterSection::lp12db, count, length, inputs, cutoffs, resonances, outputs);
        break;
    case FilterType::lp06db:
        runLadders(sections, &FilterSection::lp06db, count, length, inputs, cutoffs, resonances, outputs);
        break;
    case FilterType::hp12db:
        runLadders(sections, &FilterSection::hp12db, count, length, inputs, cutoffs, resonances, outputs);
        break;
    case FilterType::bp24db:
        runLadders(sections, &FilterSection::bp24db, count, length, inputs, cutoffs, resonances, outputs);
        break;
    default: runLadders(sections, &FilterSection::n24db, count, length, inputs, cutoffs, resonances, outputs); break;
    }
}
