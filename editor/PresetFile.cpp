// Writing and reading preset files, and what the two file dialogs ask for.
#include "editor/PresetFile.h"

#include "processor/PluginProcessor.h"

#include <cstring>

namespace PresetFile
{
namespace
{
const char* const kLineEnds = "\r\n";

Dialog makeDialog(const juce::String& title, int modeFlags)
{
    Dialog d;
    d.title = title;
    d.startFolder = juce::File::getSpecialLocation(juce::File::userHomeDirectory);
    d.pattern = juce::String("*") + kExtension;
    d.flags = modeFlags | juce::FileBrowserComponent::canSelectFiles;
    return d;
}

// The bytes replaceWithText would write for `text`: 8-bit UTF-8, no byte-order mark, CR LF.
juce::MemoryBlock encode(const juce::String& text)
{
    juce::MemoryOutputStream out;
    out.writeText(text, false, false, kLineEnds);
    return out.getMemoryBlock();
}

// Skips from `p` past the first occurrence of `end`; returns the end of the text if there is none.
const char* skipPast(const char* p, const char* end)
{
    const auto* found = std::strstr(p, end);
    return found != nullptr ? found + std::strlen(end) : p + std::strlen(p);
}
}  // namespace

Dialog getLoadDialog()
{
    return makeDialog("Please choose a valid Quorveline preset.", juce::FileBrowserComponent::openMode);
}

Dialog getSaveDialog()
{
    return makeDialog("Save Quorveline preset.",
                      juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::warnAboutOverwriting);
}

juce::File getTargetFor(const juce::File& chosen)
{
    if (chosen.getFileExtension().equalsIgnoreCase(kExtension))
        return chosen;
    return juce::File(chosen.getFullPathName() + kExtension);
}

bool write(PluginProcessor& processor, const juce::File& target)
{
    juce::MemoryBlock chunk;
    processor.getCurrentProgramStateInformation(chunk);
    const auto document = juce::AudioProcessor::getXmlFromBinary(chunk.getData(), (int)chunk.getSize());
    if (document == nullptr)
        return false;
    const auto bytes = encode(document->toString());

    // replaceWithText's own steps, with one more: it moves the hidden file over the target even when
    // the disk filled up halfway (the stream does not always report it), which would cut an existing
    // preset short. What landed is compared with what was meant before anything is moved.
    const juce::TemporaryFile temporary(target, juce::TemporaryFile::useHiddenFile);
    {
        juce::FileOutputStream out(temporary.getFile());
        if (out.failedToOpen() || !out.write(bytes.getData(), bytes.getSize()))
            return false;
        out.flush();
        if (out.getStatus().failed())
            return false;
    }
    juce::MemoryBlock written;
    if (!temporary.getFile().loadFileAsData(written) || written != bytes)
        return false;
    return temporary.overwriteTargetFileWithTemporary();
}

bool read(PluginProcessor& processor, const juce::File& file)
{
    if (!file.existsAsFile() || file.getSize() > kMaxFileBytes)
        return false;
    const auto text = file.loadFileAsString();
    if (!nestingStaysWithin(text, kMaxNesting))
        return false;
    const auto document = juce::XmlDocument(text).getDocumentElement();
    if (document == nullptr)
        return false;
    processor.setStateInformationFromXml(document.get());
    return true;
}

bool nestingStaysWithin(const juce::String& xmlText, int maxDepth)
{
    int depth = 0;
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
        else if (p[1] == '?' || p[1] == '!')
            p = skipPast(p, ">");
        else if (p[1] == '/')
        {
            // A stray closing tag ends the reader's document too; never let it buy room for more.
            depth = depth > 0 ? depth - 1 : 0;
            p = skipPast(p, ">");
        }
        else
        {
            // An opening tag: find its end outside quoted attribute values, which may hold '>'.
            char quote = 0;
            const char* q = p + 1;
            for (; *q != 0 && (quote != 0 || *q != '>'); ++q)
                if (quote == 0 && (*q == '"' || *q == '\''))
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
}  // namespace PresetFile
