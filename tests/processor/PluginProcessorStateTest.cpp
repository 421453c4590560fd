// The program document and host chunk: round trips, old-version conversions and hostile input.
#include "processor/PluginProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

namespace P = ParameterIndex;

namespace
{
// Builds a chunk in the layout the processor itself writes: the four-byte magic int, the UTF-8
// byte length of the text, the text, then one zero byte. MemoryOutputStream writes ints
// little-endian, which is what the byte check in ChunkHasMagicLengthSingleLineXmlAndZero reads
// back.
juce::MemoryBlock wrapChunk(const juce::String& xml)
{
    juce::MemoryBlock chunk;
    juce::MemoryOutputStream out(chunk, false);
    out.writeInt(0x21324356);
    // The length field and the write both use the UTF-8 byte count, not the character count, so
    // text beyond ASCII keeps the length exact.
    out.writeInt((int)xml.getNumBytesAsUTF8());
    out.write(xml.toRawUTF8(), xml.getNumBytesAsUTF8());
    out.writeByte(0);
    // Flushing while the stream is still alive brings chunk's size in line with the bytes written
    // before chunk is copied out.
    out.flush();
    return chunk;
}

void restore(PluginProcessor& processor, const juce::String& xml)
{
    const auto chunk = wrapChunk(xml);
    processor.setStateInformation(chunk.getData(), (int)chunk.getSize());
}

// Skips the 8-byte header and drops the trailing zero. For a 100-byte chunk it decodes bytes 8 to
// 98, which is 91 bytes. A chunk of 8 bytes or fewer gives an empty string.
juce::String xmlOf(const juce::MemoryBlock& chunk)
{
    return chunk.getSize() > 8
               ? juce::String::fromUTF8(static_cast<const char*>(chunk.getData()) + 8, (int)chunk.getSize() - 9)
               : juce::String();
}

juce::MemoryBlock save(PluginProcessor& processor)
{
    juce::MemoryBlock chunk;
    processor.getStateInformation(chunk);
    return chunk;
}

// Compares only the stored attributes, through their table indices, so values at indices never
// written to the document may differ. Spline points are compared field by field. linkedPoint
// points into each list's own storage, so it cannot be compared across lists and is left out.
void expectSamePrograms(const Program& a, const Program& b)
{
    EXPECT_EQ(a.name, b.name);
    const auto* attributes = ParameterTable::getStoredAttributes();
    for (int i = 0; i < ParameterTable::kNumStoredAttributes; ++i)
        EXPECT_EQ(a.values[(size_t)attributes[i].index], b.values[(size_t)attributes[i].index]) << attributes[i].name;
    ASSERT_EQ(a.splinePoints.size(), b.splinePoints.size());
    for (int i = 0; i < a.splinePoints.size(); ++i)
    {
        const auto &p = a.splinePoints[i], &q = b.splinePoints[i];
        EXPECT_EQ(p.centerPoint, q.centerPoint);
        EXPECT_EQ(p.controlPointLeft, q.controlPointLeft);
        EXPECT_EQ(p.controlPointRight, q.controlPointRight);
        EXPECT_EQ(p.isStartPoint, q.isStartPoint);
        EXPECT_EQ(p.isEndPoint, q.isEndPoint);
    }
}

// The smallest useful 1.7 document: one program with a name and a volume, with everything else
// left to the reader's defaults. It also serves as the valid base that the hostile-chunk cases
// damage.
const juce::String kOneProgram =
    R"(<zem version="1.7"><programs><program programname="One" volume="0.3"/></programs></zem>)";
}  // namespace

