// The column of tabs with the footer under them. It owns both and lays them out.
#pragma once

#include "editor/AccordeonTab.h"
#include "editor/LogoPanel.h"

#include <memory>
#include <vector>

class AccordeonTabContainer : public juce::Component, public ChildOwner
{
public:
    AccordeonTabContainer();
    ~AccordeonTabContainer() override;

    // Appends a tab below the others and makes it a visible child.
    AccordeonTab* add(std::unique_ptr<AccordeonTab> tab);
    // Makes `footer` the visible footer under the tabs.
    LogoPanel* setFooter(std::unique_ptr<LogoPanel> footer);

    // Stacks the tabs at their open or closed heights (moving only those that are not in place,
    // unless `force`) and puts the footer at the height of two open tabs and the other headers.
    void resizeTabs(bool force);

    // The footer's top edge: independent of which tabs are open.
    int getFooterY() const;

    std::vector<AccordeonTab*> tabs;
    LogoPanel* logoPanel = nullptr;

protected:
    juce::Component& asComponent() override { return *this; }
};
