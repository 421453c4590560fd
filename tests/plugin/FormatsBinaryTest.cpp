// The VST3 and LV2 builds through JUCE's hosting of those formats, held to what the VST2 build (the
// reference) shows and plays: one suite, run for each format.
#include "processor/ParameterTable.h"
#include "tests/plugin/HostToolRunner.h"
#include "tests/plugin/PlayingSupport.h"
#include "tests/plugin/PluginBuilds.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cmath>
#include <limits>
#include <map>
#include <vector>

namespace
{
namespace P = ParameterIndex;
using namespace playing;

struct Format
{
    const char* name;
    juce::String path;
    const char* category;
    const char* vendorVersion;
    // The identity hosts store in their sessions.
    std::vector<const char*> identity;
    // Where the plug-in's 92 parameters start among those the host lists, and how many it lists:
    // JUCE's VST3 wrapper adds a bypass, a program and a parameter for every MIDI controller on every
    // channel behind them; JUCE's LV2 host lists the bypass (LV2's "enabled" port) first.
    int firstParameter;
    int parameters;
    // JUCE's LV2 host lists presets in an order of its own, not the plug-in's.
    bool programsInOrder;
    // LV2 carries no text for a value: a host shows the number.
    bool parameterTexts;
    // The library inside the bundle and the only symbols it may export.
    juce::String library;
    std::vector<const char*> entryPoints;
};

// The class ids follow from JUCE's scheme for a plug-in that does not replace its VST2 build: two
// fixed words, then the manufacturer code "Zemk" (5A 65 6D 6B) and the plug-in code "zqvm"
// (7A 71 76 6D), each as a big-endian word in the id's bytes.
const Format kFormats[] = {
    {"VST3",
     vst3Bundle(),
     "Instrument|Synth",
     "0x40700",
     {"class: ABCDEF019182FAEB5A656D6B7A71766D Audio Module Class ZEM-Quorveline",
      "class: ABCDEF011234ABCD5A656D6B7A71766D Component Controller Class ZEM-Quorveline"},
     0,
     kNumParameters + 2 + 16 * 130,
     true,
     true,
     QUORVELINE_VST3_MODULE,
     {"GetPluginFactory", "ModuleEntry", "ModuleExit"}},
    {"LV2",
     QUORVELINE_LV2_BUNDLE,
     "Instrument Plugin",
     "unknown",
     {"identifier: https://zem-kelvorast.example/plugins/quorveline"},
     1,
     kNumParameters + 1,
     false,
     false,
     juce::File(QUORVELINE_LV2_BUNDLE).getChildFile("libZEM-Quorveline.so").getFullPathName(),
     {"lv2_descriptor", "lv2ui_descriptor"}},
};

class FormatsBinary : public ::testing::TestWithParam<Format>
{
protected:
    const Format& format() const { return GetParam(); }

    // The VST2 build's report, read once for every comparison.
    static const HostToolRun& reference()
    {
        static const HostToolRun run = runHostTool({"info", QUORVELINE_PLUGIN_BINARY});
        return run;
    }
};

juce::String lineAfter(const juce::String& line) { return line.fromFirstOccurrenceOf(": ", false, false); }

// The name of a parameter line: "parameter 3: cutoff = 1.00 [1]" gives "cutoff".
juce::String nameOf(const juce::String& line) { return lineAfter(line).upToFirstOccurrenceOf(" = ", false, false); }

juce::MemoryBlock readFile(const juce::File& file)
{
    juce::MemoryBlock data;
    file.loadFileAsData(data);
    return data;
}
// Failures name the format rather than dumping its bytes.
[[maybe_unused]] void PrintTo(const Format& format, std::ostream* out) { *out << format.name; }
}  // namespace

