// Program documents: writing and reading the XML format of host chunks, the factory bank and presets.
#include "processor/DocumentNumbers.h"
#include "processor/DocumentScreen.h"
#include "processor/PluginProcessor.h"

#include "resources/FactoryBankData.h"

#include <cmath>
#include <limits>

namespace
{
using DocumentNumbers::readDouble;
using DocumentNumbers::readDoubleAttribute;
using DocumentNumbers::readIntAttribute;

constexpr const char* kWriterVersion = "1.7";

namespace P = ParameterIndex;

void convertOlderVersion(std::array<ParameterValue, kNumParameters>& values, float version)
{
    if (version < 1.1f)
    {
        // Before 1.1 the waveforms were normalised over fewer choices; map them to step numbers.
        auto& w1 = values[P::osc1waveform];
        w1 = w1 < 0.499f ? 1.0f : (w1 < 0.998f ? 2.0f : 3.0f);
        auto& w2 = values[P::osc2waveform];
        w2 = w2 < 0.33233336f ? 1.0f : (w2 < 0.6646667f ? 2.0f : (w2 < 0.9970001f ? 3.0f : 4.0f));
    }

    // Before 1.6 the stepped parameters were stored as step numbers 1..n.
    if (version < 1.6f)
        for (const auto& p : ParameterTable::kParameters)
            if (p.reading.kind == ParameterTable::Kind::steps)
                values[(size_t)p.index] = (values[(size_t)p.index] - 1.0f) / (float)(p.reading.steps - 1);

    if (version < 1.7f)
    {
        // The filter menu grew from ten to twelve entries; keep the entry, re-express it.
        auto& type = values[P::filtertype];
        type = (std::floor(type * 9.0f + 1.0f + 0.5f) - 1.0f) / 11.0f;
    }
}

// Reads the stored parameter attributes, taking each table default where one is missing. Documents
// written by this plug-in (the factory bank among them) list the attributes in the table's order,
// so each is matched by position first and searched for by name only when the order differs; a
// lookup by name for each of 86 attributes made this most of the plug-in's start-up time. As with
// a lookup by name, the first of two equal attributes wins.
void readStoredValues(const juce::XmlElement& element, std::array<ParameterValue, kNumParameters>& values)
{
    constexpr int n = ParameterTable::kNumStoredAttributes;
    const auto* table = ParameterTable::getStoredAttributes();
    std::array<bool, n> found{};
    int expected = 0;

    const int count = element.getNumAttributes();
    for (int i = 0; i < count; ++i)
    {
        const auto& name = element.getAttributeName(i);
        int match = -1;
        if (expected < n && !found[(size_t)expected] && name == table[expected].name)
            match = expected;
        for (int t = 0; t < n && match < 0; ++t)
            if (!found[(size_t)t] && name == table[t].name)
                match = t;
        if (match < 0)
            continue;
        found[(size_t)match] = true;
        expected = match + 1;
        values[(size_t)table[match].index] = (float)readDouble(element.getAttributeValue(i));
    }

    for (int t = 0; t < n; ++t)
        if (!found[(size_t)t])
            values[(size_t)table[t].index] = table[t].defaultWhenMissing;
}

// The magic number at the start of a host chunk ("VC2!" in little-endian byte order).
constexpr juce::uint32 kChunkMagic = 0x21324356;

// Values are stored as the host sent them, NaN included. JUCE's writer converts a NaN to an integer
// on its way (undefined behaviour), and "-nan" would read back as "nan", so that a restored state
// would not save as the state it came from: a NaN is written here, always as "nan".
void setValueAttribute(juce::XmlElement& element, const char* name, float value)
{
    if (std::isnan(value))
        element.setAttribute(name, "nan");
    else
        element.setAttribute(name, (double)value);
}

const juce::XmlElement* findFirstNamedIgnoringCase(const juce::XmlElement* first, juce::StringRef name)
{
    for (auto* e = first; e != nullptr; e = e->getNextElement())
        if (e->getTagName().equalsIgnoreCase(name))
            return e;
    return nullptr;
}

SplinePointList readSplinePoints(const juce::XmlElement& program)
{
    const auto* element = findFirstNamedIgnoringCase(program.getFirstChildElement(), "splinePoints");
    if (element == nullptr)
        return SplinePointList::makeDefault();

    SplinePointList list;
    for (auto* e : element->getChildIterator())
    {
        auto& point =
            list.add((float)readDoubleAttribute(*e, "centerPointX"), (float)readDoubleAttribute(*e, "centerPointY"));
        point.setControlPointLeft((float)readDoubleAttribute(*e, "controlPointLeftX"),
                                  (float)readDoubleAttribute(*e, "controlPointLeftY"));
        point.setControlPointRight((float)readDoubleAttribute(*e, "controlPointRightX"),
                                   (float)readDoubleAttribute(*e, "controlPointRightY"));
        point.isStartPoint = e->getBoolAttribute("isStartPoint");
        point.isEndPoint = e->getBoolAttribute("isEndPoint");
    }
    list.linkEnds();
    return list;
}
}  // namespace

