// The window's controls in the user's hands: what a knob, slider, box or button tells the host, what
// the value display shows, and what a control without a parameter does. Driven through the real
// controls of a real editor, with synthesised mouse events where a gesture matters.
#include "editor/PluginEditor.h"
#include "processor/PluginProcessor.h"
#include "tests/editor/EditorControls.h"
#include "tests/editor/HostRecorder.h"
#include "tests/editor/SyntheticMouse.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
namespace P = ParameterIndex;

using editorControls::find;

juce::Slider& knobOrSlider(PluginEditor& e, int index) { return *find(e.knobsAndSliders, index); }
ZemComboBox& box(PluginEditor& e, int index) { return *find(e.comboBoxes, index); }
ImageToggleButton& button(PluginEditor& e, int index) { return *find(e.buttons, index); }

juce::Point<int> centreOf(const juce::Component& c) { return c.getLocalBounds().getCentre(); }

// The user turns a control to `value`, as a drag step does: the control tells its listeners.
void turn(juce::Slider& control, double value)
{
    control.setValue(value > 0.5 ? 0.0 : 1.0, juce::dontSendNotification);
    control.setValue(value, juce::sendNotificationSync);
}

TEST(PluginEditorInput, ValueDisplayShowsEveryControlInItsUnit)
{
    struct Case
    {
        int index;
        double value;
        const char* shown;
        int syncSwitch = -1;  // a sync parameter the processor holds on for this case
    };
    // Expected texts worked out by hand from each control's unit; the dB, Hz and ms figures are the
    // level, rate and time curves evaluated at the value.
    const Case cases[] = {
        {P::osc1volume, 1.0, "0.00 dB"},
        {P::osc1volume, 0.5, "-14.76 dB"},
        {P::osc3volume, 0.0, "-96.00 dB"},
        {P::volume, 0.5, "0.00 dB"},
        {P::volume, 1.0, "26.44 dB"},
        {P::lfo1rate, 0.0, "0.01 Hz"},
        {P::lfo1rate, 0.5, "5.70 Hz"},
        {P::lfo2rate, 1.0, "514.22 Hz"},
        // The other LFO's sync does not make this one's rate a note length.
        {P::lfo1rate, 0.5, "5.70 Hz", P::lfo2sync},
        {P::lfo1rate, 0.5, "1/4T", P::lfo1sync},
        {P::lfo2rate, 1.0, "2/1.", P::lfo2sync},
        {P::delaytime, 1.0, "4000.00 ms"},
        {P::delaytime, 0.5, "730.98 ms"},
        {P::delaytime, 0.5, "1/4T", P::delaysync},
        {P::delaytime, 1.0, "2/1.", P::delaysync},
        {P::osc1tune, 0.5, "0"},
        {P::osc2tune, 0.0, "-24"},
        {P::osc1tune, 1.0, "24"},
        // Truncated towards zero from either side of the middle.
        {P::osc1tune, 0.501, "0"},
        {P::osc2tune, 0.499, "0"},
        {P::osc1finetune, 0.25, "-0.5000"},
        {P::oscmastertune, 1.0, "1.0000"},
        {P::filtercontour, 0.75, "0.50"},
        {P::lfo1amount, 0.0, "-1.0000"},
        {P::lfo2amount, 0.75, "0.1250"},
        {P::freeadamount, 1.0, "1.0000"},
        {P::pitchwheelpitch, 0.5, "6.00"},
        {P::transpose, 0.33, "-12.00"},
        {P::transpose, 0.34, "0.00"},
        {P::transpose, 1.0, "24.00"},
        {P::osc1pw, 0.25, "-0.50"},
        {P::delayfeedback, 0.5, "1.00"},
        {P::delayfeedback, 0.0, "0.00"},
        {P::delayfeedback, 1.0, "2.00"},
        {P::cutoff, 0.25, "0.25"},
        {P::ampattack, 0.126, "0.13"},
    };

    PluginProcessor processor;
    PluginEditor editor(processor);
    for (const auto& c : cases)
    {
        for (int sync : {P::lfo1sync, P::lfo2sync, P::delaysync})
            processor.setParameter(sync, sync == c.syncSwitch ? 1.0f : 0.0f);
        // The switches on the panel say the opposite: the display reads the processor, not them.
        for (int sync : {P::lfo1sync, P::lfo2sync, P::delaysync})
            button(editor, sync).setToggleState(sync != c.syncSwitch, juce::dontSendNotification);

        turn(knobOrSlider(editor, c.index), c.value);
        EXPECT_EQ(editor.infoLabel->getText(), c.shown) << "parameter " << c.index << " at " << c.value;
        EXPECT_FLOAT_EQ(processor.getParameter(c.index), (float)c.value) << "parameter " << c.index;
    }
}

