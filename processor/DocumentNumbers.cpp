#include "processor/DocumentNumbers.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

namespace DocumentNumbers
{
namespace
{
// More exponent digits than this (after leading zeros) cannot change the result: a double's
// exponents end near ±324, and the longest mantissa a document can hold shifts them by its length.
constexpr size_t kMaxExponentDigits = 5;

bool isDigit(juce::juce_wchar c) { return c >= '0' && c <= '9'; }

// The text with every over-long exponent digit run replaced by 99999; the text itself when it has
// none, which is every text this plug-in writes. Walked byte by byte: the characters that matter
// are ASCII, which no other UTF-8 sequence contains, and a string made from bytes that are not
// UTF-8 may announce a sequence longer than what is left of it.
juce::String withBoundedExponents(const juce::String& text)
{
    const char* s = text.toRawUTF8();
    std::string bounded;
    size_t copied = 0;
    for (size_t i = 0; s[i] != 0; ++i)
    {
        if (s[i] != 'e' && s[i] != 'E')
            continue;
        size_t digits = i + 1;
        if (s[digits] == '+' || s[digits] == '-')
            ++digits;
        while (s[digits] == '0')
            ++digits;
        size_t end = digits;
        while (isDigit(s[end]))
            ++end;
        if (end - digits <= kMaxExponentDigits)
            continue;
        bounded.append(s + copied, digits - copied);
        bounded += "99999";
        copied = end;
        i = end - 1;
    }
    if (copied == 0)
        return text;
    bounded.append(s + copied);
    return juce::String::fromUTF8(bounded.data(), (int)bounded.size());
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
