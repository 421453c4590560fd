// A long run of ZEM-Quorveline.so through its VST2 entry point, as a session that plays for hours:
// the heaviest factory programs in turn, six-note chords, host automation at every block, and
// silent stretches where every tail decays to nothing (where denormals would appear). Prints its
// figures and fails when the output is not finite, leaves its bound, when the time per block does
// not stay flat or when the process's memory grows.
//
//   SoakRun [--seconds 3600] [--programs 4] [--rate 44100] [--block 256]
//
// scripts/soak.sh builds it and runs an hour of audio.
#include "tools/host/HostedPlugin.h"

#include <juce_events/juce_events.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <numeric>
#include <string>
#include <vector>

namespace
{
const juce::String kPlugin{QUORVELINE_PLUGIN_BINARY};
// The bound the hostile-host tests hold the output to (tests/plugin/HostileHostTest.cpp says why).
constexpr float kOutputBound = 2048.0f;
// Time per block counts as flat while no minute's mean exceeds the median minute's by this factor;
// a denormal slowdown multiplies the cost of the affected stretches by ten or more.
constexpr double kFlatFactor = 1.5;
// What the process may grow by over the run: allocator noise, not a leak of a block's worth per block.
constexpr double kAllowedGrowthMb = 8.0;

// The rendering thread's own CPU time: other processes on the machine do not count against a block,
// so a slowdown of the plug-in's own shows however busy the machine is.
double threadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return (double)t.tv_sec + (double)t.tv_nsec * 1e-9;
}

double residentMegabytes()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return (double)resident * (double)sysconf(_SC_PAGESIZE) / (1024.0 * 1024.0);
}

struct Options
{
    double seconds = 3600.0;
    int programs = 4;
    double rate = 44100.0;
    int block = 256;
};

Options parse(int argc, char** argv)
{
    Options o;
    for (int i = 1; i + 1 < argc; i += 2)
    {
        const std::string key = argv[i];
        const double value = std::atof(argv[i + 1]);
        if (key == "--seconds")
            o.seconds = value;
        else if (key == "--programs")
            o.programs = std::max(1, (int)value);
        else if (key == "--rate")
            o.rate = value;
        else if (key == "--block")
            o.block = std::max(1, (int)value);
    }
    return o;
}

void chord(juce::MidiBuffer& midi, int root, bool on)
{
    for (const int interval : {0, 7, 12, 16, 19, 24})
        midi.addEvent(on ? juce::MidiMessage::noteOn(1, root + interval, (juce::uint8)110)
                         : juce::MidiMessage::noteOff(1, root + interval),
                      0);
}

// The CPU cost of each factory program for a held six-note chord, to find the heaviest.
std::vector<int> heaviestPrograms(HostedPlugin& plugin, const Options& o)
{
    auto& instance = *plugin.instance;
    juce::AudioBuffer<float> buffer(2, o.block);
    std::vector<std::pair<double, int>> costs;
    for (int program = 0; program < instance.getNumPrograms(); ++program)
    {
        instance.setCurrentProgram(program);
        juce::MidiBuffer midi;
        chord(midi, 45, true);
        const double start = threadCpuSeconds();
        for (int done = 0; done < (int)(0.5 * o.rate); done += o.block)
        {
            instance.processBlock(buffer, midi);
            midi.clear();
        }
        costs.push_back({threadCpuSeconds() - start, program});
        chord(midi, 45, false);
        instance.processBlock(buffer, midi);
    }
    std::sort(costs.rbegin(), costs.rend());
    std::vector<int> heaviest;
    for (int i = 0; i < o.programs && i < (int)costs.size(); ++i)
        heaviest.push_back(costs[(size_t)i].second);
    return heaviest;
}
}  // namespace

