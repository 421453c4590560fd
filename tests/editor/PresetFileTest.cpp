// Preset files: the target name, what the dialogs ask for, a save and load round trip into a fresh
// instance, the text as written, files that are not presets, and writes that fail.
#include "editor/PresetFile.h"
#include "editor/PluginEditor.h"
#include "processor/PluginProcessor.h"
#include "tests/editor/SyntheticMouse.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <unistd.h>

namespace
{
namespace P = ParameterIndex;

// A folder of its own for each test, removed afterwards.
struct Folder
{
    // The member initialiser has already picked a fresh temporary path when this runs. Making it a
    // directory gives each test an empty folder of its own.
    Folder() { folder.createDirectory(); }
    ~Folder()
    {
        // Write permission is given back to the folder and everything under it first. The
        // read-only case can leave its loop iteration with the folder still read-only, and its
        // entries could not be removed otherwise.
        folder.setReadOnly(false, true);
        folder.deleteRecursively();
    }
    // Lists direct children that are files, including hidden ones, since the ignore-hidden flag is
    // not passed. A temporary file left beside a preset therefore raises the count.
    juce::Array<juce::File> files() const { return folder.findChildFiles(juce::File::findFiles, false, "*"); }
    juce::File folder = juce::File::createTempFile("presets");
};

// Everything a document could change in the processor.
struct ProcessorState
{
    // Copies the current program index and, for every program, its name, values, controller map
    // and spline points, so a later snapshot can be compared with this one after a read.
    explicit ProcessorState(PluginProcessor& p) : current(p.currentProgram)
    {
        for (const auto& program : p.programs)
        {
            names.add(program.name);
            // emplace_back value-initialises the array to zeros, and std::copy then fills it from
            // the program's values.
            auto& copy = values.emplace_back();
            std::copy(program.values.begin(), program.values.end(), copy.begin());
            maps.push_back(program.controllerMap);
            juce::String points;
            // Points become text of coordinates plus s or e flags, so two snapshots compare by
            // value. linkedPoint is a pointer into each instance's own list, so it is left out.
            for (int i = 0; i < program.splinePoints.size(); ++i)
            {
                const auto& s = program.splinePoints[i];
                points << s.centerPoint.x << "," << s.centerPoint.y << "," << s.controlPointLeft.x << ","
                       << s.controlPointLeft.y << "," << s.controlPointRight.x << "," << s.controlPointRight.y
                       << (s.isStartPoint ? "s" : "") << (s.isEndPoint ? "e" : "") << ";";
            }
            pointLists.add(points);
        }
    }
    // The programs from `first` on are the same in both.
    bool sameFrom(const ProcessorState& other, int first) const
    {
        // With first = 3, as in the bank case, slots 0 to 2 may differ freely while the rest must
        // match name, values, map and points.
        for (int i = first; i < kNumPrograms; ++i)
            if (names[i] != other.names[i] || values[(size_t)i] != other.values[(size_t)i] ||
                maps[(size_t)i] != other.maps[(size_t)i] || pointLists[i] != other.pointLists[i])
                return false;
        return true;
    }
    // Equality also needs the same current program, so a read that only switches programs still
    // counts as a change.
    bool operator==(const ProcessorState& other) const { return current == other.current && sameFrom(other, 0); }

