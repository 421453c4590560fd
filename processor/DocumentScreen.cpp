#include "processor/DocumentScreen.h"

#include <cstring>

namespace DocumentScreen
{
namespace
{
// Skips from `p` past the first occurrence of `end`; returns the end of the text if there is none.
const char* skipPast(const char* p, const char* end)
{
    const auto* found = std::strstr(p, end);
    return found != nullptr ? found + std::strlen(end) : p + std::strlen(p);
}
}  // namespace

bool isSafeToParse(const juce::String& xmlText, int maxDepth)
{
    int depth = 0;
    bool rootStarted = false;
    for (const char* p = xmlText.toRawUTF8(); *p != 0;)
    {
        if (*p != '<')
        {
            ++p;
            continue;
        }
        if (std::strncmp(p, "<!--", 4) == 0)
            p = skipPast(p, "-->");
        else if (std::strncmp(p, "<![CDATA[", 9) == 0)
            p = skipPast(p, "]]>");
        else if (std::strncmp(p, "<!DOCTYPE", 9) == 0)
            return false;
        else if (p[1] == '?')
        {
            if (rootStarted)
                return false;
            p = skipPast(p, "?>");
        }
        else if (p[1] == '!')
            p = skipPast(p, ">");
        else if (p[1] == '/')
        {
            // A stray closing tag ends the reader's document too; never let it buy room for more.
            depth = depth > 0 ? depth - 1 : 0;
            p = skipPast(p, ">");
        }
        else
        {
            rootStarted = true;
            // An opening tag: find its end outside quoted attribute values, which may hold '>'. A
            // '<' has no place in a tag, quoted or not (writers escape it); where the reader meets
            // one it has lost its way and may read on from there as text.
            char quote = 0;
            const char* q = p + 1;
            for (; *q != 0 && (quote != 0 || *q != '>'); ++q)
                if (*q == '<')
                    return false;
                else if (quote == 0 && (*q == '"' || *q == '\''))
                    quote = *q;
                else if (*q == quote)
                    quote = 0;
            const bool selfClosing = *q == '>' && q[-1] == '/';
            if (!selfClosing && ++depth > maxDepth)
                return false;
            p = *q != 0 ? q + 1 : q;
        }
    }
    return true;
}
}  // namespace DocumentScreen
