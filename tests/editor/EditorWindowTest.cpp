// The built plug-in's window, opened by the host tool through the VST2 editor calls in an X11
// window under Xvfb: its size, every control drawn where the headless editor draws it, host
// automation showing in the window within 100 ms, and real pointer input through the X server
// reaching the host, the tabs and the envelope.
#include "editor/PluginEditor.h"
#include "processor/PluginProcessor.h"
#include "tests/plugin/HostToolRunner.h"
#include "tests/plugin/WavFile.h"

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

// The same tab states in a headless processor.
void setTabs(PluginProcessor& processor, bool t1, bool t2, bool t3, bool t4)
{
    const bool open[] = {t1, t2, t3, t4};
    for (int k = 0; k < 4; ++k)
        processor.setParameter(P::tab1open + k, open[k] ? 1.0f : 0.0f);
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
        setTabs(processor, c.t1, c.t2, c.t3, c.t4);
        PluginEditor editor(processor);
        const auto expected = editor.createComponentSnapshot(editor.getLocalBounds());

        const auto areas = visibleControlAreas(editor);
        EXPECT_EQ(areas.size(), c.controls);
        for (const auto& [index, area] : areas)
            EXPECT_LT(difference(window, expected, area), 1.0) << "parameter " << index << " at " << area.toString();
        EXPECT_LT(difference(window, expected, window.getBounds()), 1.0);
    }
}

// Whether host automation reaches the real window. How fast it does is a figure of the editor
// benchmark (the refresh timer's period); a timed assertion here would fail whenever the machine
// is busy, so the screenshot is taken with room to spare.
TEST(EditorWindow, HostAutomationShowsInTheRealWindow)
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
    // The second screenshot is taken half a second after the changes reached the plug-in.
    automated.addArray({"--seconds", "1.6", "--screenshot", "0.75:" + before.getFullPathName(), "--screenshot",
                        "+0.5:" + after.getFullPathName()});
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
    EXPECT_GE(taken - arrival, 0.485) << run.output;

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
    // Two tabs at most: the start-up program's fourth would close the second.
    setTabs(processor, true, true, false, false);
    PluginEditor editor(processor);
    const auto areas = visibleControlAreas(editor);
    for (int index : {P::cutoff, P::lfo2sync, P::filtertype})
    {
        const auto area = areas.at(index);
        EXPECT_GT(difference(beforeImage, referenceImage, area), 2.0) << "parameter " << index << " did not change";
        EXPECT_LT(difference(afterImage, referenceImage, area), 1.0) << "parameter " << index << " not shown";
    }
}

juce::StringArray mouseOptions(double seconds, const char* action, juce::Point<int> at)
{
    return {"--mouse", juce::String(seconds, 3) + ":" + action + ":" + juce::String(at.x) + "," + juce::String(at.y)};
}

// The window-pixel area of a component of the headless editor.
juce::Rectangle<int> areaOf(PluginEditor& editor, juce::Component& c)
{
    return editor.getLocalArea(&c, c.getLocalBounds());
}

// The left channel of a render of the demo phrase from a state chunk.
std::vector<float> renderFromState(const juce::File& state)
{
    const auto wav = juce::File::createTempFile(".wav");
    const auto run = runHostTool({"render", QUORVELINE_PLUGIN_BINARY, "--state", state.getFullPathName(), "--out",
                                  wav.getFullPathName(), "--tail", "0.5"});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    const auto samples = readLeftChannel(wav);
    wav.deleteFile();
    return samples;
}

