// Selection box items. The LFO destination lists show "Osc1 & 2" after "Osc2" although its id is
// the last one: ids follow the parameter's steps, the list follows what belongs together.
#include "editor/ComboBoxItems.h"

#include "processor/ParameterTable.h"

#include <map>

namespace ComboBoxItems
{
namespace
{
namespace P = ParameterIndex;

// Keyed by parameter index, each list in pop-up order. The ids place an item on the parameter's
// scale by the Item rule (k - 1) / (n - 1), with n the list's size. For example, in
// lfo1destination n is 8, so "Osc1 & 2" with id 8 is 7 / 7 = 1.0, the top of the range, though it
// is listed fifth. "PW" with id 5 is 4 / 7, about 0.571.
const std::map<int, std::vector<Item>> kItems = {
    {P::lfo1destination,
     {{1, "Off"}, {2, "Filter"}, {3, "Osc1"}, {4, "Osc2"}, {8, "Osc1 & 2"}, {5, "PW"}, {6, "FM"}, {7, "Lfo2 r"}}},
    {P::lfo2destination,
     {{1, "Off"}, {2, "Filter"}, {3, "Osc1"}, {4, "Osc2"}, {8, "Osc1 & 2"}, {7, "Lfo1 r"}, {5, "Pan"}, {6, "Volume"}}},
    {P::osc1waveform, {{1, "Saw"}, {2, "Pulse"}, {3, "Noise"}}},
    {P::osc2waveform, {{1, "Saw"}, {2, "Pulse"}, {3, "Triangle"}, {4, "Sine"}, {5, "Noise"}}},
    {P::voices, {{1, "mono"}, {2, "2"}, {3, "3"}, {4, "4"}, {5, "5"}, {6, "6"}}},
    {P::portamentomode, {{1, "Off"}, {2, "Auto"}, {3, "On"}}},
    {P::filtertype,
     {{1, "LP 24dB"},
      {2, "LP 18dB"},
      {3, "LP 12dB"},
      {4, "LP 6dB"},
      {5, "HP 12dB"},
      {6, "BP 12dB"},
      {7, "Notch"},
      {8, "LP SV 24dB"},
      {9, "HP SV 24dB"},
      {10, "BP SV 24dB"},
      {11, "Cl Lp 24dB"},
      {12, "-"}}},
    {P::freeaddestination, {{1, "Off"}, {2, "Filter"}, {3, "Osc1"}, {4, "Osc2"}, {5, "PW"}, {6, "FM"}}},
    {P::envelopeeditordest1,
     {{1, "Off"}, {2, "Filter"}, {3, "Osc1"}, {4, "Osc2"}, {5, "Osc1 & 2"}, {6, "FM"}, {7, "Ringmod"}, {8, "Volume"}}},
    {P::envelopeeditorspeed, {{1, "x1"}, {2, "x2"}, {3, "x4"}, {4, "x8"}, {5, "x16"}, {6, "x32"}}},
};
}  // namespace

const std::vector<Item>& getItems(int parameterIndex)
{
    // A function-local static gives callers a reference that stays valid for indices with no box.
    // They get an empty list rather than a dangling reference or an exception.
    static const std::vector<Item> none;
    const auto found = kItems.find(parameterIndex);
    return found != kItems.end() ? found->second : none;
}
}  // namespace ComboBoxItems
