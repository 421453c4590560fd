// The window following the processor: the first refresh, the selection-box rule and its change
// counts, buttons, the commands a refresh never presses, the tab states and the fixed window size.
#include "editor/PluginEditor.h"
#include "processor/PluginProcessor.h"
#include "tests/editor/EditorControls.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
namespace P = ParameterIndex;

using editorControls::box;
using editorControls::button;
using editorControls::knobOrSlider;

// Shows the tabs given by the four tab parameters.
void setTabs(PluginProcessor& p, bool t1, bool t2, bool t3, bool t4)
{
    // 1.0 opens a tab and 0.0 closes it. The editor reads these values only on
    // updateParametersFromFilter.
    p.setParameter(P::tab1open, t1 ? 1.0f : 0.0f);
    p.setParameter(P::tab2open, t2 ? 1.0f : 0.0f);
    p.setParameter(P::tab3open, t3 ? 1.0f : 0.0f);
    p.setParameter(P::tab4open, t4 ? 1.0f : 0.0f);
}

TEST(PluginEditorRefresh, OpeningShowsTheCurrentProgramEverywhere)
{
    PluginProcessor processor;
    processor.setCurrentProgram(7);
    processor.setParameter(P::cutoff, 0.25f);
    processor.setParameter(P::ampsustain, 0.625f);
    processor.setParameter(P::chorus2enable, 1.0f);
    processor.setParameter(P::osc2waveform, 0.75f);  // "Sine"
    // The counts the refresh uses for boxes start from nothing: opening must not depend on them.
    for (auto& count : processor.changeCounts)
        count.store(0);

    // No updateParametersFromFilter call here, so constructing the editor must do the first
    // refresh itself.
    PluginEditor editor(processor);
    for (auto* c : editor.knobsAndSliders)
        // The controls keep values on a 0.001 grid.
        EXPECT_NEAR(c->getValue(), processor.getParameter((int)c->getProperties()["index"]), 0.0005) << c->getName();
    for (auto* b : editor.buttons)
    {
        // Commands are skipped because their lit state does not follow their parameter; see
        // NeverPressesOrReleasesTheCommands.
        if (b->isMomentary)
            continue;
        EXPECT_EQ(b->getToggleState(), processor.getParameter((int)b->getProperties()["index"]) > 0.0f);
    }
    for (auto* b : editor.comboBoxes)
        EXPECT_NE(b->getSelectedId(), 0) << b->getName();
    EXPECT_DOUBLE_EQ(knobOrSlider(editor, P::cutoff)->getValue(), 0.25);
    EXPECT_DOUBLE_EQ(knobOrSlider(editor, P::ampsustain)->getValue(), 0.625);
    EXPECT_TRUE(button(editor, P::chorus2enable)->getToggleState());
    EXPECT_EQ(box(editor, P::osc2waveform)->getText(), "Sine");
}

TEST(PluginEditorRefresh, SelectionBoxPicksTheNearestItemHalvesUpwards)
{
    PluginProcessor processor;
    PluginEditor editor(processor);
    struct Case
    {
        int index;
        float value;
        int id;
        const char* text;
    };
    // Each expected id is round(value × (items − 1)) + 1, with halves going up. For filtertype's
    // 12 items, 0.04 × 11 = 0.44 gives id 1 and 0.05 × 11 = 0.55 gives id 2. For portamentomode's
    // 3 items, 0.25 × 2 = 0.5 goes up to id 2. For lfo1destination, 1.0 × 7 + 1 gives id 8.
    for (const auto& c : {Case{P::filtertype, 1.0f, 12, "-"}, Case{P::filtertype, 0.0f, 1, "LP 24dB"},
                          Case{P::filtertype, 0.04f, 1, "LP 24dB"}, Case{P::filtertype, 0.05f, 2, "LP 18dB"},
                          Case{P::voices, 0.5f, 4, "4"}, Case{P::portamentomode, 0.24f, 1, "Off"},
                          Case{P::portamentomode, 0.25f, 2, "Auto"}, Case{P::portamentomode, 0.74f, 2, "Auto"},
                          Case{P::portamentomode, 0.75f, 3, "On"},
                          // Id 8 of the LFO list is shown fifth.
                          Case{P::lfo1destination, 1.0f, 8, "Osc1 & 2"}, Case{P::envelopeeditorspeed, 0.6f, 4, "x8"}})
    {
        processor.setParameter(c.index, c.value);
        editor.updateParametersFromFilter();
        EXPECT_EQ(box(editor, c.index)->getSelectedId(), c.id) << c.index << " at " << c.value;
        EXPECT_EQ(box(editor, c.index)->getText(), c.text);
        // After the refresh, the count for this parameter reads 0 again.
        EXPECT_EQ(processor.changeCounts[(size_t)c.index].load(), 0);
    }
}

TEST(PluginEditorRefresh, BoxKeepsThePickedItemUntilItsOwnParameterChanges)
{
    PluginProcessor processor;
    PluginEditor editor(processor);
    auto* voices = box(editor, P::voices);
    // The user picks an item the processor has not heard of yet.
    voices->setSelectedId(5, juce::dontSendNotification);

    // A change to another parameter leaves the voices box on the user's pick.
    processor.setParameter(P::cutoff, 0.3f);
    editor.updateParametersFromFilter();
    EXPECT_EQ(voices->getSelectedId(), 5);

    processor.setParameter(P::voices, 0.2f);
    editor.updateParametersFromFilter();
    // 0.2 × 5 = 1.0 gives id 2, so the refresh now replaces the pick.
    EXPECT_EQ(voices->getSelectedId(), 2);

    // A value that changed without a count (read before the count was raised) waits for the next change.
    processor.programs[(size_t)processor.currentProgram].values[P::voices] = 1.0f;
    editor.updateParametersFromFilter();
    EXPECT_EQ(voices->getSelectedId(), 2);
}

