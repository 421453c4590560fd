// What the window costs on the message thread: opening it (construction with the pictures decoded,
// plus the first paint of the whole window), a refresh tick while the host automates a parameter
// (the refresh and the full repaint it asks for), and a tick with nothing changed.
#include "editor/PluginEditor.h"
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
