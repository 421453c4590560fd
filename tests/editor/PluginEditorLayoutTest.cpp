// The window's structure: every control with its parent, bounds, name, "index" and kind, in
// creation order; the selection boxes' items; the footer's plain children. The expected values are
// the window's tables typed anew, not read from the editor's control table.
#include "editor/PluginEditor.h"
#include "engine/AudioUtils.h"
#include "processor/ParameterTable.h"
#include "processor/PluginProcessor.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
// The control class an entry must have; hasKind turns each into a dynamic_cast.
enum Kind
{
    knob,
    slider,
    button,
    combo
};

// index is the control's "index" property, and x, top, w, h are its bounds relative to its parent.
struct Expected
{
    int index;
    Kind kind;
    int x, top, w, h;
};

// Per parent (tabs 1 to 4, then the footer), in creation order.
const std::vector<std::vector<Expected>> kExpected = {
    {{26, knob, 92, 175, 38, 23},   {45, button, 92, 83, 35, 21}, {46, button, 92, 208, 35, 21},
     {28, knob, 26, 76, 37, 37},    {30, knob, 26, 138, 37, 37},  {34, knob, 26, 201, 37, 37},
     {32, combo, 92, 146, 60, 21},  {15, knob, 438, 76, 37, 37},  {19, knob, 188, 76, 37, 37},
     {38, knob, 238, 138, 37, 37},  {39, knob, 188, 138, 37, 37}, {21, knob, 238, 76, 37, 37},
     {23, combo, 193, 212, 80, 21}, {16, knob, 488, 76, 37, 37},  {20, knob, 313, 76, 37, 37},
     {22, knob, 363, 76, 37, 37},   {36, knob, 363, 138, 37, 37}, {37, knob, 313, 138, 37, 37},
     {24, combo, 319, 212, 80, 21}, {17, knob, 538, 76, 37, 37},  {49, knob, 538, 138, 37, 37},
     {57, knob, 438, 138, 37, 37},  {18, knob, 440, 201, 37, 37}, {25, button, 490, 150, 35, 21},
     {40, knob, 538, 201, 37, 37},  {1, knob, 613, 76, 37, 37},   {51, combo, 595, 155, 60, 21},
     {50, combo, 595, 132, 60, 21}},
    {{29, knob, 26, 76, 37, 37},      {31, knob, 26, 138, 37, 37},     {27, knob, 92, 175, 38, 23},
     {47, button, 92, 83, 35, 21},    {48, button, 92, 208, 35, 21},   {35, knob, 26, 201, 37, 37},
     {33, combo, 92, 146, 60, 21},    {3, knob, 188, 76, 37, 37},      {4, knob, 238, 76, 37, 37},
     {5, knob, 313, 76, 37, 37},      {6, knob, 363, 76, 37, 37},      {7, slider, 198, 155, 40, 107},
     {8, slider, 248, 155, 40, 107},  {9, slider, 298, 155, 40, 107},  {10, slider, 348, 155, 40, 107},
     {2, combo, 292, 40, 80, 21},     {11, slider, 448, 155, 40, 107}, {12, slider, 498, 155, 40, 107},
     {13, slider, 548, 155, 40, 107}, {14, slider, 598, 155, 40, 107}, {41, knob, 440, 76, 37, 37},
     {42, knob, 488, 76, 37, 37},     {43, knob, 538, 76, 37, 37},     {44, combo, 595, 80, 60, 21}},
    {{71, combo, 583, 46, 70, 21},
     {72, combo, 583, 69, 70, 21},
     {74, button, 583, 105, 35, 21},
     {75, button, 583, 133, 35, 21},
     {73, knob, 600, 168, 37, 37},
     {76, button, 602, 228, 35, 21}},
    {{52, slider, 38, 47, 40, 93},   {53, slider, 91, 47, 40, 93},   {54, slider, 146, 47, 40, 93},
     {55, slider, 226, 47, 40, 93},  {56, slider, 281, 47, 40, 93},  {66, slider, 359, 47, 40, 93},
     {67, slider, 416, 47, 40, 93},  {68, slider, 473, 47, 40, 93},  {81, slider, 532, 47, 40, 93},
     {60, knob, 188, 147, 37, 37},   {61, knob, 238, 147, 37, 37},   {62, knob, 288, 147, 37, 37},
     {63, knob, 338, 147, 37, 37},   {64, knob, 388, 147, 37, 37},   {82, knob, 188, 204, 37, 37},
     {83, knob, 238, 204, 37, 37},   {84, button, 288, 211, 35, 21}, {85, button, 338, 201, 35, 21},
     {86, button, 338, 221, 35, 21}, {87, knob, 388, 204, 37, 37},   {88, knob, 439, 204, 37, 37},
     {89, knob, 490, 204, 37, 37},   {58, button, 38, 154, 35, 21},  {59, button, 95, 154, 35, 21},
     {65, knob, 65, 204, 37, 37}},
    {{70, button, 442, 30, 35, 21},
     {90, button, 544, 12, 70, 18},
     {91, button, 544, 33, 70, 18},
     {69, button, 620, 30, 35, 21}},
};

