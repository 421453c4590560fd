// The filter sections of several voices run side by side in vector lanes over a run of samples.
#pragma once

#include "engine/FilterSection.h"

class FilterBank
{
public:
    static constexpr int kMaxSections = 8;
    static constexpr int kMaxRun = 64;

    // `length` base-rate samples through each of `count` sections (at most kMaxSections, length at
    // most kMaxRun): the same as outputs[i][n] = sections[i]->process(inputs[i][n], cutoffs[i][n],
    // resonances[i][n]) for every n in order, bit for bit. The ladder types' resonance loops are
    // chains of dependent divisions whose speed is their latency; run for several voices at once in
    // vector lanes, with their state held in registers for the whole run, they cost about what one
    // voice costs alone. Other types, sections whose types differ, and inputs that are not finite
    // run one by one.
    static void processRun(FilterSection* const* sections, int count, int length, const float* const* inputs,
                           const float* const* cutoffs, const float* const* resonances, float* const* outputs);
};
