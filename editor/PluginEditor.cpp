// Builds the window from the control table and refreshes it from the processor.
#include "editor/PluginEditor.h"

#include "editor/ComboBoxItems.h"
#include "editor/ControlLayout.h"
#include "editor/EditorVersion.h"
#include "editor/EmbeddedPictures.h"
#include "engine/AudioUtils.h"
#include "engine/SynthEngine.h"
#include "processor/PluginProcessor.h"

namespace
{
namespace L = ControlLayout;

// The footer's support link opens this address.
const char* const kSupportUrl = "https://zem-kelvorast.example/support";

// Controls belong to the tab or footer they sit on; a plain parent would leak them.
template <typename ComponentType>
ComponentType* adoptInto(juce::Component& parent, std::unique_ptr<ComponentType> child)
{
    // Every parent handed in here must also be a ChildOwner: the cast reaches it through the plain
    // juce::Component reference, and the assertion stops a debug build when a parent is not one.
    auto* owner = dynamic_cast<ChildOwner*>(&parent);
    jassert(owner != nullptr);
    return owner->adopt(std::move(child));
}

// juce::ImageCache keeps decoded images for a while, so an editor opened again soon can reuse the
// pictures instead of decoding the bytes again.
juce::Image decode(const unsigned char* data, int size) { return juce::ImageCache::getFromMemory(data, size); }
}  // namespace

// Decodes all ten embedded pictures when constructed; each control receives its own juce::Image
// handle, so the struct itself only has to live through the editor's constructor.
struct PluginEditor::Pictures
{
    juce::Image background = decode(resource_PluginEditor_bmp00128_png, resource_PluginEditor_bmp00128_pngSize);
    juce::Image lightKnobs = decode(resource_PluginEditor_bmp00129_png, resource_PluginEditor_bmp00129_pngSize);
    juce::Image darkKnobs = decode(resource_PluginEditor_bmp00135_png, resource_PluginEditor_bmp00135_pngSize);
    juce::Image waveformSelector = decode(resource_PluginEditor_bmp00134_png, resource_PluginEditor_bmp00134_pngSize);
    juce::Image toggleSwitch = decode(resource_PluginEditor_bmp00130_png, resource_PluginEditor_bmp00130_pngSize);
    juce::Image sliderThumb = decode(resource_PluginEditor_bmp00131_png, resource_PluginEditor_bmp00131_pngSize);
    juce::Image loadPreset = decode(resource_PluginEditor_bmp00136_png, resource_PluginEditor_bmp00136_pngSize);
    juce::Image savePreset = decode(resource_PluginEditor_bmp00137_png, resource_PluginEditor_bmp00137_pngSize);
    // Decoded with the others although no control shows them.
    juce::Image oscillatorSymbols = decode(resource_PluginEditor_bmp00132_png, resource_PluginEditor_bmp00132_pngSize);
    juce::Image moreOscillatorSymbols =
        decode(resource_PluginEditor_bmp00133_png, resource_PluginEditor_bmp00133_pngSize);

    // Combo boxes carry Picture::none and fall through to the background sheet; createControls
    // fetches a picture for every control, but the combo box branch never uses it.
    const juce::Image& get(L::Picture picture) const
    {
        switch (picture)
        {
        case L::Picture::lightKnob: return lightKnobs;
        case L::Picture::darkKnob: return darkKnobs;
        case L::Picture::waveformSelector: return waveformSelector;
        case L::Picture::toggleSwitch: return toggleSwitch;
        case L::Picture::sliderThumb: return sliderThumb;
        case L::Picture::loadPreset: return loadPreset;
        case L::Picture::savePreset: return savePreset;
        case L::Picture::none: break;
        }
        return background;
    }
};