TEST(PluginEditorRefresh, ButtonIsOnForAnyPositiveValue)
{
    PluginProcessor processor;
    PluginEditor editor(processor);
    // 1.0e-7 counts as on; 0 and the negative -0.5 count as off.
    for (float value : {0.0f, 1.0e-7f, 0.5f, 1.0f, -0.5f})
    {
        processor.setParameter(P::delaysync, value);
        editor.updateParametersFromFilter();
        EXPECT_EQ(button(editor, P::delaysync)->getToggleState(), value > 0.0f) << value;
    }
}

TEST(PluginEditorRefresh, NeverPressesOrReleasesTheCommands)
{
    PluginProcessor processor;
    PluginEditor editor(processor);
    const int commands[] = {P::panic, P::envelopeReset, P::presetLoad, P::presetSave};

    // Raw writes of 1 into the commands' slots, with no change count raised.
    for (int index : commands)
        processor.programs[(size_t)processor.currentProgram].values[(size_t)index] = 1.0f;
    editor.updateParametersFromFilter();
    for (int index : commands)
        EXPECT_FALSE(button(editor, index)->getToggleState()) << index;

    // A pressed command stays lit through a refresh that reads 0.
    for (int index : commands)
    {
        processor.programs[(size_t)processor.currentProgram].values[(size_t)index] = 0.0f;
        // Lit by hand without notifying, so nothing is sent to the processor.
        button(editor, index)->setToggleState(true, juce::dontSendNotification);
    }
    editor.updateParametersFromFilter();
    for (int index : commands)
        EXPECT_TRUE(button(editor, index)->getToggleState()) << index;
}

TEST(PluginEditorRefresh, TabsFollowTheirParametersAndTheWindowKeepsItsSize)
{
    PluginProcessor processor;
    PluginEditor editor(processor);
    struct Case
    {
        bool t1, t2, t3, t4;
    };
    for (const auto& c :
         {Case{true, true, false, false}, Case{false, false, true, true}, Case{true, false, false, true},
          Case{false, true, false, false}, Case{false, false, false, false}})
    {
        setTabs(processor, c.t1, c.t2, c.t3, c.t4);
        editor.updateParametersFromFilter();
        const bool open[] = {c.t1, c.t2, c.t3, c.t4};
        // Running top edge: each open tab above adds 275 and each closed one adds 25, e.g. the
        // first case gives tops 0, 275, 550, 575.
        int y = 0;
        for (int k = 0; k < 4; ++k)
        {
            EXPECT_EQ(editor.tabs[(size_t)k]->getToggleState(), open[k]);
            EXPECT_EQ(editor.tabs[(size_t)k]->getBounds(), juce::Rectangle<int>(0, y, 675, open[k] ? 275 : 25));
            y += open[k] ? 275 : 25;
        }
        // The footer and the window keep their place and size whatever the tabs add up to. With
        // all tabs closed, the tabs end at 100.
        EXPECT_EQ(editor.footer->getBounds(), juce::Rectangle<int>(0, 600, 675, 60));
        EXPECT_EQ(editor.getWidth(), 675);
        EXPECT_EQ(editor.getHeight(), 660);
    }
}

TEST(PluginEditorRefresh, WithOneTabOpenTheGapShowsTheWindowBackground)
{
    PluginProcessor processor;
    PluginEditor editor(processor);
    setTabs(processor, false, true, false, false);
    editor.updateParametersFromFilter();
    // Renders the whole editor so that pixels between the last tab and the footer can be read.
    const auto snapshot = editor.createComponentSnapshot(editor.getLocalBounds());
    // Tabs end at 25 + 275 + 25 + 25 = 350; the footer starts at 600.
    for (int y : {351, 475, 599})
        for (int x : {0, 300, 674})
            EXPECT_EQ(snapshot.getPixelAt(x, y).getARGB(), 0xff2c2828u) << x << ", " << y;
}

TEST(PluginEditorRefresh, TimerRefreshesAfterAChangeFromAnotherThread)
{
    PluginProcessor processor;
    processor.setParameter(P::resonance, 0.125f);
    PluginEditor editor(processor);
    // Runs the message loop for 60 ms so any refresh left from construction finishes first, and
    // none is pending.
    juce::MessageManager::getInstance()->runDispatchLoopUntil(60);
    ASSERT_FALSE(editor.updatePending);

    // setParameter from another thread only raises parametersChanged. The knob keeps its old value
    // until the timer's refresh on the message thread.
    std::thread host([&processor] { processor.setParameter(P::resonance, 0.875f); });
    host.join();
    EXPECT_TRUE(processor.parametersChanged.load());
    EXPECT_DOUBLE_EQ(knobOrSlider(editor, P::resonance)->getValue(), 0.125);

    juce::MessageManager::getInstance()->runDispatchLoopUntil(60);
    // The second loop run lets the timer refresh, which moves the knob and clears the flag.
    EXPECT_DOUBLE_EQ(knobOrSlider(editor, P::resonance)->getValue(), 0.875);
    EXPECT_FALSE(processor.parametersChanged.load());
}
}  // namespace
