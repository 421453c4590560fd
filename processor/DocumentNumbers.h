// Numbers in documents from outside (a host's chunk, a preset file), read as JUCE reads them but
// safe for any text: JUCE gathers an exponent's digits ("1e99999999999") and an integer's digits
// in an int without a bound, and that overflow is undefined behaviour on the restore path.
#pragma once

#include <juce_core/juce_core.h>

namespace DocumentNumbers
{
// JUCE's reading of a double (locale-free, "nan" and "inf" included), with an exponent beyond any
// double's range shortened first to one that still is: the value becomes the infinity or zero it
// stands for.
double readDouble(const juce::String& text);

// Leading blanks, an optional minus, the digits up to the first other character; a number beyond
// int's range saturates at its end.
int readInt(const juce::String& text);

// The attribute read as above, or `fallback` when the element does not have it.
double readDoubleAttribute(const juce::XmlElement& element, juce::StringRef name, double fallback = 0.0);
int readIntAttribute(const juce::XmlElement& element, juce::StringRef name, int fallback = 0);
}  // namespace DocumentNumbers
