// Footer strip: draws its rows of the sheet.
#include "editor/LogoPanel.h"

LogoPanel::LogoPanel(juce::Image backgroundSheet, int firstRow, int height)
    : sheet(std::move(backgroundSheet))
    , sourceY(firstRow)
    , stripHeight(height)
{
}

LogoPanel::~LogoPanel() = default;

void LogoPanel::paint(juce::Graphics& g)
{
    g.drawImage(sheet, 0, 0, sheet.getWidth(), stripHeight, 0, sourceY, sheet.getWidth(), stripHeight);
}
