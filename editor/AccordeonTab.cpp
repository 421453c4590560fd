// Accordion tab: opens and closes on a press in its title bar, draws its band of the sheet.
#include "editor/AccordeonTab.h"

AccordeonTab::AccordeonTab(juce::Image backgroundSheet, int firstRow)
    : juce::Button("asdf")
    , sheet(std::move(backgroundSheet))
    , sourceY(firstRow)
{
    // The band changes only when the tab opens or closes: draw it once into a cache.
    setBufferedToImage(true);
    // The press alone toggles the tab (mouseDown). Opening it moves it under a held mouse, which JUCE
    // reports as a drag; the base button would then send a second click on the release.
    setTriggeredOnMouseDown(true);
}

AccordeonTab::~AccordeonTab() = default;

void AccordeonTab::mouseDown(const juce::MouseEvent& e)
{
    // Toggle on the press, not the release, and tell the listeners at once.
    if (e.y < headerHeight)
        setToggleState(!getToggleState(), juce::sendNotification);
}

void AccordeonTab::paintButton(juce::Graphics& g, bool, bool)
{
    const int h = getCurrentHeight();
    g.drawImage(sheet, 0, 0, sheet.getWidth(), h, 0, sourceY, sheet.getWidth(), h);
}