TEST(ProgramState, ChunkHasMagicLengthSingleLineXmlAndZero)
{
    PluginProcessor processor;
    const auto chunk = save(processor);
    const auto* bytes = static_cast<const char*>(chunk.getData());
    ASSERT_GT(chunk.getSize(), 9u);
    EXPECT_EQ(std::memcmp(bytes, "VC2!", 4), 0);
    // The length field is read little-endian, and the chunk must be exactly header, text and
    // terminator. A length of 500 gives a size of 509.
    const auto length = juce::ByteOrder::littleEndianInt(bytes + 4);
    EXPECT_EQ(chunk.getSize(), 8u + length + 1u);
    EXPECT_EQ(bytes[chunk.getSize() - 1], 0);
    const juce::String xml = juce::String::fromUTF8(bytes + 8, (int)length);
    EXPECT_TRUE(xml.startsWith("<?xml"));
    EXPECT_FALSE(xml.containsChar('\n'));
    // The root carries curprogram 0 and version 1.7, the version whose values the reader takes
    // without conversion.
    EXPECT_TRUE(xml.contains("<zem curprogram=\"0\" version=\"1.7\">"));
}

TEST(ProgramState, SavedProgramComesBackAsProgramZeroOfAFreshInstance)
{
    PluginProcessor source;
    source.setCurrentProgram(12);
    source.changeProgramName(12, "Twelve & <friends>");
    // Each stored attribute gets a distinct value (0.301, 0.302 and so on), so a value read back
    // into the wrong index fails the comparison.
    for (int i = 0; i < ParameterTable::kNumStoredAttributes; ++i)
        source.programs[12].values[(size_t)ParameterTable::getStoredAttributes()[i].index] =
            0.001f * (float)(i + 1) + 0.3f;
    auto& points = source.programs[12].splinePoints;
    points = SplinePointList::makeDefault();
    // One extra point with a moved left control point, sorted into place, makes this list differ
    // from the default curve the reader would otherwise produce.
    points.add(0.25f, 0.8f).setControlPointLeft(0.2f, 0.1f);
    points.sort();
    // The mapping is set only on the source's program 0 while program 12 is current. After the
    // restore, every program of the target holds it.
    source.programs[0].controllerMap[7] = P::cutoff;

    const auto chunk = save(source);

    PluginProcessor target;
    // The target starts on program 40, so the check below shows that restoring this chunk moves
    // the selection to 0.
    target.setCurrentProgram(40);
    target.setStateInformation(chunk.getData(), (int)chunk.getSize());
    EXPECT_EQ(target.getCurrentProgram(), 0);
    expectSamePrograms(target.programs[0], source.programs[12]);
    for (const auto& program : target.programs)
        EXPECT_EQ(program.controllerMap[7], P::cutoff);

    // The restore leaves the program it came from alone.
    const Program before = source.programs[12];
    // Restoring into the same instance writes slot 0, not 12, so program 12 must still equal its
    // copy taken just before.
    source.setStateInformation(chunk.getData(), (int)chunk.getSize());
    expectSamePrograms(source.programs[12], before);

    // And a second save of the restored state is the same chunk, byte for byte.
    EXPECT_EQ(save(target), chunk);
}

TEST(ProgramState, SeveralProgramsSelectCurProgramOrOneWhenMissing)
{
    PluginProcessor processor;
    // Two programs and no curprogram attribute select program 1. The second document names program
    // 0 through curprogram.
    restore(processor,
            R"(<zem version="1.7"><programs><program programname="A"/><program programname="B"/></programs></zem>)");
    EXPECT_EQ(processor.getCurrentProgram(), 1);
    EXPECT_EQ(processor.programs[0].name, "A");
    EXPECT_EQ(processor.programs[1].name, "B");

    restore(processor, R"(<zem curprogram="0" version="1.7"><programs><program/><program/></programs></zem>)");
    EXPECT_EQ(processor.getCurrentProgram(), 0);
    // A program element without programname reads as "Not Saved".
    EXPECT_EQ(processor.programs[0].name, "Not Saved");
}

