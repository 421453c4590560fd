#include "processor/DocumentNumbers.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace DocumentNumbers
{
namespace
{
// More exponent digits than this (after leading zeros) cannot change the result: a double's
// exponents end near ±324, and the longest mantissa a document can hold shifts them by its length.
constexpr int kMaxExponentDigits = 5;

bool isDigit(juce::juce_wchar c) { return c >= '0' && c <= '9'; }

// The text with every over-long exponent digit run replaced by 99999; the text itself when it has
// none, which is every text this plug-in writes.
juce::String withBoundedExponents(const juce::String& text)
{
    juce::String result;
    bool changed = false;
    auto p = text.getCharPointer();
    auto copiedUpTo = p;
    while (!p.isEmpty())
    {
        const auto c = *p;
        ++p;
        if (c != 'e' && c != 'E')
            continue;
        auto digits = p;
        if (*digits == '+' || *digits == '-')
            ++digits;
        while (*digits == '0')
            ++digits;
        auto end = digits;
        int count = 0;
        while (isDigit(*end))
        {
            ++end;
            ++count;
        }
        if (count <= kMaxExponentDigits)
            continue;
        result += juce::String(copiedUpTo, digits);
        result += "99999";
        copiedUpTo = end;
        p = end;
        changed = true;
    }
    if (!changed)
        return text;
    result += juce::String(copiedUpTo);
    return result;
}
}  // namespace

double readDouble(const juce::String& text) { return withBoundedExponents(text).getDoubleValue(); }

int readInt(const juce::String& text)
{
    auto p = text.getCharPointer();
    p.incrementToEndOfWhitespace();
    const bool negative = *p == '-';
    if (negative)
        ++p;
    constexpr std::int64_t limit = (std::int64_t)std::numeric_limits<int>::max() + 1;
    std::int64_t magnitude = 0;
    for (; isDigit(*p) && magnitude < limit; ++p)
        magnitude = magnitude * 10 + (*p - '0');
    magnitude = std::min(magnitude, negative ? limit : limit - 1);
    return (int)(negative ? -magnitude : magnitude);
}

double readDoubleAttribute(const juce::XmlElement& element, juce::StringRef name, double fallback)
{
    return element.hasAttribute(name) ? readDouble(element.getStringAttribute(name)) : fallback;
}

int readIntAttribute(const juce::XmlElement& element, juce::StringRef name, int fallback)
{
    return element.hasAttribute(name) ? readInt(element.getStringAttribute(name)) : fallback;
}
}  // namespace DocumentNumbers
