// Cost of one oscillator sample for each waveform, at a middle note and a high one (more discontinuities).
#include "engine/Osc.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr float sampleRate = 44100.0f;

// Each iteration times one osc.process call at a fixed pitch; the first argument picks the
// waveform, the second the note.
void oscSample(benchmark::State& state)
{
    Osc osc(sampleRate, nullptr);
    osc.waveform = static_cast<int>(state.range(0));
    const float pitch = static_cast<float>(state.range(1));
    for (auto _ : state)
        benchmark::DoNotOptimize(osc.process(pitch));
    // Any waveform value other than the four named ones is labelled "noise".
    state.SetLabel(osc.waveform == OscWaveform::saw        ? "saw"
                   : osc.waveform == OscWaveform::pulse    ? "pulse"
                   : osc.waveform == OscWaveform::triangle ? "triangle"
                   : osc.waveform == OscWaveform::sine     ? "sine"
                                                           : "noise");
}
}  // namespace

// ArgsProduct runs every waveform at both notes: five waveforms times two pitches makes ten cases.
BENCHMARK(oscSample)
    ->ArgNames({"waveform", "pitch"})
    ->ArgsProduct({{OscWaveform::saw, OscWaveform::pulse, OscWaveform::triangle, OscWaveform::sine, OscWaveform::noise},
                   {60, 96}});

BENCHMARK_MAIN();
