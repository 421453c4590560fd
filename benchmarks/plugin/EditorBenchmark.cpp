// What the window costs on the message thread: opening it (construction with the pictures decoded,
// plus the first paint of the whole window), a refresh tick while the host automates a parameter
// (the refresh and the full repaint it asks for), a tick with nothing changed, and the envelope
// view's ticks while its curve is edited and while the play-head moves.
#include "editor/PluginEditor.h"
#include "engine/SynthEngine.h"
#include "processor/PluginProcessor.h"

#include <benchmark/benchmark.h>

namespace
{
namespace P = ParameterIndex;

void paintWholeWindow(PluginEditor& editor)
{
    auto image = editor.createComponentSnapshot(editor.getLocalBounds());
    benchmark::DoNotOptimize(image.getPixelData());
}

void openEditor(benchmark::State& state, bool picturesCached)
{
    PluginProcessor processor;
    for (auto _ : state)
    {
        if (!picturesCached)
            juce::ImageCache::releaseUnusedImages();
        PluginEditor editor(processor);
        paintWholeWindow(editor);
    }
}

void openEditorDecodingPictures(benchmark::State& state) { openEditor(state, false); }
void openEditorWithPicturesCached(benchmark::State& state) { openEditor(state, true); }
BENCHMARK(openEditorDecodingPictures)->Unit(benchmark::kMillisecond);
BENCHMARK(openEditorWithPicturesCached)->Unit(benchmark::kMillisecond);

// One 20 ms tick while a parameter keeps changing: refresh, then the repaint of the whole window.
// Fifty of these make a second of automation.
void refreshTickDuringAutomation(benchmark::State& state)
{
    PluginProcessor processor;
    PluginEditor editor(processor);
    int n = 0;
    for (auto _ : state)
    {
        processor.setParameter(P::cutoff, (float)(n++ % 100) / 100.0f);
        editor.timerCallback();
        paintWholeWindow(editor);
    }
}
BENCHMARK(refreshTickDuringAutomation)->Unit(benchmark::kMillisecond);

// The envelope editor open, on a curve with a few points.
struct EnvelopeWindow
{
    EnvelopeWindow()
    {
        const float open[] = {1.0f, 0.0f, 1.0f, 0.0f};
        for (int k = 0; k < 4; ++k)
            processor.setParameter(P::tab1open + k, open[k]);
        editor = std::make_unique<PluginEditor>(processor);
        SplinePointList points;
        for (const auto& [x, y] : {std::pair{0.0f, 0.5f}, {0.2f, 0.9f}, {0.45f, 0.1f}, {0.7f, 0.6f}, {1.0f, 0.5f}})
            points.add(x, y);
        points[0].isStartPoint = true;
        points[4].isEndPoint = true;
        points.linkEnds();
        envelope().loadProgramPoints(points);
        area = editor->getLocalArea(editor->envelopeView, editor->envelopeView->getLocalBounds());
        paintArea();
    }
    EnvelopeEditor& envelope() { return *processor.engine->envelope; }
    // What the window draws after the view asked for a repaint: the view's area, through the tab's
    // and the column's image caches, as the window's own paint does.
    void paintArea()
    {
        auto image = editor->createComponentSnapshot(area);
        benchmark::DoNotOptimize(image.getPixelData());
    }

    PluginProcessor processor;
    std::unique_ptr<PluginEditor> editor;
    juce::Rectangle<int> area;
};

// One 20 ms tick while the curve is being edited: the envelope stays dirty, so the view repaints
// whole every tick and draws the curve straight from the points.
void envelopeViewTickWhileDirty(benchmark::State& state)
{
    EnvelopeWindow window;
    for (auto _ : state)
    {
        window.envelope().isDirty = true;
        window.editor->envelopeView->timerCallback();
        window.paintArea();
    }
}
BENCHMARK(envelopeViewTickWhileDirty)->Unit(benchmark::kMillisecond);

// One tick while a note plays: only the play-head moved, so only its old and new strips are drawn.
void envelopeViewTickWhilePlaying(benchmark::State& state)
{
    EnvelopeWindow window;
    window.envelope().rebuildLookupTable();
    int n = 0;
    for (auto _ : state)
    {
        window.envelope().position = (float)(n++ % 50) / 50.0f;
        window.editor->envelopeView->timerCallback();
        window.paintArea();
    }
}
BENCHMARK(envelopeViewTickWhilePlaying)->Unit(benchmark::kMillisecond);

void idleTick(benchmark::State& state)
{
    PluginProcessor processor;
    PluginEditor editor(processor);
    editor.timerCallback();
    for (auto _ : state)
        editor.timerCallback();
}
BENCHMARK(idleTick)->Unit(benchmark::kNanosecond);
}  // namespace

int main(int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
