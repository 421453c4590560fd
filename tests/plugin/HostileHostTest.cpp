// ZEM-Quorveline.so under hosts that break the rules, through the bare VST2 host (JUCE's hosting
// layer would tidy up most of this before it reached the plug-in): block sizes that change every
// block, sample rates switched between blocks, processing outside resume, odd channel counts, wild
// automation, MIDI floods, program changes every block and state restores from another thread. The
// output must stay finite and within kOutputBound, nothing may hang or crash, and whatever the
// plug-in went through, its next saved state must restore into a fresh instance.
#include "processor/ParameterTable.h"
#include "tests/plugin/RawVstHost.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <limits>
#include <thread>
#include <vector>

namespace
{
namespace P = ParameterIndex;
using namespace rawvst;

const std::string kPluginPath{QUORVELINE_PLUGIN_BINARY};

// The loudest the parameters allow (master volume at +26 dB on six resonant, driven voices, full
// delay feedback and reverb) peaks at about 730 and settles near 40, since the filters and the delay
// saturate; 2048 (+66 dBFS) leaves room above that while still catching a path that runs away.
constexpr float kOutputBound = 2048.0f;

// Tracks the worst of everything a test rendered.
struct OutputWatch
{
    long long nonFinite = 0;
    float peak = 0.0f;

    void take(const float* x, int frames)
    {
        for (int i = 0; i < frames; ++i)
        {
            if (!std::isfinite(x[i]))
                ++nonFinite;
            else
                peak = std::max(peak, std::abs(x[i]));
        }
    }
    void take(const std::vector<float>& x) { take(x.data(), (int)x.size()); }

    void expectSane(const char* what) const
    {
        std::printf("[ figures  ] %s: peak %.3f, %lld non-finite samples\n", what, (double)peak, nonFinite);
        EXPECT_EQ(nonFinite, 0) << what;
        EXPECT_LE(peak, kOutputBound) << what;
    }
};

// Renders one block into the host's own two channels and watches them, without keeping them.
void renderBlock(Host& host, int frames, OutputWatch& watch)
{
    host.process(frames);
    watch.take(host.left.data() + host.left.size() - frames, frames);
    watch.take(host.right.data() + host.right.size() - frames, frames);
    if (host.left.size() > (1u << 20))
    {
        host.left.clear();
        host.right.clear();
    }
}

// A chord that changes with `step`, so every test has voices starting and stopping.
std::vector<MidiAt> chordFor(int step, int frames)
{
    const int root = 36 + step * 7 % 36;
    const int last = std::max(0, frames - 1);
    if (step % 2 == 0)
        return {noteOn(0, root), noteOn(last / 3, root + 7), noteOn(last, root + 12)};
    return {noteOff(0, root - 7 + (step * 7 % 36 < 7 ? 36 : 0)), noteOff(last / 2, root + 5), noteOff(last, root)};
}

// Nothing lost: the state the plug-in saves now is a document that a fresh instance takes and
// saves back byte for byte.
void expectStateSurvives(Host& host)
{
    const auto chunk = host.getChunk();
    ASSERT_GT(chunk.size(), 8u);
    EXPECT_EQ(std::string(chunk.data(), 4), "VC2!");
    Host fresh(kPluginPath);
    ASSERT_TRUE(fresh.isLoaded());
    fresh.setChunk(chunk);
    EXPECT_TRUE(fresh.getChunk() == chunk);
}

// Settings that make a program loud and long: resonance, drive, delay feedback, reverb.
void makeItLoud(Host& host)
{
    for (const auto& [index, value] : std::vector<std::pair<int, float>>{{P::volume, 1.0f},
                                                                         {P::resonance, 1.0f},
                                                                         {P::filterdrive, 1.0f},
                                                                         {P::cutoff, 0.6f},
                                                                         {P::osc2volume, 1.0f},
                                                                         {P::voices, 1.0f},
                                                                         {P::delaywet, 1.0f},
                                                                         {P::delayfeedback, 1.0f},
                                                                         {P::reverbwet, 1.0f},
                                                                         {P::reverbdecay, 1.0f},
                                                                         {P::chorus1enable, 1.0f},
                                                                         {P::chorus2enable, 1.0f}})
        host.setParameter(index, value);
}
}  // namespace

// ---------------------------------------------------------------------------------------------------
// Block sizes and sample rates

