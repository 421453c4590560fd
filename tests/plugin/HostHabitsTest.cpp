// ZEM-Quorveline.so driven by a bare VST2 host the way real hosts behave, careless ones included:
// notes in the very first block, command parameters written with the value they already hold,
// events outside the block or sent while suspended, wild automation values, and two instances
// in one process.
#include "processor/ParameterTable.h"
#include "tests/plugin/PlayingSupport.h"
#include "tests/plugin/RawVstHost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace
{
namespace P = ParameterIndex;
using namespace rawvst;
using playing::kSilence;

const std::string kPluginPath{QUORVELINE_PLUGIN_BINARY};

float peakOf(const std::vector<float>& x, size_t begin, size_t end)
{
    float p = 0.0f;
    for (size_t i = begin; i < std::min(end, x.size()); ++i)
        p = std::max(p, std::abs(x[i]));
    return p;
}

// Plays `seconds` in blocks of `blockSize`.
void play(Host& host, double seconds, float rate, int blockSize)
{
    const auto frames = (int)(seconds * rate);
    for (int done = 0; done < frames; done += blockSize)
        host.process(std::min(blockSize, frames - done));
}

// True when every stretch of `window` frames from `begin` to `end` carries sound.
bool soundsThroughout(const std::vector<float>& x, size_t begin, size_t end, size_t window)
{
    for (size_t from = begin; from + window <= end; from += window)
        if (peakOf(x, from, from + window) < 0.01f)
            return false;
    return true;
}
}  // namespace

// ---------------------------------------------------------------------------------------------------
// The first block of a stream

TEST(HostHabits, ANoteInTheFirstBlockOfAFreshInstanceSoundsAtOnceAndHolds)
{
    for (const float rate : {44100.0f, 48000.0f, 96000.0f})
    {
        for (const int blockSize : {32, 512, 1024, 4096})
        {
            SCOPED_TRACE(juce::String(rate) + " Hz, block " + juce::String(blockSize));
            Host host(kPluginPath);
            ASSERT_TRUE(host.isLoaded());
            host.start(rate, blockSize);
            host.sendMidi({noteOn(0, 57)});
            play(host, 1.0, rate, blockSize);

            // The default program's saw opens at once: the first milliseconds speak.
            EXPECT_GT(peakOf(host.left, 0, (size_t)(0.002f * rate)), 0.01f);
            EXPECT_TRUE(soundsThroughout(host.left, 0, host.left.size(), (size_t)(0.02f * rate)));
        }
    }
}

TEST(HostHabits, AfterSuspendRateChangeAndResumeTheFirstBlockPlaysToo)
{
    Host host(kPluginPath);
    ASSERT_TRUE(host.isLoaded());
    host.start(44100.0f, 512);
    host.sendMidi({noteOn(0, 57)});
    play(host, 0.5, 44100.0f, 512);

    for (const float rate : {96000.0f, 48000.0f})
    {
        SCOPED_TRACE(rate);
        host.suspend();
        host.dispatch(Vst2::effSetSampleRate, 0, 0, nullptr, rate);
        host.resume();
        const size_t start = host.left.size();
        host.sendMidi({noteOn(0, 64)});
        play(host, 0.5, rate, 512);
        EXPECT_GT(peakOf(host.left, start, start + (size_t)(0.002f * rate)), 0.01f);
        EXPECT_TRUE(soundsThroughout(host.left, start, host.left.size(), (size_t)(0.02f * rate)));
        host.sendMidi({noteOff(0, 64)});
    }
}

// ---------------------------------------------------------------------------------------------------
// Command parameters act on every write

TEST(HostHabits, PanicReleasesOnEveryWriteEvenOfTheValueItHolds)
{
    constexpr float rate = 44100.0f;
    constexpr int blockSize = 256;
    Host host(kPluginPath);
    ASSERT_TRUE(host.isLoaded());
    host.start(rate, blockSize);

    // 0 is the value a fresh instance holds; then 1 twice.
    for (const float value : {0.0f, 1.0f, 1.0f})
    {
        SCOPED_TRACE(value);
        host.sendMidi({noteOn(0, 57)});
        play(host, 0.3, rate, blockSize);
        ASSERT_GT(peakOf(host.left, host.left.size() - blockSize, host.left.size()), 0.05f);

        host.setParameter(P::panic, value);
        const size_t release = host.left.size();
        play(host, 0.5, rate, blockSize);
        // The default program releases at once; the master high-pass lets the last offset settle.
        EXPECT_LT(peakOf(host.left, release + (size_t)(0.25f * rate), host.left.size()), kSilence);
        EXPECT_EQ(host.getParameter(P::panic), value);
    }
}

