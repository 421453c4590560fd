// The window's controls by the parameter they show, for tests that drive or read them.
#pragma once

#include "editor/PluginEditor.h"

#include <gtest/gtest.h>

#include <vector>

namespace editorControls
{
template <typename T>
T* find(const std::vector<T*>& controls, int index)
{
    for (auto* c : controls)
        if ((int)c->getProperties()["index"] == index)
            return c;
    ADD_FAILURE() << "no control for " << index;
    return nullptr;
}

inline juce::Slider* knobOrSlider(PluginEditor& e, int index) { return find(e.knobsAndSliders, index); }
inline ZemComboBox* box(PluginEditor& e, int index) { return find(e.comboBoxes, index); }
inline ImageToggleButton* button(PluginEditor& e, int index) { return find(e.buttons, index); }
}  // namespace editorControls
