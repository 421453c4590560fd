// Opening and closing the window's sections by a press on their title bars: never more than two
// open, the lowest other open one closing for a third, every change told to the host as the tab
// parameters, and the column laid out again with the footer in place.
#include "editor/PluginEditor.h"
#include "processor/PluginProcessor.h"
#include "tests/editor/HostRecorder.h"
#include "tests/editor/SyntheticMouse.h"

#include <gtest/gtest.h>

namespace
{
namespace P = ParameterIndex;

using TabStates = std::array<bool, 4>;

void setTabParameters(PluginProcessor& p, const TabStates& open)
{
    for (int k = 0; k < 4; ++k)
        p.setParameter(P::tab1open + k, open[(size_t)k] ? 1.0f : 0.0f);
}

TabStates openTabs(const PluginEditor& e)
{
    TabStates states{};
    for (size_t k = 0; k < 4; ++k)
        states[k] = e.tabs[k]->isOpen();
    return states;
}

std::string describe(const TabStates& s)
{
    std::string text;
    for (size_t k = 0; k < 4; ++k)
        if (s[k])
            text += std::to_string(k + 1);
    return text.empty() ? "none" : text;
}

TEST(PluginEditorTabs, APressOnATitleBarOpensOrClosesItAndAThirdClosesTheLowestOther)
{
    struct Case
    {
        TabStates before;
        int pressed;  // 1..4
        TabStates after;
        std::vector<HostMessage> told;
    };
    const Case cases[] = {
        // The nested close is told first, then the pressed tab.
        {{true, false, false, true}, 2, {true, true, false, false}, {valueOf(P::tab4open, 0), valueOf(P::tab2open, 1)}},
        {{true, true, false, false}, 3, {true, false, true, false}, {valueOf(P::tab2open, 0), valueOf(P::tab3open, 1)}},
        {{false, false, true, true}, 1, {true, false, true, false}, {valueOf(P::tab4open, 0), valueOf(P::tab1open, 1)}},
        // Closing never opens another.
        {{true, true, false, false}, 1, {false, true, false, false}, {valueOf(P::tab1open, 0)}},
        {{true, true, false, false}, 2, {true, false, false, false}, {valueOf(P::tab2open, 0)}},
        {{false, true, false, false}, 4, {false, true, false, true}, {valueOf(P::tab4open, 1)}},
        {{false, false, false, false}, 3, {false, false, true, false}, {valueOf(P::tab3open, 1)}},
    };

    for (const auto& c : cases)
    {
        PluginProcessor processor;
        setTabParameters(processor, c.before);
        PluginEditor editor(processor);
        ASSERT_EQ(openTabs(editor), c.before);

        HostRecorder host(processor);
        auto& tab = *editor.tabs[(size_t)c.pressed - 1];
        SyntheticMouse(tab).click({300, 12});

        const auto label = describe(c.before) + " open, pressed " + std::to_string(c.pressed);
        EXPECT_EQ(openTabs(editor), c.after) << label;
        EXPECT_EQ(host.messages, c.told) << label;
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(processor.getParameter(P::tab1open + k), c.after[(size_t)k] ? 1.0f : 0.0f) << label;

        int y = 0;
        for (size_t k = 0; k < 4; ++k)
        {
            const int h = c.after[k] ? 275 : 25;
            EXPECT_EQ(editor.tabs[k]->getBounds(), juce::Rectangle<int>(0, y, 675, h)) << label << ", tab " << k + 1;
            y += h;
        }
        EXPECT_EQ(editor.footer->getBounds(), juce::Rectangle<int>(0, 600, 675, 60)) << label;
        EXPECT_EQ(editor.getBounds().getWidth(), 675);
        EXPECT_EQ(editor.getBounds().getHeight(), 660);
    }
}

TEST(PluginEditorTabs, APressBelowTheTitleBarChangesNothing)
{
    PluginProcessor processor;
    setTabParameters(processor, {true, true, false, false});
    PluginEditor editor(processor);
    HostRecorder host(processor);
    SyntheticMouse(*editor.tabs[0]).click({300, 25});
    EXPECT_EQ(openTabs(editor), (TabStates{true, true, false, false}));
    EXPECT_TRUE(host.messages.empty());
}

TEST(PluginEditorTabs, AHostOpeningAThirdTabGoesThroughTheSameRule)
{
    PluginProcessor processor;
    setTabParameters(processor, {true, true, false, false});
    PluginEditor editor(processor);

    processor.setParameter(P::tab3open, 1.0f);
    editor.updateParametersFromFilter();
    EXPECT_EQ(openTabs(editor), (TabStates{true, false, true, false}));
    // The close went back to the host, so the next refresh reads a consistent set.
    EXPECT_EQ(processor.getParameter(P::tab2open), 0.0f);
    editor.updateParametersFromFilter();
    EXPECT_EQ(openTabs(editor), (TabStates{true, false, true, false}));
    EXPECT_EQ(editor.getHeight(), 660);
}
}  // namespace