// ---------------------------------------------------------------------------------------------------
// Events a host places outside the block or sends while suspended

TEST(HostHabits, EventsAtOrPastTheBlockEndActAtItsLastFrame)
{
    constexpr float rate = 44100.0f;
    constexpr int blockSize = 512;
    for (const int offset : {blockSize, blockSize + 1, 100000})
    {
        SCOPED_TRACE(offset);
        Host host(kPluginPath);
        ASSERT_TRUE(host.isLoaded());
        host.start(rate, blockSize);

        // A note-on placed past the end sounds from the block's last frame...
        host.sendMidi({noteOn(offset, 57)});
        host.process(blockSize);
        EXPECT_LT(peakOf(host.left, 0, blockSize - 1), kSilence);
        play(host, 0.2, rate, blockSize);
        ASSERT_GT(peakOf(host.left, host.left.size() - blockSize, host.left.size()), 0.05f);

        // ...and a note-off placed there still ends the note.
        host.sendMidi({noteOff(offset, 57)});
        play(host, 0.3, rate, blockSize);
        EXPECT_LT(peakOf(host.left, host.left.size() - blockSize * 4, host.left.size()), kSilence);
    }
}

TEST(HostHabits, EventsSentWhileSuspendedActAtTheFirstFrameAfterResume)
{
    constexpr float rate = 44100.0f;
    constexpr int blockSize = 512;
    Host host(kPluginPath);
    ASSERT_TRUE(host.isLoaded());
    host.start(rate, blockSize);
    host.sendMidi({noteOn(0, 57)});
    play(host, 0.2, rate, blockSize);

    // The note-off arrives while suspended: the note must not hang.
    host.suspend();
    host.sendMidi({noteOff(0, 57)});
    host.resume();
    play(host, 0.3, rate, blockSize);
    EXPECT_LT(peakOf(host.left, host.left.size() - blockSize * 4, host.left.size()), kSilence);

    // A note-on sent while suspended sounds from the first frame after the resume, until its note-off.
    host.suspend();
    host.sendMidi({noteOn(200, 60)});
    host.resume();
    const size_t resumed = host.left.size();
    play(host, 0.3, rate, blockSize);
    EXPECT_GT(peakOf(host.left, resumed, resumed + 64), 0.01f);
    EXPECT_TRUE(soundsThroughout(host.left, resumed, host.left.size(), 882));
    host.sendMidi({noteOff(0, 60)});
    play(host, 0.3, rate, blockSize);
    EXPECT_LT(peakOf(host.left, host.left.size() - blockSize * 4, host.left.size()), kSilence);

    // A host that plays without ever resuming gets its early events too.
    Host careless(kPluginPath);
    ASSERT_TRUE(careless.isLoaded());
    careless.dispatch(Vst2::effSetSampleRate, 0, 0, nullptr, rate);
    careless.dispatch(Vst2::effSetBlockSize, 0, blockSize);
    careless.sendMidi({noteOn(0, 57)});
    play(careless, 0.2, rate, blockSize);
    EXPECT_TRUE(soundsThroughout(careless.left, 0, careless.left.size(), 882));
}

// ---------------------------------------------------------------------------------------------------
// Reproducible renders and wild values

namespace
{
// A busy stretch: detune, sample-and-hold on the cutoff, reverb, a chord and a run.
void playBusyPhrase(Host& host, const std::vector<std::pair<int, float>>& settings, int blocks,
                    const std::function<void(Host&, int)>& beforeBlock = {})
{
    constexpr int blockSize = 256;
    for (const auto& [index, value] : settings)
        host.setParameter(index, value);
    for (int block = 0; block < blocks; ++block)
    {
        if (block % 40 == 2)
            host.sendMidi({noteOn(0, 45), noteOn(17, 52), noteOn(90, 57), noteOn(200, 64)});
        if (block % 40 == 30)
            host.sendMidi({noteOff(0, 45), noteOff(3, 52), noteOff(5, 57), noteOff(7, 64)});
        if (beforeBlock)
            beforeBlock(host, block);
        host.process(blockSize);
    }
}

const std::vector<std::pair<int, float>> kBusySettings{
    {P::voices, 1.0f},       {P::detune, 1.0f},        {P::lfo1waveform, 0.8f}, {P::lfo1destination, 0.3f},
    {P::lfo1rate, 0.4f},     {P::lfo1amount, 0.9f},    {P::cutoff, 0.5f},       {P::resonance, 0.5f},
    {P::reverbwet, 0.5f},    {P::osc2volume, 0.8f},    {P::delaywet, 0.3f},     {P::chorus1enable, 1.0f},
    {P::vintagenoise, 0.4f}, {P::filtercontour, 0.7f}, {P::filterdecay, 0.5f},
};
}  // namespace

