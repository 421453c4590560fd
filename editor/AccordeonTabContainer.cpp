// Tab column layout: tabs stacked from the top, the footer at a fixed height below them.
#include "editor/AccordeonTabContainer.h"

// setBufferedToImage caches the whole column as an image, which JUCE redraws only when the
// container or one of its children repaints.
AccordeonTabContainer::AccordeonTabContainer() { setBufferedToImage(true); }

AccordeonTabContainer::~AccordeonTabContainer() = default;

AccordeonTab* AccordeonTabContainer::add(std::unique_ptr<AccordeonTab> tab)
{
    // adopt hands ownership to the container's ChildOwner, so the raw pointer kept in tabs stays
    // valid as long as the container lives, and tabs keeps the order of the add calls.
    tabs.push_back(adopt(std::move(tab)));
    return tabs.back();
}

LogoPanel* AccordeonTabContainer::setFooter(std::unique_ptr<LogoPanel> footer)
{
    logoPanel = adopt(std::move(footer));
    return logoPanel;
}

int AccordeonTabContainer::getFooterY() const
{
    int y = 0;
    for (size_t i = 0; i < tabs.size(); ++i)
        y += i < 2 ? tabs[i]->openHeight : tabs[i]->headerHeight;
    return y;
}

void AccordeonTabContainer::resizeTabs(bool force)
{
    int y = 0;
    for (auto* tab : tabs)
    {
        const int h = tab->getCurrentHeight();
        // A closed tab above shifts every later tab up by openHeight minus headerHeight, so only
        // those tabs fail this test and get new bounds.
        if (force || tab->getY() != y || tab->getHeight() != h)
            tab->setBounds(0, y, tab->sheet.getWidth(), h);
        y += h;
    }
    if (logoPanel != nullptr)
        logoPanel->setBounds(0, getFooterY(), logoPanel->sheet.getWidth(), logoPanel->stripHeight);
}
