// ZEM-Quorveline.so as a host sees it through the VST2 entry point.
#include "tests/plugin/HostToolRunner.h"
#include "tests/plugin/RawVstHost.h"

#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace
{
// Every test loads the build named by this macro, so all of them check the same binary that the
// file-name test checks.
const juce::String kPlugin{QUORVELINE_PLUGIN_BINARY};
}  // namespace

TEST(PluginBinary, FileIsNamedAfterTheProduct) { EXPECT_EQ(juce::File(kPlugin).getFileName(), "ZEM-Quorveline.so"); }

TEST(PluginBinary, ReportsItsIdentity)
{
    // The host tool prints one "key: value" line per property, which run.value() looks up by key.
    const auto run = runHostTool({"info", kPlugin});
    ASSERT_EQ(run.exitCode, 0) << run.output;

    struct Expected
    {
        const char* key;
        const char* value;
    };
    for (const auto& e :
         {Expected{"name", "ZEM-Quorveline"}, Expected{"product", "ZEM-Quorveline"},
          Expected{"vendor", "ZEM-Kelvorast"}, Expected{"vendor version", "0x40700"}, Expected{"vst version", "2400"},
          Expected{"unique id", "zqvm (0x7a71766d)"}, Expected{"category", "synth (2)"},
          Expected{"flags", "131 (HasEditor CanReplacing ProgramChunks IsSynth)"}, Expected{"inputs", "2"},
          Expected{"outputs", "2"}, Expected{"latency", "0"}, Expected{"programs", "256"}, Expected{"parameters", "92"},
          Expected{"program 0", "Init"}})
        EXPECT_EQ(run.value(e.key), e.value) << e.key;

    // There must be one line per parameter, matching the count of 92 reported above.
    const auto parameters = run.linesStartingWith("parameter ");
    ASSERT_EQ(parameters.size(), 92);
    int named = 0;
    for (const auto& line : parameters)
        named += line.fromFirstOccurrenceOf(": ", false, false).startsWith(" = ") ? 0 : 1;
    EXPECT_EQ(named, 82);
    EXPECT_EQ(run.value("parameter 1"), "volume = 0.41 [0.408]");
    EXPECT_EQ(run.value("parameter 92"), "");
    EXPECT_EQ(run.linesStartingWith("program ").size(), 256);
}

TEST(PluginBinary, ExportsOnlyItsEntryPointAndUnloadsCompletely)
{
    const auto path = kPlugin.toStdString();
    // The test opens its own handle so that the library stays mapped while the Host below opens
    // and closes it.
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    EXPECT_NE(dlsym(library, "VSTPluginMain"), nullptr);
    // An equal address shows that "main" is the same function as "VSTPluginMain", not a second
    // entry.
    EXPECT_EQ(dlsym(library, "main"), dlsym(library, "VSTPluginMain"));
    // Neither JUCE's own entry nor anything of the C++ library: other plug-ins in the host have theirs.
    EXPECT_EQ(dlsym(library, "juceVstPluginMain"), nullptr);
    // This mangled name is std::piecewise_construct, a symbol of the C++ standard library, so it
    // stands for any standard-library symbol leaking out.
    EXPECT_EQ(dlsym(library, "_ZSt19piecewise_construct"), nullptr);
    {
        // The scope ends the Host before the test's dlclose: its destructor suspends, closes the
        // effect and drops its own handle, leaving the test's handle as the last reference.
        rawvst::Host host(path);
        ASSERT_TRUE(host.isLoaded());
        host.start(44100.0f, 512);
        host.process(512);
    }
    dlclose(library);
    // With RTLD_NOLOAD, dlopen returns null only when the library is no longer mapped, so a
    // non-null result means something kept it loaded.
    EXPECT_EQ(dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr) << "still loaded after the last dlclose";
}

TEST(PluginBinary, OpensItsWindowAtItsFixedSize)
{
    rawvst::Host host(kPlugin.toStdString());
    ASSERT_TRUE(host.isLoaded());
    Vst2::ERect* rect = nullptr;
    // effEditGetRect writes a pointer to the plug-in's rectangle through ptr, so the address of
    // the pointer is passed.
    host.dispatch(Vst2::effEditGetRect, 0, 0, &rect);
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->right - rect->left, 675);
    EXPECT_EQ(rect->bottom - rect->top, 660);
}

