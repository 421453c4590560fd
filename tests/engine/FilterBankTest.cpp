// Lockstep filter bank: every lane gives exactly what its section alone gives, for every type, lane
// count and run length, with moving and repeated cutoffs, resonance changes, idle resets and faults in one lane.
#include "engine/FilterBank.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <vector>

namespace
{
constexpr float kSampleRate = 44100.0f;

bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Two identical sets of sections: one run through the bank, one section by section.
struct Twins
{
    Twins(int count, const std::vector<int>& types)
    {
        for (int i = 0; i < count; ++i)
        {
            bank.push_back(std::make_unique<FilterSection>(kSampleRate));
            alone.push_back(std::make_unique<FilterSection>(kSampleRate));
            bank.back()->type = alone.back()->type = types[static_cast<size_t>(i) % types.size()];
            bank.back()->drive = alone.back()->drive = 0.5f * static_cast<float>(i);
            pointers.push_back(bank.back().get());
        }
    }

    std::vector<std::unique_ptr<FilterSection>> bank;
    std::vector<std::unique_ptr<FilterSection>> alone;
    std::vector<FilterSection*> pointers;
};

// Runs both for many samples in runs of random lengths with random signals and settings, and
// reports the first difference.
void expectSameOutputs(int count, const std::vector<int>& types, unsigned seed)
{
    Twins twins(count, types);
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> signal(-1.5f, 1.5f);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::uniform_int_distribution<int> runLength(1, FilterBank::kMaxRun);
    const size_t sections = static_cast<size_t>(count);
    std::vector<std::vector<float>> inputs(sections, std::vector<float>(FilterBank::kMaxRun));
    auto cutoffs = inputs, resonances = inputs, outputs = inputs;
    std::vector<float> cutoff(sections), resonance(sections);
    for (float& r : resonance)
        r = unit(random);

    int n = 0;
    bool nanInput = false, infiniteCutoff = false;
    while (n < 3000)
    {
        const int length = runLength(random);
        for (size_t i = 0; i < sections; ++i)
        {
            // The idle reset comes between runs, as the engine gives it.
            if (unit(random) < 0.03f)
            {
                twins.bank[i]->resetForIdle();
                twins.alone[i]->resetForIdle();
            }
            for (int k = 0; k < length; ++k)
            {
                inputs[i][(size_t)k] = signal(random);
                // Mostly moving, sometimes held (the coefficients are kept), sometimes out of range.
                const float pick = unit(random);
                if (pick < 0.6f)
                    cutoff[i] = unit(random);
                else if (pick > 0.95f)
                    cutoff[i] = 2.0f * unit(random) - 0.5f;
                if (unit(random) < 0.01f)
                    resonance[i] = unit(random);
                cutoffs[i][(size_t)k] = cutoff[i];
                resonances[i][(size_t)k] = resonance[i];
            }
        }
        // A fault in one lane must clear only that lane, as it clears only its own section.
        if (n >= 1000 && !nanInput)
            inputs[0][(size_t)length / 2] = std::numeric_limits<float>::quiet_NaN(), nanInput = true;
        if (n >= 2000 && !infiniteCutoff)
            cutoffs[sections - 1][0] = std::numeric_limits<float>::infinity(), infiniteCutoff = true;

        std::vector<const float*> in, c, r;
        std::vector<float*> out;
        for (size_t i = 0; i < sections; ++i)
        {
            in.push_back(inputs[i].data());
            c.push_back(cutoffs[i].data());
            r.push_back(resonances[i].data());
            out.push_back(outputs[i].data());
        }
        FilterBank::processRun(twins.pointers.data(), count, length, in.data(), c.data(), r.data(), out.data());
        for (int k = 0; k < length; ++k)
            for (size_t i = 0; i < sections; ++i)
            {
                const float expected =
                    twins.alone[i]->process(inputs[i][(size_t)k], cutoffs[i][(size_t)k], resonances[i][(size_t)k]);
                ASSERT_TRUE(sameBits(outputs[i][(size_t)k], expected))
                    << "sample " << n + k << " lane " << i << ": " << outputs[i][(size_t)k] << " != " << expected;
            }
        n += length;
    }
}

TEST(FilterBankTest, EveryLaneMatchesItsSectionForEveryType)
{
    for (int type = FilterType::lp24db; type <= FilterType::none; ++type)
    {
        SCOPED_TRACE(type);
        for (const int count : {1, 4, 5, 6, 8})
        {
            SCOPED_TRACE(count);
            expectSameOutputs(count, {type}, static_cast<unsigned>(100 * type + count));
        }
    }
}

// A bank whose sections disagree on the type still gives each section its own filter.
TEST(FilterBankTest, MixedTypesMatchTheirSections)
{
    expectSameOutputs(6,
                      {FilterType::lp24db, FilterType::lp12db, FilterType::svLowPass, FilterType::zdfLadder,
                       FilterType::none, FilterType::n24db},
                      7);
}
}  // namespace
