// Where every control of the window sits and what the panel prints around it. One table with two
// readers: the editor creates and places its controls from it, the artwork generator prints the
// captions and scales from it, so the picture and the controls cannot drift apart.
#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace ControlLayout
{
// The sheet: four tab panels stacked, then the footer strip. Rows past the footer are never shown.
constexpr int kSheetWidth = 675;
constexpr int kSheetHeight = 1163;
constexpr int kHeaderHeight = 25;
constexpr int kOpenHeight = 275;
constexpr int kNumTabs = 4;
constexpr int kFooterRow = 1100;
constexpr int kFooterHeight = 60;
// Every control-creating call adds the header height to y, the footer's controls included.
constexpr int kControlOffsetY = kHeaderHeight;
constexpr int kComboHeight = 21;
constexpr int kSliderWidth = 40;

// Picture geometry: single frames and how many are stacked in a strip.
constexpr int kKnobSize = 37;
constexpr int kKnobFrames = 50;
constexpr int kSymbolWidth = 38;
constexpr int kSymbolHeight = 23;
constexpr int kLfoWaveforms = 6;
constexpr int kSwitchWidth = 35;
constexpr int kSwitchHeight = 21;
constexpr int kThumbWidth = 61;
constexpr int kThumbHeight = 43;
constexpr int kPresetButtonWidth = 70;
constexpr int kPresetButtonHeight = 18;

// The knobs' pointer turns over this arc, clockwise from the minimum; the printed scales use the
// same arc. Radians from twelve o'clock.
constexpr float kKnobStartAngle = -2.35619449f;  // -135 degrees
constexpr float kKnobEndAngle = 2.35619449f;     // +135 degrees

// The artwork's one accent (value arcs, waveform symbols, the emblem's envelope curve); the envelope
// view draws its curve in it too, so the curve reads as the value it is. ARGB.
constexpr juce::uint32 kAccentColour = 0xff46c8b8;

// Only the thumb's inner part is drawn: this is its half height, and so the distance from the
// thumb's centre to the ends of the slot a slider travels in.
constexpr int kThumbCapHalfHeight = 8;

enum class Section
{
    tab1,
    tab2,
    tab3,
    tab4,
    footer
};

enum class Kind
{
    knob,
    slider,
    button,
    comboBox
};

enum class Picture
{
    lightKnob,
    darkKnob,
    waveformSelector,
    toggleSwitch,
    sliderThumb,
    loadPreset,
    savePreset,
    none
};

// Where the panel prints a control's caption, at one fixed gap from its edge.
enum class CaptionSide
{
    below,
    above,
    right,
    left,
    none
};

// What the panel prints as the scale: ticks over the knob arc or beside the slider's slot.
enum class Scale
{
    none,
    continuous,  // eleven even ticks
    bipolar,     // eleven ticks, the centre one marked
    steps        // one tick per setting (`steps` settings)
};

struct Control
{
    int index;  // parameter index
    Kind kind;
    Section section;
    int x, y;  // the arguments of the creating call: the top edge is y + kControlOffsetY
    Picture picture;
    int width;  // combo boxes only
    int extra;  // knobs: frames of the strip (0: the count the knob strips have); sliders: travel in pixels
    bool isMomentary;
    const char* caption;  // as printed on the panel
    CaptionSide captionSide;
    Scale scale;
    int steps;
};

// All 87 controls, each section's in creation order (which is also their stacking order).
const std::vector<Control>& getControls();

// The controls of one section, in creation order.
std::vector<Control> getControls(Section section);

// The control bound to a parameter, or nullptr.
const Control* findControl(int parameterIndex);

// The control's bounds in its parent (tab or footer).
juce::Rectangle<int> getBounds(const Control& control);

// The sheet row where a section's panel starts.
int getSheetRow(Section section);

}  // namespace ControlLayout