TEST(ProgramState, MissingAttributesTakeTheReaderDefaults)
{
    PluginProcessor processor;
    restore(processor, kOneProgram);
    const auto& values = processor.programs[0].values;
    EXPECT_FLOAT_EQ(values[P::volume], 0.3f);
    EXPECT_FLOAT_EQ(values[P::voices], 1.0f);  // a 1.7 document reads the old step default as "6 voices"
    EXPECT_FLOAT_EQ(values[P::reverblowcut], 0.1f);
    EXPECT_FLOAT_EQ(values[P::tab2open], 1.0f);
    // These reader defaults are not zero. Other attributes that are missing read as 0, as
    // resonance does in the next test.
    EXPECT_FLOAT_EQ(values[P::delayfeedback], 0.5f);
    // No splinePoints element: the flat default curve, its ends linked.
    const auto& points = processor.programs[0].splinePoints;
    // With no splinePoints element, the reader builds the two-point default, whose start is linked
    // to its end.
    ASSERT_EQ(points.size(), 2);
    EXPECT_TRUE(points[0].isStartPoint);
    EXPECT_TRUE(points[1].isEndPoint);
    EXPECT_EQ(points[0].linkedPoint, &points[1]);
}

TEST(ProgramState, AttributesAreReadInAnyOrderAndTheFirstOfTwoWins)
{
    PluginProcessor processor;
    // Attribute order does not matter. volume appears twice and the first value, 0.3, is kept. The
    // unknown attribute is ignored.
    restore(processor, R"(<zem version="1.7"><programs><program delayfeedback="0.1" programname="R" cutoff="0.2" )"
                       R"(volume="0.3" unknown="5" volume="0.9" osc1volume="0.4"/></programs></zem>)");
    const auto& values = processor.programs[0].values;
    EXPECT_FLOAT_EQ(values[P::delayfeedback], 0.1f);
    EXPECT_FLOAT_EQ(values[P::cutoff], 0.2f);
    EXPECT_FLOAT_EQ(values[P::volume], 0.3f);
    EXPECT_FLOAT_EQ(values[P::osc1volume], 0.4f);
    // Resonance is absent and reads 0, while reverblowcut, also absent, takes its reader default
    // of 0.1.
    EXPECT_FLOAT_EQ(values[P::resonance], 0.0f);
    EXPECT_FLOAT_EQ(values[P::reverblowcut], 0.1f);
}

TEST(ProgramState, OlderVersionsAreConverted)
{
    struct Case
    {
        const char* version;
        const char* attributes;
        int index;
        float expected;
    };
    // Each case gives a document version, one attribute, the index it lands in and the value
    // expected after conversion. For example, filtertype 5 in a 1.0 document becomes 3/11, 1 in a
    // 1.6 document becomes 9/11, and 1.7 keeps the written 0.333333343 as it stands.
    const Case cases[] = {
        {"1.0", R"(osc2waveform="0.5")", P::osc2waveform, 0.25f},
        {"1.0", R"(osc1waveform="0.5")", P::osc1waveform, 0.5f},
        {"1.0", R"(voices="6")", P::voices, 1.0f},
        {"1.0", R"(filtertype="5")", P::filtertype, 3.0f / 11.0f},
        {"1.5", R"(portamentomode="3")", P::portamentomode, 1.0f},
        {"1.5", R"(envelopeeditorspeed="2")", P::envelopeeditorspeed, 0.2f},
        {"1.6", R"(filtertype="0.333333343")", P::filtertype, 3.0f / 11.0f},
        {"1.6", R"(filtertype="1")", P::filtertype, 9.0f / 11.0f},
        {"1.6", R"(voices="1")", P::voices, 1.0f},
        {"1.7", R"(filtertype="0.333333343")", P::filtertype, 0.333333343f},
        {nullptr, R"(voices="6")", P::voices, 1.0f},  // no version reads as 1.0
    };

    for (const auto& c : cases)
    {
        PluginProcessor processor;
        // A null version leaves the attribute out entirely, which the last case shows is read as
        // 1.0.
        const juce::String version =
            c.version != nullptr ? juce::String("version=\"") + c.version + "\"" : juce::String();
        restore(processor, "<zem " + version + "><programs><program " + c.attributes + "/></programs></zem>");
        // The tolerance of 1e-6 absorbs float rounding in the converted values, such as 3/11.
        EXPECT_NEAR(processor.programs[0].values[(size_t)c.index], c.expected, 1e-6f)
            << c.version << " " << c.attributes;
    }
}

