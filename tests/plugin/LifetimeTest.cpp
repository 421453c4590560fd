// The plug-in's whole life through the real entry point, a hundred times over in one process: load,
// open, play, close, unload. Nothing may stay behind: no thread (counted from /proc), and no memory
// (LeakSanitizer reports any at the end of the address-sanitizer run, scripts/sanitize.sh address).
#include "tests/plugin/RawVstHost.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace
{
using namespace rawvst;

const std::string kPluginPath{QUORVELINE_PLUGIN_BINARY};

int threadsOfThisProcess()
{
    int n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/task"))
        ++n;
    return n;
}

// The names of this process's threads, for a failure message.
std::string threadNames()
{
    std::string names;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task"))
    {
        std::ifstream comm(entry.path() / "comm");
        std::string name;
        std::getline(comm, name);
        names += (names.empty() ? "" : ", ") + name;
    }
    return names;
}

// JUCE starts its timer thread from the message thread some time after the first timer starts, so
// an instance's threads are all there only once it runs.
void waitForThreadNamed(const std::string& name)
{
    for (int tries = 0; tries < 100 && threadNames().find(name) == std::string::npos; ++tries)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

// A thread that ends is gone from /proc a moment after it returns.
int threadsAfterSettling(int expected)
{
    int n = threadsOfThisProcess();
    for (int tries = 0; tries < 100 && n != expected; ++tries)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        n = threadsOfThisProcess();
    }
    return n;
}
}  // namespace

TEST(Lifetime, HundredCreateAndDestroyCyclesThroughTheEntryPointLeaveNoThreadBehind)
{
    const int before = threadsOfThisProcess();
    int played = 0;
    for (int cycle = 0; cycle < 100; ++cycle)
    {
        Host host(kPluginPath);
        ASSERT_TRUE(host.isLoaded()) << cycle;
        // Every other instance is closed without ever being resumed or played, as a host's scan does.
        if (cycle % 2 == 0)
            continue;
        host.start(44100.0f, 256);
        host.sendMidi({noteOn(0, 48 + cycle % 24)});
        for (int block = 0; block < 20; ++block)
            host.process(256);
        played += std::abs(host.left.back()) > 0.0f || std::abs(host.left[2000]) > 0.0f ? 1 : 0;
        (void)host.getChunk();
    }
    EXPECT_EQ(played, 50);
    EXPECT_EQ(threadsAfterSettling(before), before) << threadNames();
}

TEST(Lifetime, InstancesComeAndGoBesideOneThatKeepsPlaying)
{
    // A host that adds and removes tracks while another track plays: the long-lived instance must
    // not notice the others' loads and unloads (shared JUCE state, the message thread).
    Host keeper(kPluginPath);
    ASSERT_TRUE(keeper.isLoaded());
    keeper.start(44100.0f, 256);
    keeper.sendMidi({noteOn(0, 57)});
    waitForThreadNamed("JUCE Timer");
    const int before = threadsOfThisProcess();
    const std::string namesBefore = threadNames();
    for (int cycle = 0; cycle < 20; ++cycle)
    {
        {
            Host visitor(kPluginPath);
            ASSERT_TRUE(visitor.isLoaded());
            visitor.start(48000.0f, 128);
            visitor.process(128);
        }
        keeper.process(256);
    }
    for (int block = 0; block < 20; ++block)
        keeper.process(256);
    float peak = 0.0f;
    for (size_t i = keeper.left.size() - 2560; i < keeper.left.size(); ++i)
        peak = std::max(peak, std::abs(keeper.left[i]));
    EXPECT_GT(peak, 0.05f);
    EXPECT_EQ(threadsAfterSettling(before), before) << "before: " << namesBefore << "; after: " << threadNames();
}