PluginEditor::PluginEditor(PluginProcessor& p) : juce::AudioProcessorEditor(p), processor(p)
{
    const Pictures pictures;
    // Every knob strip has as many frames as the light one: its height over its width.
    const int knobFrames =
        pictures.lightKnobs.getWidth() > 0 ? pictures.lightKnobs.getHeight() / pictures.lightKnobs.getWidth() : 1;

    tabContainer = std::make_unique<AccordeonTabContainer>();
    const L::Section sections[] = {L::Section::tab1, L::Section::tab2, L::Section::tab3, L::Section::tab4};
    // Each tab draws its own band of the sheet, starting at the row ControlLayout gives its
    // section.
    for (int k = 0; k < L::kNumTabs; ++k)
    {
        auto tab = std::make_unique<AccordeonTab>(pictures.background, L::getSheetRow(sections[k]));
        if (sections[k] == L::Section::tab3)
        {
            auto view = std::make_unique<EnvelopeEditorView>(processor);
            // Alpha 0, so the view's background fill leaves the printed sheet visible beneath the
            // grid and curve.
            view->backgroundColour = juce::Colour(0x00232323);
            // The curve in the panel's accent, like the value arcs around the knobs.
            view->curveColour = juce::Colour(L::kAccentColour);
            // 540 x 200 matches the view's viewWidth and viewHeight, which its drawing and mouse
            // mapping use in place of its real bounds; the y adds the header height just as tag
            // does for every control.
            view->setBounds(30, L::kHeaderHeight + 23, 540, 200);
            envelopeView = tab->adopt(std::move(view));
        }
        createControls(*tab, sections[k], pictures, knobFrames);
        // tabs[k] keeps the tab for section k, and updateParametersFromFilter pairs it with
        // parameter tab1open + k.
        tabs[(size_t)k] = tabContainer->add(std::move(tab));
    }
    createFooter(pictures);

    for (auto* tab : tabs)
        tab->addListener(this);

    // The first refresh sets every selection box.
    for (auto& count : processor.changeCounts)
        count.store(1, std::memory_order_relaxed);
    updateParametersFromFilter();

    // The container spans the sheet's full width (the footer holds the same sheet image) and the
    // editor's fixed height.
    tabContainer->setBounds(0, 0, footer->sheet.getWidth(), kHeight);
    addAndMakeVisible(tabContainer.get());
    tabContainer->resizeTabs(true);

    // Sizes the editor itself from the tabs' heights now that the container holds them all.
    resized();

    // Makes the first timer tick refresh every control again, whether or not the processor has
    // flagged a change.
    updatePending = true;
    startTimer(kRefreshMilliseconds);
}

PluginEditor::~PluginEditor()
{
    // Stopped first, so no refresh can reach controls while the container is tearing them down.
    stopTimer();
    // The container takes the tabs, the footer and every control with it.
    tabContainer.reset();
}

void PluginEditor::createControls(juce::Component& parent, L::Section section, const Pictures& pictures, int knobFrames)
{
    // Controls come in creation order, and a later control stacks above earlier ones inside the
    // same parent.
    for (const auto& c : L::getControls(section))
    {
        const auto& image = pictures.get(c.picture);
        switch (c.kind)
        {
        case L::Kind::knob:
            // A knob whose extra is 0 uses knobFrames: a light strip 37 pixels wide and 1850 tall
            // gives 1850 / 37 = 50 frames.
            addNormalKnob(parent, c.x, c.y, processor, image, c.extra > 0 ? c.extra : knobFrames, c.index);
            break;
        // For sliders, extra is the thumb's travel in pixels.
        case L::Kind::slider: addSlider(parent, c.x, c.y, processor, image, c.extra, c.index); break;
        case L::Kind::button: addNormalButton(parent, c.x, c.y, processor, image, c.isMomentary, c.index); break;
        case L::Kind::comboBox:
        {
            // The items are looked up by parameter index, so two boxes bound to the same parameter
            // show the same list.
            auto* box = addZemComboBox(parent, c.x, c.y, c.width, processor, c.index);
            for (const auto& item : ComboBoxItems::getItems(c.index))
                box->addItem(item.text, item.id);
            break;
        }
        }
    }
}

void PluginEditor::createFooter(const Pictures& pictures)
{
    // The footer draws sheet rows kFooterRow to kFooterRow + kFooterHeight, beneath the four tab
    // panels.
    footer = tabContainer->setFooter(std::make_unique<LogoPanel>(pictures.background, L::kFooterRow, L::kFooterHeight));
    footer->setBounds(0, 0, pictures.background.getWidth(), L::kFooterHeight);

    auto version = std::make_unique<juce::Label>("Version Info", kEditorVersionText);
    version->setColour(juce::Label::textColourId, juce::Colour(0xe6646464));
    version->setBounds(235, 15, 200, 20);
    versionLabel = footer->adopt(std::move(version));

    auto link = std::make_unique<juce::HyperlinkButton>("Support ZEM", juce::URL(kSupportUrl));
    link->setColour(juce::HyperlinkButton::textColourId, juce::Colour(0xe6646464));
    link->setBounds(340, 15, 80, 20);
    supportLink = footer->adopt(std::move(link));

    auto info = std::make_unique<juce::Label>("Info Text", "-");
    info->setJustificationType(juce::Justification::centred);
    info->setColour(juce::Label::textColourId, juce::Colour(0xffcccccc));
    // A fully transparent background, so the info text sits straight on the printed footer.
    info->setColour(juce::Label::backgroundColourId, juce::Colour(0x00646464));
    info->setBounds(480, 30, 62, 20);
    infoLabel = footer->adopt(std::move(info));

    // Same creation path as the tabs; footer controls also get kControlOffsetY added to their y in
    // tag.
    createControls(*footer, L::Section::footer, pictures, 0);
}

