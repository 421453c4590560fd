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
    }

    // One base-rate sample; writes each lane's four oversampled outputs to out[lane][0..3].
    [[gnu::always_inline]] void sample(Float4 input, Float4 c, Float4 r, float* const* out)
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

        for (int i = 0; i < lanes; ++i)
            for (int j = 0; j < 4; ++j)
                out[i][j] = sub[j][i];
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

    int lanes;
    FilterSection* sections[kLanes];
    Ladder* filters[kLanes];
    LadderFilter::Loop<Float4, Int4> loop;
    Float4 previous;
    Float4 driveGain;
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
                                              const float* const* resonances, float* const* oversampled)
{
    for (int first = 0; first < count; first += kLanes)
    {
        const int used = count - first < kLanes ? count - first : kLanes;
        const auto lane = [used, first](int i) { return first + (i < used ? i : 0); };
        LadderRun<Ladder> run(sections + first, member, used);
        for (int n = 0; n < length; ++n)
        {
            const Float4 input{inputs[lane(0)][n], inputs[lane(1)][n], inputs[lane(2)][n], inputs[lane(3)][n]};
            const Float4 c{
                FilterSection::usableCutoff(cutoffs[lane(0)][n]), FilterSection::usableCutoff(cutoffs[lane(1)][n]),
                FilterSection::usableCutoff(cutoffs[lane(2)][n]), FilterSection::usableCutoff(cutoffs[lane(3)][n])};
            const Float4 r{resonances[lane(0)][n], resonances[lane(1)][n], resonances[lane(2)][n],
                           resonances[lane(3)][n]};
            float* out[kLanes];
            for (int i = 0; i < kLanes; ++i)
                out[i] = oversampled[first + (i < used ? i : 0)] + 4 * n;
            run.sample(input, c, r, out);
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

    float oversampledRuns[kMaxSections][4 * kMaxRun];
    float* oversampled[kMaxSections];
    for (int i = 0; i < count; ++i)
        oversampled[i] = oversampledRuns[i];
    switch (type)
    {
    case FilterType::lp24db:
        runLadders(sections, &FilterSection::lp24db, count, length, inputs, cutoffs, resonances, oversampled);
        break;
    case FilterType::lp18db:
        runLadders(sections, &FilterSection::lp18db, count, length, inputs, cutoffs, resonances, oversampled);
        break;
    case FilterType::lp12db:
        runLadders(sections, &FilterSection::lp12db, count, length, inputs, cutoffs, resonances, oversampled);
        break;
    case FilterType::lp06db:
        runLadders(sections, &FilterSection::lp06db, count, length, inputs, cutoffs, resonances, oversampled);
        break;
    case FilterType::hp12db:
        runLadders(sections, &FilterSection::hp12db, count, length, inputs, cutoffs, resonances, oversampled);
        break;
    case FilterType::bp24db:
        runLadders(sections, &FilterSection::bp24db, count, length, inputs, cutoffs, resonances, oversampled);
        break;
    default:
        runLadders(sections, &FilterSection::n24db, count, length, inputs, cutoffs, resonances, oversampled);
        break;
    }
    for (int i = 0; i < count; ++i)
        sections[i]->decimateRun(oversampled[i], length, outputs[i]);
}