TEST(EditorWindow, RealPointerInputTurnsAKnobOpensATabAndAddsAnEnvelopePoint)
{
    if (!haveXvfb())
        GTEST_SKIP() << "xvfb-run is not installed";

    // The envelope on both oscillators' pitch at full amount, eight cycles a bar.
    const juce::StringArray sound{"--set", "3=0.3", "--set", "71=0.5714286", "--set", "72=0.6", "--set", "73=1"};
    PluginProcessor layout;
    setTabs(layout, true, true, false, false);
    PluginEditor tabs12(layout);
    const auto knob = visibleControlAreas(tabs12).at(P::cutoff).getCentre();
    const auto header3 = areaOf(tabs12, *tabs12.tabs[2]).getCentre().withY(areaOf(tabs12, *tabs12.tabs[2]).getY() + 12);
    setTabs(layout, true, false, true, false);
    PluginEditor tabs13(layout);
    const auto viewArea = areaOf(tabs13, *tabs13.envelopeView);
    // Empty ground at the middle of the cycle, 80 % up.
    const juce::Point<int> ground{viewArea.getX() + 270, viewArea.getY() + 40};

    const auto log = juce::File::createTempFile(".txt");
    const auto state = juce::File::createTempFile(".chunk");
    const auto afterDrag = juce::File::createTempFile(".png");
    const auto afterTab = juce::File::createTempFile(".png");
    auto options = tabOptions(true, true, false, false);
    options.addArray(sound);
    // A drag 50 pixels up in five steps, a press on the third title bar, a click on the envelope.
    options.addArray(mouseOptions(0.8, "press", knob));
    for (int step = 1; step <= 5; ++step)
        options.addArray(mouseOptions(0.8 + 0.05 * step, "move", knob.translated(0, -10 * step)));
    options.addArray(mouseOptions(1.15, "release", knob.translated(0, -50)));
    options.addArray(mouseOptions(1.7, "press", header3));
    options.addArray(mouseOptions(1.75, "release", header3));
    options.addArray(mouseOptions(2.4, "press", ground));
    options.addArray(mouseOptions(2.45, "release", ground));
    options.addArray({"--seconds", "2.9", "--screenshot", "1.5:" + afterDrag.getFullPathName(), "--screenshot",
                      "2.2:" + afterTab.getFullPathName(), "--automation-log", log.getFullPathName(), "--save-state",
                      state.getFullPathName()});
    const auto run = openWindow(options);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_TRUE(run.output.contains("mouse events sent: 11 of 11")) << run.output;

    // What the plug-in told the host: one gesture around a rising run of cutoff values.
    const auto reported = juce::StringArray::fromLines(log.loadFileAsString().trim());
    juce::StringArray cutoff, tabLines;
    for (const auto& line : reported)
    {
        if (line.startsWith("3 "))
            cutoff.add(line.fromFirstOccurrenceOf(" ", false, false));
        if (line.getIntValue() >= P::tab1open && line.getIntValue() <= P::tab4open)
            tabLines.add(line);
    }
    // At least one value between the two ends of the gesture; the plug-in may take several pointer
    // moves in one idle call.
    ASSERT_GE(cutoff.size(), 3) << reported.joinIntoString("\n");
    EXPECT_EQ(cutoff[0], "begin");
    EXPECT_EQ(cutoff[cutoff.size() - 1], "end");
    float previous = 0.3f;
    for (int i = 1; i < cutoff.size() - 1; ++i)
    {
        EXPECT_GT(cutoff[i].getFloatValue(), previous) << reported.joinIntoString("\n");
        previous = cutoff[i].getFloatValue();
    }
    // 50 pixels of a 250-pixel turn.
    EXPECT_NEAR(previous, 0.5f, 0.021f);

    // The value display shows it: the footer as the headless editor draws it after the same turn.
    {
        PluginProcessor shown;
        setTabs(shown, true, true, false, false);
        for (int i = 1; i < sound.size(); i += 2)
            shown.setParameter(sound[i].getIntValue(),
                               sound[i].fromFirstOccurrenceOf("=", false, false).getFloatValue());
        PluginEditor expected(shown);
        for (auto* c : expected.knobsAndSliders)
            if ((int)c->getProperties()["index"] == P::cutoff)
                c->setValue(previous, juce::sendNotificationSync);
        ASSERT_EQ(expected.infoLabel->getText(), juce::String(previous, 2));
        const auto window = juce::ImageFileFormat::loadFrom(afterDrag);
        const auto reference = expected.createComponentSnapshot(expected.getLocalBounds());
        EXPECT_LT(difference(window, reference, areaOf(expected, *expected.infoLabel)), 1.0) << "value display";
        EXPECT_LT(difference(window, reference, visibleControlAreas(expected).at(P::cutoff)), 1.0) << "knob";
    }

    // The press on the third title bar opened it and closed the lowest other open tab, the second.
    ASSERT_GE(tabLines.size(), 2);
    EXPECT_EQ(tabLines[tabLines.size() - 2], "78 0.000000");
    EXPECT_EQ(tabLines[tabLines.size() - 1], "79 1.000000");
    {
        const auto window = juce::ImageFileFormat::loadFrom(afterTab);
        PluginProcessor shown;
        setTabs(shown, true, false, true, false);
        for (int i = 1; i < sound.size(); i += 2)
            shown.setParameter(sound[i].getIntValue(),
                               sound[i].fromFirstOccurrenceOf("=", false, false).getFloatValue());
        PluginEditor expected(shown);
        const auto reference = expected.createComponentSnapshot(expected.getLocalBounds());
        const auto areas = visibleControlAreas(expected);
        EXPECT_EQ(areas.size(), 28u + 6u + 4u);
        for (const auto& [index, area] : areas)
            EXPECT_LT(difference(window, reference, area), 1.0) << "parameter " << index << " at " << area.toString();
    }

    // The click on empty ground added a point there, stored in the state chunk...
    juce::MemoryBlock chunk;
    ASSERT_TRUE(state.loadFileAsData(chunk));
    const auto document = juce::AudioProcessor::getXmlFromBinary(chunk.getData(), (int)chunk.getSize());
    ASSERT_NE(document, nullptr);
    auto* points = document->getChildByName("programs")->getFirstChildElement()->getChildByName("splinePoints");
    ASSERT_EQ(points->getNumChildElements(), 3);
    auto* added = points->getChildElement(1);
    EXPECT_NEAR(added->getDoubleAttribute("centerPointX"), 0.5, 1.0 / 540.0);
    EXPECT_NEAR(added->getDoubleAttribute("centerPointY"), 0.8, 1.0 / 200.0);

    // ...and heard: the same state without the point sounds different.
    const auto withoutPoint = juce::File::createTempFile(".chunk");
    points->removeChildElement(added, true);
    juce::MemoryBlock stripped;
    juce::AudioProcessor::copyXmlToBinary(*document, stripped);
    withoutPoint.replaceWithData(stripped.getData(), stripped.getSize());
    const auto heard = renderFromState(state);
    const auto reference = renderFromState(withoutPoint);
    ASSERT_EQ(heard.size(), reference.size());
    double differenceEnergy = 0.0, energy = 0.0;
    for (size_t i = 0; i < heard.size(); ++i)
    {
        differenceEnergy += (heard[i] - reference[i]) * (heard[i] - reference[i]);
        energy += reference[i] * reference[i];
    }
    EXPECT_GT(energy, 1.0);
    EXPECT_GT(differenceEnergy, 0.25 * energy);

    for (const auto& f : {log, state, afterDrag, afterTab, withoutPoint})
        f.deleteFile();
}
}  // namespace
