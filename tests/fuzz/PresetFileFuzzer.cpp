// libFuzzer harness for preset files as the load button reads them: any bytes written to a file
// and read through PresetFile::read, the same call the editor makes after its dialog. The file
// path matters beside the document reader: the bytes go through JUCE's file-to-text conversion
// (byte order marks, text that is not UTF-8) and the nesting limit before any XML is parsed.
#include "editor/PresetFile.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto& processor = fuzzing::fixture().processor;
    static const juce::File file =
        juce::File::getSpecialLocation(juce::File::tempDirectory)
            .getChildFile("fuzz-preset-" + juce::String(juce::Time::getCurrentTime().toMilliseconds()))
            .withFileExtension(PresetFile::kExtension);
    if (!file.replaceWithData(data, size))
        fuzzing::fail("the scratch file could not be written");

    PresetFile::read(processor, file);
    fuzzing::expectValidProgram(processor);
    fuzzing::expectStateSurvives(processor);
    return 0;
}