TEST(HostileHost, BlockSizesFromOneTo8192ChangingEveryBlock)
{
    Host host(kPluginPath);
    ASSERT_TRUE(host.isLoaded());
    host.start(44100.0f, 512);  // declares 512, then sends anything from 1 to 8192
    makeItLoud(host);
    OutputWatch watch;
    unsigned seed = 7;
    int frames = 0;
    for (int block = 0; frames < 44100 * 20; ++block)
    {
        seed = seed * 1664525u + 1013904223u;
        // Every size from 1 to 8192 is as likely, and the ends come up on their own.
        const int size = block % 50 == 0 ? 8192 : (block % 50 == 1 ? 1 : 1 + (int)((seed >> 8) % 8192));
        if (block % 5 == 0)
            host.sendMidi(chordFor(block / 5, size));
        renderBlock(host, size, watch);
        frames += size;
    }
    EXPECT_GT(watch.peak, 0.05f);
    watch.expectSane("block sizes 1..8192");
    expectStateSurvives(host);
}

TEST(HostileHost, SampleRatesFrom8kTo384kSwitchedBetweenBlocks)
{
    const float rates[] = {8000.0f,   384000.0f, 11025.0f, 192000.0f, 22050.0f,
                           176400.0f, 44100.0f,  96000.0f, 48000.0f,  88200.0f};
    // With a suspend and resume around each switch (the engine is built again for the new rate), and
    // without (a host that only tells the rate: it takes effect at the next resume).
    for (const bool resumeAroundSwitch : {true, false})
    {
        SCOPED_TRACE(resumeAroundSwitch ? "suspend, rate, resume" : "rate only");
        Host host(kPluginPath);
        ASSERT_TRUE(host.isLoaded());
        host.start(44100.0f, 256);
        makeItLoud(host);
        OutputWatch watch;
        for (int block = 0; block < 600; ++block)
        {
            const float rate = rates[block % 10];
            if (resumeAroundSwitch)
                host.suspend();
            host.dispatch(Vst2::effSetSampleRate, 0, 0, nullptr, rate);
            if (resumeAroundSwitch)
                host.resume();
            if (block % 3 == 0)
                host.sendMidi(chordFor(block / 3, 256));
            renderBlock(host, 256, watch);
        }
        EXPECT_GT(watch.peak, 0.01f);
        watch.expectSane(resumeAroundSwitch ? "rates switched with resume" : "rates switched without resume");
        // The last rate holds for a while: notes sound at it.
        host.suspend();
        host.dispatch(Vst2::effSetSampleRate, 0, 0, nullptr, 384000.0f);
        host.resume();
        host.sendMidi({noteOn(0, 60)});
        OutputWatch settled;
        for (int block = 0; block < 400; ++block)
            renderBlock(host, 960, settled);
        EXPECT_GT(settled.peak, 0.05f);
        settled.expectSane("384 kHz after the switches");
        expectStateSurvives(host);
    }
}

TEST(HostileHost, ProcessingBeforeResumeAndAfterSuspend)
{
    // Before any resume, after a suspend, and after a suspend that follows a never-resumed start.
    Host host(kPluginPath);
    ASSERT_TRUE(host.isLoaded());
    OutputWatch watch;
    host.sendMidi({noteOn(0, 57)});
    for (int block = 0; block < 50; ++block)
        renderBlock(host, 512, watch);
    EXPECT_GT(watch.peak, 0.05f);

    host.suspend();
    host.sendMidi({noteOn(0, 60)});
    for (int block = 0; block < 50; ++block)
    {
        if (block % 10 == 5)
            host.sendMidi(chordFor(block, 512));
        renderBlock(host, 512, watch);
    }
    host.resume();
    host.sendMidi({noteOn(0, 64)});
    OutputWatch resumed;
    for (int block = 0; block < 50; ++block)
        renderBlock(host, 512, resumed);
    EXPECT_GT(resumed.peak, 0.05f);

    // Suspended twice in a row, resumed twice in a row.
    host.suspend();
    host.suspend();
    renderBlock(host, 64, watch);
    host.resume();
    host.resume();
    for (int block = 0; block < 20; ++block)
        renderBlock(host, 512, resumed);
    watch.expectSane("outside resume");
    resumed.expectSane("after resume");
    expectStateSurvives(host);
}

