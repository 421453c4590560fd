// The artwork's one palette and one type family: every picture takes its colours and faces from
// here, so the sheet, the knobs and the buttons agree.
#pragma once

#include "editor/ControlLayout.h"

#include <juce_graphics/juce_graphics.h>

namespace ArtStyle
{
// Panels: a warm charcoal ground, softly lit from the top, under aluminium title bars and footer.
const juce::Colour panelTop{0xff34302f};
const juce::Colour panelBottom{0xff2a2625};
const juce::Colour panelEdge{0xff171514};
const juce::Colour plateTop{0xffe2ded7};
const juce::Colour plateBottom{0xffc9c4bc};
const juce::Colour plateEdge{0xff8d877f};
const juce::Colour plateInk{0xff1d1a19};
const juce::Colour plateInkSoft{0xff4a4542};

// Printing on the dark panels.
const juce::Colour caption{0xffdcd6cf};
const juce::Colour groupName{0xffb4aca4};
const juce::Colour groupLine{0xff7b746e};
const juce::Colour scaleMark{0xff9d968f};
const juce::Colour scaleMarkStrong{0xffd8d1ca};
const juce::Colour slot{0xff121010};
const juce::Colour slotEdge{0xff4b4643};

// The one accent (value arcs, waveform symbols) and the one red (lit switches).
const juce::Colour accent{ControlLayout::kAccentColour};
const juce::Colour accentDim{0xff1d4843};
const juce::Colour switchOn{0xffff3b2e};
const juce::Colour switchOnGlow{0x66ff3b2e};
const juce::Colour switchOff{0xff4a2522};

// Displays: the envelope well, the waveform windows, the value display.
const juce::Colour displayGround{0xff151313};
const juce::Colour displayEdge{0xff5f5853};

// The type family, loaded from the files the install script installs, so that every machine
// draws the same pixels. Weights: regular for captions, bold for names and titles.
enum class Face
{
    regular,
    bold,
    logo
};

// False when a face file is missing; the generator then refuses to draw.
bool loadFaces(juce::String& error);

// A face sized so that its capital letters are `capHeight` pixels tall, with the tracking that
// printed panel captions use.
juce::Font font(Face face, float capHeight, float tracking = 0.06f);

// Sizes: section titles a step above group names, group names a step above captions.
constexpr float captionCapHeight = 9.0f;
constexpr float groupCapHeight = 10.0f;
constexpr float titleCapHeight = 11.0f;
}  // namespace ArtStyle