TEST(ProgramState, SplinePointsAreReadClampedAndLinked)
{
    PluginProcessor processor;
    // A single start point whose centre y of 2 must be clamped to 1, whose left control x of 0.9
    // lies right of the centre's 0.5, and whose right control attributes are missing.
    restore(
        processor,
        R"(<zem version="1.7"><programs><program><splinePoints>)"
        R"(<splinePoint isStartPoint="true" centerPointX="0.5" centerPointY="2" controlPointLeftX="0.9" controlPointLeftY="0.5"/>)"
        R"(</splinePoints></program></programs></zem>)");
    const auto& points = processor.programs[0].splinePoints;
    ASSERT_EQ(points.size(), 1);
    // A lone point is linked to itself.
    EXPECT_EQ(points[0].linkedPoint, &points[0]);
    EXPECT_TRUE(points[0].isStartPoint);
    EXPECT_FALSE(points[0].isEndPoint);
    EXPECT_EQ(points[0].centerPoint, (SplineCoordinate{0.5f, 1.0f}));
    EXPECT_EQ(points[0].controlPointLeft, (SplineCoordinate{0.5f, 0.5f}));   // kept left of the centre
    EXPECT_EQ(points[0].controlPointRight, (SplineCoordinate{0.5f, 0.0f}));  // missing attributes read 0

    // Element names match regardless of case. An empty SPLINEPOINTS element gives an empty list,
    // not the two-point default.
    restore(processor, R"(<ZEM version="1.7"><programs><program><SPLINEPOINTS/></program></programs></ZEM>)");
    EXPECT_TRUE(processor.programs[0].splinePoints.isEmpty());
}

TEST(ProgramState, ControllerMapAddsEntriesBetweenOneAnd255)
{
    PluginProcessor processor;
    processor.programs[0].controllerMap[0] = P::resonance;  // written, never read back
    const auto chunk = save(processor);
    // Controller 0 is still written to the midimap, with param 4, the index of resonance.
    EXPECT_TRUE(xmlOf(chunk).contains(R"(<map param="4" controllernumber="0"/>)"));

    PluginProcessor target;
    for (auto& program : target.programs)
        program.controllerMap[20] = P::volume;
    // Controller 21 maps to param 3, which is cutoff. An element named x instead of map still sets
    // controller 22, and its param of 200 is kept as written. Controller numbers 0 and 256 lie
    // outside 1 to 255 and are dropped. A map without controllernumber adds nothing. A map without
    // param leaves controller 23 at 0.
    restore(target, R"(<zem version="1.7"><programs><program/></programs><midimap>)"
                    R"(<map param="3" controllernumber="21"/><x param="200" controllernumber="22"/>)"
                    R"(<map param="5" controllernumber="0"/><map param="5" controllernumber="256"/><map param="5"/>)"
                    R"(<map controllernumber="23"/></midimap></zem>)");
    for (const auto& program : target.programs)
    {
        EXPECT_EQ(program.controllerMap[20], P::volume);  // restoring adds, it does not clear
        EXPECT_EQ(program.controllerMap[21], P::cutoff);
        EXPECT_EQ(program.controllerMap[22], 200);
        EXPECT_EQ(program.controllerMap[23], 0);
        EXPECT_EQ(program.controllerMap[0], 0);
    }
}