TEST(HostileHost, ZeroOneAndThreeOutputChannels)
{
    Host host(kPluginPath);
    ASSERT_TRUE(host.isLoaded());
    host.start(44100.0f, 256);
    makeItLoud(host);
    OutputWatch watch;
    constexpr int frames = 2048;  // larger than the block size the host declared
    std::vector<float> a(frames), b(frames), c(frames), in(frames, 0.5f);

    struct Layout
    {
        const char* what;
        std::vector<float*> inputs, outputs;
        bool nullArrays;
    };
    const Layout layouts[] = {
        {"no channel arrays at all", {}, {}, true},
        {"null channel pointers", {nullptr, nullptr}, {nullptr, nullptr}, false},
        {"one channel, the second null", {in.data(), nullptr}, {a.data(), nullptr}, false},
        {"one channel given twice", {a.data(), a.data()}, {a.data(), a.data()}, false},
        {"three channels", {in.data(), in.data(), in.data()}, {a.data(), b.data(), c.data()}, false},
        {"two channels in place", {a.data(), b.data()}, {a.data(), b.data()}, false},
    };
    for (int round = 0; round < 60; ++round)
    {
        const auto& layout = layouts[round % 6];
        SCOPED_TRACE(layout.what);
        if (round % 4 == 0)
            host.sendMidi(chordFor(round / 4, frames));
        std::fill(a.begin(), a.end(), 0.25f);
        std::fill(b.begin(), b.end(), 0.25f);
        std::fill(c.begin(), c.end(), 0.25f);
        auto inputs = layout.inputs;
        auto outputs = layout.outputs;
        host.effect->processReplacing(host.effect, layout.nullArrays ? nullptr : inputs.data(),
                                      layout.nullArrays ? nullptr : outputs.data(), frames);
        for (auto* channel : layout.outputs)
            if (channel != nullptr)
                watch.take(channel, frames);
    }
    watch.expectSane("odd channel counts");
    // The plug-in still plays normally afterwards.
    OutputWatch after;
    host.sendMidi({noteOn(0, 50)});
    for (int block = 0; block < 40; ++block)
        renderBlock(host, 256, after);
    EXPECT_GT(after.peak, 0.05f);
    after.expectSane("two channels after the odd ones");
    expectStateSurvives(host);
}

// ---------------------------------------------------------------------------------------------------
// Wild automation, MIDI floods, program changes

TEST(HostileHost, WildValuesToEveryParameterEveryBlockForAMinute)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float wild[] = {std::numeric_limits<float>::quiet_NaN(),
                          -std::numeric_limits<float>::quiet_NaN(),
                          std::numeric_limits<float>::signaling_NaN(),
                          inf,
                          -inf,
                          1.0e30f,
                          -1.0e30f,
                          1.0e-40f,
                          -1.0e-40f,
                          std::numeric_limits<float>::denorm_min(),
                          std::numeric_limits<float>::max(),
                          -0.0f};
    constexpr int numWild = (int)(sizeof(wild) / sizeof(wild[0]));
    constexpr float rate = 44100.0f;
    constexpr int blockSize = 256;
    Host host(kPluginPath);
    ASSERT_TRUE(host.isLoaded());
    host.start(rate, blockSize);
    OutputWatch watch;
    const int blocks = (int)(60.0f * rate) / blockSize;
    for (int block = 0; block < blocks; ++block)
    {
        for (int index = 0; index < kNumParameters; ++index)
            host.setParameter(index, wild[(block + index) % numWild]);
        if (block % 8 == 0)
            host.sendMidi(chordFor(block / 8, blockSize));
        renderBlock(host, blockSize, watch);
    }
    watch.expectSane("wild values for a minute");
    expectStateSurvives(host);
}