// Records the parameter index in two places: the createdFor map, and the component property that
// valueOf later reads during a refresh. For example, a control listed at y 40 gets its top edge at
// 40 + 25 = 65.
void PluginEditor::tag(juce::Component& control, int parameterIndex, int x, int y, int width, int height)
{
    createdFor[&control] = parameterIndex;
    control.getProperties().set(kIndexProperty, parameterIndex);
    control.setBounds(x, y + L::kControlOffsetY, width, height);
}

FilmStripKnob* PluginEditor::addNormalKnob(juce::Component& parent, int x, int y, PluginProcessor& p, juce::Image image,
                                           int frameCount, int parameterIndex)
{
    // One frame's size: a strip 37 wide and 1850 tall with 50 frames gives a 37 x 37 knob.
    const int width = image.getWidth();
    const int height = frameCount > 0 ? image.getHeight() / frameCount : 0;
    auto* knob =
        adoptInto(parent, std::make_unique<FilmStripKnob>(juce::String(parameterIndex), std::move(image), frameCount));
    knob->setTextBoxStyle(juce::Slider::NoTextBox, false, 0, 0);
    knob->setSliderStyle(juce::Slider::RotaryVerticalDrag);
    // Parameters are normalised, so every knob and slider spans 0 to 1 in steps of 0.001.
    knob->setRange(0.0, 1.0, 0.001);
    tag(*knob, parameterIndex, x, y, width, height);
    // dontSendNotification keeps the initial value from reaching this editor's own listener and
    // being echoed back to the processor.
    knob->setValue(p.getParameter(parameterIndex), juce::dontSendNotification);
    knob->addListener(this);
    knobsAndSliders.push_back(knob);
    return knob;
}

ImageSlider* PluginEditor::addSlider(juce::Component& parent, int x, int y, PluginProcessor& p, juce::Image image,
                                     int travelInPixels, int parameterIndex)
{
    // Tall enough for the whole travel plus one thumb: with a 43-pixel thumb and a travel of 100,
    // the slider is 143 high, and getThumbY moves the thumb's top between 100 and 0.
    const int height = travelInPixels + image.getHeight();
    auto* slider = adoptInto(
        parent, std::make_unique<ImageSlider>(juce::String(parameterIndex), std::move(image), travelInPixels));
    slider->setTextBoxStyle(juce::Slider::NoTextBox, false, 0, 0);
    slider->setSliderStyle(juce::Slider::LinearVertical);
    slider->setRange(0.0, 1.0, 0.001);
    // A drag moves the value from where it was, not to where the mouse is.
    slider->setSliderSnapsToMousePosition(false);
    // Only 40 wide while the thumb picture is 61, so the component's clipping shows just the
    // thumb's middle part.
    tag(*slider, parameterIndex, x, y, L::kSliderWidth, height);
    slider->setValue(p.getParameter(parameterIndex), juce::dontSendNotification);
    slider->addListener(this);
    knobsAndSliders.push_back(slider);
    return slider;
}

ImageToggleButton* PluginEditor::addNormalButton(juce::Component& parent, int x, int y, PluginProcessor& p,
                                                 juce::Image image, bool isMomentary, int parameterIndex)
{
    const int width = image.getWidth();
    // Off and on frames are stacked, so the button is half the strip's height: 42 gives 21.
    const int height = image.getHeight() / 2;
    auto* button = adoptInto(parent, std::make_unique<ImageToggleButton>(std::move(image), isMomentary));
    tag(*button, parameterIndex, x, y, width, height);
    // Any value above zero shows the button as on.
    button->setToggleState(p.getParameter(parameterIndex) > 0.0f, juce::dontSendNotification);
    button->addListener(this);
    buttons.push_back(button);
    return button;
}