// Gives false for a null component, because dynamic_cast of a null pointer yields null. The final
// return is reached only for a value outside the enum.
bool hasKind(juce::Component* c, Kind kind)
{
    switch (kind)
    {
    case knob: return dynamic_cast<FilmStripKnob*>(c) != nullptr;
    case slider: return dynamic_cast<ImageSlider*>(c) != nullptr;
    case button: return dynamic_cast<ImageToggleButton*>(c) != nullptr;
    case combo: return dynamic_cast<ZemComboBox*>(c) != nullptr;
    }
    return false;
}

// Only children carrying an "index" property count, so labels and other plain children of a tab or
// the footer are skipped. The result keeps the parent's child order, which the test compares with
// creation order.
std::vector<juce::Component*> controlsOf(juce::Component& parent)
{
    std::vector<juce::Component*> controls;
    for (auto* child : parent.getChildren())
        if (child->getProperties().contains("index"))
            controls.push_back(child);
    return controls;
}

// Each test gets a fresh processor and editor. The editor is declared after the processor, so it
// is built from it and destroyed before it.
class PluginEditorLayout : public ::testing::Test
{
protected:
    PluginProcessor processor;
    PluginEditor editor{processor};
};

TEST_F(PluginEditorLayout, EveryControlSitsInItsParentWithItsNameAndIndex)
{
    // Tabs first in their order, then the footer, matching the five lists of kExpected.
    std::vector<juce::Component*> parents(editor.tabs.begin(), editor.tabs.end());
    parents.push_back(editor.footer);
    // Asserted, not expected, so kExpected[p] below is never read past its end.
    ASSERT_EQ(parents.size(), kExpected.size());

    int total = 0;
    for (size_t p = 0; p < parents.size(); ++p)
    {
        const auto controls = controlsOf(*parents[p]);
        // Stops this test on a size mismatch, so kExpected[p][i] stays in range.
        ASSERT_EQ(controls.size(), kExpected[p].size()) << "parent " << p + 1;
        for (size_t i = 0; i < controls.size(); ++i)
        {
            const auto& e = kExpected[p][i];
            auto* c = controls[i];
            // Prefixes every failure in this iteration with the parameter index, since one loop
            // checks all 87 controls.
            SCOPED_TRACE("parameter " + std::to_string(e.index));
            EXPECT_EQ((int)c->getProperties()["index"], e.index);
            EXPECT_TRUE(hasKind(c, e.kind));
            EXPECT_EQ(c->getBounds(), juce::Rectangle<int>(e.x, e.top, e.w, e.h));
            // Every button carries the same name, while other controls are named by their index as
            // text, e.g. index 26 is named "26".
            EXPECT_EQ(c->getName(), e.kind == button ? juce::String("Toggle Button") : juce::String(e.index));
            EXPECT_TRUE(c->isVisible());
            ++total;
        }
    }
    // 28 + 24 + 6 + 25 + 4 entries in kExpected. Of these, 17 are buttons and 10 are boxes,
    // leaving 60 knobs and sliders for the editor's lists below.
    EXPECT_EQ(total, 87);
    // kExpected has 43 knobs and 17 sliders, which the editor keeps in one list.
    EXPECT_EQ(editor.knobsAndSliders.size(), 43u + 17u);
    EXPECT_EQ(editor.buttons.size(), 17u);
    EXPECT_EQ(editor.comboBoxes.size(), 10u);
}

TEST_F(PluginEditorLayout, MomentaryButtonsAreTheFourCommands)
{
    std::vector<int> momentary;
    for (auto* b : editor.buttons)
        if (b->isMomentary)
            momentary.push_back((int)b->getProperties()["index"]);
    std::sort(momentary.begin(), momentary.end());
    // Sorted first, so the check does not depend on the order of editor.buttons.
    EXPECT_EQ(momentary, (std::vector<int>{69, 76, 90, 91}));
}

