// The control table of the window: positions, pictures, captions and scales of all 87 controls.
#include "editor/ControlLayout.h"

namespace ControlLayout
{
namespace
{
// These short aliases keep each table row on one line. The kind of a row decides how getBounds
// sizes it; for example, a combo takes its width from the width column.
constexpr Kind knob = Kind::knob;
constexpr Kind slider = Kind::slider;
constexpr Kind button = Kind::button;
constexpr Kind combo = Kind::comboBox;

// A row's section picks the one getControls(section) list it appears in, and getSheetRow gives
// that section's band in the background sheet.
constexpr Section tab1 = Section::tab1;
constexpr Section tab2 = Section::tab2;
constexpr Section tab3 = Section::tab3;
constexpr Section tab4 = Section::tab4;
constexpr Section footer = Section::footer;

// The picture decides the size pictureSize returns. The two preset buttons name
// Picture::loadPreset and Picture::savePreset in full, as they have no alias.
constexpr Picture light = Picture::lightKnob;
constexpr Picture dark = Picture::darkKnob;
constexpr Picture symbols = Picture::waveformSelector;
constexpr Picture toggle = Picture::toggleSwitch;
constexpr Picture thumb = Picture::sliderThumb;
constexpr Picture noPicture = Picture::none;

constexpr CaptionSide below = CaptionSide::below;
constexpr CaptionSide above = CaptionSide::above;
constexpr CaptionSide right = CaptionSide::right;
constexpr CaptionSide left = CaptionSide::left;
constexpr CaptionSide noCaption = CaptionSide::none;

// Only steps rows carry a count in the last column (TRANSPOSE has 4); every other row has 0 there.
constexpr Scale plain = Scale::continuous;
constexpr Scale bipolar = Scale::bipolar;
constexpr Scale steps = Scale::steps;
constexpr Scale noScale = Scale::none;

// Sliders keep their travel in the extra column, and getBounds adds the thumb height to it. A tab
// 2 slider such as ATTACK at (198, 130) is therefore 64 + kThumbHeight tall.
constexpr int tall = 64;    // slider travel in tab 2
// Tab 4 sliders come out 50 + kThumbHeight tall by the same sum in getBounds, 14 pixels shorter
// than those in tab 2.
constexpr int short_ = 50;  // slider travel in tab 4

// clang-format off
const std::vector<Control> kControls = {
    // index, kind, section, x, y, picture, width, extra, momentary, caption, side, scale, steps
    {26, knob,   tab1, 92, 150,  symbols, 0,  kLfoWaveforms, false, "WAVE",      right,     noScale, 0},
    {45, button, tab1, 92, 58,   toggle,  0,  0,             false, "SYNC",      below,     noScale, 0},
    {46, button, tab1, 92, 183,  toggle,  0,  0,             false, "KEY TRIG",  below,     noScale, 0},
    {28, knob,   tab1, 26, 51,   light,   0,  0,             false, "RATE",      below,     plain,   0},
    {30, knob,   tab1, 26, 113,  light,   0,  0,             false, "AMOUNT",    below,     bipolar, 0},
    {34, knob,   tab1, 26, 176,  light,   0,  0,             false, "PHASE",     below,     plain,   0},
    {32, combo,  tab1, 92, 121,  noPicture, 60, 0,           false, "DEST",      above,     noScale, 0},
    {15, knob,   tab1, 438, 51,  light,   0,  0,             false, "OSC 1",     below,     plain,   0},
    {19, knob,   tab1, 188, 51,  light,   0,  0,             false, "SEMI",      below,     bipolar, 0},
    {38, knob,   tab1, 238, 113, light,   0,  0,             false, "PW",        below,     bipolar, 0},
    {39, knob,   tab1, 188, 113, light,   0,  0,             false, "PHASE",     below,     plain,   0},
    {21, knob,   tab1, 238, 51,  light,   0,  0,             false, "FINE",      below,     bipolar, 0},
    {23, combo,  tab1, 193, 187, noPicture, 80, 0,           false, "WAVE",      below,     noScale, 0},
    {16, knob,   tab1, 488, 51,  light,   0,  0,             false, "OSC 2",     below,     plain,   0},
    {20, knob,   tab1, 313, 51,  light,   0,  0,             false, "SEMI",      below,     bipolar, 0},
    {22, knob,   tab1, 363, 51,  light,   0,  0,             false, "FINE",      below,     bipolar, 0},
    {36, knob,   tab1, 363, 113, light,   0,  0,             false, "FM",        below,     plain,   0},
    {37, knob,   tab1, 313, 113, light,   0,  0,             false, "PHASE",     below,     plain,   0},
    {24, combo,  tab1, 319, 187, noPicture, 80, 0,           false, "WAVE",      below,     noScale, 0},
    {17, knob,   tab1, 538, 51,  light,   0,  0,             false, "SUB",       below,     plain,   0},
    {49, knob,   tab1, 538, 113, light,   0,  0,             false, "GLIDE",     below,     plain,   0},
    {57, knob,   tab1, 438, 113, light,   0,  0,             false, "RING",      below,     plain,   0},
    {18, knob,   tab1, 440, 176, light,   0,  0,             false, "TUNE",      below,     bipolar, 0},
    {25, button, tab1, 490, 125, toggle,  0,  0,             false, "SYNC",      below,     noScale, 0},
    {40, knob,   tab1, 538, 176, light,   0,  0,             false, "TRANSPOSE", below,     steps,   4},
    {1,  knob,   tab1, 613, 51,  light,   0,  0,             false, "VOLUME",    above,     plain,   0},
    {51, combo,  tab1, 595, 130, noPicture, 60, 0,           false, "VOICES",    below,     noScale, 0},
    {50, combo,  tab1, 595, 107, noPicture, 60, 0,           false, "GLIDE MODE", above,    noScale, 0},

    {29, knob,   tab2, 26, 51,   light,   0,  0,             false, "RATE",      below,     plain,   0},
    {31, knob,   tab2, 26, 113,  light,   0,  0,             false, "AMOUNT",    below,     bipolar, 0},
    {27, knob,   tab2, 92, 150,  symbols, 0,  kLfoWaveforms, false, "WAVE",      right,     noScale, 0},
    {47, button, tab2, 92, 58,   toggle,  0,  0,             false, "SYNC",      below,     noScale, 0},
    {48, button, tab2, 92, 183,  toggle,  0,  0,             false, "KEY TRIG",  below,     noScale, 0},
    {35, knob,   tab2, 26, 176,  light,   0,  0,             false, "PHASE",     below,     plain,   0},
    {33, combo,  tab2, 92, 121,  noPicture, 60, 0,           false, "DEST",      above,     noScale, 0},
    {3,  knob,   tab2, 188, 51,  light,   0,  0,             false, "CUTOFF",    below,     plain,   0},
    {4,  knob,   tab2, 238, 51,  light,   0,  0,             false, "RESO",      below,     plain,   0},
    {5,  knob,   tab2, 313, 51,  light,   0,  0,             false, "KEY TRK",   below,     plain,   0},
    {6,  knob,   tab2, 363, 51,  light,   0,  0,             false, "ENV AMT",   below,     bipolar, 0},
    {7,  slider, tab2, 198, 130, thumb,   0,  tall,          false, "ATTACK",    above,     plain,   0},
    {8,  slider, tab2, 248, 130, thumb,   0,  tall,          false, "DECAY",     above,     plain,   0},
    {9,  slider, tab2, 298, 130, thumb,   0,  tall,          false, "SUSTAIN",   above,     plain,   0},
    {10, slider, tab2, 348, 130, thumb,   0,  tall,          false, "RELEASE",   above,     plain,   0},
    {2,  combo,  tab2, 292, 15,  noPicture, 80, 0,           false, "TYPE",      left,      noScale, 0},
    {11, slider, tab2, 448, 130, thumb,   0,  tall,          false, "ATTACK",    above,     plain,   0},
    {12, slider, tab2, 498, 130, thumb,   0,  tall,          false, "DECAY",     above,     plain,   0},
    {13, slider, tab2, 548, 130, thumb,   0,  tall,          false, "SUSTAIN",   above,     plain,   0},
    {14, slider, tab2, 598, 130, thumb,   0,  tall,          false, "RELEASE",   above,     plain,   0},
    {41, knob,   tab2, 440, 51,  light,   0,  0,             false, "ATTACK",    below,     plain,   0},
    {42, knob,   tab2, 488, 51,  light,   0,  0,             false, "DECAY",     below,     plain,   0},
    {43, knob,   tab2, 538, 51,  light,   0,  0,             false, "AMOUNT",    below,     bipolar, 0},
    {44, combo,  tab2, 595, 55,  noPicture, 60, 0,           false, "DEST",      above,     noScale, 0},

    {71, combo,  tab3, 583, 21,  noPicture, 70, 0,           false, "DEST",      above,     noScale, 0},
    {72, combo,  tab3, 583, 44,  noPicture, 70, 0,           false, "SPEED",     below,     noScale, 0},
    {74, button, tab3, 583, 80,  toggle,  0,  0,             false, "1 SHOT",    right,     noScale, 0},
    {75, button, tab3, 583, 108, toggle,  0,  0,             false, "120 BPM",   right,     noScale, 0},
    {73, knob,   tab3, 600, 143, dark,    0,  0,             false, "AMOUNT",    below,     plain,   0},
    {76, button, tab3, 602, 203, toggle,  0,  0,             true,  "RESET",     below,     noScale, 0},

    {52, slider, tab4, 38, 22,   thumb,   0,  short_,        false, "VOLUME",    above,     plain,   0},
    {53, slider, tab4, 91, 22,   thumb,   0,  short_,        false, "ENV AMT",   above,     plain,   0},
    {54, slider, tab4, 146, 22,  thumb,   0,  short_,        false, "CUTOFF",    above,     plain,   0},
    {55, slider, tab4, 226, 22,  thumb,   0,  short_,        false, "CUTOFF",    above,     plain,   0},
    {56, slider, tab4, 281, 22,  thumb,   0,  short_,        false, "PITCH",     above,     plain,   0},
    {66, slider, tab4, 359, 22,  thumb,   0,  short_,        false, "HIGHPASS",  above,     plain,   0},
    {67, slider, tab4, 416, 22,  thumb,   0,  short_,        false, "DETUNE",    above,     plain,   0},
    {68, slider, tab4, 473, 22,  thumb,   0,  short_,        false, "NOISE",     above,     plain,   0},
    {81, slider, tab4, 532, 22,  thumb,   0,  short_,        false, "DRIVE",     above,     plain,   0},
    {60, knob,   tab4, 188, 122, dark,    0,  0,             false, "LEVEL",     below,     plain,   0},
    {61, knob,   tab4, 238, 122, dark,    0,  0,             false, "SIZE",      below,     plain,   0},
    {62, knob,   tab4, 288, 122, dark,    0,  0,             false, "PREDELAY",  below,     plain,   0},
    {63, knob,   tab4, 338, 122, dark,    0,  0,             false, "HI CUT",    below,     plain,   0},
    {64, knob,   tab4, 388, 122, dark,    0,  0,             false, "LO CUT",    below,     plain,   0},
    {82, knob,   tab4, 188, 179, dark,    0,  0,             false, "LEVEL",     below,     plain,   0},
    {83, knob,   tab4, 238, 179, dark,    0,  0,             false, "TIME",      below,     plain,   0},
    {84, button, tab4, 288, 186, toggle,  0,  0,             false, "SYNC",      below,     noScale, 0},
    {85, button, tab4, 338, 176, toggle,  0,  0,             false, "L",         left,      noScale, 0},
    {86, button, tab4, 338, 196, toggle,  0,  0,             false, "R",         left,      noScale, 0},
    {87, knob,   tab4, 388, 179, dark,    0,  0,             false, "HI SHELF",  below,     plain,   0},
    {88, knob,   tab4, 439, 179, dark,    0,  0,             false, "LO SHELF",  below,     plain,   0},
    {89, knob,   tab4, 490, 179, dark,    0,  0,             false, "FEEDBACK",  below,     bipolar, 0},
    {58, button, tab4, 38, 129,  toggle,  0,  0,             false, "1",         below,     noScale, 0},
    {59, button, tab4, 95, 129,  toggle,  0,  0,             false, "2",         below,     noScale, 0},
    {65, knob,   tab4, 65, 179,  dark,    0,  0,             false, "BIT CRUSH", below,     plain,   0},

    {70, button, footer, 442, 5,   toggle,             0, 0, false, "LEARN",     above,     noScale, 0},
    {90, button, footer, 544, -13, Picture::loadPreset, 0, 0, true,  "LOAD",      noCaption, noScale, 0},
    {91, button, footer, 544, 8,   Picture::savePreset, 0, 0, true,  "SAVE",      noCaption, noScale, 0},
    {69, button, footer, 620, 5,   toggle,             0, 0, true,  "PANIC",     above,     noScale, 0},
};
// clang-format on

juce::Point<int> pictureSize(const Control& c)
{
    // Returns the picture's width in x and its height in y. The light and dark knobs share one
    // square size, and the load and save buttons share one size.
    switch (c.picture)
    {
    case Picture::lightKnob:
    case Picture::darkKnob: return {kKnobSize, kKnobSize};
    case Picture::waveformSelector: return {kSymbolWidth, kSymbolHeight};
    case Picture::toggleSwitch: return {kSwitchWidth, kSwitchHeight};
    case Picture::sliderThumb: return {kThumbWidth, kThumbHeight};
    case Picture::loadPreset:
    case Picture::savePreset: return {kPresetButtonWidth, kPresetButtonHeight};
    // Combo boxes have no picture and getBounds never asks for theirs. A knob or button row set to
    // Picture::none would get a zero-size rectangle from the default point below.
    case Picture::none: break;
    }
    return {};
}
}  // namespace

// The rows come in table order, grouped by section, not sorted by parameter index. The reference
// stays valid for the whole run, since the table has static storage.
const std::vector<Control>& getControls() { return kControls; }

// Copies the matching rows in table order. For the footer this gives four controls in the order
// 70, 90, 91, 69 (LEARN, LOAD, SAVE, PANIC).
std::vector<Control> getControls(Section section)
{
    std::vector<Control> result;
    for (const auto& c : kControls)
        if (c.section == section)
            result.push_back(c);
    return result;
}

// Does a linear scan and returns the first row whose index matches, as a pointer into the static
// table. Indices with no control, such as 0 or 77 to 80, give nullptr, so callers must check the
// result.
const Control* findControl(int parameterIndex)
{
    for (const auto& c : kControls)
        if (c.index == parameterIndex)
            return &c;
    return nullptr;
}

juce::Rectangle<int> getBounds(const Control& c)
{
    // Every kind is shifted down by the same kControlOffsetY; x is used exactly as the table gives
    // it.
    const int top = c.y + kControlOffsetY;
    switch (c.kind)
    {
    // A combo box takes its width from the table's width column (60, 70 or 80) and a shared fixed
    // height.
    case Kind::comboBox: return {c.x, top, c.width, kComboHeight};
    // A slider's height is its travel plus the thumb, so the thumb can reach both ends. Its width
    // is the fixed slider width, not the thumb width.
    case Kind::slider: return {c.x, top, kSliderWidth, c.extra + pictureSize(c).y};
    case Kind::knob:
    case Kind::button: break;
    }
    // Knobs and buttons are exactly their picture's size. The extra column is not read here, so
    // kLfoWaveforms in the WAVE rows does not change their bounds; those rows take the symbol size
    // instead. The preset buttons start from y -13 and 8 before the offset is added.
    const auto size = pictureSize(c);
    return {c.x, top, size.x, size.y};
}

// The four tab bands lie one after another in the sheet, each kOpenHeight tall, so tab 3 starts at
// 2 × kOpenHeight. The footer band has its own row, kFooterRow.
int getSheetRow(Section section)
{
    switch (section)
    {
    case Section::tab1: return 0;
    case Section::tab2: return kOpenHeight;
    case Section::tab3: return 2 * kOpenHeight;
    case Section::tab4: return 3 * kOpenHeight;
    case Section::footer: return kFooterRow;
    }
    // Any Section value the switch does not list falls back to row 0, the band of tab 1.
    return 0;
}
}  // namespace ControlLayout
