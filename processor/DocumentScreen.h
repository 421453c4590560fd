// Documents from outside (a host's chunk, a preset file) pass this screen before JUCE's XML reader
// sees them. The reader recurses once per element level, so a document nested thousands deep runs
// it out of stack; and it loops forever on a processing instruction inside an element that is
// followed by text ("<a><?x?>b</a>": it skips the instruction as white space, finds text, rolls
// back to before the instruction and starts again). One bad session file would hang or crash the
// host. The program format needs neither: it nests five deep and has no instruction but the
// declaration before its root.
#pragma once

#include <juce_core/juce_core.h>

namespace DocumentScreen
{
inline constexpr int kMaxNesting = 64;

// True when no element of the XML text lies deeper than `maxDepth` levels, no processing
// instruction follows the root element's start, no tag holds a '<' and there is no document type
// declaration (whose entities the reader would expand). Errs on the safe side: a malformed text may count deeper
// than a reader would see it, never shallower.
bool isSafeToParse(const juce::String& xmlText, int maxDepth = kMaxNesting);
}  // namespace DocumentScreen