TEST(PluginEditorInput, ADragIsOneGestureAroundItsValues)
{
    PluginProcessor processor;
    processor.setParameter(P::cutoff, 0.3f);
    processor.setParameter(P::ampsustain, 0.3f);
    PluginEditor editor(processor);

    struct Case
    {
        int index;
        int stepPixels;  // upwards, per drag step
        int steps;
    };
    for (const auto& c : {Case{P::cutoff, 10, 6}, Case{P::ampsustain, 4, 5}, Case{P::cutoff, 0, 0}})
    {
        HostRecorder host(processor);
        auto& control = knobOrSlider(editor, c.index);
        SyntheticMouse mouse(control);
        const auto start = centreOf(control);
        mouse.press(start);
        for (int k = 1; k <= c.steps; ++k)
            mouse.drag(start.translated(0, -k * c.stepPixels));
        mouse.release(start.translated(0, -c.steps * c.stepPixels));

        ASSERT_GE(host.messages.size(), 2u);
        EXPECT_EQ(host.messages.front(), beginOf(c.index));
        EXPECT_EQ(host.messages.back(), endOf(c.index));
        const auto values = std::vector<HostMessage>(host.messages.begin() + 1, host.messages.end() - 1);
        // Every step that moved the control is one value for the host, rising with the mouse.
        EXPECT_EQ(values.size(), (size_t)c.steps) << "parameter " << c.index;
        float previous = 0.0f;
        for (const auto& m : values)
        {
            EXPECT_EQ(m.kind, HostMessage::value);
            EXPECT_EQ(m.index, c.index);
            EXPECT_GT(m.newValue, previous);
            previous = m.newValue;
        }
        EXPECT_FLOAT_EQ(processor.getParameter(c.index), (float)control.getValue());
        if (c.steps > 0)
        {
            EXPECT_EQ(editor.infoLabel->getText(), juce::String(control.getValue(), 2));
        }
    }
}

TEST(PluginEditorInput, AControlWithoutIndexSetsNothingButStillShowsItsValue)
{
    PluginProcessor processor;
    processor.setParameter(P::delaytime, 0.2f);
    PluginEditor editor(processor);
    auto& knob = knobOrSlider(editor, P::delaytime);
    auto& filterBox = box(editor, P::filtertype);
    auto& chorus = button(editor, P::chorus1enable);
    for (juce::Component* c : std::initializer_list<juce::Component*>{&knob, &filterBox, &chorus})
        c->getProperties().remove("index");

    HostRecorder host(processor);
    SyntheticMouse mouse(knob);
    mouse.press(centreOf(knob));
    mouse.drag(centreOf(knob).translated(0, -50));
    mouse.release(centreOf(knob).translated(0, -50));
    filterBox.setSelectedId(5, juce::sendNotificationSync);
    SyntheticMouse(chorus).click(centreOf(chorus));

    EXPECT_TRUE(host.messages.empty());
    EXPECT_FLOAT_EQ(processor.getParameter(P::delaytime), 0.2f);
    EXPECT_FLOAT_EQ(processor.getParameter(P::filtertype), 0.0f);
    EXPECT_FLOAT_EQ(processor.getParameter(P::chorus1enable), 0.0f);
    // Still known as the delay time knob by what it is.
    EXPECT_TRUE(editor.infoLabel->getText().endsWith(" ms")) << editor.infoLabel->getText();
}

