// libFuzzer harness for the program document reader, two ways chosen by the first byte:
// - the rest is the text of a document (a preset file, a bank), parsed and handed to the reader;
// - the rest is cut at zero bytes into attributes: each piece's first byte picks a name (every
//   stored parameter, the program name, the spline point attributes) and the remainder is its
//   text, so the reader meets arbitrary attribute texts in well-formed elements, read directly into
//   a program slot with a chosen format version and as a whole document.
#include "tests/fuzz/FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace
{
const char* const kPointAttributes[] = {"isStartPoint",       "isEndPoint",        "centerPointX",
                                        "centerPointY",       "controlPointLeftX", "controlPointLeftY",
                                        "controlPointRightX", "controlPointRightY"};
constexpr int kNumPointAttributes = 8;
const float kVersions[] = {1.0f, 1.05f, 1.1f, 1.5f, 1.6f, 1.7f, 2.0f, -1.0f};

std::unique_ptr<juce::XmlElement> programFromPieces(const uint8_t* data, size_t size)
{
    auto program = std::make_unique<juce::XmlElement>("program");
    juce::XmlElement* points = nullptr;
    juce::XmlElement* point = nullptr;
    const auto* stored = ParameterTable::getStoredAttributes();
    size_t start = 0;
    while (start < size)
    {
        size_t end = start;
        while (end < size && data[end] != 0)
            ++end;
        if (end > start)
        {
            const int pick = data[start];
            const auto text =
                juce::String::fromUTF8(reinterpret_cast<const char*>(data + start + 1), (int)(end - start - 1));
            if (pick < ParameterTable::kNumStoredAttributes)
                program->setAttribute(stored[pick].name, text);
            else if (pick < ParameterTable::kNumStoredAttributes + 8)
                program->setAttribute("programname", text);
            else if (pick < 200)
            {
                // A spline point attribute; a new point every time the pick says "isStartPoint".
                const int which = (pick - ParameterTable::kNumStoredAttributes - 8) % kNumPointAttributes;
                if (points == nullptr)
                    points = program->createNewChildElement("splinePoints");
                if (point == nullptr || which == 0)
                    point = points->createNewChildElement("splinePoint");
                point->setAttribute(kPointAttributes[which], text);
            }
            else if (points == nullptr)
                points = program->createNewChildElement(pick < 228 ? "splinepoints" : "SPLINEPOINTS");
        }
        start = end + 1;
    }
    return program;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    auto& processor = fuzzing::fixture().processor;
    const int mode = data[0];

    if ((mode & 1) == 0)
    {
        // The way a preset file's bytes come in.
        if (auto root = PluginProcessor::parseDocument(data + 1, size - 1))
            processor.setStateInformationFromXml(root.get());
    }
    else
    {
        auto program = programFromPieces(data + 2, size - 2);
        processor.setXmlPrograms(program.get(), data[1], kVersions[(mode >> 1) & 7]);

        juce::XmlElement root("zem");
        root.setAttribute("version", juce::String(kVersions[(mode >> 4) & 7]));
        auto* programs = root.createNewChildElement("programs");
        programs->addChildElement(new juce::XmlElement(*program));
        if ((mode & 0x80) != 0)
            programs->addChildElement(new juce::XmlElement(*program));
        processor.setStateInformationFromXml(&root);
    }
    fuzzing::expectValidProgram(processor);
    fuzzing::expectStateSurvives(processor);
    return 0;
}
