// Voices side by side in vector lanes: the vector types and lane-wise twins of the scalar helpers.
#pragma once

#include <cstdint>

#include "engine/DspMath.h"

namespace dsp
{
// Everything here is always inlined: the lane code is compiled once per instruction set (target
// clones), and an eight-lane vector passed to a function compiled for another set would travel in
// the wrong registers.
//
// GCC and Clang vector extensions: arithmetic and comparisons act lane by lane, and every lane
// rounds exactly like the scalar operation, so code written once for float and for a lane type
// gives each voice the same bits either way. Four lanes fill an SSE register (the x86-64 baseline);
// eight fill an AVX register, and where AVX is missing the compiler runs them as two halves.
using Float4 = float __attribute__((vector_size(16)));
using Int4 = std::int32_t __attribute__((vector_size(16)));
using Uint4 = std::uint32_t __attribute__((vector_size(16)));
using Float8 = float __attribute__((vector_size(32)));
using Int8 = std::int32_t __attribute__((vector_size(32)));
using Uint8 = std::uint32_t __attribute__((vector_size(32)));

// The matching integer types of a lane type, and its width.
template <class Float>
struct Lanes;
template <>
struct Lanes<Float4>
{
    using Int = Int4;
    using Uint = Uint4;
    static constexpr int kWidth = 4;
};
template <>
struct Lanes<Float8>
{
    using Int = Int8;
    using Uint = Uint8;
    static constexpr int kWidth = 8;
};

// A comparison gives -1 in the lanes where it holds; choose a where it does, b elsewhere.
template <class Float, class Int = typename Lanes<Float>::Int>
[[gnu::always_inline]] inline Float select(Int mask, Float a, Float b)
{
    return mask ? a : b;
}

template <class Float, class Int = typename Lanes<Float>::Int>
[[gnu::always_inline]] inline Float absolute(Float x)
{
    return reinterpret_cast<Float>(reinterpret_cast<Int>(x) & 0x7fffffff);
}

// The larger and the smaller of a and b, lane by lane; where b is NaN, b (as the SSE instructions
// and the scalar clamp give it).
template <class Float>
[[gnu::always_inline]] inline Float maximum(Float a, Float b)
{
    return select(a > b, a, b);
}
template <class Float>
[[gnu::always_inline]] inline Float minimum(Float a, Float b)
{
    return select(a < b, a, b);
}

// Same NaN behaviour as the scalar saturate: the clamp lets NaN through.
template <class Float, int = Lanes<Float>::kWidth>
[[gnu::always_inline]] inline Float saturate(Float t)
{
    t = minimum(Float{} + 1.0e4f, maximum(Float{} - 1.0e4f, t));
    const Float a = absolute(t);
    const Float a2 = a * a;
    const Float p = a2 + (3.0f * a + 6.0f);
    const Float denominator = a2 * (a + 3.0f) + (6.0f * a + 12.0f);
    return t * p / denominator;
}

[[gnu::always_inline]] inline Int4 advanceNoiseSeed(Int4 seed)
{
    return reinterpret_cast<Int4>(reinterpret_cast<Uint4>(seed) * 16807u);
}
[[gnu::always_inline]] inline Int8 advanceNoiseSeed(Int8 seed)
{
    return reinterpret_cast<Int8>(reinterpret_cast<Uint8>(seed) * 16807u);
}

// The seed's low 31 bits as a float, not yet scaled.
inline float noiseBits(std::int32_t seed) { return static_cast<float>(static_cast<std::uint32_t>(seed) & 0x7fffffffu); }
[[gnu::always_inline]] inline Float4 noiseBits(Int4 seed) { return __builtin_convertvector(seed & 0x7fffffff, Float4); }
[[gnu::always_inline]] inline Float8 noiseBits(Int8 seed) { return __builtin_convertvector(seed & 0x7fffffff, Float8); }

// std::max(x, 0.0f), lane by lane: NaN stays NaN.
inline float positivePart(float x) { return std::max(x, 0.0f); }
template <class Float, int = Lanes<Float>::kWidth>
[[gnu::always_inline]] inline Float positivePart(Float x)
{
    return maximum(Float{}, x);
}

template <class Float, int = Lanes<Float>::kWidth>
[[gnu::always_inline]] inline Float flushTiny(Float x)
{
    return select(absolute(x) < kFlushThreshold, Float{}, x);
}

// True when the mask holds in any lane.
template <class Int, int kLanes = sizeof(Int) / sizeof(std::int32_t)>
[[gnu::always_inline]] inline bool anyLane(Int mask)
{
    int any = 0;
    for (int i = 0; i < kLanes; ++i)
        any |= mask[i];
    return any != 0;
}

// All lanes where x is neither infinite nor NaN.
template <class Float, class Int = typename Lanes<Float>::Int>
[[gnu::always_inline]] inline Int finiteLanes(Float x)
{
    return absolute(x) <= 3.40282347e38f;
}
}  // namespace dsp

// A second copy for processors with AVX2, chosen at load time: eight lanes to a register and the
// three-operand instruction forms. No FMA, so every lane still rounds as the scalar code does.
// The loader picks the copy before ThreadSanitizer's runtime is ready, so its builds keep one copy;
// clang 14 (the fuzzing build) emits the copies of a member function but not the chooser.
#if defined(QUORVELINE_SINGLE_COPY) || defined(__clang__)
#define QUORVELINE_LANE_COPIES
#else
#define QUORVELINE_LANE_COPIES [[gnu::target_clones("avx2", "default")]]
#endif
