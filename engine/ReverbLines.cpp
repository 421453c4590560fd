#include "engine/ReverbLines.h"

#include <algorithm>

ReverbLines::ReverbLines(const std::array<int, kLines>& lengths, const std::array<std::int32_t, kLines>& seeds)
    : driftSeed(seeds)
{
    for (int k = 0; k < kLines; ++k)
    {
        const int samples = std::max(lengths[(size_t)k], 2);
        lines[(size_t)k].assign((size_t)samples, 0.0f);
        lineLength[(size_t)k] = samples;
    }
}

void ReverbLines::clear()
{
    for (auto& line : lines)
        std::fill(line.begin(), line.end(), 0.0f);
    writeIndex.fill(0);
    previousOutput.fill(0.0f);
}

QUORVELINE_LANE_COPIES void ReverbLines::process(ReverbLines& lines, float x, float gain, float& sumLeft,
                                                 float& sumRight)
{
    using dsp::Float8;
    using dsp::Int8;

    // The drift: a ramp between 0 and 1 whose direction turns at the ends, each leg of random
    // length, then smoothed.
    Int8 seed = load<Int8>(lines.driftSeed);
    Float8 value = load<Float8>(lines.driftValue);
    Float8 step = load<Float8>(lines.driftStep);
    const Int8 atTop = value >= 1.0f;
    if (dsp::anyLane(atTop))
        step = atTop ? -1.0f / drawRampLengths(atTop, seed) : step;
    const Int8 atBottom = value <= 0.0f;
    if (dsp::anyLane(atBottom))
        step = atBottom ? 1.0f / drawRampLengths(atBottom, seed) : step;
    value += step;
    const Float8 drift = (load<Float8>(lines.driftSmoothed) * kSmoothingKeep + value) * kSmoothingScale;
    store(lines.driftSeed, seed);
    store(lines.driftValue, value);
    store(lines.driftStep, step);
    store(lines.driftSmoothed, drift);

    // Where each line reads. At the longest decay the drift carries the read a little past
    // length - 1; the limit keeps it inside the line (up to 384 kHz it never has to act).
    const Int8 length = load<Int8>(lines.lineLength);
    const Float8 lengthF = __builtin_convertvector(length, Float8);
    const Float8 fraction = dsp::positivePart(kDriftDepth * drift + gain);
    const Float8 position = dsp::minimum((lengthF - 2.0f) * fraction + 1.0f, lengthF - 0.5f);
    const Int8 whole = __builtin_convertvector(position, Int8);  // position >= 1: truncation is the floor
    const Float8 a = 1.0f - (position - __builtin_convertvector(whole, Float8));
    const Int8 write = load<Int8>(lines.writeIndex);
    Int8 read = write - whole;
    read += (read < 0) & length;
    const Int8 readBefore = (read > 0 ? read : read + length) - 1;

    Float8 atRead;
    Float8 beforeRead;
    for (int k = 0; k < kLines; ++k)
    {
        const float* line = lines.lines[(size_t)k].data();
        atRead[k] = line[read[k]];
        beforeRead[k] = line[readBefore[k]];
    }

    // All-pass interpolated read. The drift keeps the read point moving, so it never rests on a
    // whole sample, where this interpolator would stop forgetting its state.
    const Float8 y = atRead * a + beforeRead - a * load<Float8>(lines.previousOutput);
    store(lines.previousOutput, dsp::flushTiny(y));
    // A tail decaying in silence is cut to zero before it reaches the slow denormal range.
    const Float8 written = dsp::flushTiny(y * gain + x);
    for (int k = 0; k < kLines; ++k)
        lines.lines[(size_t)k][(size_t)write[k]] = written[k];
    const Int8 next = write + 1;
    store(lines.writeIndex, next == length ? Int8{} : next);

    float left = 0.0f;
    float right = 0.0f;
    for (int k = 0; k < kLines / 2; ++k)
    {
        const float sign = k % 2 == 0 ? 1.0f : -1.0f;
        left += sign * y[k];
        right += sign * y[k + kLines / 2];
    }
    sumLeft = left;
    sumRight = right;
}