    int current;
    juce::StringArray names, pointLists;
    std::vector<std::array<float, kNumParameters>> values;
    std::vector<std::array<int, kNumControllers>> maps;
};

// A processor whose current program is not the first and differs from the factory's.
void makeDistinct(PluginProcessor& p)
{
    // Program 12 is used rather than 0, so a load into a fresh instance shows the program landing
    // in the first slot and becoming current instead of keeping its old index.
    p.setCurrentProgram(12);
    auto& program = p.programs[12];
    program.name = "Round trip";
    const auto* attributes = ParameterTable::getStoredAttributes();
    for (int i = 0; i < ParameterTable::kNumStoredAttributes; ++i)
        program.values[(size_t)attributes[i].index] = (float)((i * 37) % 97) / 97.0f + 0.000123f;
    SplinePointList points;
    // The four points carry a start flag, an end flag, one left and one right control point. After
    // linkEnds, the round trip expects point 0 of the loaded list to link to its point 3.
    points.add(0.0f, 0.25f).isStartPoint = true;
    points.add(0.31f, 0.9f).setControlPointLeft(0.2f, 0.7f);
    points.add(0.62f, 0.05f).setControlPointRight(0.9f, 0.0f);
    points.add(1.0f, 0.25f).isEndPoint = true;
    points.linkEnds();
    program.splinePoints = points;
    // The same three controller entries go into every program. The map written out therefore
    // matches the original's programs[0] whichever program it came from, and the load check
    // compares against that one map.
    for (auto& each : p.programs)
    {
        each.controllerMap[74] = P::cutoff;
        each.controllerMap[1] = P::lfo1amount;
        each.controllerMap[255] = P::delayfeedback;
    }
}

// Reads the whole file as raw bytes, so comparisons see line ends and encoding exactly as written.
juce::MemoryBlock bytesOf(const juce::File& f)
{
    juce::MemoryBlock data;
    f.loadFileAsData(data);
    return data;
}

TEST(PresetFile, TheTargetKeepsOrGainsThePresetExtension)
{
    const juce::File folder("/home/someone");
    struct Case
    {
        const char* chosen;
        const char* written;
    };
    // The extension is recognised in any letter case but only at the end of the name. bass.xml and
    // bass.quorvelinepreset.bak gain it, while the three names already ending in it keep their own
    // capitals.
    for (const auto& c : {Case{"bass", "bass.quorvelinepreset"}, Case{"bass.xml", "bass.xml.quorvelinepreset"},
                          Case{"bass.quorvelinepreset", "bass.quorvelinepreset"},
                          Case{"bass.QUORVELINEPRESET", "bass.QUORVELINEPRESET"},
                          Case{"my.bass.QuorvelinePreset", "my.bass.QuorvelinePreset"},
                          Case{"bass.quorvelinepreset.bak", "bass.quorvelinepreset.bak.quorvelinepreset"}})
        EXPECT_EQ(PresetFile::getTargetFor(folder.getChildFile(c.chosen)), folder.getChildFile(c.written)) << c.chosen;
}

TEST(PresetFile, TheDialogsAskForTheirTitleFolderPatternAndMode)
{
    using B = juce::FileBrowserComponent;
    const auto load = PresetFile::getLoadDialog();
    const auto save = PresetFile::getSaveDialog();
    EXPECT_EQ(load.title, "Please choose a valid Quorveline preset.");
    EXPECT_EQ(save.title, "Save Quorveline preset.");
    EXPECT_EQ(load.flags, B::openMode | B::canSelectFiles);
    EXPECT_EQ(save.flags, B::saveMode | B::canSelectFiles | B::warnAboutOverwriting);
    // Both dialogs share the home-folder start, the preset pattern and the native dialog. Only
    // title and flags differ, and the save flags add the overwrite warning.
    for (const auto& d : {load, save})
    {
        EXPECT_EQ(d.startFolder, juce::File::getSpecialLocation(juce::File::userHomeDirectory));
        EXPECT_EQ(d.pattern, "*.quorvelinepreset");
        EXPECT_TRUE(d.useNativeDialog);
        EXPECT_FALSE(d.treatFilePackagesAsDirectories);
    }
}

TEST(PresetFile, SaveThenLoadIntoAFreshInstanceGivesBackTheProgramItsPointsAndTheControllerMap)
{
    Folder f;
    const auto file = f.folder.getChildFile("round trip.quorvelinepreset");
    PluginProcessor original;
    makeDistinct(original);
    ASSERT_TRUE(PresetFile::write(original, file));
    // Nothing but the preset: the hidden file it was written through has been moved into place.
    EXPECT_EQ(f.files().size(), 1);

    PluginProcessor fresh;
    // This snapshot of the untouched instance shows afterwards that programs 1 onward kept their
    // names and values.
    const ProcessorState before(fresh);
    ASSERT_TRUE(PresetFile::read(fresh, file));
    // A single-program preset goes into slot 0 and selects it, whatever slot it was saved from.
    EXPECT_EQ(fresh.currentProgram, 0);
    const auto &saved = original.programs[12], &loaded = fresh.programs[0];
    EXPECT_EQ(loaded.name, "Round trip");
    const auto* attributes = ParameterTable::getStoredAttributes();
    // The comparison is exact: each stored value must survive its trip through the text without
    // rounding.
    for (int i = 0; i < ParameterTable::kNumStoredAttributes; ++i)
        EXPECT_EQ(loaded.values[(size_t)attributes[i].index], saved.values[(size_t)attributes[i].index])
            << attributes[i].name;
    ASSERT_EQ(loaded.splinePoints.size(), saved.splinePoints.size());
    for (int i = 0; i < saved.splinePoints.size(); ++i)
    {
        const auto &a = saved.splinePoints[i], &b = loaded.splinePoints[i];
        EXPECT_TRUE(a.centerPoint == b.centerPoint && a.controlPointLeft == b.controlPointLeft &&
                    a.controlPointRight == b.controlPointRight && a.isStartPoint == b.isStartPoint &&
                    a.isEndPoint == b.isEndPoint)
            << "point " << i;
    }
    // The link is a pointer into the loaded list, so the read has to rebuild it rather than carry
    // it over.
    EXPECT_EQ(loaded.splinePoints[0].linkedPoint, &loaded.splinePoints[3]);
    // The map is shared: every program of the fresh instance now holds the one read from the file.
    for (const auto& program : fresh.programs)
        EXPECT_EQ(program.controllerMap, original.programs[0].controllerMap);
    // Of the other programs only the shared map was touched.
    for (int i = 1; i < kNumPrograms; ++i)
    {
        ASSERT_TRUE(std::equal(fresh.programs[(size_t)i].values.begin(), fresh.programs[(size_t)i].values.end(),
                               before.values[(size_t)i].begin()))
            << "program " << i;
        ASSERT_EQ(fresh.programs[(size_t)i].name, before.names[i]) << "program " << i;
    }

    // The loaded program, written again, is the same file byte for byte.
    const auto again = f.folder.getChildFile("again.quorvelinepreset");
    // The fresh instance holds the program in slot 0 and the original in slot 12. Equal bytes show
    // that the file content does not depend on the slot.
    ASSERT_TRUE(PresetFile::write(fresh, again));
    EXPECT_EQ(bytesOf(again), bytesOf(file));
}

TEST(PresetFile, TheTextIsTheProgramDocumentWithItsDeclarationWrappedAndWithCrLfLineEnds)
{
    Folder f;
    const auto file = f.folder.getChildFile("text.quorvelinepreset");
    PluginProcessor processor;
    makeDistinct(processor);
    ASSERT_TRUE(PresetFile::write(processor, file));
    const auto bytes = bytesOf(file);
    const juce::String text(static_cast<const char*>(bytes.getData()), bytes.getSize());

    // The declaration is followed by two CR LF pairs, leaving an empty line before the root
    // element.
    EXPECT_TRUE(text.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<zem ")) << text.substring(0, 60);
    // Starting at 1 keeps text[i - 1] in range. From there on, each line feed must come right
    // after a carriage return.
    for (int i = 1; i < text.length(); ++i)
    {
        if (text[i] == '\n')
        {
            ASSERT_EQ(text[i - 1], '\r') << "line feed alone at " << i;
        }
    }
    // The program's 87 attributes are wrapped, not on one line.
    const auto lines = juce::StringArray::fromLines(text);
    // fromLines splits on either line-end style, so more than 20 lines means the attributes are
    // spread over many lines.
    EXPECT_GT(lines.size(), 20);
    const auto document = juce::parseXML(text);
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->getChildByName("programs")->getNumChildElements(), 1);
    EXPECT_EQ(document->getStringAttribute("version"), "1.7");
}

TEST(PresetFile, FilesThatAreNoPresetChangeNothingTheyShouldNotAndNeverCrash)
{
    Folder f;
    juce::String preset;
    {
        // The source processor lives only in this block. preset keeps its file text as the base
        // for several malformed variants.
        PluginProcessor source;
        makeDistinct(source);
        const auto file = f.folder.getChildFile("real.quorvelinepreset");
        PresetFile::write(source, file);
        preset = file.loadFileAsString();
    }
    // A hand-built bank of three named programs, with the third one selected.
    const auto bank = juce::String(R"(<zem curprogram="2" version="1.7"><programs>)") +
                      R"(<program programname="B0"/><program programname="B1"/><program programname="B2"/>)" +
                      "</programs></zem>";
    // 300,000 opening tags that never close, so a reader recursing once per level would need that
    // many nested calls.
    const auto deep = "<zem version=\"1.7\"><programs>" + juce::String::repeatedString("<a>", 300000);

    struct Case
    {
        const char* what;
        std::function<void(const juce::File&)> write;
        // read is the result PresetFile::read must return. check then compares the processor with
        // its snapshot from before the read.
        bool read;
        std::function<void(PluginProcessor&, const ProcessorState&)> check;
    };
    const auto unchanged = [](PluginProcessor& p, const ProcessorState& before)
    { EXPECT_TRUE(ProcessorState(p) == before); };
    // Builds a writer that replaces the file with the given text. content is captured by value, so
    // the writer outlives the argument.
    const auto text = [](juce::String content)
    { return [content](const juce::File& file) { file.replaceWithText(content); }; };
    // A true result does not always mean a change. Another root, and programs placed after
    // midimap, are both reported as read yet leave the processor as it was.
    const Case cases[] = {
        {"empty", text(""), false, unchanged},
        {"not XML", text("just some words, no angle brackets"), false, unchanged},
        {"binary noise",
         [](const juce::File& file)
         {
             // Seed 7 gives the same 4096 bytes on every run, so a failure can be repeated.
             juce::MemoryBlock noise(4096);
             juce::Random random(7);
             random.fillBitsRandomly(noise.getData(), noise.getSize());
             file.replaceWithData(noise.getData(), noise.getSize());
         },
         false, unchanged},
        {"cut in half", text(preset.substring(0, preset.length() / 2)), false, unchanged},
        {"another root", text(preset.replace("<zem ", "<bank ").replace("</zem>", "</bank>")), true, unchanged},
        {"programs not first",
         text(R"(<zem version="1.7"><midimap><map param="3" controllernumber="9"/></midimap>)"
              R"(<programs><program programname="Late"/></programs></zem>)"),
         true, unchanged},
        {"nested 300,000 deep", text(deep), false, unchanged},
        {"an instruction followed by text inside the root", text(preset.replace("<programs>", "<programs><?x?>text")),
         false, unchanged},
        {"50 MB",
         [&preset](const juce::File& file)
         {
             juce::FileOutputStream out(file);
             out.writeText(preset, false, false, nullptr);
             // Fifty blocks of 1 << 20 = 1,048,576 spaces follow the preset, about 52.4 million
             // bytes in all, and the read must refuse the file.
             const juce::String spaces = juce::String::repeatedString(" ", 1 << 20);
             for (int i = 0; i < 50; ++i)
                 out.writeText(spaces, false, false, nullptr);
         },
         false, unchanged},
        // A bank is the processor's to read: its programs fill the first slots and its current one is selected.
        {"a whole bank", text(bank), true,
         [](PluginProcessor& p, const ProcessorState& before)
         {
             // The bank's programs fill slots 0 to 2 and its curprogram 2 is selected. Slots 3
             // onward must stay as they were.
             EXPECT_EQ(p.programs[0].name, "B0");
             EXPECT_EQ(p.programs[2].name, "B2");
             EXPECT_EQ(p.currentProgram, 2);
             EXPECT_TRUE(ProcessorState(p).sameFrom(before, 3));
         }},
        {"root in capitals", text(preset.replace("<zem ", "<ZEM ").replace("</zem>", "</ZEM>")), true,
         [](PluginProcessor& p, const ProcessorState& before)
         {
             // The root is matched regardless of letter case. The file reads like the real preset:
             // into slot 0, selected, with program 1 unchanged.
             EXPECT_EQ(p.programs[0].name, "Round trip");
             EXPECT_EQ(p.currentProgram, 0);
             EXPECT_EQ(ProcessorState(p).names[1], before.names[1]);
         }},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const auto file = f.folder.getChildFile("hostile.quorvelinepreset");
        // The file is deleted first because the 50 MB writer opens a FileOutputStream, which adds
        // to the end of whatever the previous case left.
        file.deleteFile();
        c.write(file);
        PluginProcessor processor;
        // Program 5 is selected beforehand, so a read that switched to another slot would show as
        // a change of current program.
        processor.setCurrentProgram(5);
        const ProcessorState before(processor);
        EXPECT_EQ(PresetFile::read(processor, file), c.read);
        c.check(processor, before);
    }
}

// A file size limit for this process, with the signal that would end it ignored: writes beyond it
// come out short, as on a full disk.
struct ScopedFileSizeLimit
{
    // Only the soft limit is lowered; the hard limit is kept. SIGXFSZ is ignored before the limit
    // applies, so a write past it fails with an error instead of ending the test process.
    explicit ScopedFileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &previous);
        previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        auto limited = previous;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~ScopedFileSizeLimit()
    {
        // The limit is restored before the handler, so the signal is never back in force while the
        // lowered limit still stands.
        setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, previousHandler);
    }
    rlimit previous{};
    void (*previousHandler)(int) = nullptr;
};

