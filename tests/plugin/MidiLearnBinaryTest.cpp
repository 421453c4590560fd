// A learned controller through the real binaries of every format: it moves the parameter, the host
// records the change as automation, and the binding survives a saved and restored state.
#include "tests/plugin/HostToolRunner.h"
#include "tests/plugin/PluginBuilds.h"

#include <gtest/gtest.h>
#include <juce_audio_basics/juce_audio_basics.h>

namespace
{
struct Build
{
    const char* name;
    juce::String path;
    // Where the plug-in's parameters start in the host's list (JUCE's LV2 host puts the bypass first).
    int firstParameter;
    // The fewest changes the host hears of the controller's 17 steps: the plug-in reports each from
    // the message thread, and JUCE's LV2 glue passes on only the latest of those a block has seen.
    int reportedChanges;
};

const Build kBuilds[] = {
    {"VST2", QUORVELINE_PLUGIN_BINARY, 0, 10}, {"VST3", vst3Bundle(), 0, 10}, {"LV2", QUORVELINE_LV2_BUNDLE, 1, 3}};

class MidiLearnBinary : public ::testing::TestWithParam<Build>
{
};

[[maybe_unused]] void PrintTo(const Build& build, std::ostream* out) { *out << build.name; }

juce::File writeControllerRamp()
{
    juce::MidiMessageSequence track;
    track.addEvent(juce::MidiMessage::noteOn(1, 57, (juce::uint8)100), 480);
    for (int i = 0; i <= 16; ++i)
        track.addEvent(juce::MidiMessage::controllerEvent(1, 74, juce::jmin(127, i * 8)), 480 + i * 60);
    track.addEvent(juce::MidiMessage::noteOff(1, 57), 480 * 4);
    track.updateMatchedPairs();

    juce::MidiFile file;
    file.setTicksPerQuarterNote(480);
    file.addTrack(track);
    const auto path = juce::File::createTempFile(".mid");
    juce::FileOutputStream out(path);
    file.writeTo(out);
    return path;
}

juce::String chunkXml(const juce::File& chunk)
{
    juce::MemoryBlock data;
    chunk.loadFileAsData(data);
    return data.getSize() > 9
               ? juce::String::fromUTF8(static_cast<const char*>(data.getData()) + 8, (int)data.getSize() - 9)
               : juce::String();
}
}  // namespace

TEST_P(MidiLearnBinary, LearnedControllerIsReportedAsAutomationAndSaved)
{
    const auto& build = GetParam();
    const juce::String learn(build.firstParameter + 70), cutoff(build.firstParameter + 3);
    const auto midi = writeControllerRamp();
    const auto log = juce::File::createTempFile(".log");
    const auto saved = juce::File::createTempFile(".chunk");
    const auto restored = juce::File::createTempFile(".chunk");
    const auto wav = juce::File::createTempFile(".wav");

    // Once the program has settled: learn on, then touch the cutoff, which becomes the target the
    // controller binds to when it moves from 0.5 s on.
    const auto run = runHostTool({"render", build.path, "--midi", midi.getFullPathName(), "--realtime", "--automate",
                                  "0.1:" + learn + "=1", "--automate", "0.2:" + cutoff + "=0.25", "--automation-log",
                                  log.getFullPathName(), "--save-state", saved.getFullPathName(), "--out",
                                  wav.getFullPathName(), "--tail", "0.5"});
    ASSERT_EQ(run.exitCode, 0) << run.output;

    juce::StringArray cutoffChanges;
    for (const auto& line : juce::StringArray::fromLines(log.loadFileAsString()))
        if (line.startsWith(cutoff + " ") && !line.endsWith("begin") && !line.endsWith("end"))
            cutoffChanges.add(line);
    EXPECT_GE(cutoffChanges.size(), build.reportedChanges) << log.loadFileAsString();
    EXPECT_EQ(cutoffChanges[cutoffChanges.size() - 1], cutoff + " 1.000000");

    EXPECT_TRUE(chunkXml(saved).contains(R"(<map param="3" controllernumber="74"/>)")) << chunkXml(saved);

    const auto second =
        runHostTool({"state", build.path, "--restore", saved.getFullPathName(), "--save", restored.getFullPathName()});
    ASSERT_EQ(second.exitCode, 0) << second.output;
    EXPECT_TRUE(chunkXml(restored).contains(R"(<map param="3" controllernumber="74"/>)"));

    for (const auto& f : {midi, log, saved, restored, wav})
        f.deleteFile();
}

INSTANTIATE_TEST_SUITE_P(Builds, MidiLearnBinary, ::testing::ValuesIn(kBuilds),
                         [](const ::testing::TestParamInfo<Build>& build) { return std::string(build.param.name); });
