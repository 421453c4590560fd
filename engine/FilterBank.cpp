// The filter sections of several voices run side by side, four to a vector, over a run of samples.
#include "engine/FilterBank.h"

#include "engine/LaneMath.h"

#include <cmath>

namespace
{
using dsp::Float4;
using dsp::Int4;
using dsp::kLanes;

bool anyLane(Int4 mask) { return (mask[0] | mask[1] | mask[2] | mask[3]) != 0; }

// Four sections' ladders of one type in vector lanes for a whole run: the state is gathered once,
// lives in registers while every sample of the run passes, and is stored once. Each sample does
// what FilterSection::process does for these types, in the same order: drive, upsampling, the
// resonance gains and cutoff coefficients where they changed, four oversampled steps, the fault
// check and the flush of tiny state. Lanes past `used` repeat the first section and are never
// stored.
template <class Ladder>
class LadderRun
{
public:
    [[gnu::always_inline]] LadderRun(FilterSection* const* sectionsIn, Ladder FilterSection::*member, int used)
        : lanes(used)
    {
        for (int i = 0; i < kLanes; ++i)
        {
            sections[i] = sectionsIn[i < used ? i : 0];
            filters[i] = &(sections[i]->*member);
        }
        previous = Float4{sections[0]->upsampler.previousInput, sections[1]->upsampler.previousInput,
                          sections[2]->upsampler.previousInput, sections[3]->upsampler.previousInput};
        driveGain = Float4{1.0f + sections[0]->drive, 1.0f + sections[1]->drive, 1.0f + sections[2]->drive,
                           1.0f + sections[3]->drive};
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
        for (int i = 0; i < kLanes; ++i)
            loop.seed[i] = filters[i]->noiseSeed;
        driveCompensation =
            Float4{sections[0]->drive, sections[1]->drive, sections[2]->drive, sections[3]->drive} * 0.5f + 1.0f;
        gatherDecimator(&FilterSection::decimatorA, decimatorA);
        gatherDecimator(&FilterSection::decimatorB, decimatorB);
    }