TEST(PresetFile, AFailedWriteLeavesTheExistingPresetAsItWas)
{
    PluginProcessor processor;
    makeDistinct(processor);
    const juce::String old = "<zem version=\"1.7\"><programs><program programname=\"Old\"/></programs></zem>";

    struct Case
    {
        const char* what;
        bool readOnlyFolder;
    };
    for (const auto& c : {Case{"full disk", false}, Case{"read-only folder", true}})
    {
        SCOPED_TRACE(c.what);
        Folder f;
        const auto target = f.folder.getChildFile("bass.quorvelinepreset");
        // The old preset is written before any limit or permission change, so it exists in full
        // for the failed write to preserve.
        ASSERT_TRUE(target.replaceWithText(old));
        bool written = false;
        if (c.readOnlyFolder)
        {
            f.folder.setReadOnly(true);
            // Permissions do not hold back the superuser.
            if (juce::File(f.folder.getChildFile("probe")).create())
            {
                // The probe is removed and the case skipped, since the write would not be refused.
                // Folder's destructor clears the read-only flag left on the folder.
                f.folder.getChildFile("probe").deleteFile();
                continue;
            }
            written = PresetFile::write(processor, target);
            f.folder.setReadOnly(false);
        }
        else
        {
            const ScopedFileSizeLimit limit(1000);  // the preset takes several kilobytes
            // The limit lasts only to the end of this block, so the reads and the listing below
            // run without it.
            written = PresetFile::write(processor, target);
        }
        // A failed write must report false, leave the old text whole, and remove its hidden file,
        // so only the target remains.
        EXPECT_FALSE(written);
        EXPECT_EQ(target.loadFileAsString(), old);
        EXPECT_EQ(f.files().size(), 1) << "a hidden file was left behind";
    }
}