TEST_F(PluginEditorLayout, SelectionBoxesListTheirItemsInDisplayOrder)
{
    // Keyed by parameter index; each list is in the order the box shows its items.
    const std::map<int, juce::StringArray> expected = {
        {32, {"Off", "Filter", "Osc1", "Osc2", "Osc1 & 2", "PW", "FM", "Lfo2 r"}},
        {33, {"Off", "Filter", "Osc1", "Osc2", "Osc1 & 2", "Lfo1 r", "Pan", "Volume"}},
        {23, {"Saw", "Pulse", "Noise"}},
        {24, {"Saw", "Pulse", "Triangle", "Sine", "Noise"}},
        {51, {"mono", "2", "3", "4", "5", "6"}},
        {50, {"Off", "Auto", "On"}},
        {2,
         {"LP 24dB", "LP 18dB", "LP 12dB", "LP 6dB", "HP 12dB", "BP 12dB", "Notch", "LP SV 24dB", "HP SV 24dB",
          "BP SV 24dB", "Cl Lp 24dB", "-"}},
        {44, {"Off", "Filter", "Osc1", "Osc2", "PW", "FM"}},
        {71, {"Off", "Filter", "Osc1", "Osc2", "Osc1 & 2", "FM", "Ringmod", "Volume"}},
        {72, {"x1", "x2", "x4", "x8", "x16", "x32"}},
    };
    // The two LFO destination lists put id 8 fifth; every other list is in id order.
    const std::map<int, std::vector<int>> unusualIds = {{32, {1, 2, 3, 4, 8, 5, 6, 7}}, {33, {1, 2, 3, 4, 8, 7, 5, 6}}};

    // Equal counts, together with at() failing for an index missing from the map, tie each box to
    // one entry.
    ASSERT_EQ(editor.comboBoxes.size(), expected.size());
    for (auto* box : editor.comboBoxes)
    {
        const int index = box->parameterIndex;
        SCOPED_TRACE("parameter " + std::to_string(index));
        const auto& texts = expected.at(index);
        // The box, AudioUtils and the parameter table's step count must all give the same number
        // of items.
        ASSERT_EQ(box->getNumItems(), texts.size());
        EXPECT_EQ(AudioUtils::getNumComboBoxItems(index), texts.size());
        EXPECT_EQ(ParameterTable::kParameters[index].reading.steps, texts.size());
        for (int i = 0; i < box->getNumItems(); ++i)
        {
            EXPECT_EQ(box->getItemText(i), texts[i]);
            // E.g. for parameter 32, position 4 (the fifth item, "Osc1 & 2") has id 8. For lists
            // in id order, position 0 has id 1.
            const int id = unusualIds.count(index) ? unusualIds.at(index)[(size_t)i] : i + 1;
            EXPECT_EQ(box->getItemId(i), id);
            // isItemEnabled takes an item id, not a position.
            EXPECT_TRUE(box->isItemEnabled(id));
        }
        // Right after opening, the popup menu shows no item ticked.
        for (juce::PopupMenu::MenuItemIterator item(*box->getRootMenu()); item.next();)
            EXPECT_FALSE(item.getItem().isTicked);
        // Both colours must be fully transparent (alpha 0).
        EXPECT_EQ(box->findColour(juce::ComboBox::textColourId), juce::Colour(0x00000000));
        EXPECT_EQ(box->findColour(juce::TextEditor::outlineColourId), juce::Colour(0x00000000));
    }
}

TEST_F(PluginEditorLayout, ParametersWithoutABoxHaveOneItem)
{
    // Indices of knobs and buttons from kExpected, plus 92 and -1, each report one item.
    for (int index : {0, 1, 3, 26, 40, 70, 77, 91, 92, -1})
        EXPECT_EQ(AudioUtils::getNumComboBoxItems(index), 1) << index;
}

TEST_F(PluginEditorLayout, FooterHoldsVersionLinkAndValueDisplay)
{
    auto& footer = *editor.footer;
    // Full width at y 600 in a window that the refresh tests show is 660 high.
    EXPECT_EQ(footer.getBounds(), juce::Rectangle<int>(0, 600, 675, 60));

    auto& version = *editor.versionLabel;
    EXPECT_EQ(version.getName(), "Version Info");
    EXPECT_EQ(version.getText(), "4.7.0");
    EXPECT_EQ(version.getBounds(), juce::Rectangle<int>(235, 15, 200, 20));
    EXPECT_EQ(version.findColour(juce::Label::textColourId), juce::Colour(0xe6646464));

    auto& link = *editor.supportLink;
    EXPECT_EQ(link.getButtonText(), "Support ZEM");
    EXPECT_EQ(link.getBounds(), juce::Rectangle<int>(340, 15, 80, 20));
    // Only the URL's form is checked, not where it points.
    EXPECT_TRUE(link.getURL().isWellFormed());

    auto& info = *editor.infoLabel;
    EXPECT_EQ(info.getName(), "Info Text");
    // Before any control is touched, the value display shows "-".
    EXPECT_EQ(info.getText(), "-");
    EXPECT_EQ(info.getBounds(), juce::Rectangle<int>(480, 30, 62, 20));
    EXPECT_EQ(info.getJustificationType(), juce::Justification::centred);

    // Cast so that the braced list has a single element type.
    for (auto* child : {(juce::Component*)&version, (juce::Component*)&link, (juce::Component*)&info})
        EXPECT_EQ(child->getParentComponent(), &footer);
}

TEST_F(PluginEditorLayout, EnvelopeViewFillsItsPlaceInTheThirdTab)
{
    auto& view = *editor.envelopeView;
    // tabs[2] is the third tab.
    EXPECT_EQ(view.getParentComponent(), editor.tabs[2]);
    EXPECT_EQ(view.getBounds(), juce::Rectangle<int>(30, 48, 540, 200));
    EXPECT_EQ(view.backgroundColour, juce::Colour(0x00232323));
    // The curve in the panel's accent, as the knobs' value arcs.
    EXPECT_EQ(view.curveColour, juce::Colour(0xff46c8b8));
}
}  // namespace
