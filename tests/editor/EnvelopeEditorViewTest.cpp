// The envelope view in the window's third tab, driven with synthesised mouse events: adding,
// selecting, dragging and deleting points and handles, what reaches the program and the sound, when
// the table is rebuilt, and what the view draws (grid, curve, play-head).
#include "editor/PluginEditor.h"
#include "engine/SynthEngine.h"
#include "processor/PluginProcessor.h"
#include "tests/editor/SyntheticMouse.h"
#include "tests/envelope/EnvelopeTestCurves.h"
#include "tests/support/HeapCounter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
namespace P = ParameterIndex;

constexpr float kPixel = 1.0f / 200.0f;  // the coarser of the view's two pixel sizes, normalised

struct EnvelopeEditorViewTest : ::testing::Test
{
    EnvelopeEditor& envelope() { return *processor.engine->envelope; }
    SplinePointList& programPoints() { return processor.programs[(size_t)processor.currentProgram].splinePoints; }
    juce::Point<int> at(float x, float y) const { return view.toPixel({x, y}); }

    void load(const SplinePointList& points)
    {
        envelope().loadProgramPoints(points);
        envelope().rebuildLookupTable();
    }

    PluginProcessor processor;
    PluginEditor editor{processor};
    EnvelopeEditorView& view = *editor.envelopeView;
    SyntheticMouse mouse{view};
};

void expectNear(SplineCoordinate actual, SplineCoordinate expected, const std::string& what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
}

TEST_F(EnvelopeEditorViewTest, APressOnEmptyGroundAddsASelectedPointThatTheCurveShowsAtOnce)
{
    struct Case
    {
        juce::Point<int> pixel;
        SplineCoordinate centre, left, right;  // handles 0.1 to either side, clamped at the edges
    };
    const Case cases[] = {
        {{270, 40}, {0.5f, 0.8f}, {0.4f, 0.8f}, {0.6f, 0.8f}},
        {{15, 40}, {15.0f / 540.0f, 0.8f}, {0.0f, 0.8f}, {15.0f / 540.0f + 0.1f, 0.8f}},
        {{530, 190}, {530.0f / 540.0f, 0.05f}, {530.0f / 540.0f - 0.1f, 0.05f}, {1.0f, 0.05f}},
    };
    for (const auto& c : cases)
    {
        load(SplinePointList::makeDefault());
        ASSERT_FALSE(envelope().isDirty);
        mouse.press(c.pixel);
        mouse.release(c.pixel);

        const auto& points = envelope().points;
        ASSERT_EQ(points.size(), 3);
        const auto& added = points[1];
        const auto what = "press at " + c.pixel.toString().toStdString();
        expectNear(added.centerPoint, c.centre, what);
        expectNear(added.controlPointLeft, c.left, what);
        expectNear(added.controlPointRight, c.right, what);
        EXPECT_TRUE(added.isSelected && !points[0].isSelected && !points[2].isSelected) << what;
        EXPECT_FALSE(added.isLeftControlSelected || added.isRightControlSelected) << what;
        // Straight from the points until the table is rebuilt, and already in the program.
        EXPECT_TRUE(envelope().isDirty);
        EXPECT_NEAR(envelope().getEnvelopeValue(c.centre.x), c.centre.y, 1e-5f) << what;
        ASSERT_EQ(programPoints().size(), 3);
        expectNear(programPoints()[1].centerPoint, c.centre, what);
    }
}