int main(int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    const auto o = parse(argc, argv);
    HostedPlugin plugin(kPlugin, o.rate, o.block);
    if (!plugin.isLoaded())
    {
        std::fprintf(stderr, "cannot load %s: %s\n", kPlugin.toRawUTF8(), plugin.error.toRawUTF8());
        return 2;
    }
    auto& instance = *plugin.instance;
    instance.setNonRealtime(false);
    instance.prepareToPlay(o.rate, o.block);

    const auto programs = heaviestPrograms(plugin, o);
    std::printf("heaviest programs:");
    for (const int p : programs)
        std::printf(" %d (%s)", p, instance.getProgramName(p).toRawUTF8());
    std::printf("\n");

    // Automated parameters: cutoff, resonance, LFO 1 rate and amount, filter envelope amount,
    // delay time, reverb mix, master volume; each sweeps at its own speed.
    const int automated[] = {3, 4, 28, 30, 6, 83, 60, 1};
    auto& parameters = instance.getParameters();

    const int blocksPerMinute = (int)(60.0 * o.rate) / o.block;
    const long totalBlocks = (long)(o.seconds * o.rate) / o.block;
    juce::AudioBuffer<float> buffer(2, o.block);
    juce::MidiBuffer midi;
    midi.ensureSize(1024);

    // CPU time of each block, in memory touched before the run so that filling it is no growth.
    std::vector<double> blockSeconds((size_t)totalBlocks, 0.0);
    double worstWallSeconds = 0.0;
    long worstBlock = 0;
    std::vector<double> minuteMeans;
    // Where denormals would show: the tails after the release, against the blocks that sound.
    double tailSeconds = 0.0, soundingSeconds = 0.0;
    long tailBlocks = 0, soundingBlockCount = 0;
    long nonFinite = 0;
    float peak = 0.0f;
    const double memoryAtStart = residentMegabytes();
    double memoryAfterFirstMinute = memoryAtStart, memoryMax = memoryAtStart;

    // A phrase of 30 s per program: chords change every 2 s for 25 s, then 5 s of silence.
    const int phraseBlocks = (int)(30.0 * o.rate) / o.block;
    const int chordBlocks = (int)(2.0 * o.rate) / o.block;
    const int soundingBlocks = (int)(25.0 * o.rate) / o.block;
    const int tailStartBlocks = (int)(1.0 * o.rate) / o.block;
    int root = 40;
    for (long block = 0; block < totalBlocks; ++block)
    {
        const int inPhrase = (int)(block % phraseBlocks);
        midi.clear();
        if (inPhrase == 0)
        {
            instance.setCurrentProgram(programs[(size_t)(block / phraseBlocks) % programs.size()]);
            // Pitch wheel back to the middle after the last phrase's bends.
            midi.addEvent(juce::MidiMessage::pitchWheel(1, 8192), 0);
        }
        if (inPhrase < soundingBlocks && inPhrase % chordBlocks == 0)
        {
            chord(midi, root, false);
            root = 36 + (root + 5 - 36) % 24;
            chord(midi, root, true);
        }
        if (inPhrase == soundingBlocks)
            midi.addEvent(juce::MidiMessage::allNotesOff(1), 0);
        if (inPhrase < soundingBlocks && block % 8 == 0)
            midi.addEvent(juce::MidiMessage::pitchWheel(1, 8192 + (int)(3000.0 * std::sin((double)block * 0.01))), 0);
        for (size_t k = 0; k < std::size(automated); ++k)
        {
            const double phase = (double)block * (0.0007 + 0.0003 * (double)k);
            // Around the program's own sound: the volume only dips, the others swing widely.
            const float value =
                automated[k] == 1 ? 0.35f + 0.05f * (float)std::sin(phase) : 0.5f + 0.45f * (float)std::sin(phase);
            parameters[automated[k]]->setValueNotifyingHost(value);
        }

        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = threadCpuSeconds();
        instance.processBlock(buffer, midi);
        auto& seconds = blockSeconds[(size_t)block];
        seconds = threadCpuSeconds() - cpuStart;
        if (seconds > blockSeconds[(size_t)worstBlock])
            worstBlock = block;
        worstWallSeconds =
            std::max(worstWallSeconds, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (inPhrase >= soundingBlocks + tailStartBlocks)
        {
            tailSeconds += seconds;
            ++tailBlocks;
        }
        else if (inPhrase < soundingBlocks)
        {
            soundingSeconds += seconds;
            ++soundingBlockCount;
        }

        for (int ch = 0; ch < 2; ++ch)
        {
            const float* x = buffer.getReadPointer(ch);
            for (int i = 0; i < o.block; ++i)
            {
                if (!std::isfinite(x[i]))
                    ++nonFinite;
                else
                    peak = std::max(peak, std::abs(x[i]));
            }
        }

        if ((block + 1) % blocksPerMinute == 0)
        {
            const auto end = blockSeconds.begin() + block + 1;
            minuteMeans.push_back(std::accumulate(end - blocksPerMinute, end, 0.0) / blocksPerMinute);
            const double memory = residentMegabytes();
            memoryMax = std::max(memoryMax, memory);
            if (minuteMeans.size() == 1)
                memoryAfterFirstMinute = memory;
        }
    }
    const double memoryAtEnd = residentMegabytes();

    auto sorted = blockSeconds;
    std::sort(sorted.begin(), sorted.end());
    const auto quantile = [&sorted](double q)
    { return sorted.empty() ? 0.0 : sorted[(size_t)(q * (double)(sorted.size() - 1))]; };
    auto sortedMinutes = minuteMeans;
    std::sort(sortedMinutes.begin(), sortedMinutes.end());
    const double medianMinute = sortedMinutes.empty() ? 0.0 : sortedMinutes[sortedMinutes.size() / 2];
    const double worstMinute = sortedMinutes.empty() ? 0.0 : sortedMinutes.back();
    const double blockBudget = (double)o.block / o.rate;

    std::printf("audio rendered        %.0f s (%ld blocks of %d at %.0f Hz)\n", (double)totalBlocks * o.block / o.rate,
                totalBlocks, o.block, o.rate);
    std::printf("CPU time per block    median %.1f us, 99th %.1f us, 99.9th %.1f us, worst %.1f us (budget %.0f us)\n",
                quantile(0.5) * 1e6, quantile(0.99) * 1e6, quantile(0.999) * 1e6, sorted.back() * 1e6,
                blockBudget * 1e6);
    std::printf("worst block           %ld, %.2f s into its program's phrase\n", worstBlock,
                (double)(worstBlock % phraseBlocks) * o.block / o.rate);
    std::printf("wall time per block   worst %.1f us (the machine's other work included)\n", worstWallSeconds * 1e6);
    std::printf("CPU minute means      median %.1f us, worst %.1f us (%.2f x), first %.1f us, last %.1f us\n",
                medianMinute * 1e6, worstMinute * 1e6, medianMinute > 0 ? worstMinute / medianMinute : 0.0,
                minuteMeans.empty() ? 0.0 : minuteMeans.front() * 1e6,
                minuteMeans.empty() ? 0.0 : minuteMeans.back() * 1e6);
    const double tailMean = tailBlocks > 0 ? tailSeconds / (double)tailBlocks : 0.0;
    const double soundingMean = soundingBlockCount > 0 ? soundingSeconds / (double)soundingBlockCount : 0.0;
    std::printf("decaying tails        %.1f us per block, against %.1f us while sounding\n", tailMean * 1e6,
                soundingMean * 1e6);
    std::printf("output                peak %.3f, %ld non-finite samples (bound %.0f)\n", (double)peak, nonFinite,
                (double)kOutputBound);
    std::printf("resident memory       start %.1f MB, after the first minute %.1f MB, max %.1f MB, end %.1f MB\n",
                memoryAtStart, memoryAfterFirstMinute, memoryMax, memoryAtEnd);

    bool ok = true;
    const auto check = [&ok](bool condition, const char* what)
    {
        if (!condition)
        {
            std::printf("FAILED: %s\n", what);
            ok = false;
        }
    };
    check(nonFinite == 0, "every sample finite");
    check(peak <= kOutputBound, "output within its bound");
    check(peak > 0.01f, "the programs sounded");
    check(worstMinute <= kFlatFactor * medianMinute, "time per block flat from minute to minute");
    check(tailMean <= kFlatFactor * soundingMean, "decaying tails no slower than sound (no denormals)");
    check(memoryAtEnd - memoryAfterFirstMinute <= kAllowedGrowthMb, "no memory growth after the first minute");
    std::printf(ok ? "soak passed\n" : "soak FAILED\n");
    instance.releaseResources();
    return ok ? 0 : 1;
}
