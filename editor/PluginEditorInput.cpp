// What the window does with the user's input: knobs and sliders set their parameters inside host
// gestures and write the value display, boxes set theirs from the picked item, buttons pass their
// state on (load and save also go to the preset files), and tabs open and close, two at most.
#include "editor/PluginEditor.h"

#include "engine/AudioUtils.h"
#include "processor/PluginProcessor.h"

#include <algorithm>

namespace
{
namespace P = ParameterIndex;

// The parameter a control is bound to, if it carries one.
bool findBoundIndex(const juce::Component& control, int& index)
{
    const auto* value = control.getProperties().getVarPointer(PluginEditor::kIndexProperty);
    if (value == nullptr)
        return false;
    index = (int)*value;
    return true;
}

// More than two open tabs would push the footer out of the fixed window.
constexpr int kMaxOpenTabs = 2;
}  // namespace

// The index-based notifying calls are the ones this plug-in's parameters use; JUCE marks them
// deprecated in favour of parameter objects.
JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE("-Wdeprecated-declarations")

void PluginEditor::setParameterFromControl(int index, float value)
{
    processor.setParameterNotifyingHost(index, value);
}

void PluginEditor::sliderDragStarted(juce::Slider* slider)
{
    int index = 0;
    if (findBoundIndex(*slider, index))
        processor.beginParameterChangeGesture(index);
}

void PluginEditor::sliderDragEnded(juce::Slider* slider)
{
    int index = 0;
    if (findBoundIndex(*slider, index))
        processor.endParameterChangeGesture(index);
}

JUCE_END_IGNORE_WARNINGS_GCC_LIKE

void PluginEditor::sliderValueChanged(juce::Slider* slider)
{
    const auto value = (float)slider->getValue();
    int index = 0;
    if (findBoundIndex(*slider, index))
        setParameterFromControl(index, value);

    const auto known = createdFor.find(slider);
    const int shown = known != createdFor.end() ? known->second : -1;
    infoLabel->setText(ValueDisplay::getText(shown, value, readDisplayContext()), juce::dontSendNotification);
}

ValueDisplay::Context PluginEditor::readDisplayContext()
{
    // The sync switches as the processor holds them now, not as the buttons show them.
    ValueDisplay::Context context;
    {
        const juce::ScopedLock lock(processor.getCallbackLock());
        context.lfo1Synced = processor.getParameter(P::lfo1sync) > 0.0f;
        context.lfo2Synced = processor.getParameter(P::lfo2sync) > 0.0f;
        context.delaySynced = processor.getParameter(P::delaysync) > 0.0f;
    }
    context.bpm = processor.lastBpm.load(std::memory_order_relaxed);
    return context;
}

void PluginEditor::comboBoxChanged(juce::ComboBox* box)
{
    int index = 0;
    if (!findBoundIndex(*box, index))
        return;
    const auto* zemBox = dynamic_cast<const ZemComboBox*>(box);
    const int n = AudioUtils::getNumComboBoxItems(zemBox != nullptr ? zemBox->parameterIndex : index);
    const int id = box->getSelectedId();
    // Item k of n stands for (k - 1) / (n - 1), the inverse of the refresh's nearest-step rule.
    if (id >= 1 && n >= 2)
        setParameterFromControl(index, (float)(id - 1) / (float)(n - 1));
}

void PluginEditor::buttonClicked(juce::Button* button)
{
    int index = 0;
    if (findBoundIndex(*button, index))
    {
        setParameterFromControl(index, button->getToggleState() ? 1.0f : 0.0f);
        // The file dialogs run a nested event loop, in which the host may close the window.
        const juce::Component::SafePointer<PluginEditor> alive(this);
        if (index == P::presetLoad)
            loadPreset();
        else if (index == P::presetSave)
            savePreset();
        if (alive == nullptr)
            return;
    }

    for (auto* tab : tabs)
        if (tab == button)
            tabClicked(*tab);
}

void PluginEditor::tabClicked(AccordeonTab& clicked)
{
    // A copy: closing a tab below calls back into here for that tab before this walk goes on.
    const auto column = tabContainer->tabs;
    const int open =
        (int)std::count_if(column.begin(), column.end(), [](const AccordeonTab* t) { return t->isOpen(); });

    // From the bottom up, so opening a third tab closes the lowest other open one.
    int closed = 0;
    for (auto it = column.rbegin(); it != column.rend(); ++it)
    {
        auto* tab = *it;
        if (!tab->isOpen() || tab == &clicked)
            continue;
        if (open - closed <= kMaxOpenTabs)
            break;
        tab->setToggleState(false, juce::sendNotification);
        ++closed;
    }

    tabContainer->resizeTabs(false);
    resized();

    const auto k = (int)(std::find(tabs.begin(), tabs.end(), &clicked) - tabs.begin());
    setParameterFromControl(P::tab1open + k, clicked.isOpen() ? 1.0f : 0.0f);
}

void PluginEditor::loadPreset()
{
    auto& owner = processor;
    const auto file = chooseFile(PresetFile::getLoadDialog());
    if (file != juce::File())
        PresetFile::read(owner, file);
}

void PluginEditor::savePreset()
{
    auto& owner = processor;
    const auto chosen = chooseFile(PresetFile::getSaveDialog());
    // A failed write is not reported: the user sees no file where they expected one.
    if (chosen != juce::File())
        PresetFile::write(owner, PresetFile::getTargetFor(chosen));
}

juce::File PluginEditor::showFileDialog(const PresetFile::Dialog& dialog)
{
    juce::FileChooser chooser(dialog.title, dialog.startFolder, dialog.pattern, dialog.useNativeDialog,
                              dialog.treatFilePackagesAsDirectories, nullptr);
    return chooser.showDialog(dialog.flags, nullptr) ? chooser.getResult() : juce::File();
}
