// The background sheet: the four tab panels with their title bars, group frames, captions and
// scales, the envelope view's well, and the footer with the logo.
#pragma once

#include "tools/artgen/Legend.h"

#include <juce_graphics/juce_graphics.h>

namespace PanelArt
{
juce::Image drawSheet(float scale, Legend& legend);
}  // namespace PanelArt
