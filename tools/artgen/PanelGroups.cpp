// Section titles and control groups of the four panels.
#include "tools/artgen/PanelGroups.h"

namespace PanelGroups
{
namespace
{
using ControlLayout::Section;

// Groups in one row share their top line. The first row's line sits just under the title bar; a
// second row's line sits between the first row's captions and the second row's scales.
constexpr int kFirstRow = 36;
constexpr int kTab2SecondRow = 140;
constexpr int kTab4SecondRow = 136;

const std::vector<Group> kGroups = {
    {"LFO 1", Section::tab1, kFirstRow, {28, 30, 34, 26, 45, 46, 32}},
    {"OSCILLATOR 1", Section::tab1, kFirstRow, {19, 21, 39, 38, 23}},
    {"OSCILLATOR 2", Section::tab1, kFirstRow, {20, 22, 37, 36, 24}},
    {"MIX", Section::tab1, kFirstRow, {15, 16, 17, 57, 25, 49, 18, 40}},
    {"MASTER", Section::tab1, kFirstRow, {1, 50, 51}},

    {"LFO 2", Section::tab2, kFirstRow, {29, 31, 35, 27, 47, 48, 33}},
    {"FILTER", Section::tab2, kFirstRow, {3, 4, 5, 6, 2}},
    {"MOD ENVELOPE", Section::tab2, kFirstRow, {41, 42, 43, 44}},
    {"FILTER ENVELOPE", Section::tab2, kTab2SecondRow, {7, 8, 9, 10}},
    {"AMP ENVELOPE", Section::tab2, kTab2SecondRow, {11, 12, 13, 14}},

    {"VELOCITY", Section::tab4, kFirstRow, {52, 53, 54}},
    {"PITCH WHEEL", Section::tab4, kFirstRow, {55, 56}},
    {"TONE", Section::tab4, kFirstRow, {66, 67, 68, 81}},
    {"CHORUS", Section::tab4, kTab4SecondRow, {58, 59}},
    {"EFFECTS", Section::tab4, kTab4SecondRow, {60, 61, 62, 63, 64, 82, 83, 84, 85, 86, 87, 88, 89}},
};

// Reverb and delay share one frame: the rows are too close for a frame each.
const std::vector<RowLabel> kRowLabels = {
    {"REVERB", Section::tab4, 60},
    {"DELAY", Section::tab4, 82},
};
}  // namespace

const std::vector<Group>& getGroups() { return kGroups; }

const std::vector<RowLabel>& getRowLabels() { return kRowLabels; }

const char* getSectionTitle(Section section)
{
    switch (section)
    {
    case Section::tab1: return "SYNTH 1";
    case Section::tab2: return "SYNTH 2";
    case Section::tab3: return "ENVELOPE EDITOR";
    case Section::tab4: return "CONTROL";
    case Section::footer: break;
    }
    return "";
}
}  // namespace PanelGroups