// Hostile chunks: none may crash or read out of bounds, and the current program stays valid. Each
// case says whether program 0 must change (`changes`) or everything must stay as it was.
TEST(ProgramState, HostileChunksNeverBreakTheProcessor)
{
    // Four damaged copies of the valid chunk: cut to half its size, first magic byte replaced,
    // length field set to the largest positive int, and length field set to all ones, which is -1
    // as a signed int.
    const auto validChunk = wrapChunk(kOneProgram);
    auto truncated = validChunk;
    truncated.setSize(validChunk.getSize() / 2);
    auto wrongMagic = validChunk;
    static_cast<char*>(wrongMagic.getData())[0] = 'X';
    auto longLength = validChunk;
    // Element 1 of a uint32 view is bytes 4 to 7, the length field.
    static_cast<juce::uint32*>(longLength.getData())[1] = 0x7fffffff;
    auto hugeLength = validChunk;
    static_cast<juce::uint32*>(hugeLength.getData())[1] = 0xffffffff;

    // 300 programs with curprogram 299. There are only 256 slots, so programs past index 255 have
    // nowhere to go and 299 names no slot.
    juce::String manyPrograms = "<zem curprogram=\"299\" version=\"1.7\"><programs>";
    for (int i = 0; i < 300; ++i)
        manyPrograms << "<program programname=\"P" << i << "\"/>";
    manyPrograms << "</programs></zem>";

    struct Case
    {
        const char* what;
        juce::MemoryBlock bytes;
        bool changes;
        std::function<void(PluginProcessor&)> check;
    };
    // Returns a check that program 0's volume equals the given value. none is the check for cases
    // whose whole state must stay unchanged.
    const auto volumeIs = [](float expected)
    { return [expected](PluginProcessor& p) { EXPECT_FLOAT_EQ(p.programs[0].values[P::volume], expected); }; };
    const auto none = [](PluginProcessor&) {};

    // What a fuzzer found: bytes that are not UTF-8 before a closing tag made JUCE's XML parser
    // read past the end of its text.
    juce::MemoryBlock notUtf8;
    {
        juce::MemoryOutputStream out(notUtf8, false);
        const std::string head = R"(<zem version="1.7"><programs><program programname="X"/></programs></ZE)";
        // Sixty 0xff bytes split the closing tag between "</ZE" and "M>", so the bytes before the
        // tag are not UTF-8.
        const std::string text = head + std::string(60, '\xff') + "M>";
        out.writeInt(0x21324356);
        out.writeInt((int)text.size());
        out.write(text.data(), text.size());
        out.writeByte(0);
    }

    // Of these cases, only "length beyond the data" changes the state despite a damaged header.
    // Its declared length exceeds the chunk, yet volume 0.3 is read, so the document is still
    // taken from the bytes that are present.
    const Case cases[] = {
        {"empty", {}, false, none},
        {"text that is not UTF-8", notUtf8, false, none},
        {"three bytes", juce::MemoryBlock("VC2", 3), false, none},
        {"truncated", truncated, false, none},
        {"wrong magic", wrongMagic, false, none},
        {"length beyond the data", longLength, true, volumeIs(0.3f)},
        {"negative length", hugeLength, false, none},
        {"not xml", wrapChunk("this is not <xml"), false, none},
        {"another root", wrapChunk(R"(<bank><programs><program volume="0.1"/></programs></bank>)"), false, none},
        {"programs not first", wrapChunk(R"(<zem><midimap/><programs><program volume="0.1"/></programs></zem>)"), false,
         none},
        {"300 programs", wrapChunk(manyPrograms), true,
         [](PluginProcessor& p)
         {
             EXPECT_EQ(p.programs[255].name, "P255");
             EXPECT_EQ(p.getCurrentProgram(), 0);  // 299 is no slot: the current program stays
         }},
        {"curprogram -5", wrapChunk(R"(<zem curprogram="-5"><programs><program/><program/></programs></zem>)"), true,
         [](PluginProcessor& p) { EXPECT_EQ(p.getCurrentProgram(), 0); }},
        {"curprogram 9999", wrapChunk(R"(<zem curprogram="9999"><programs><program/><program/></programs></zem>)"),
         true, [](PluginProcessor& p) { EXPECT_EQ(p.getCurrentProgram(), 0); }},
        // What a fuzzer found: integers beyond int's range overflowed while being read.
        {"curprogram beyond int",
         wrapChunk(R"(<zem curprogram="83333301599"><programs><program/><program/></programs></zem>)"), true,
         [](PluginProcessor& p) { EXPECT_EQ(p.getCurrentProgram(), 0); }},
        {"controller numbers beyond int",
         wrapChunk(R"(<zem version="1.7"><programs><program/></programs><midimap>)"
                   R"(<map param="-99999999999" controllernumber="4294967303"/>)"
                   R"(<map param="99999999999" controllernumber="-4294967295"/>)"
                   R"(<map param="99999999999" controllernumber="   7"/></midimap></zem>)"),
         true,
         [](PluginProcessor& p)
         {
             // The third entry's controller "   7" reads as 7 despite the leading spaces, and its
             // param of 99999999999 is held at INT_MAX rather than wrapping. 4294967303 is 2^32 +
             // 7, so a wrapping read of the first entry would also land on controller 7, with a
             // negative param. The count shows that only one controller is set.
             EXPECT_EQ(p.programs[0].controllerMap[7], std::numeric_limits<int>::max());
             EXPECT_EQ(std::count(p.programs[0].controllerMap.begin(), p.programs[0].controllerMap.end(), 0),
                       kNumControllers - 1);
         }},
        {"words for numbers",
         wrapChunk(R"(<zem version="x"><programs><program volume="loud" cutoff="0.5abc"/></programs></zem>)"), true,
         [](PluginProcessor& p)
         {
             // "loud" reads as 0. "0.5abc" reads its leading number, 0.5.
             EXPECT_EQ(p.programs[0].values[P::volume], 0.0f);
             EXPECT_FLOAT_EQ(p.programs[0].values[P::cutoff], 0.5f);
         }},
        {"nan and huge",
         wrapChunk(
             R"(<zem version="1.7"><programs><program volume="1e30" cutoff="nan" resonance="1e300"/></programs></zem>)"),
         true, [](PluginProcessor& p) { EXPECT_FLOAT_EQ(p.programs[0].values[P::volume], 1e30f); }},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        PluginProcessor processor;
        processor.changeProgramName(0, "before");
        const auto before = save(processor);
        // The bytes go through both the bank restore and the current-program restore, one after
        // the other, on the same instance.
        processor.setStateInformation(c.bytes.getData(), (int)c.bytes.getSize());
        processor.setCurrentProgramStateInformation(c.bytes.getData(), (int)c.bytes.getSize());

        // Whatever the input, the current program must remain one of the 256 slots.
        EXPECT_TRUE(juce::isPositiveAndBelow(processor.getCurrentProgram(), 256));
        EXPECT_EQ(processor.programs[0].name != "before", c.changes);
        if (!c.changes)
        {
            // For a refused chunk, the saved state must match the state before, byte for byte, not
            // just program 0's name.
            EXPECT_EQ(save(processor), before);
        }
        c.check(processor);
    }

    PluginProcessor processor;
    // A null pointer with a positive size, and a valid chunk with a negative size, must both leave
    // the start-up program "Init" in place.
    processor.setStateInformation(nullptr, 100);
    processor.setStateInformation(validChunk.getData(), -1);
    EXPECT_EQ(processor.programs[0].name, "Init");
}

