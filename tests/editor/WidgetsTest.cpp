// The picture-driven widgets, drawn headless: which frame a knob shows, where a slider's thumb
// sits, what a momentary button tells its listeners, where a tab reacts, how tabs are stacked.
#include "editor/AccordeonTabContainer.h"
#include "editor/FilmStripKnob.h"
#include "editor/ImageSlider.h"
#include "editor/ImageToggleButton.h"
#include "editor/ZemComboBox.h"
#include "processor/PluginProcessor.h"

#include <gtest/gtest.h>

namespace
{
// A strip whose frame k is filled with grey level k, so a drawn pixel names the frame.
juce::Image numberedStrip(int frameWidth, int frameHeight, int frames)
{
    juce::Image strip(juce::Image::ARGB, frameWidth, frameHeight * frames, true);
    juce::Graphics g(strip);
    for (int k = 0; k < frames; ++k)
    {
        g.setColour(juce::Colour((juce::uint8)k, (juce::uint8)k, (juce::uint8)k));
        g.fillRect(0, k * frameHeight, frameWidth, frameHeight);
    }
    return strip;
}

int shownFrame(juce::Component& c) { return c.createComponentSnapshot(c.getLocalBounds()).getPixelAt(2, 2).getRed(); }

TEST(FilmStripKnob, ShowsTheFrameOfItsValueTruncated)
{
    FilmStripKnob knob("3", numberedStrip(37, 37, 50), 50);
    knob.setRange(0.0, 1.0, 0.001);
    knob.setBounds(0, 0, 37, 37);
    EXPECT_EQ(knob.frameHeight, 37);

    struct Case
    {
        double value;
        int frame;
    };
    // 49 x 0.999 = 48.95: truncation keeps the last frame for the maximum alone.
    for (const auto& c : {Case{0.0, 0}, Case{1.0, 49}, Case{0.999, 48}, Case{0.5, 24}, Case{0.02, 0}, Case{0.021, 1}})
    {
        knob.setValue(c.value, juce::dontSendNotification);
        EXPECT_EQ(shownFrame(knob), c.frame) << "value " << c.value;
    }
}

TEST(FilmStripKnob, ScalesItsFrameIntoItsBounds)
{
    // The waveform selector: six frames of 38 x 23, drawn into a component of another size.
    FilmStripKnob knob("26", numberedStrip(38, 23, 6), 6);
    knob.setRange(0.0, 1.0, 0.001);
    knob.setBounds(0, 0, 76, 46);
    knob.setValue(1.0, juce::dontSendNotification);
    const auto snapshot = knob.createComponentSnapshot(knob.getLocalBounds());
    EXPECT_EQ(snapshot.getPixelAt(70, 40).getRed(), 5);
}

// Rows of a snapshot where the thumb (a red block) starts.
int thumbTop(juce::Component& c)
{
    const auto snapshot = c.createComponentSnapshot(c.getLocalBounds());
    for (int y = 0; y < snapshot.getHeight(); ++y)
        if (snapshot.getPixelAt(10, y).getRed() > 200)
            return y;
    return -1;
}

TEST(ImageSlider, ThumbTravelsFromTopAtMaximumToTravelAtMinimum)
{
    juce::Image thumb(juce::Image::ARGB, 61, 43, true);
    thumb.clear(thumb.getBounds(), juce::Colours::red);
    ImageSlider slider("7", thumb, 64);
    slider.setRange(0.0, 1.0, 0.001);
    slider.setBounds(0, 0, 40, 107);

    struct Case
    {
        double value;
        int top;
    };
    for (const auto& c : {Case{1.0, 0}, Case{0.0, 64}, Case{0.5, 32}, Case{0.999, 0}, Case{0.01, 63}})
    {
        slider.setValue(c.value, juce::dontSendNotification);
        EXPECT_EQ(thumbTop(slider), c.top) << "value " << c.value;
    }
}

struct ClickRecorder : juce::Button::Listener
{
    void buttonClicked(juce::Button* b) override
    {
        states.push_back(b->getToggleState());
        lastClickMs = juce::Time::getMillisecondCounterHiRes();
    }
    std::vector<bool> states;
    double lastClickMs = 0.0;
};

void runMessageLoopFor(int milliseconds) { juce::MessageManager::getInstance()->runDispatchLoopUntil(milliseconds); }

TEST(ImageToggleButton, MomentaryButtonReportsOnThenReleasesSilently)
{
    ImageToggleButton button(numberedStrip(35, 21, 2), true);
    EXPECT_EQ(button.getName(), "Toggle Button");
    ClickRecorder recorder;
    button.addListener(&recorder);

    button.triggerClick();
    runMessageLoopFor(20);
    ASSERT_EQ(recorder.states, std::vector<bool>{true});
    EXPECT_TRUE(button.getToggleState());

    // A second press within the hold time reports on again and holds it on for a whole hold time
    // from then: the release comes from the restarted timer, not from the first one.
    runMessageLoopFor(100);
    button.triggerClick();
    while (recorder.states.size() < 2)
        runMessageLoopFor(1);
    EXPECT_EQ(recorder.states, (std::vector<bool>{true, true}));
    while (button.getToggleState() && juce::Time::getMillisecondCounterHiRes() - recorder.lastClickMs < 2000.0)
        runMessageLoopFor(1);
    EXPECT_FALSE(button.getToggleState());
    // The first timer would have released it about 100 ms after the second press; JUCE's timers may
    // fire a few tens of milliseconds early.
    EXPECT_GE(juce::Time::getMillisecondCounterHiRes() - recorder.lastClickMs, 150.0);
    EXPECT_EQ(recorder.states.size(), 2u);
    button.removeListener(&recorder);
}

TEST(ImageToggleButton, SwitchTogglesAndShowsItsState)
{
    ImageToggleButton button(numberedStrip(35, 21, 2), false);
    button.setBounds(0, 0, 35, 21);
    ClickRecorder recorder;
    button.addListener(&recorder);
    EXPECT_EQ(shownFrame(button), 0);
    button.triggerClick();
    runMessageLoopFor(20);
    EXPECT_EQ(shownFrame(button), 1);
    runMessageLoopFor(300);
    EXPECT_TRUE(button.getToggleState());
    button.triggerClick();
    runMessageLoopFor(20);
    EXPECT_EQ(recorder.states, (std::vector<bool>{true, false}));
    button.removeListener(&recorder);
}

TEST(ZemComboBox, WithoutSelectionDrawsOnlyItsBackground)
{
    PluginProcessor processor;
    ZemComboBox box("2", processor, 2);
    box.addItem("LP 24dB", 1);
    box.setBounds(0, 0, 80, 21);
    auto brightest = [&box]
    {
        const auto snapshot = box.createComponentSnapshot(box.getLocalBounds());
        float level = 0.0f;
        for (int y = 0; y < snapshot.getHeight(); ++y)
            for (int x = 0; x < snapshot.getWidth(); ++x)
                level = juce::jmax(level, snapshot.getPixelAt(x, y).getFloatAlpha());
        return level;
    };
    // The background alone is 0x33 white; text is 0xbb white.
    EXPECT_NEAR(brightest(), 0x33 / 255.0f, 0.01f);
    box.setSelectedId(1, juce::dontSendNotification);
    EXPECT_GT(brightest(), 0.6f);
}

TEST(AccordeonTab, OnlyAPressInTheTitleBarTogglesIt)
{
    AccordeonTab tab(juce::Image(juce::Image::ARGB, 675, 1163, true), 275);
    EXPECT_EQ(tab.getName(), "asdf");
    tab.setBounds(0, 0, 675, 275);
    ClickRecorder recorder;
    tab.addListener(&recorder);

    const auto press = [&tab](float y)
    {
        const juce::MouseEvent e(juce::Desktop::getInstance().getMainMouseSource(), {10.0f, y}, {}, 1.0f, 0.0f, 0.0f,
                                 0.0f, 0.0f, &tab, &tab, juce::Time::getCurrentTime(), {10.0f, y},
                                 juce::Time::getCurrentTime(), 1, false);
        tab.mouseDown(e);
    };
    press(24.0f);
    EXPECT_TRUE(tab.getToggleState());
    EXPECT_EQ(recorder.states, std::vector<bool>{true});
    press(25.0f);
    EXPECT_TRUE(tab.getToggleState());
    press(0.0f);
    EXPECT_FALSE(tab.getToggleState());
    EXPECT_EQ(recorder.states, (std::vector<bool>{true, false}));
    tab.removeListener(&recorder);
}

TEST(AccordeonTabContainer, StacksTabsAndKeepsTheFooterAt600InEveryState)
{
    const juce::Image sheet(juce::Image::ARGB, 675, 1163, true);
    AccordeonTabContainer container;
    container.setBounds(0, 0, 675, 660);
    for (int row : {0, 275, 550, 825})
        container.add(std::make_unique<AccordeonTab>(sheet, row));
    container.setFooter(std::make_unique<LogoPanel>(sheet, 1100, 60));

    for (int states = 0; states < 16; ++states)
    {
        int expectedY = 0;
        for (int k = 0; k < 4; ++k)
            container.tabs[(size_t)k]->setToggleState((states >> k) & 1, juce::dontSendNotification);
        container.resizeTabs(false);
        for (int k = 0; k < 4; ++k)
        {
            const int h = ((states >> k) & 1) ? 275 : 25;
            EXPECT_EQ(container.tabs[(size_t)k]->getBounds(), juce::Rectangle<int>(0, expectedY, 675, h))
                << "tab " << k + 1 << ", states " << states;
            expectedY += h;
        }
        EXPECT_EQ(container.logoPanel->getBounds(), juce::Rectangle<int>(0, 600, 675, 60)) << "states " << states;
    }
}
}  // namespace