TEST_F(EnvelopeEditorViewTest, TheSelectedPointsHandlesAreTriedBeforeAnyCentreAndStopAtTheirCentre)
{
    struct Case
    {
        bool right;
        SplineCoordinate dragTo;
        SplineCoordinate handle;
    };
    // The selected point sits at (0.5, 0.5); another point's centre lies within reach of its right handle.
    for (const auto& c : {Case{true, {0.55f, 0.9f}, {0.55f, 0.9f}}, Case{true, {0.3f, 0.9f}, {0.5f, 0.9f}},
                          Case{false, {0.45f, 0.1f}, {0.45f, 0.1f}}, Case{false, {0.8f, 0.1f}, {0.5f, 0.1f}},
                          Case{false, {-0.5f, 1.5f}, {0.0f, 1.0f}}})
    {
        load(testcurves::make({{0.0f, 0.5f}, {0.5f, 0.5f}, {0.62f, 0.5f}, {1.0f, 0.5f}}));
        mouse.click(at(0.5f, 0.5f));
        ASSERT_TRUE(envelope().points[1].isSelected);

        const auto grab = c.right ? at(0.6f, 0.5f) : at(0.4f, 0.5f);
        mouse.press(grab);
        mouse.drag(view.toPixel(c.dragTo));
        mouse.release(view.toPixel(c.dragTo));

        const auto& point = envelope().points[1];
        const auto what =
            std::string(c.right ? "right" : "left") + " handle to " + view.toPixel(c.dragTo).toString().toStdString();
        EXPECT_TRUE(point.isSelected) << what;
        EXPECT_EQ(point.isRightControlSelected, c.right) << what;
        EXPECT_EQ(point.isLeftControlSelected, !c.right) << what;
        EXPECT_FALSE(envelope().points[2].isSelected) << what;
        expectNear(c.right ? point.controlPointRight : point.controlPointLeft, c.handle, what);
        expectNear(point.centerPoint, {0.5f, 0.5f}, what);
    }
}

TEST_F(EnvelopeEditorViewTest, DraggingAnEndPointMovesTheOtherEndOnlyWhileTheCurveLoops)
{
    for (bool oneShot : {false, true})
    {
        load(SplinePointList::makeDefault());
        envelope().isOneShot = oneShot;
        mouse.press(at(0.0f, 0.5f));
        // Sideways too: the start point keeps its x.
        mouse.drag({100, 20});
        mouse.release({100, 20});

        const auto& points = envelope().points;
        ASSERT_EQ(points.size(), 2);
        expectNear(points[0].centerPoint, {0.0f, 0.9f}, "start");
        expectNear(points[0].controlPointRight, {0.1f, 0.9f}, "start's handle");
        const float endLevel = oneShot ? 0.5f : 0.9f;
        expectNear(points[1].centerPoint, {1.0f, endLevel}, oneShot ? "one shot" : "loop");
        expectNear(points[1].controlPointLeft, {0.9f, endLevel}, "end's handle");
    }
}

TEST_F(EnvelopeEditorViewTest, DraggingAPointOutBelowDeletesItOnlyPastTwentyPixels)
{
    struct Case
    {
        float pointX;  // 0: the start point, which is never deleted
        int belowBottom;
        bool remains;
    };
    for (const auto& c : {Case{0.5f, 20, true}, Case{0.5f, 21, false}, Case{0.0f, 50, true}})
    {
        load(testcurves::make({{0.0f, 0.5f}, {0.5f, 0.5f}, {1.0f, 0.5f}}));
        const auto start = at(c.pointX, 0.5f);
        mouse.press(start);
        const juce::Point<int> below{start.x, view.viewHeight + c.belowBottom};
        mouse.drag(below);
        mouse.release(below);

        const auto what = "x " + std::to_string(c.pointX) + ", " + std::to_string(c.belowBottom) + " px below";
        ASSERT_EQ(envelope().points.size(), c.remains ? 3 : 2) << what;
        EXPECT_EQ(programPoints().size(), envelope().points.size()) << what;
        if (c.remains)
        {
            // Held at level 0 instead.
            const auto& point = c.pointX == 0.0f ? envelope().points[0] : envelope().points[1];
            expectNear(point.centerPoint, {c.pointX, 0.0f}, what);
        }
    }
}

TEST_F(EnvelopeEditorViewTest, ADoubleClickDeletesOnlyOrdinaryPointsAndOnEmptyGroundLeavesThePointsAsTheyWere)
{
    load(testcurves::make({{0.0f, 0.3f}, {0.7f, 0.6f}, {1.0f, 0.3f}}));
    const auto before = envelope().points;

    // Its first press adds a point, its second selects that point, and the double click deletes it.
    const juce::Point<int> ground{200, 30};
    mouse.click(ground);
    ASSERT_EQ(envelope().points.size(), 4);
    mouse.press(ground, 2);
    mouse.doubleClick(ground);
    mouse.release(ground);
    ASSERT_EQ(envelope().points.size(), 3);
    for (int i = 0; i < 3; ++i)
        expectNear(envelope().points[i].centerPoint, before[i].centerPoint, "point " + std::to_string(i));

    for (float x : {0.0f, 1.0f})
    {
        mouse.press(at(x, 0.3f), 2);
        mouse.doubleClick(at(x, 0.3f));
        EXPECT_EQ(envelope().points.size(), 3) << "end at " << x;
    }
    mouse.press(at(0.7f, 0.6f), 2);
    mouse.doubleClick(at(0.7f, 0.6f));
    EXPECT_EQ(envelope().points.size(), 2);
    EXPECT_EQ(programPoints().size(), 2);
}