// Nothing lost: whatever a host wrote, the state saved afterwards restores into a fresh instance
// that saves it back byte for byte. A NaN with its sign bit set was once written as "-nan", which
// reads back as a plain NaN: the restored state then saved differently from the one it came from.
TEST(ProgramState, StatesWithWildHostValuesRestoreAndSaveBackUnchanged)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (const float wild : {nan, -nan, inf, -inf, 1e30f, -1e30f, 1e-40f, -1e-40f,
                             std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::max(), -0.0f})
    {
        SCOPED_TRACE(wild);
        PluginProcessor processor;
        // setParameter stores values unclamped, so NaN, infinities, denormals and -0 reach the
        // saved document as given.
        processor.setParameter(P::cutoff, wild);
        // delaytime gets the negated value, so both signs of each wild value are in one chunk.
        processor.setParameter(P::delaytime, -wild);
        const auto chunk = save(processor);

        PluginProcessor fresh;
        fresh.setStateInformation(chunk.getData(), (int)chunk.getSize());
        // On a mismatch, the saved document text is printed to show which value was written
        // differently.
        EXPECT_EQ(save(fresh), chunk) << xmlOf(chunk);
        const float restored = fresh.getParameter(P::cutoff);
        // NaN never compares equal to itself, so a NaN passes whenever the restored value is also
        // some NaN.
        EXPECT_TRUE(restored == wild || (std::isnan(restored) && std::isnan(wild)));
    }
}