TEST(PluginEditorInput, APickedItemSetsItsStepAndReadsBackAsTheSameItem)
{
    PluginProcessor processor;
    PluginEditor editor(processor);
    struct Case
    {
        int index;
        const char* item;
        float value;
    };
    for (const auto& c : {Case{P::osc2waveform, "Triangle", 0.5f}, Case{P::voices, "mono", 0.0f},
                          Case{P::filtertype, "HP 12dB", 4.0f / 11.0f}, Case{P::portamentomode, "On", 1.0f},
                          Case{P::envelopeeditorspeed, "x8", 0.6f}, Case{P::lfo1destination, "Osc1 & 2", 1.0f},
                          Case{P::lfo2destination, "Pan", 4.0f / 7.0f}})
    {
        auto& b = box(editor, c.index);
        int id = 0;
        for (int i = 0; i < b.getNumItems(); ++i)
            if (b.getItemText(i) == c.item)
                id = b.getItemId(i);
        editor.infoLabel->setText("before", juce::dontSendNotification);
        // A box tells nobody when its own item is picked again.
        b.setSelectedId(0, juce::dontSendNotification);

        HostRecorder host(processor);
        b.setSelectedId(id, juce::sendNotificationSync);
        // No gesture around a pick, and the value display keeps its text.
        EXPECT_EQ(host.messages, std::vector<HostMessage>{valueOf(c.index, c.value)}) << c.item;
        EXPECT_EQ(editor.infoLabel->getText(), "before");
    }

    // Every item of every box, set by a pick, comes back from the processor as the same item.
    for (auto* b : editor.comboBoxes)
        for (int i = 0; i < b->getNumItems(); ++i)
        {
            const int id = b->getItemId(i);
            b->setSelectedId(0, juce::dontSendNotification);
            b->setSelectedId(id, juce::sendNotificationSync);
            b->setSelectedId(0, juce::dontSendNotification);
            editor.updateParametersFromFilter();
            EXPECT_EQ(b->getSelectedId(), id) << "parameter " << b->parameterIndex;
        }
}

TEST(PluginEditorInput, EveryParameterButtonSendsItsStateAndCommandsSendOneEachPress)
{
    PluginProcessor processor;
    PluginEditor editor(processor);
    int dialogs = 0;
    editor.chooseFile = [&dialogs](const PresetFile::Dialog&)
    {
        ++dialogs;
        return juce::File();  // cancelled
    };

    const std::set<int> switches{P::oscsync,        P::lfo1sync,        P::lfo1keytrigger,   P::lfo2sync,
                                 P::lfo2keytrigger, P::envelopeoneshot, P::envelopefixtempo, P::chorus1enable,
                                 P::chorus2enable,  P::delaysync,       P::delayfactorl,     P::delayfactorr,
                                 P::midiLearn};
    const std::set<int> commands{P::envelopeReset, P::panic, P::presetLoad, P::presetSave};
    std::set<int> seen;
    for (auto* b : editor.buttons)
    {
        const int index = (int)b->getProperties()["index"];
        seen.insert(index);
        EXPECT_EQ(b->isMomentary, commands.count(index) == 1) << index;
        b->setToggleState(false, juce::dontSendNotification);

        HostRecorder host(processor);
        SyntheticMouse mouse(*b);
        mouse.click(centreOf(*b));
        mouse.click(centreOf(*b));
        // A switch goes on and off; a command is pressed twice, within its hold or not.
        const float second = b->isMomentary ? 1.0f : 0.0f;
        EXPECT_EQ(host.messages, (std::vector<HostMessage>{valueOf(index, 1.0f), valueOf(index, second)})) << index;
    }
    std::set<int> expected = switches;
    expected.insert(commands.begin(), commands.end());
    EXPECT_EQ(seen, expected);
    // Load and save asked for a file each time.
    EXPECT_EQ(dialogs, 4);
}
}  // namespace