TEST_P(FormatsBinary, ShowsTheInstrumentItsIdentityAndEveryParameterAndProgram)
{
    const auto run = runHostTool({"info", format().path});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_EQ(reference().exitCode, 0) << reference().output;

    for (const auto& [key, value] : std::map<juce::String, juce::String>{{"format", format().name},
                                                                         {"name", "ZEM-Quorveline"},
                                                                         {"vendor", "ZEM-Kelvorast"},
                                                                         {"vendor version", format().vendorVersion},
                                                                         {"category", format().category},
                                                                         {"instrument", "yes"},
                                                                         {"midi input", "yes"},
                                                                         {"outputs", "2"},
                                                                         {"latency", "0"},
                                                                         {"editor", "yes"},
                                                                         {"programs", "256"}})
        EXPECT_EQ(run.value(key), value) << key;
    for (const auto* line : format().identity)
        EXPECT_TRUE(run.output.contains(juce::String(line) + "\n")) << line << "\n" << run.output;

    // The programs are the VST2 build's.
    const auto namesOf = [](const juce::StringArray& lines, bool sorted)
    {
        juce::StringArray names;
        for (const auto& line : lines)
            names.add(lineAfter(line));
        if (sorted)
            names.sort(false);
        return names;
    };
    const auto programs = run.linesStartingWith("program ");
    ASSERT_EQ(programs.size(), 256);
    EXPECT_EQ(namesOf(programs, !format().programsInOrder),
              namesOf(reference().linesStartingWith("program "), !format().programsInOrder));

    // Every parameter under the VST2 build's name, in its order, with the fresh instance's values
    // (program 0's); the format's own extras around them.
    const auto parameters = run.linesStartingWith("parameter ");
    const auto expected = reference().linesStartingWith("parameter ");
    ASSERT_EQ(run.value("parameters"), juce::String(format().parameters));
    ASSERT_EQ(parameters.size(), format().parameters);
    ASSERT_EQ(expected.size(), kNumParameters);
    for (int i = 0; i < kNumParameters; ++i)
    {
        const auto& line = parameters[format().firstParameter + i];
        EXPECT_EQ(nameOf(line), nameOf(expected[i])) << i;
        EXPECT_EQ(line.fromLastOccurrenceOf(" [", false, false), expected[i].fromLastOccurrenceOf(" [", false, false))
            << i;
    }
    juce::StringArray extras;
    for (int i = 0; i < parameters.size() && extras.size() < 2; ++i)
        if (i < format().firstParameter || i >= format().firstParameter + kNumParameters)
            extras.add(nameOf(parameters[i]));
    EXPECT_EQ(extras[0], "Bypass");
    EXPECT_GT(run.value("state size").getIntValue(), 1000);
}

TEST_P(FormatsBinary, ExportsOnlyItsEntryPointsAndUnloadsCompletely)
{
    const auto path = format().library.toStdString();
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    for (const auto* symbol : format().entryPoints)
        EXPECT_NE(dlsym(library, symbol), nullptr) << symbol;
    // Nothing of the C++ library: a GNU-unique object exported would keep the library loaded forever.
    EXPECT_EQ(dlsym(library, "_ZSt19piecewise_construct"), nullptr);
    EXPECT_EQ(dlsym(library, "createPluginFilter"), nullptr);
    dlclose(library);
    EXPECT_EQ(dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr) << "still loaded after the last dlclose";
}

TEST_P(FormatsBinary, ParameterTextsAreThePluginsOwn)
{
    // The texts a VST3 host shows are the plug-in's own, asked for each value. An LV2 host only
    // knows a parameter's number: the plug-in declares no labels for its values.
    if (!format().parameterTexts)
        GTEST_SKIP() << format().name << " carries no parameter texts; the plug-in's window shows them";
    auto plugin = loadPlugin(kRate, 512, format().path);
    auto reference = loadPlugin(kRate, 512);
    ASSERT_NE(plugin, nullptr);
    ASSERT_NE(reference, nullptr);
    struct Case
    {
        int index;
        float value;
    };
    for (const auto& c : {Case{P::volume, 0.5f}, Case{P::cutoff, 0.25f}, Case{P::filtertype, 1.0f},
                          Case{P::osc1waveform, 0.0f}, Case{P::delaysync, 1.0f}, Case{P::voices, 0.2f}})
    {
        SCOPED_TRACE(c.index);
        plugin->instance->getParameters()[format().firstParameter + c.index]->setValue(c.value);
        reference->instance->getParameters()[c.index]->setValue(c.value);
        EXPECT_EQ(plugin->getParameterDisplay(format().firstParameter + c.index),
                  reference->getParameterDisplay(c.index));
    }
}

