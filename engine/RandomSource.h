// The engine's own random numbers: seeds, sample-and-hold values and the per-note detune.
#pragma once

#include <cstdint>

// Draws 0 to 2^31 - 1, the range the engine's consumers expect. Each engine owns one: instances in
// a host share no state and never wait on a lock (the C library's rand takes one), and a fresh
// engine always draws the same sequence, so two instances given the same MIDI render alike.
class RandomSource
{
public:
    static constexpr std::uint64_t kDefaultSeed = 1;

    explicit RandomSource(std::uint64_t seed = kDefaultSeed) noexcept : state(seed) {}

    // 0 to 2^31 - 1. A 64-bit linear congruential step (Knuth's multiplier); its top 31 bits are
    // the well-mixed ones, the low bits of such a generator repeat with short periods.
    std::int32_t next() noexcept
    {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<std::int32_t>(state >> 33);
    }

    // [0, 1)
    float nextUnit() noexcept { return static_cast<float>(next()) * 4.656612873077392578125e-10f; }

private:
    std::uint64_t state;
};