TEST_F(EnvelopeEditorViewTest, LeavingTheViewClearsTheSelectionAndADragThenDoesNothing)
{
    load(testcurves::make({{0.0f, 0.5f}, {0.5f, 0.5f}, {1.0f, 0.5f}}));
    mouse.press(at(0.5f, 0.5f));
    mouse.release(at(0.5f, 0.5f));
    mouse.press(at(0.6f, 0.5f));  // grabs the right handle
    ASSERT_TRUE(envelope().points[1].isRightControlSelected);
    mouse.exit({600, 100});
    for (int i = 0; i < 3; ++i)
    {
        const auto& p = envelope().points[i];
        EXPECT_FALSE(p.isSelected || p.isLeftControlSelected || p.isRightControlSelected) << i;
    }

    envelope().rebuildLookupTable();
    programPoints().clear();
    mouse.drag({100, 10});
    EXPECT_FALSE(envelope().isDirty);
    EXPECT_TRUE(programPoints().isEmpty());
    expectNear(envelope().points[1].centerPoint, {0.5f, 0.5f}, "untouched");
}

TEST_F(EnvelopeEditorViewTest, TheTableIsRebuiltAboutASecondAfterTheLastDragStep)
{
    load(testcurves::make({{0.0f, 0.5f}, {0.5f, 0.5f}, {1.0f, 0.5f}}));
    mouse.press(at(0.5f, 0.5f));
    // Steps 300 ms apart for 1.5 s: the rebuild keeps being put off, so the voices read the points.
    for (int step = 1; step <= 5; ++step)
    {
        mouse.drag(at(0.5f, 0.5f + 0.05f * (float)step));
        juce::MessageManager::getInstance()->runDispatchLoopUntil(300);
        ASSERT_TRUE(envelope().isDirty) << "rebuilt during the drag, after step " << step;
    }
    mouse.release(at(0.5f, 0.75f));
    juce::MessageManager::getInstance()->runDispatchLoopUntil(500);
    EXPECT_TRUE(envelope().isDirty) << "rebuilt less than a second after the last step";
    juce::MessageManager::getInstance()->runDispatchLoopUntil(1000);
    EXPECT_FALSE(envelope().isDirty) << "not rebuilt a second after the last step";
    EXPECT_NEAR(envelope().getEnvelopeValue(0.5f), 0.75f, 1e-3f);
    expectNear(programPoints()[1].centerPoint, {0.5f, 0.75f}, "stored");
}

// The strength of a view pixel drawn over black: its red channel.
int redAt(const juce::Image& image, int x, int y) { return image.getPixelAt(x, y).getRed(); }

TEST_F(EnvelopeEditorViewTest, TheGridHasALinePerHalfBeatWithBarsBrightest)
{
    struct Case
    {
        float numerator, denominator, speed;
        int lines, bright, medium;
        std::vector<int> brightColumns;
    };
    // 4/4 at x1: 16 beats, 32 half beats; brightest every 16, medium every 4. 3/4: 24 half beats,
    // brightest every 9, medium every 3. At x32 a cycle is half a beat, so the bar's 4 beats mark it.
    const Case cases[] = {{4.0f, 4.0f, 1.0f, 31, 1, 6, {270}},
                          {3.0f, 4.0f, 1.0f, 23, 2, 5, {203, 405}},
                          {4.0f, 4.0f, 32.0f, 3, 0, 0, {}}};
    view.backgroundColour = juce::Colours::black;
    for (const auto& c : cases)
    {
        envelope().timeSigNumerator = c.numerator;
        envelope().timeSigDenominator = c.denominator;
        envelope().speedFactor = c.speed;
        const auto image = view.createComponentSnapshot(view.getLocalBounds());
        // A row that only the grid crosses (the curve, the points and the level lines lie lower).
        int lines = 0, bright = 0, medium = 0;
        std::vector<int> brightColumns;
        for (int x = 2; x < 538; ++x)
        {
            const int level = redAt(image, x, 20);
            lines += level > 20 ? 1 : 0;
            medium += level > 70 && level <= 120 ? 1 : 0;
            if (level > 120)
            {
                ++bright;
                brightColumns.push_back(x);
            }
        }
        const auto what = std::to_string((int)c.numerator) + "/" + std::to_string((int)c.denominator) + " x" +
                          std::to_string((int)c.speed);
        EXPECT_EQ(lines, c.lines) << what;
        EXPECT_EQ(bright, c.bright) << what;
        EXPECT_EQ(medium, c.medium) << what;
        EXPECT_EQ(brightColumns, c.brightColumns) << what;
    }
}