TEST_P(FormatsBinary, StateCrossesFormatsByteForByte)
{
    const auto vst2 = makeTemporaryFile(".chunk");
    const auto own = makeTemporaryFile(".chunk");
    const auto crossed = makeTemporaryFile(".chunk");
    const auto back = makeTemporaryFile(".chunk");

    // Program 3 chosen through each format's own program list (VST3's program parameter, an LV2
    // preset) gives the same document.
    auto run = runHostTool({"state", QUORVELINE_PLUGIN_BINARY, "--program", "3", "--save", vst2.getFullPathName()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    run = runHostTool(
        {"state", format().path, "--program-name", reference().value("program 3"), "--save", own.getFullPathName()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto document = readFile(vst2);
    EXPECT_GT(document.getSize(), 1000u);
    EXPECT_EQ(readFile(own), document);

    // Saved by VST2, restored here and saved again, restored by VST2: never a byte changed.
    run =
        runHostTool({"state", format().path, "--restore", vst2.getFullPathName(), "--save", crossed.getFullPathName()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(readFile(crossed), document);
    run = runHostTool(
        {"state", QUORVELINE_PLUGIN_BINARY, "--restore", crossed.getFullPathName(), "--save", back.getFullPathName()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(readFile(back), document);

    for (const auto& f : {vst2, own, crossed, back})
        f.deleteFile();
}

// VST3 and LV2 hosts keep their own copy of every value: after a program change through the format's
// own program list they must show the new program's values, as a VST2 host reading them does.
TEST_P(FormatsBinary, AProgramChangeShowsTheNewProgramsValuesToTheHost)
{
    // A program whose values differ from program 0's in many places, cutoff and resonance among them.
    const juce::String name = "BA Acid Squelch";
    const auto run = runHostTool({"info", format().path, "--program-name", name});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto expectedRun = runHostTool({"info", QUORVELINE_PLUGIN_BINARY, "--program-name", name});
    ASSERT_EQ(expectedRun.exitCode, 0) << expectedRun.output;

    const auto parameters = run.linesStartingWith("parameter ");
    const auto expected = expectedRun.linesStartingWith("parameter ");
    const auto fresh = reference().linesStartingWith("parameter ");
    ASSERT_EQ(parameters.size(), format().parameters);
    ASSERT_EQ(expected.size(), kNumParameters);
    const auto valueOf = [](const juce::String& line)
    { return line.fromLastOccurrenceOf(" [", false, false).upToFirstOccurrenceOf("]", false, false).getFloatValue(); };
    int differFromProgram0 = 0;
    for (int i = 0; i < kNumParameters; ++i)
    {
        if (ParameterTable::isCommand(i))
            continue;
        differFromProgram0 += valueOf(expected[i]) != valueOf(fresh[i]) ? 1 : 0;
        EXPECT_NEAR(valueOf(parameters[format().firstParameter + i]), valueOf(expected[i]), 1.0e-4f)
            << nameOf(expected[i]);
    }
    EXPECT_GE(differFromProgram0, 15);
}

TEST_P(FormatsBinary, NotesPlayInTuneFromTheirOwnSample)
{
    struct Case
    {
        int note;
        double osc2tune, expectedHz;
        int blockSize;
    };
    // Coarse tune 0.75 is +12 semitones; 0.5 none.
    constexpr int noteOnSample = 10000 + 37;
    for (const auto& c :
         {Case{69, 0.5, 440.0, 512}, Case{60, 0.75, noteFrequency(72.0), 64}, Case{45, 0.5, 110.0, 4096}})
    {
        SCOPED_TRACE("note " + juce::String(c.note) + ", block " + juce::String(c.blockSize));
        auto plugin = loadPluginWithPatch(withChanges(kSinePatch, {{"osc2tune", c.osc2tune}}), kRate, c.blockSize,
                                          nullptr, format().path);
        ASSERT_NE(plugin, nullptr);
        const auto result = render(*plugin, makeSequence({{c.note, noteOnSample / kRate, 1.4}}), kRate, c.blockSize);
        ASSERT_EQ(result.nonFiniteSamples, 0);
        const std::vector<float> x(result.audio.getReadPointer(0),
                                   result.audio.getReadPointer(0) + result.audio.getNumSamples());
        EXPECT_LT(peak(x, 0, noteOnSample), kSilence);
        EXPECT_GT(peak(x, noteOnSample, noteOnSample + 2), 1.0e-3f);
        EXPECT_NEAR(centsBetween(measureFrequency(result.audio, kRate, 0.4, 1.3), c.expectedHz), 0.0, 0.5);
    }
}

TEST_P(FormatsBinary, ANoteInTheFirstBlockOfAFreshInstanceSoundsAtOnce)
{
    for (const int blockSize : {32, 1024})
    {
        SCOPED_TRACE(blockSize);
        auto plugin = loadPlugin(kRate, blockSize, format().path);
        ASSERT_NE(plugin, nullptr);
        BlockHost host(*plugin);
        host.prepare(kRate, blockSize);
        host.play(blockSize, noteOnAt(0, 57));
        while (host.position() < (int)kRate / 2)
            host.play(blockSize);
        // The start-up program's saw opens at once and holds.
        EXPECT_GT(peak(host.output, 0, (int)(0.002 * kRate)), 0.01f);
        for (int from = 0; from + 882 <= host.position(); from += 882)
            ASSERT_GT(peak(host.output, from, from + 882), 0.01f) << "silent from " << from;
    }
}

TEST_P(FormatsBinary, RendersTheBusyPatchExactlyAsTheVst2BuildAtTheHostsTempo)
{
    // Every section at work, the LFO, the delay and the user envelope synced to the host's tempo:
    // the same document and notes give the same samples, so the tempo and the play position arrive
    // through the format as they do through VST2. Both builds get the document while prepared, as
    // hosts restore sessions; JUCE's LV2 host makes a new instance at every prepare and hands it the
    // state, so this is also the order that instance sees.
    const auto sequence = makeSequence({{45, 0.05, 1.2}, {57, 0.3, 0.9}, {64, 0.6, 1.6}});
    RenderSettings settings;
    settings.blockSize = 256;
    settings.tailSeconds = 0.5;
    const auto prepared = [&](const juce::String& path)
    {
        auto plugin = loadPlugin(kRate, settings.blockSize, path);
        if (plugin != nullptr)
        {
            plugin->instance->prepareToPlay(kRate, settings.blockSize);
            if (!loadPatch(*plugin, kBusyPatch))
                plugin = nullptr;
        }
        return plugin;
    };
    for (const double bpm : {90.0, 151.0})
    {
        SCOPED_TRACE(bpm);
        settings.bpm = bpm;
        auto plugin = prepared(format().path);
        auto reference = prepared(kPlugin);
        ASSERT_NE(plugin, nullptr);
        ASSERT_NE(reference, nullptr);
        const auto result = renderSequence(*plugin, sequence, settings);
        const auto expected = renderSequence(*reference, sequence, settings);
        ASSERT_EQ(result.audio.getNumSamples(), expected.audio.getNumSamples());
        EXPECT_GT(expected.peak, 0.05f);
        int differing = 0;
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < result.audio.getNumSamples(); ++i)
                differing += result.audio.getSample(ch, i) != expected.audio.getSample(ch, i) ? 1 : 0;
        EXPECT_EQ(differing, 0);
    }
}

TEST_P(FormatsBinary, WildParameterValuesNeverMakeTheOutputNonFinite)
{
    const float wild[] = {std::numeric_limits<float>::quiet_NaN(),
                          std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity(),
                          1.0e30f,
                          -1.0e30f,
                          2.0f,
                          -1.0f};
    constexpr int blockSize = 256;
    auto plugin = loadPluginWithPatch(kBusyPatch, kRate, blockSize, nullptr, format().path);
    ASSERT_NE(plugin, nullptr);
    BlockHost host(*plugin);
    host.prepare(kRate, blockSize);
    juce::MidiBuffer chord;
    for (const int note : {45, 64, 72})
        chord.addEvent(juce::MidiMessage::noteOn(1, note, (juce::uint8)100), 0);
    const auto& parameters = plugin->instance->getParameters();
    for (int block = 0; block < 160; ++block)
    {
        // Every parameter takes a wild value every block; panic and the voice count, which end the
        // notes, only just before each chord.
        for (int index = 0; index < kNumParameters; ++index)
            if ((index != P::panic && index != P::voices) || block % 40 == 1)
                parameters[format().firstParameter + index]->setValue(wild[(size_t)(block + index) % std::size(wild)]);
        host.play(blockSize, block % 40 == 2 ? chord : juce::MidiBuffer());
    }
    EXPECT_EQ(countNonFinite(host.output), 0);
    EXPECT_GT(peak(host.output, 0, host.position()), 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Builds, FormatsBinary, ::testing::ValuesIn(kFormats),
                         [](const ::testing::TestParamInfo<Format>& build) { return std::string(build.param.name); });