TEST(PluginBinary, StateChunkRoundTripsByteForByte)
{
    const auto first = makeTemporaryFile(".chunk");
    const auto second = makeTemporaryFile(".chunk");

    // Program 3 is saved from one process and restored in a second, which saves again; equal bytes
    // mean a restore loses nothing.
    auto run = runHostTool({"state", kPlugin, "--program", "3", "--save", first.getFullPathName()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    run = runHostTool({"state", kPlugin, "--restore", first.getFullPathName(), "--save", second.getFullPathName()});
    ASSERT_EQ(run.exitCode, 0) << run.output;

    juce::MemoryBlock a, b;
    ASSERT_TRUE(first.loadFileAsData(a));
    ASSERT_TRUE(second.loadFileAsData(b));
    // The size floor rejects a near-empty chunk, which two equal but empty saves would otherwise
    // pass.
    EXPECT_GT(a.getSize(), 1000u);
    EXPECT_EQ(a, b);
    const auto name = runHostTool({"info", kPlugin}).value("program 3");
    ASSERT_TRUE(name.isNotEmpty());
    // The text is read from byte 8 onward, dropping the last byte, and must carry program 3's name
    // as reported by the info command.
    EXPECT_TRUE(juce::String::fromUTF8(static_cast<const char*>(a.getData()) + 8, (int)a.getSize() - 9)
                    .contains("programname=\"" + name + "\""));
    first.deleteFile();
    second.deleteFile();
}

// The demo phrase on the Init program: four bars at 120 bpm after a quarter-second lead-in, the
// last note ending at 0.25 + 18 beats * 0.5 s = 9.25 s, then the two-second tail. Its level was
// measured once: -17.5 dBFS RMS overall, -16.1 to -17.5 on each beat, peak -9.4 dBFS. The bounds
// leave 3 dB either side, so a silent or lost voice, a gain off by half or a clipping render fails.
TEST(PluginBinary, RendersTheDemoPhraseToAWavFile)
{
    const auto wav = makeTemporaryFile(".wav");
    const auto run = runHostTool({"render", kPlugin, "--out", wav.getFullPathName(), "--block", "256"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.value("non-finite samples"), "0");
    EXPECT_TRUE(run.value("program").startsWith("0 Init"));

    juce::AudioBuffer<float> audio;
    {
        juce::WavAudioFormat format;
        std::unique_ptr<juce::AudioFormatReader> reader{format.createReaderFor(new juce::FileInputStream(wav), true)};
        ASSERT_NE(reader, nullptr);
        EXPECT_EQ(reader->sampleRate, 44100.0);
        EXPECT_TRUE(reader->usesFloatingPointData);
        ASSERT_EQ(reader->numChannels, 2u);
        // 11.25 s times 44100 Hz gives 496125 frames.
        ASSERT_EQ(reader->lengthInSamples, 496125);  // 11.25 s
        audio.setSize(2, (int)reader->lengthInSamples);
        reader->read(&audio, 0, audio.getNumSamples(), 0, true, true);
    }
    wav.deleteFile();

    struct Level
    {
        double rms;
        float peak;
    };
    const auto levelOf = [&](double fromSeconds, double toSeconds)
    {
        // Times are truncated to sample indices, and the end is clamped to the buffer so a window
        // past 11.25 s stays in range.
        const int from = (int)(fromSeconds * 44100.0);
        const int to = std::min(audio.getNumSamples(), (int)(toSeconds * 44100.0));
        double sum = 0.0;
        float peak = 0.0f;
        for (int channel = 0; channel < 2; ++channel)
            for (int i = from; i < to; ++i)
            {
                const float x = audio.getSample(channel, i);
                sum += (double)x * x;
                peak = std::max(peak, std::abs(x));
            }
        // Both channels share one RMS, so the sum is divided by twice the frame count.
        return Level{std::sqrt(sum / (2.0 * (to - from))), peak};
    };
    const auto dB = [](double x) { return 20.0 * std::log10(x); };

    // Silence before the first note and once the last release has ended: only the engine's
    // anti-denormal noise, far below 1e-5.
    EXPECT_LT(levelOf(0.0, 0.25).peak, 1e-5f);
    // This window starts half a second after the last note ends at 9.25 s and runs to the end of
    // the file.
    EXPECT_LT(levelOf(9.75, 11.25).peak, 1e-5f);

    for (int beat = 0; beat < 18; ++beat)
    {
        // Beat 0 spans 0.25 to 0.75 s, and beat 17 ends at 9.25 s, where the last note ends.
        const double start = 0.25 + 0.5 * beat;
        const double rms = dB(levelOf(start, start + 0.5).rms);
        // The per-beat measurements ran from -17.5 to -16.1 dB, so 3 dB either side gives about
        // -20.5 to -13.
        EXPECT_GT(rms, -20.5) << "beat " << beat;
        EXPECT_LT(rms, -13.0) << "beat " << beat;
    }

    const Level whole = levelOf(0.0, 11.25);
    EXPECT_GT(dB(whole.rms), -20.5);
    EXPECT_LT(dB(whole.rms), -14.5);
    // The measured peak of -9.4 dBFS with 3 dB either side gives roughly -12.5 to -6.5.
    EXPECT_GT(dB(whole.peak), -12.5);
    EXPECT_LT(dB(whole.peak), -6.5);
    // The tool reports the level of what it wrote.
    EXPECT_NEAR(run.value("rms").getDoubleValue(), whole.rms, 1e-5);
    EXPECT_NEAR(run.value("peak").getDoubleValue(), whole.peak, 1e-5);
}