    // One base-rate sample; returns each lane's filtered, decimated and compensated output.
    [[gnu::always_inline]] Float4 sample(Float4 input, Float4 c, Float4 r)
    {
        const Float4 x = input * driveGain;
        const Float4 step = x - previous;
        Float4 sub[4] = {previous + step * 0.25f, previous + step * 0.5f, previous + step * 0.75f, x};
        previous = x;

        // Resonance gains: each filter works them out for itself, rarely (only when it changed).
        if (anyLane(r != lastResonance))
        {
            for (int i = 0; i < kLanes; ++i)
                filters[i]->prepare(r[i]);
            lastResonance = gather(&LadderFilter::lastResonance);
            loop.gain = gather(&LadderFilter::inputGain);
            loop.outputGain = gather(&LadderFilter::outputGain);
        }

        // Only the lanes whose cutoff moved take the new coefficients, as in the scalar run.
        const Int4 moved = c != lastCutoff;
        if (anyLane(moved))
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

        Float4 sum = {};
        for (auto& s : sub)
        {
            s = loop.template step<Ladder>(s);
            sum += s;
        }

        const Int4 finite = dsp::finiteLanes(sum);
        if (!(finite[0] & finite[1] & finite[2] & finite[3]))
        {
            // A NaN or infinite setting must not leave a ladder stuck: that lane starts again from
            // silence, with coefficients and gains recomputed at the next sample.
            const Int4 broken = ~finite;
            for (auto& s : sub)
                s = dsp::select(broken, Float4{}, s);
            loop.a1 = dsp::select(broken, Float4{}, loop.a1), loop.a2 = dsp::select(broken, Float4{}, loop.a2);
            loop.a3 = dsp::select(broken, Float4{}, loop.a3), loop.a4 = dsp::select(broken, Float4{}, loop.a4);
            loop.b1 = dsp::select(broken, Float4{}, loop.b1), loop.b2 = dsp::select(broken, Float4{}, loop.b2);
            loop.b3 = dsp::select(broken, Float4{}, loop.b3), loop.b4 = dsp::select(broken, Float4{}, loop.b4);
            loop.fb = dsp::select(broken, Float4{}, loop.fb);
            lastCutoff = dsp::select(broken, Float4{} - 1.0f, lastCutoff);
            lastResonance = dsp::select(broken, Float4{} - 1.0f, lastResonance);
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
        last[0] = sub[0], last[1] = sub[1], last[2] = sub[2], last[3] = sub[3];

        const Float4 a = decimatorA.process(sub[0], sub[1]);
        const Float4 b = decimatorA.process(sub[2], sub[3]);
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
    Float4 gather(float LadderFilter::*field) const
    {
        return Float4{filters[0]->*field, filters[1]->*field, filters[2]->*field, filters[3]->*field};
    }
    Float4 gatherStage(float (LadderFilter::*field)[LadderFilter::kStages], int stage) const
    {
        return Float4{(filters[0]->*field)[stage], (filters[1]->*field)[stage], (filters[2]->*field)[stage],
                      (filters[3]->*field)[stage]};
    }

    using LaneDecimator = HalfBandDecimatorOf<Float4>;

    // Each lane's history laid out from its newest sample on, so that all lanes share the
    // decimator's ring positions; the arithmetic sees the same samples in the same order.
    void gatherDecimator(HalfBandDecimator FilterSection::*member, LaneDecimator& lane)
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
    void storeDecimator(HalfBandDecimator FilterSection::*member, const LaneDecimator& lane, int i)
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
    LadderFilter::Loop<Float4, Int4> loop;
    Float4 previous;
    Float4 driveGain;
    Float4 driveCompensation;
    Float4 last[4];
    LaneDecimator decimatorA;
    LaneDecimator decimatorB;
    Float4 lastCutoff;
    Float4 lastResonance;
    Float4 tuning;
    Float4 k;
};

bool runsLadder(int type) { return type >= FilterType::lp24db && type <= FilterType::n24db; }

bool allFinite(const float* x, int length)
{
    float sum = 0.0f;
    for (int n = 0; n < length; ++n)
        sum += x[n] * 0.0f;  // NaN for a NaN or an infinity, 0 otherwise
    return sum == 0.0f;
}

// Four sections at a time, each group through the whole run before the next.
template <class Ladder>
[[gnu::always_inline]] inline void runLadders(FilterSection* const* sections, Ladder FilterSection::*member, int count,
                                              int length, const float* const* inputs, const float* const* cutoffs,
                                              const float* const* resonances, float* const* outputs)
{
    for (int first = 0; first < count; first += kLanes)
    {
        const int used = count - first < kLanes ? count - first : kLanes;
        int lane[kLanes];
        for (int i = 0; i < kLanes; ++i)
            lane[i] = first + (i < used ? i : 0);
        LadderRun<Ladder> run(sections + first, member, used);
        for (int n = 0; n < length; ++n)
        {
            const Float4 input{inputs[lane[0]][n], inputs[lane[1]][n], inputs[lane[2]][n], inputs[lane[3]][n]};
            const Float4 c{
                FilterSection::usableCutoff(cutoffs[lane[0]][n]), FilterSection::usableCutoff(cutoffs[lane[1]][n]),
                FilterSection::usableCutoff(cutoffs[lane[2]][n]), FilterSection::usableCutoff(cutoffs[lane[3]][n])};
            const Float4 r{resonances[lane[0]][n], resonances[lane[1]][n], resonances[lane[2]][n],
                           resonances[lane[3]][n]};
            const Float4 y = run.sample(input, c, r);
            for (int i = 0; i < used; ++i)
                outputs[first + i][n] = y[i];
        }
        run.store();
    }
}
}  // namespace

// A second copy for processors with AVX2, chosen at load time: the same operations in three-operand
// form, without the register copies that SSE2's two-operand form needs. No FMA, so every lane still
// rounds as the scalar filter does.
[[gnu::target_clones("avx2", "default")]] void
FilterBank::processRun(FilterSection* const* sections, int count, int length, const float* const* inputs,
                       const float* const* cutoffs, const float* const* resonances, float* const* outputs)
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
