// The plug-in window: four collapsible sections and a footer, every control placed from the control
// table and kept in step with the processor by a 20 ms refresh.
#pragma once

#include "editor/AccordeonTabContainer.h"
#include "editor/EnvelopeEditorView.h"
#include "editor/FilmStripKnob.h"
#include "editor/ImageSlider.h"
#include "editor/ImageToggleButton.h"
#include "editor/PresetFile.h"
#include "editor/ValueDisplay.h"
#include "editor/ZemComboBox.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class PluginProcessor;

namespace ControlLayout
{
enum class Section;
}

class PluginEditor : public juce::AudioProcessorEditor,
                     public juce::Slider::Listener,
                     public juce::Button::Listener,
                     public juce::ComboBox::Listener,
                     public juce::Timer
{
public:
    explicit PluginEditor(PluginProcessor& processor);
    ~PluginEditor() override;

    void paint(juce::Graphics& g) override;
    void resized() override;
    void timerCallback() override;
    void sliderValueChanged(juce::Slider* slider) override;
    void sliderDragStarted(juce::Slider* slider) override;
    void sliderDragEnded(juce::Slider* slider) override;
    void buttonClicked(juce::Button* button) override;
    void comboBoxChanged(juce::ComboBox* box) override;

    // The four control-creating operations: create, name, tag with "index", place at (x, y + 25)
    // in the parent, show the current value and listen.
    FilmStripKnob* addNormalKnob(juce::Component& parent, int x, int y, PluginProcessor& p, juce::Image image,
                                 int frameCount, int parameterIndex);
    ImageSlider* addSlider(juce::Component& parent, int x, int y, PluginProcessor& p, juce::Image image,
                           int travelInPixels, int parameterIndex);
    ImageToggleButton* addNormalButton(juce::Component& parent, int x, int y, PluginProcessor& p, juce::Image image,
                                       bool isMomentary, int parameterIndex);
    ZemComboBox* addZemComboBox(juce::Component& parent, int x, int y, int width, PluginProcessor& p,
                                int parameterIndex);

    // Pulls every shown parameter value from the processor into the controls.
    void updateParametersFromFilter();

    // The property under which every bound control carries its parameter index.
    static inline const juce::Identifier kIndexProperty{"index"};

    static constexpr int kWidth = 675;
    static constexpr int kHeight = 660;
    static constexpr int kRefreshMilliseconds = 20;
    static constexpr juce::uint32 kBackgroundColour = 0xff2c2828;

    PluginProcessor& processor;
    juce::TooltipWindow tooltipWindow{nullptr, 700};
    std::unique_ptr<AccordeonTabContainer> tabContainer;
    std::array<AccordeonTab*, 4> tabs{};
    LogoPanel* footer = nullptr;
    EnvelopeEditorView* envelopeView = nullptr;
    juce::Label* versionLabel = nullptr;
    juce::Label* infoLabel = nullptr;
    juce::HyperlinkButton* supportLink = nullptr;

    // The controls, by kind; none of these pointers owns anything.
    std::vector<juce::Slider*> knobsAndSliders;
    std::vector<ImageToggleButton*> buttons;
    std::vector<ZemComboBox*> comboBoxes;

    bool updatePending = false;

    // Picks the file for a preset load or save; an empty file when the user cancels. The operating
    // system's dialog unless replaced (the tests choose their files without one).
    std::function<juce::File(const PresetFile::Dialog&)> chooseFile = showFileDialog;
    static juce::File showFileDialog(const PresetFile::Dialog& dialog);

private:
    struct Pictures;
    void createControls(juce::Component& parent, ControlLayout::Section section, const Pictures& pictures,
                        int knobFrames);
    void createFooter(const Pictures& pictures);
    void tag(juce::Component& control, int parameterIndex, int x, int y, int width, int height);

    // The handlers' parts (PluginEditorInput.cpp).
    void tabClicked(AccordeonTab& clicked);
    void loadPreset();
    void savePreset();
    ValueDisplay::Context readDisplayContext();
    void setParameterFromControl(int index, float value);

    // Which parameter each knob and slider was created for: the value display knows a control by
    // itself, not by the "index" it carries.
    std::map<const juce::Component*, int> createdFor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PluginEditor)
};
