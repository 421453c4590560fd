#include "processor/DocumentNumbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

// Texts a document can hold: ordinary ones read exactly as JUCE reads them; digits that JUCE would
// gather into an overflowing int give the value they stand for.
TEST(DocumentNumbers, DoublesReadAsJuceReadsThemAndHugeExponentsSaturate)
{
    for (const char* text : {"0.5", "  -0.25", "1e30", "3.5E-7", "0.5abc", "loud", "", "-0", "1e+0005", "12e",
                             "7e00000000000000000000003", "0.E833", "1234567890123456789012345"})
    {
        SCOPED_TRACE(text);
        EXPECT_EQ(DocumentNumbers::readDouble(text), juce::String(text).getDoubleValue());
    }
    EXPECT_TRUE(std::isnan(DocumentNumbers::readDouble("nan")));
    // An attribute made from bytes that are not UTF-8 may announce a sequence longer than itself.
    EXPECT_EQ(DocumentNumbers::readDouble(juce::String::fromUTF8("0.5e\xf0", 5)), 0.5);
    EXPECT_EQ(DocumentNumbers::readInt(juce::String::fromUTF8("7\xff", 2)), 7);

    constexpr double inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        const char* text;
        double expected;
    };
    for (const auto& c : {Case{"1e99999999999", inf}, Case{"-2.5E+833333301541894", -inf}, Case{"1e-99999999999", 0.0},
                          Case{"0.5e-4294967297", 0.0}, Case{"1e99999999999 and 1e99999999999", inf}})
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(DocumentNumbers::readDouble(c.text), c.expected);
    }
}

TEST(DocumentNumbers, IntegersSaturateAtIntsEnds)
{
    constexpr int most = std::numeric_limits<int>::max();
    constexpr int least = std::numeric_limits<int>::min();
    struct Case
    {
        const char* text;
        int expected;
    };
    for (const auto& c : {Case{"42", 42}, Case{"  -7x", -7}, Case{"2147483647", most}, Case{"2147483648", most},
                          Case{"-2147483648", least}, Case{"-99999999999999999999", least}, Case{"83333301599", most},
                          Case{"1.9", 1}, Case{"abc", 0}, Case{"", 0}})
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(DocumentNumbers::readInt(c.text), c.expected);
    }

    juce::XmlElement element("map");
    element.setAttribute("param", "99999999999");
    EXPECT_EQ(DocumentNumbers::readIntAttribute(element, "param", 5), most);
    EXPECT_EQ(DocumentNumbers::readIntAttribute(element, "controllernumber", 5), 5);
    EXPECT_EQ(DocumentNumbers::readDoubleAttribute(element, "version", 1.0), 1.0);
}