TEST(HostHabits, TwoFreshInstancesRenderTheSameNotesIdentically)
{
    Host first(kPluginPath), second(kPluginPath);
    ASSERT_TRUE(first.isLoaded() && second.isLoaded());
    first.start(44100.0f, 256);
    second.start(44100.0f, 256);
    // Interleaved, as a host runs two tracks: neither may draw from the other's random numbers.
    for (int round = 0; round < 4; ++round)
    {
        playBusyPhrase(first, kBusySettings, 40);
        playBusyPhrase(second, kBusySettings, 40);
    }
    ASSERT_EQ(first.left.size(), second.left.size());
    EXPECT_GT(peakOf(first.left, 0, first.left.size()), 0.05f);
    EXPECT_TRUE(first.left == second.left);
    EXPECT_TRUE(first.right == second.right);
}

TEST(HostHabits, WildParameterValuesSoundExactlyLikeTheNearestInRangeValues)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Wild
    {
        float value, nearestInRange;
    };
    const Wild wild[] = {{nan, 0.0f},          {inf, 1.0f},       {-inf, 0.0f}, {1.0e30f, 1.0f}, {-1.0e30f, 0.0f},
                         {1.0e-40f, 1.0e-40f}, {-1.0e-40f, 0.0f}, {2.0f, 1.0f}, {-1.0f, 0.0f}};
    constexpr int numWild = (int)(sizeof(wild) / sizeof(wild[0]));

    Host stormy(kPluginPath), tame(kPluginPath);
    ASSERT_TRUE(stormy.isLoaded() && tame.isLoaded());
    for (Host* host : {&stormy, &tame})
        host->start(44100.0f, 256);
    std::vector<float> fresh;
    for (int index = 0; index < kNumParameters; ++index)
        fresh.push_back(tame.getParameter(index));

    // Every parameter gets a wild value every block (shifted through the list), and its twin the
    // nearest in-range value: the two must not differ by a single bit. Panic and the voice count,
    // which release every note, take theirs just before each chord so that notes sound meanwhile.
    const auto storm = [&](bool useWild)
    {
        return [&, useWild](Host& host, int block)
        {
            for (int index = 0; index < kNumParameters; ++index)
            {
                if ((index == P::panic || index == P::voices) && block % 40 != 1)
                    continue;
                const auto& w = wild[(block + index) % numWild];
                host.setParameter(index, useWild ? w.value : w.nearestInRange);
            }
        };
    };
    playBusyPhrase(stormy, kBusySettings, 240, storm(true));
    playBusyPhrase(tame, kBusySettings, 240, storm(false));
    ASSERT_EQ(stormy.left.size(), tame.left.size());
    EXPECT_EQ(playing::countNonFinite(stormy.left) + playing::countNonFinite(stormy.right), 0);
    EXPECT_GT(peakOf(stormy.left, 0, stormy.left.size()), 0.05f);
    EXPECT_TRUE(stormy.left == tame.left);
    EXPECT_TRUE(stormy.right == tame.right);

    // Back to in-range values the storm leaves no trace: the stormy instance goes on exactly like its
    // twin, which never saw a value outside 0..1.
    for (Host* host : {&stormy, &tame})
    {
        for (int index = 0; index < kNumParameters; ++index)
            if (index != P::panic && index != P::envelopeReset)
                host->setParameter(index, fresh[(size_t)index]);
        playBusyPhrase(*host, kBusySettings, 120);
    }
    EXPECT_TRUE(stormy.left == tame.left);
    EXPECT_GT(peakOf(stormy.left, stormy.left.size() - 120 * 256, stormy.left.size()), 0.05f);
}