// Documents from outside (chunk text, preset files) are parsed only when they are UTF-8: JUCE's
// parser reads past the end of other text. Well-formed UTF-8 beyond ASCII reads as usual.
TEST(ProgramState, DocumentsAreParsedOnlyWhenTheyAreUtf8)
{
    struct Case
    {
        const char* what;
        std::string bytes;
        bool parses;
    };
    // The names case uses two- and three-byte UTF-8 sequences. The failing cases are a run of
    // 0xff, a three-byte lead cut off at the end, a lone continuation byte, text that is not XML,
    // and empty input.
    const Case cases[] = {
        {"plain", R"(<zem><programs/></zem>)", true},
        {"names beyond ASCII", "<zem><programs><program programname=\"T\xc3\xbcr \xe2\x99\xaa\"/></programs></zem>",
         true},
        {"stray 0xff before a closing tag", "<zem><programs/></ZE" + std::string(40, '\xff') + "M>", false},
        {"a lead byte without its continuation at the end", "<zem><programs/></zem>\xe2\x99", false},
        {"a continuation byte alone", "<zem programname=\"\x80\"><programs/></zem>", false},
        {"not xml", "this is not <xml", false},
        {"empty", "", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // parseDocument takes a pointer and a byte count and returns a pointer that is null when
        // the text is refused.
        EXPECT_EQ(PluginProcessor::parseDocument(c.bytes.data(), c.bytes.size()) != nullptr, c.parses);
    }

    PluginProcessor processor;
    const std::string named = "<zem version=\"1.7\"><programs><program programname=\"T\xc3\xbcr\"/></programs></zem>";
    // The parsed document goes straight to setStateInformationFromXml without a chunk header, and
    // the two-byte character in the name survives.
    processor.setStateInformationFromXml(PluginProcessor::parseDocument(named.data(), named.size()).get());
    EXPECT_EQ(processor.programs[0].name, juce::String::fromUTF8("T\xc3\xbcr"));
}

// JUCE's reader hangs on a processing instruction followed by text inside an element (a fuzzer's
// chunk, cut down), overflows its stack on deep nesting and expands a document type's entities:
// such chunks are refused before it sees them and change nothing. The declaration,
// comments and character data, which real documents may hold, still read.
TEST(ProgramState, ChunksThatWouldHangOrExhaustTheXmlReaderAreRefused)
{
    const juce::String program = R"(<program programname="Kept" cutoff="0.25"/>)";
    struct Case
    {
        const char* what;
        juce::String text;
        bool taken;
    };
    // Only the last case is taken. Comments, the declaration and a CDATA section holding the same
    // <?x?> are accepted, while a bare instruction followed by text is refused, as are 100,000
    // unclosed <a> elements and a document type declaring entities.
    const Case cases[] = {
        {"the fuzzer's chunk",
         R"(<?xml version="1.0" encoding="UTF-8"?> <zem curprogram="0" version="1.7"><progragram )"
         "programname=\"LO Toopeeditordest1=\"0.VC2!#\n\x01\x04<?xml version=\"1.0\"?>~",
         false},
        {"an instruction and text", "<zem version=\"1.7\"><programs>" + program + "<?x?>text</programs></zem>", false},
        {"nested 100,000 deep", "<zem><programs>" + juce::String::repeatedString("<a>", 100000), false},
        {"a document type with entities",
         "<!DOCTYPE zem [<!ENTITY a \"aaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">]>"
         "<zem version=\"1.7\"><programs><program programname=\"&b;&b;&b;\"/></programs></zem>",
         false},
        {"declaration, comments and character data",
         "<?xml version=\"1.0\"?><!-- saved --><zem version=\"1.7\"><programs><!-- one -->" + program +
             "<![CDATA[<?x?>]]></programs></zem>",
         true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        PluginProcessor processor;
        const auto before = save(processor);
        // Every text is wrapped with a correct header, so any refusal comes from the document
        // itself, not from the chunk layout.
        const auto chunk = wrapChunk(c.text);
        processor.setStateInformation(chunk.getData(), (int)chunk.getSize());
        if (c.taken)
            EXPECT_EQ(processor.programs[0].name, "Kept");
        else
            EXPECT_EQ(save(processor), before);
    }
}