TEST_F(EnvelopeEditorViewTest, TheCurveIsDrawnThroughTheVoicesPathAndThePlayHeadWhereTheTimerSawIt)
{
    view.backgroundColour = juce::Colours::black;
    load(SplinePointList::makeDefault());
    // Column 138 holds no grid line; find the curve there.
    const auto curveRow = [this](const juce::Image& image)
    {
        for (int y = 2; y < 198; ++y)
        {
            // The curve is the one coloured thing there; everything else is grey.
            const auto p = image.getPixelAt(138, y);
            if (p.getGreen() > 140 && p.getGreen() > p.getRed() + 60)
                return y;
        }
        return -1;
    };
    EXPECT_NEAR(curveRow(view.createComponentSnapshot(view.getLocalBounds())), 100, 1);

    mouse.click({270, 20});
    const float level = envelope().getEnvelopeValue(138.0f / 540.0f);
    ASSERT_GT(level, 0.55f);  // the new point lifts the curve at once, before any rebuild
    EXPECT_NEAR(curveRow(view.createComponentSnapshot(view.getLocalBounds())), 200.0f * (1.0f - level), 1.5f);

    // The play-head, as the engine publishes it; drawn where the timer last saw it.
    envelope().position = 0.3f;  // column 162, between two grid lines
    const int before = redAt(view.createComponentSnapshot(view.getLocalBounds()), 162, 20);
    view.timerCallback();
    EXPECT_EQ(view.lastPosition, 0.3f);
    const auto image = view.createComponentSnapshot(view.getLocalBounds());
    EXPECT_LT(before, 10);
    EXPECT_GT(redAt(image, 162, 20), 50);
    EXPECT_LT(redAt(image, 158, 20), 10);
}

// A processor playing one note with the user envelope on both oscillators' pitch at full amount.
void prepareToPlayTheEnvelope(PluginProcessor& p)
{
    p.setRateAndBufferSizeDetails(44100.0, 441);
    p.prepareToPlay(44100.0, 441);
    juce::AudioBuffer<float> buffer(2, 441);
    juce::MidiBuffer none;
    p.processBlock(buffer, none);
    p.setParameter(P::voices, 1.0f);
    p.setParameter(P::envelopeeditordest1, 4.0f / 7.0f);  // "Osc1 & 2"
    p.setParameter(P::envelopeeditoramount, 1.0f);
    p.setParameter(P::envelopeeditorspeed, 1.0f);  // x32: a cycle of 11,025 samples at 120 bpm
    p.setParameter(P::amprelease, 0.0f);
    // A new voice count re-applies the program at the next block, which releases every voice: let
    // that happen before any note.
    p.processBlock(buffer, none);
    p.processBlock(buffer, none);
}

juce::AudioBuffer<float> render(PluginProcessor& p, const juce::MidiBuffer& midi)
{
    juce::AudioBuffer<float> buffer(2, 441);
    buffer.clear();
    auto events = midi;
    p.processBlock(buffer, events);
    return buffer;
}

juce::MidiBuffer noteOn(int note)
{
    juce::MidiBuffer midi;
    midi.addEvent(juce::MidiMessage::noteOn(1, note, (juce::uint8)100), 0);
    return midi;
}

