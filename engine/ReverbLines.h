// The reverb's eight feedback delay lines, four per channel, side by side in vector lanes. Each
// line's read point is set by the decay and wanders with a slow random drift of its own, and the
// same decay sets how much it feeds back. Every lane does exactly what one line alone would do, so
// the lanes only change the speed.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/LaneMath.h"

class ReverbLines
{
public:
    static constexpr int kLines = 8;  // lanes 0-3 the left channel's lines, 4-7 the right's
    // Spread of the drift, as a fraction of the line.
    static constexpr float kDriftDepth = 0.012f;
    // Each drift ramp lasts a random 22,188 to 44,955 samples.
    static constexpr int kShortestRamp = 22188;
    static constexpr float kRampSpread = 22768.0f;
    // Drift smoothing: (s * 5000 + value) * 0.00019996 follows the ramp over about 5,000 samples.
    static constexpr float kSmoothingKeep = 5000.0f;
    static constexpr float kSmoothingScale = 0.00019996f;

    // Line lengths in samples (at least 2) and the drift seeds, in lane order.
    ReverbLines(const std::array<int, kLines>& lengths, const std::array<std::int32_t, kLines>& seeds);

    // One sample: x enters every line, which reads back at (length - 2) * (drift depth * drift +
    // gain) + 1 samples and writes gain * read + x; the reads are summed per channel with
    // alternating signs (first line +), which keeps the lines' common low end from piling up.
    // gain 0..0.99. A static member: its lane copies (see LaneMath.h) are chosen at load time.
    static void process(ReverbLines& lines, float x, float gain, float& sumLeft, float& sumRight);

    // Empties every line; the drift keeps running from where it is.
    void clear();

    int length(int lane) const noexcept { return lineLength[(size_t)lane]; }

    std::array<std::vector<float>, kLines> lines;
    // Each line's length beside its storage, so that a sample loads all eight at once.
    std::array<std::int32_t, kLines> lineLength{};
    std::array<std::int32_t, kLines> writeIndex{};
    std::array<float, kLines> previousOutput{};
    std::array<std::int32_t, kLines> driftSeed{};
    std::array<float, kLines> driftValue{};
    std::array<float, kLines> driftStep{};
    std::array<float, kLines> driftSmoothed{};

private:
    template <class Vector, class Array>
    [[gnu::always_inline]] static Vector load(const Array& a)
    {
        Vector v;
        std::memcpy(&v, a.data(), sizeof v);
        return v;
    }
    template <class Vector, class Array>
    [[gnu::always_inline]] static void store(Array& a, Vector v)
    {
        std::memcpy(a.data(), &v, sizeof v);
    }
    // A new ramp length in the lanes of `mask`, drawn from each lane's own seed.
    [[gnu::always_inline]] static dsp::Float8 drawRampLengths(dsp::Int8 mask, dsp::Int8& seed)
    {
        seed = mask ? dsp::advanceNoiseSeed(seed) : seed;
        const dsp::Int8 ramp =
            __builtin_convertvector(dsp::noiseBits(seed) * dsp::kTwoToMinus31 * kRampSpread, dsp::Int8) + kShortestRamp;
        return __builtin_convertvector(ramp, dsp::Float8);
    }
};