TEST(HostileHost, MidiFloods)
{
    constexpr int blockSize = 1024;
    Host host(kPluginPath);
    ASSERT_TRUE(host.isLoaded());
    host.start(48000.0f, blockSize);
    makeItLoud(host);
    OutputWatch watch;

    // Every note on every channel in one block, then every note-off in the next.
    for (const unsigned char status : {0x90, 0x80})
    {
        std::vector<MidiAt> all;
        for (int channel = 0; channel < 16; ++channel)
            for (int note = 0; note < 128; ++note)
                all.push_back(
                    {(channel * 128 + note) % blockSize, (unsigned char)(status | channel), (unsigned char)note, 127});
        host.sendMidi(all);
        renderBlock(host, blockSize, watch);
    }

    // The pitch wheel at every sample, swinging end to end, under a held chord.
    host.sendMidi({noteOn(0, 48), noteOn(0, 55), noteOn(0, 60)});
    for (int block = 0; block < 100; ++block)
    {
        std::vector<MidiAt> wheel;
        for (int i = 0; i < blockSize; ++i)
        {
            const int value = (block * blockSize + i) * 97 % 16384;
            wheel.push_back(
                {i, (unsigned char)(0xe0 | (i & 15)), (unsigned char)(value & 127), (unsigned char)(value >> 7)});
        }
        host.sendMidi(wheel);
        renderBlock(host, blockSize, watch);
    }

    // Every controller with every value, and 64 kB of system exclusive, in one block each.
    std::vector<MidiAt> controllers;
    for (int controller = 0; controller < 128; ++controller)
        for (int value = 0; value < 128; value += 9)
            controllers.push_back({controller * 8 % blockSize, 0xb3, (unsigned char)controller, (unsigned char)value});
    host.sendMidi(controllers);
    renderBlock(host, blockSize, watch);

    std::vector<char> sysexBytes(65536, 0x55);
    sysexBytes.front() = (char)0xf0;
    sysexBytes.back() = (char)0xf7;
    Vst2::VstMidiSysexEvent sysex{};
    sysex.type = Vst2::kVstSysExType;
    sysex.byteSize = (Vst2::VstInt32)sizeof(sysex);
    sysex.deltaFrames = 10;
    sysex.dumpBytes = (Vst2::VstInt32)sysexBytes.size();
    sysex.sysexDump = sysexBytes.data();
    struct
    {
        Vst2::VstInt32 numEvents;
        Vst2::VstIntPtr reserved;
        Vst2::VstEvent* events[3];
    } list{3,
           0,
           {reinterpret_cast<Vst2::VstEvent*>(&sysex), reinterpret_cast<Vst2::VstEvent*>(&sysex),
            reinterpret_cast<Vst2::VstEvent*>(&sysex)}};
    for (int block = 0; block < 20; ++block)
    {
        host.dispatch(Vst2::effProcessEvents, 0, 0, &list);
        renderBlock(host, blockSize, watch);
    }

    // Still playing: a note after the floods sounds.
    host.sendMidi({{0, 0xb0, 123, 0}});
    renderBlock(host, blockSize, watch);
    host.sendMidi({noteOn(0, 69)});
    OutputWatch after;
    for (int block = 0; block < 20; ++block)
        renderBlock(host, blockSize, after);
    EXPECT_GT(after.peak, 0.05f);
    watch.expectSane("MIDI floods");
    after.expectSane("a note after the floods");
    expectStateSurvives(host);
}

TEST(HostileHost, ProgramChangesEveryBlock)
{
    constexpr int blockSize = 128;
    Host host(kPluginPath);
    ASSERT_TRUE(host.isLoaded());
    host.start(44100.0f, blockSize);
    OutputWatch watch;
    for (int block = 0; block < 4000; ++block)
    {
        host.dispatch(Vst2::effSetProgram, 0, block * 37 % 256);
        if (block % 4 == 0)
            host.sendMidi(chordFor(block / 4, blockSize));
        renderBlock(host, blockSize, watch);
    }
    // Out-of-range programs change nothing.
    host.dispatch(Vst2::effSetProgram, 0, 256);
    host.dispatch(Vst2::effSetProgram, 0, -1);
    host.dispatch(Vst2::effSetProgram, 0, 1 << 30);
    EXPECT_EQ(host.dispatch(Vst2::effGetProgram), 3999 * 37 % 256);
    EXPECT_GT(watch.peak, 0.05f);
    watch.expectSane("program changes every block");
    expectStateSurvives(host);
}

TEST(HostileHost, StateRestoresWhileRenderingFromAnotherThread)
{
    Host host(kPluginPath);
    ASSERT_TRUE(host.isLoaded());
    host.start(44100.0f, 256);

    // States to throw in: the fresh one, one from a loud patch, and program 200's.
    std::vector<std::vector<char>> chunks{host.getChunk()};
    makeItLoud(host);
    chunks.push_back(host.getChunk());
    host.dispatch(Vst2::effSetProgram, 0, 200);
    chunks.push_back(host.getChunk());

    std::atomic<bool> running{true};
    std::atomic<int> restores{0};
    std::thread restorer(
        [&]
        {
            for (int i = 0; running.load(); ++i)
            {
                host.setChunk(chunks[(size_t)i % chunks.size()]);
                if (i % 3 == 0)
                    (void)host.getChunk();
                if (i % 5 == 0)
                    host.dispatch(Vst2::effSetProgram, 0, i % 256);
                ++restores;
                std::this_thread::sleep_for(std::chrono::microseconds(300));
            }
        });
    OutputWatch watch;
    // At least six seconds of audio, and on until the other thread has restored a hundred states:
    // rendering offline outruns it on a quiet machine, and on a busy one either may lag.
    constexpr int minimumBlocks = 44100 * 6 / 256;
    for (int block = 0; block < minimumBlocks || (restores.load() < 100 && block < 100 * minimumBlocks); ++block)
    {
        if (block % 6 == 0)
            host.sendMidi(chordFor(block / 6, 256));
        renderBlock(host, 256, watch);
    }
    running = false;
    restorer.join();
    EXPECT_GE(restores.load(), 100);
    EXPECT_GT(watch.peak, 0.05f);
    watch.expectSane("state restores while rendering");
    expectStateSurvives(host);
}