TEST(PresetFile, TheLoadAndSaveButtonsGoThroughTheirDialogs)
{
    Folder f;
    PluginProcessor processor;
    makeDistinct(processor);
    PluginEditor editor(processor);
    juce::StringArray titles;
    juce::File answer;
    // The dialog is replaced by a function that records each title and returns answer. While
    // answer is a default File, the dialog counts as cancelled.
    editor.chooseFile = [&](const PresetFile::Dialog& d)
    {
        titles.add(d.title);
        return answer;
    };
    const auto press = [&editor](int index)
    {
        // Buttons are found by their index property and clicked at their centre; every button with
        // that index is pressed.
        for (auto* b : editor.buttons)
            if ((int)b->getProperties()["index"] == index)
                SyntheticMouse(*b).click(b->getLocalBounds().getCentre());
    };

    // answer is still an empty File, so the save stops after the dialog and writes nothing.
    press(P::presetSave);  // cancelled
    EXPECT_EQ(f.files().size(), 0);
    answer = f.folder.getChildFile("bass");
    press(P::presetSave);
    EXPECT_TRUE(f.folder.getChildFile("bass.quorvelinepreset").existsAsFile());

    // Program 3 is selected first, so the load has to switch back to slot 0.
    processor.setCurrentProgram(3);
    answer = f.folder.getChildFile("bass.quorvelinepreset");
    press(P::presetLoad);
    EXPECT_EQ(processor.currentProgram, 0);
    EXPECT_EQ(processor.programs[0].name, "Round trip");
    // Three dialogs were asked for, in order, the cancelled save included.
    EXPECT_EQ(titles, juce::StringArray("Save Quorveline preset.", "Save Quorveline preset.",
                                        "Please choose a valid Quorveline preset."));
}
}  // namespace
