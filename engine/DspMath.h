// Small numeric helpers shared by the DSP units: saturation, the 16807 noise generator, denormal flushing.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace dsp
{
constexpr double kPi = 3.14159265358979323846;
constexpr float kPiF = static_cast<float>(kPi);
constexpr double kTwoPi = 2.0 * kPi;
// ln 20 and ln 8, as floats: the exponents of the two curves below.
constexpr float kLn20 = 2.9957323f;
constexpr float kLn8 = 2.0794415f;

// (20^x - 1) / 19 and (8^x - 1) / 7: 0 at 0 and 1 at 1, exponential in between; most level and
// time settings use them so that the low end of a control gets its share of the travel.
inline float exp20Curve(float x) { return (std::exp(x * kLn20) - 1.0f) / 19.0f; }
inline float exp8Curve(float x) { return (std::exp(x * kLn8) - 1.0f) / 7.0f; }

// Rational approximation that behaves like tanh(t / 2) and tends to +-1 for large |t|. The
// argument is limited to +-1e4 first: beyond that the result is already 1.0f to float precision,
// while the cubic terms would overflow to inf / inf = NaN for |t| above about 1e12.
inline float saturate(float t)
{
    t = std::clamp(t, -1.0e4f, 1.0e4f);  // NaN passes through, so callers can still detect it
    const float a = std::fabs(t);
    // p = (a + 3) a + 6 and the denominator p a + 12, expanded so that the powers of a are formed
    // side by side: the saturation sits in the filters' resonance loops, where latency is speed.
    const float a2 = a * a;
    const float p = a2 + (3.0f * a + 6.0f);
    const float denominator = a2 * (a + 3.0f) + (6.0f * a + 12.0f);
    return t * p / denominator;
}

// Multiplicative noise generator: seed * 16807 with 32-bit wrap-around (no modulo reduction).
// The multiplication is done unsigned because signed overflow is undefined in C++.
inline std::int32_t advanceNoiseSeed(std::int32_t seed)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(seed) * 16807u);
}

constexpr float kTwoToMinus31 = 4.656612873077392578125e-10f;

// The seed read as a value in [-1, 1).
inline float bipolarNoise(std::int32_t seed) { return static_cast<float>(seed) * kTwoToMinus31; }

// The seed's low 31 bits read as a value in [0, 1).
inline float unipolarNoise(std::int32_t seed)
{
    return static_cast<float>(static_cast<std::uint32_t>(seed) & 0x7fffffffu) * kTwoToMinus31;
}

// The cutoff scale of the filters that run at four times the host rate: cutoff 1 is 22,050 Hz at
// 44.1 kHz and above. Below 44.1 kHz it stops at the host rate's own Nyquist frequency instead,
// where the output is cut anyway: higher up the ladder's coefficient series and the state-variable
// stages leave their stable range, and program 0 turns inharmonic at 8 to 14 kHz.
inline float oversampledCutoffScale(float sampleRate) { return std::min(0.25f, 44100.0f / (4.0f * sampleRate)); }

// Decaying state is cut to zero long before it reaches the slow denormal range; NaN passes
// through untouched so that the units' non-finite checks still see it.
constexpr float kFlushThreshold = 1.0e-20f;
inline float flushTiny(float x) { return std::fabs(x) < kFlushThreshold ? 0.0f : x; }
}  // namespace dsp
