// The built plug-in's window, opened by the host tool through the VST2 editor calls in an X11
// window under Xvfb: its size, every control drawn where the headless editor draws it, and host
// automation showing in the window within 100 ms.
#include "editor/PluginEditor.h"
#include "processor/PluginProcessor.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
namespace P = ParameterIndex;

struct Run
{
    int exitCode = -1;
    juce::String output;
};

bool haveXvfb() { return juce::File("/usr/bin/xvfb-run").existsAsFile(); }

Run openWindow(const juce::StringArray& options)
{
    juce::StringArray command{
        "/usr/bin/xvfb-run",     "-a", "-s", "-screen 0 1024x768x24", QUORVELINE_HOST_TOOL, "window",
        QUORVELINE_PLUGIN_BINARY};
    command.addArray(options);
    Run run;
    juce::ChildProcess process;
    if (!process.start(command, juce::ChildProcess::wantStdOut))
        return run;
    run.output = process.readAllProcessOutput();
    process.waitForProcessToFinish(60000);
    run.exitCode = (int)process.getExitCode();
    return run;
}

juce::StringArray tabOptions(bool t1, bool t2, bool t3, bool t4)
{
    juce::StringArray options;
    const bool open[] = {t1, t2, t3, t4};
    for (int k = 0; k < 4; ++k)
        options.addArray({"--set", juce::String(P::tab1open + k) + "=" + (open[k] ? "1" : "0")});
    return options;
}

// Mean absolute difference per channel over a region, 0 to 255.
double difference(const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
{
    double sum = 0.0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto p = a.getPixelAt(x, y), q = b.getPixelAt(x, y);
            sum += std::abs(p.getRed() - q.getRed()) + std::abs(p.getGreen() - q.getGreen()) +
                   std::abs(p.getBlue() - q.getBlue());
        }
    return sum / (3.0 * area.getWidth() * area.getHeight());
}

// Where each control of the window's open tabs and footer lies, in window pixels.
std::map<int, juce::Rectangle<int>> visibleControlAreas(PluginEditor& editor)
{
    std::map<int, juce::Rectangle<int>> areas;
    for (auto* parent :
         {(juce::Component*)editor.tabs[0], (juce::Component*)editor.tabs[1], (juce::Component*)editor.tabs[2],
          (juce::Component*)editor.tabs[3], (juce::Component*)editor.footer})
    {
        if (auto* tab = dynamic_cast<AccordeonTab*>(parent); tab != nullptr && !tab->isOpen())
            continue;
        for (auto* child : parent->getChildren())
            if (child->getProperties().contains("index"))
                areas[(int)child->getProperties()["index"]] = editor.getLocalArea(child, child->getLocalBounds());
    }
    return areas;
}

TEST(EditorWindow, DrawsEveryControlWhereTheEditorPlacesIt)
{
    if (!haveXvfb())
        GTEST_SKIP() << "xvfb-run is not installed";

    struct Case
    {
        bool t1, t2, t3, t4;
        size_t controls;  // in the open tabs and the footer
    };
    for (const auto& c : {Case{true, true, false, false, 28 + 24 + 4}, Case{false, false, true, true, 6 + 25 + 4}})
    {
        const auto shot = juce::File::createTempFile(".png");
        auto options = tabOptions(c.t1, c.t2, c.t3, c.t4);
        options.addArray({"--seconds", "1.2", "--screenshot", "1.0:" + shot.getFullPathName()});
        const auto run = openWindow(options);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_TRUE(run.output.contains("editor size: 675 x 660")) << run.output;
        const auto window = juce::ImageFileFormat::loadFrom(shot);
        shot.deleteFile();
        ASSERT_EQ(window.getBounds(), juce::Rectangle<int>(0, 0, 675, 660));

        PluginProcessor processor;
        processor.setParameter(P::tab1open, c.t1 ? 1.0f : 0.0f);
        processor.setParameter(P::tab2open, c.t2 ? 1.0f : 0.0f);
        processor.setParameter(P::tab3open, c.t3 ? 1.0f : 0.0f);
        processor.setParameter(P::tab4open, c.t4 ? 1.0f : 0.0f);
        PluginEditor editor(processor);
        const auto expected = editor.createComponentSnapshot(editor.getLocalBounds());

        const auto areas = visibleControlAreas(editor);
        EXPECT_EQ(areas.size(), c.controls);
        for (const auto& [index, area] : areas)
            EXPECT_LT(difference(window, expected, area), 1.0) << "parameter " << index << " at " << area.toString();
        EXPECT_LT(difference(window, expected, window.getBounds()), 1.0);
    }
}

TEST(EditorWindow, HostAutomationShowsWithin100Milliseconds)
{
    if (!haveXvfb())
        GTEST_SKIP() << "xvfb-run is not installed";

    // A knob, a switch and a selection box of the open tabs, all moved away from their start-up values.
    const juce::StringArray changes{"3=0", "47=1", "2=1"};
    const auto before = juce::File::createTempFile(".png");
    const auto after = juce::File::createTempFile(".png");
    const auto reference = juce::File::createTempFile(".png");

    auto automated = tabOptions(true, true, false, false);
    for (const auto& change : changes)
        automated.addArray({"--automate", "0.8:" + change});
    // The second screenshot is taken 100 ms after the changes reached the plug-in.
    automated.addArray({"--seconds", "1.2", "--screenshot", "0.75:" + before.getFullPathName(), "--screenshot",
                        "+0.1:" + after.getFullPathName()});
    auto run = openWindow(automated);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // The screenshot's own time: a busy machine may take it late, which would prove nothing.
    double arrival = -1.0, taken = -1.0;
    for (const auto& line : juce::StringArray::fromLines(run.output))
    {
        if (line.startsWith("last automation at: "))
            arrival = line.fromFirstOccurrenceOf(": ", false, false).getDoubleValue();
        if (line.startsWith("screenshot: " + after.getFullPathName()))
            taken = line.fromLastOccurrenceOf(" at ", false, false).getDoubleValue();
    }
    ASSERT_GE(arrival, 0.8) << run.output;
    EXPECT_NEAR(taken - arrival, 0.1, 0.015) << run.output;

    auto preset = tabOptions(true, true, false, false);
    for (const auto& change : changes)
        preset.addArray({"--set", change});
    preset.addArray({"--seconds", "1.0", "--screenshot", "0.9:" + reference.getFullPathName()});
    run = openWindow(preset);
    ASSERT_EQ(run.exitCode, 0) << run.output;

    const auto beforeImage = juce::ImageFileFormat::loadFrom(before);
    const auto afterImage = juce::ImageFileFormat::loadFrom(after);
    const auto referenceImage = juce::ImageFileFormat::loadFrom(reference);
    for (const auto& f : {before, after, reference})
        f.deleteFile();
    ASSERT_TRUE(beforeImage.isValid() && afterImage.isValid() && referenceImage.isValid());

    PluginProcessor processor;
    processor.setParameter(P::tab2open, 1.0f);
    PluginEditor editor(processor);
    const auto areas = visibleControlAreas(editor);
    for (int index : {P::cutoff, P::lfo2sync, P::filtertype})
    {
        const auto area = areas.at(index);
        EXPECT_GT(difference(beforeImage, referenceImage, area), 2.0) << "parameter " << index << " did not change";
        EXPECT_LT(difference(afterImage, referenceImage, area), 1.0) << "parameter " << index << " not shown in time";
    }
}
}  // namespace