void PluginProcessor::getStateInformation(juce::MemoryBlock& destData) { getCurrentProgramStateInformation(destData); }

void PluginProcessor::setStateInformation(const void* data, int sizeInBytes)
{
    setCurrentProgramStateInformation(data, sizeInBytes);
}

void PluginProcessor::getCurrentProgramStateInformation(juce::MemoryBlock& destData)
{
    juce::XmlElement root("zem");
    root.setAttribute("curprogram", 0);
    root.setAttribute("version", kWriterVersion);

    // A copy taken in one hold of the callback lock: the document is written from a program that
    // no block, host write or restore changes halfway through, and without keeping the audio
    // thread waiting while the text is built.
    Program program;
    std::array<int, kNumControllers> map{};
    {
        const juce::ScopedLock lock(getCallbackLock());
        program = programs[(size_t)currentProgram.load()];
        map = programs[0].controllerMap;
    }

    writeProgram(*root.createNewChildElement("programs"), program);

    auto* midimap = root.createNewChildElement("midimap");
    for (int controller = 0; controller < kNumControllers; ++controller)
    {
        if (map[(size_t)controller] == 0)
            continue;
        auto* entry = midimap->createNewChildElement("map");
        entry->setAttribute("param", map[(size_t)controller]);
        entry->setAttribute("controllernumber", controller);
    }

    destData.reset();
    copyXmlToBinary(root, destData);
}

void PluginProcessor::setCurrentProgramStateInformation(const void* data, int sizeInBytes)
{
    // The layout JUCE's getXmlFromBinary reads (a length beyond the data reads what there is), but
    // through parseDocument: JUCE's parser alone runs past the end of text that is not UTF-8.
    if (data == nullptr || sizeInBytes <= 8 || juce::ByteOrder::littleEndianInt(data) != kChunkMagic)
        return;
    const auto length = (int)juce::ByteOrder::littleEndianInt(juce::addBytesToPointer(data, 4));
    if (length <= 0)
        return;
    if (auto root = parseDocument(juce::addBytesToPointer(data, 8), (size_t)juce::jmin(sizeInBytes - 8, length)))
        setStateInformationFromXml(root.get());
}

std::unique_ptr<juce::XmlElement> PluginProcessor::parseDocument(const void* text, size_t sizeInBytes)
{
    // JUCE's XML parser counts characters by their UTF-8 lead bytes: a stray byte such as 0xff
    // before a closing tag makes it skip the text's end and read past its buffer. XML text must be
    // well-formed UTF-8 anyway; anything else is no document.
    const auto* bytes = static_cast<const char*>(text);
    if (bytes == nullptr || sizeInBytes == 0 || sizeInBytes > (size_t)std::numeric_limits<int>::max() ||
        !juce::CharPointer_UTF8::isValidString(bytes, (int)sizeInBytes))
        return nullptr;
    return parseDocument(juce::String::fromUTF8(bytes, (int)sizeInBytes));
}

std::unique_ptr<juce::XmlElement> PluginProcessor::parseDocument(const juce::String& text)
{
    if (!DocumentScreen::isSafeToParse(text))
        return nullptr;
    return juce::parseXML(text);
}