TEST_F(EnvelopeEditorViewTest, APointAddedWhileANotePlaysIsHeardInTheNextBlockAndStoredInTheState)
{
    PluginProcessor untouched;
    for (auto* p : {&processor, &untouched})
    {
        prepareToPlayTheEnvelope(*p);
        render(*p, noteOn(57));
        for (int block = 0; block < 4; ++block)
            render(*p, {});
    }
    mouse.click({270, 10});

    const auto heard = render(processor, {});
    const auto reference = render(untouched, {});
    double difference = 0.0, level = 0.0;
    for (int i = 0; i < heard.getNumSamples(); ++i)
    {
        difference += std::abs(heard.getSample(0, i) - reference.getSample(0, i));
        level += std::abs(reference.getSample(0, i));
    }
    EXPECT_GT(level, 1.0);
    EXPECT_GT(difference, 0.2 * level);

    juce::MemoryBlock chunk;
    processor.getStateInformation(chunk);
    const auto state = juce::AudioProcessor::getXmlFromBinary(chunk.getData(), (int)chunk.getSize());
    ASSERT_NE(state, nullptr);
    const auto* points = state->getChildByName("programs")->getFirstChildElement()->getChildByName("splinePoints");
    ASSERT_EQ(points->getNumChildElements(), 3);
    EXPECT_NEAR(points->getChildElement(1)->getDoubleAttribute("centerPointX"), 0.5, 1e-6);
    EXPECT_NEAR(points->getChildElement(1)->getDoubleAttribute("centerPointY"), 0.95, 1e-6);
}

TEST_F(EnvelopeEditorViewTest, ThePlayHeadFollowsTheMostRecentlyStartedSoundingVoice)
{
    prepareToPlayTheEnvelope(processor);
    constexpr float kCycle = 11025.0f;
    const auto position = [this] { return envelope().position.load(); };

    render(processor, noteOn(57));
    for (int block = 1; block < 10; ++block)
        render(processor, {});
    // The phase steps once per sample, the first step with the note's first sample.
    EXPECT_NEAR(position(), 4410.0f / kCycle, 2.0f / kCycle);

    render(processor, noteOn(64));
    render(processor, {});
    EXPECT_NEAR(position(), 882.0f / kCycle, 2.0f / kCycle);

    // The newer note stops; the older one, still sounding, takes the play-head back.
    juce::MidiBuffer release;
    release.addEvent(juce::MidiMessage::noteOff(1, 64), 0);
    render(processor, release);
    for (int block = 0; block < 4; ++block)
        render(processor, {});
    EXPECT_NEAR(position(), std::fmod(17.0f * 441.0f, kCycle) / kCycle, 2.0f / kCycle);
    view.timerCallback();
    EXPECT_EQ(view.lastPosition, position());

    juce::MidiBuffer allOff;
    allOff.addEvent(juce::MidiMessage::allNotesOff(1), 0);
    render(processor, allOff);
    for (int block = 0; block < 4; ++block)
        render(processor, {});
    EXPECT_EQ(position(), 0.0f);
}

TEST_F(EnvelopeEditorViewTest, EditingWhileTheAudioThreadPlaysNeitherBlocksNorAllocatesThere)
{
    prepareToPlayTheEnvelope(processor);
    render(processor, noteOn(57));
    std::atomic<bool> running{true};
    std::atomic<int> blocks{0}, heapTraffic{0};
    std::thread audio(
        [&]
        {
            juce::AudioBuffer<float> buffer(2, 441);
            juce::MidiBuffer none;
            while (running)
            {
                const ScopedHeapCount heap;
                processor.processBlock(buffer, none);
                heapTraffic += heap.count();
                ++blocks;
            }
        });

    for (int i = 0; i < 100; ++i)
    {
        const juce::Point<int> ground{20 + (i * 37) % 500, 20 + (i * 53) % 160};
        mouse.click(ground);
        mouse.press(ground);
        mouse.drag(ground.translated(7, -5));
        mouse.release(ground.translated(7, -5));
        if (i % 3 == 0)
        {
            mouse.press(ground.translated(7, -5), 2);
            mouse.doubleClick(ground.translated(7, -5));
        }
        envelope().rebuildIfDirty();
        (void)view.createComponentSnapshot(view.getLocalBounds());
    }
    running = false;
    audio.join();
    EXPECT_GT(blocks.load(), 10);
    EXPECT_EQ(heapTraffic.load(), 0);
    EXPECT_EQ(programPoints().size(), envelope().points.size());
}
}  // namespace
