// The start-up program, as the parameter table gives it: every index not listed starts at 0.
#pragma once

#include "processor/ParameterTable.h"

#include <map>

namespace startup
{
namespace P = ParameterIndex;

// Each listed index maps to its start-up value, and every listed value lies between 0 and 1.
// Indexes that are not listed get 0 only when they are read through value(), never from this map.
inline const std::map<int, float> kValues = {
    {P::volume, 0.408f},   {P::cutoff, 1.0f},      {P::filtercontour, 0.5f}, {P::filtersustain, 1.0f},
    {P::ampsustain, 1.0f}, {P::osc1volume, 0.8f},  {P::osc3volume, 0.8f},    {P::oscmastertune, 0.5f},
    {P::osc1tune, 0.25f},  {P::osc2tune, 0.5f},    {P::osc1finetune, 0.5f},  {P::osc2finetune, 0.5f},
    {P::lfo1amount, 0.5f}, {P::lfo2amount, 0.5f},  {P::osc1pw, 0.5f},        {P::osc1phase, 0.5f},
    {P::transpose, 0.5f},  {P::reverbdecay, 0.5f}, {P::reverblowcut, 1.0f},  {P::oscbitcrusher, 1.0f},
    {P::tab1open, 1.0f},   {P::tab4open, 1.0f},    {P::delaytime, 0.5f},     {P::delayfeedback, 0.5f},
};

// For example, value(P::cutoff) gives 1.0f, while any index not in the map, including an
// out-of-range int, gives 0.0f.
inline float value(int index)
{
    // find leaves the const map unchanged, where at() would throw for an index that is not listed.
    const auto it = kValues.find(index);
    return it == kValues.end() ? 0.0f : it->second;
}
}  // namespace startup