void PluginProcessor::getXmlPrograms(juce::XmlElement* parent, int index) const
{
    if (parent == nullptr || index < 0 || index >= kNumPrograms)
        return;
    Program program;
    {
        const juce::ScopedLock lock(getCallbackLock());
        program = programs[(size_t)index];
    }
    writeProgram(*parent, program);
}

void PluginProcessor::writeProgram(juce::XmlElement& parent, const Program& program)
{
    auto* element = parent.createNewChildElement("program");
    element->setAttribute("programname", program.name);

    const auto* attributes = ParameterTable::getStoredAttributes();
    for (int i = 0; i < ParameterTable::kNumStoredAttributes; ++i)
        setValueAttribute(*element, attributes[i].name, program.values[(size_t)attributes[i].index]);

    auto* points = element->createNewChildElement("splinePoints");
    for (int i = 0; i < program.splinePoints.size(); ++i)
    {
        const auto& p = program.splinePoints[i];
        auto* e = points->createNewChildElement("splinePoint");
        e->setAttribute("isStartPoint", p.isStartPoint ? 1 : 0);
        e->setAttribute("isEndPoint", p.isEndPoint ? 1 : 0);
        e->setAttribute("centerPointX", (double)p.centerPoint.x);
        e->setAttribute("centerPointY", (double)p.centerPoint.y);
        e->setAttribute("controlPointLeftX", (double)p.controlPointLeft.x);
        e->setAttribute("controlPointLeftY", (double)p.controlPointLeft.y);
        e->setAttribute("controlPointRightX", (double)p.controlPointRight.x);
        e->setAttribute("controlPointRightY", (double)p.controlPointRight.y);
    }
}

void PluginProcessor::setXmlPrograms(const juce::XmlElement* element, int index, float version)
{
    if (element == nullptr || !element->getTagName().equalsIgnoreCase("program") || index < 0 || index >= kNumPrograms)
        return;

    auto& program = programs[(size_t)index];
    program.name = element->getStringAttribute("programname", "Not Saved");

    readStoredValues(*element, program.values);

    convertOlderVersion(program.values, version);
    program.splinePoints = readSplinePoints(*element);
}

void PluginProcessor::restoreMidiMapping(const juce::XmlElement* first)
{
    const auto* midimap = findFirstNamedIgnoringCase(first, "midimap");
    if (midimap == nullptr)
        return;

    for (auto* entry : midimap->getChildIterator())
    {
        // An entry without a controller number reads as 0, which drives nothing.
        const int controller = readIntAttribute(*entry, "controllernumber", 0);
        if (controller < 1 || controller >= kNumControllers)
            continue;
        const int parameter = readIntAttribute(*entry, "param", 0);
        // Every program carries the same map.
        for (auto& program : programs)
            program.controllerMap[(size_t)controller] = parameter;
    }
}

void PluginProcessor::setStateInformationFromXml(const juce::XmlElement* root)
{
    if (root == nullptr || !root->getTagName().equalsIgnoreCase("zem"))
        return;

    const float version = (float)readDoubleAttribute(*root, "version", 1.0);

    const auto* programsElement = root->getFirstChildElement();
    if (programsElement == nullptr || !programsElement->getTagName().equalsIgnoreCase("programs"))
        return;

    // The audio thread copies program data when it applies a program; keep it from seeing a half-read one.
    const juce::ScopedLock lock(getCallbackLock());

    if (programsElement->getNumChildElements() == 1)
    {
        // A saved chunk holds one program: it always comes back as program 0.
        setXmlPrograms(programsElement->getFirstChildElement(), 0, version);
        restoreMidiMapping(programsElement);
        setCurrentProgram(0);
        return;
    }

    const int requested = readIntAttribute(*root, "curprogram", 1);
    int j = 0;
    for (auto* child : programsElement->getChildIterator())
        setXmlPrograms(child, j++, version);
    restoreMidiMapping(programsElement);
    // An index outside the bank would leave no valid current program: keep the one we have.
    setCurrentProgram(juce::isPositiveAndBelow(requested, kNumPrograms) ? requested : currentProgram.load());
}

void PluginProcessor::loadFactoryBank()
{
    const auto text = juce::String::fromUTF8(FactoryBankData::text, FactoryBankData::size);
    if (auto root = juce::parseXML(text))
        setStateInformationFromXml(root.get());
}