ZemComboBox* PluginEditor::addZemComboBox(juce::Component& parent, int x, int y, int width, PluginProcessor& p,
                                          int parameterIndex)
{
    auto* box = adoptInto(parent, std::make_unique<ZemComboBox>(juce::String(parameterIndex), p, parameterIndex));
    box->setColour(juce::ComboBox::textColourId, juce::Colour(0x00000000));
    box->setColour(juce::TextEditor::outlineColourId, juce::Colour(0x00000000));
    tag(*box, parameterIndex, x, y, width, L::kComboHeight);
    box->addListener(this);
    comboBoxes.push_back(box);
    return box;
}

void PluginEditor::updateParametersFromFilter()
{
    // Read everything under the callback lock, touch the components after releasing it.
    std::array<float, kNumParameters> values{};
    bool envelopeDirty = false;
    {
        // All parameters and the envelope's dirty flag are read under one hold of the lock, so
        // they come from a single moment of the processor.
        const juce::ScopedLock lock(processor.getCallbackLock());
        for (int i = 0; i < kNumParameters; ++i)
            values[(size_t)i] = processor.getParameter(i);
        // The engine may be swapped at a new sample rate, under this lock.
        envelopeDirty = processor.engine->envelope->isDirty.load();
    }
    // Reads the index that tag stored on the component and returns that parameter's copied value.
    const auto valueOf = [&values](const juce::Component& c)
    { return values[(size_t)(int)c.getProperties()[PluginEditor::kIndexProperty]]; };

    for (auto* slider : knobsAndSliders)
        slider->setValue(valueOf(*slider), juce::dontSendNotification);

    // Commands (panic, envelope reset, load, save) are momentary: a refresh never presses them.
    for (auto* button : buttons)
        if (!button->isMomentary)
            button->setToggleState(valueOf(*button) > 0.0f, juce::dontSendNotification);

    // A box follows its parameter only after that parameter changed, so a pick the processor has
    // not yet seen is not overwritten by another parameter's refresh.
    for (auto* box : comboBoxes)
    {
        // A positive count means the parameter changed since this box last followed it; the
        // constructor sets every count to 1 so the first refresh sets every box, and reading a
        // count resets it to 0.
        auto& count = processor.changeCounts[(size_t)box->parameterIndex];
        if (count.load(std::memory_order_relaxed) <= 0)
            continue;
        count.store(0, std::memory_order_relaxed);
        const int n = AudioUtils::getNumComboBoxItems(box->parameterIndex);
        // Item k stands for step k of the parameter: the nearest step, halves upwards.
        box->setSelectedId(ParameterTable::readStep(valueOf(*box), n), juce::dontSendNotification);
    }

    // Tab open-states are consecutive parameters from tab1open; unlike the controls, tabs are told
    // with sendNotification, so their listeners react to a tab opening or closing.
    for (size_t k = 0; k < tabs.size(); ++k)
        tabs[k]->setToggleState(values[(size_t)ParameterIndex::tab1open + k] > 0.0f, juce::sendNotification);

    // Tab heights may have changed with the toggles above, so the editor and the container are
    // sized again.
    resized();
    tabContainer->resizeTabs(false);

    // The view also refreshes on its own timer; this catches an envelope that a program change has
    // just marked dirty.
    if (envelopeDirty)
        envelopeView->repaint();
}

void PluginEditor::paint(juce::Graphics& g) { g.fillAll(juce::Colour(kBackgroundColour)); }

void PluginEditor::resized()
{
    // resized can run before the tabs or the footer exist, while the constructor is still building
    // them.
    if (tabContainer == nullptr || footer == nullptr)
        return;
    // Current height of the footer plus every tab, compared with the editor's height.
    int sum = footer->stripHeight;
    for (auto* tab : tabContainer->tabs)
        sum += tab->getCurrentHeight();
    if (sum != getHeight() || tabContainer->getWidth() != getWidth())
    {
        const auto& first = *tabContainer->tabs[0];
        const auto& second = *tabContainer->tabs[1];
        // The editor is set to the footer plus two tab headers plus the first two tabs' open
        // heights. With a 60 footer, 25 headers and 275 open heights, that is 60 + 50 + 275 + 275
        // = 660.
        setBounds(getX(), getY(), tabContainer->getWidth(),
                  footer->stripHeight + 2 * first.headerHeight + second.openHeight + first.openHeight);
    }
    repaint();
}

void PluginEditor::timerCallback()
{
    // exchange reads and clears the flag in one step, so a change flagged after this read stays
    // set for the next tick.
    if (processor.parametersChanged.exchange(false, std::memory_order_acquire))
        updatePending = true;
    if (!updatePending)
        return;
    updateParametersFromFilter();
    // Cleared only once the refresh has run.
    updatePending = false;
}
