// Writing and reading preset files, and what the two file dialogs ask for.
#include "editor/PresetFile.h"

#include "processor/PluginProcessor.h"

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
    // JUCE's file reader turns any bytes into valid text (UTF-16 with a byte order mark, 8-bit code
    // pages); the processor screens the document as it does a host's chunk.
    const auto document = PluginProcessor::parseDocument(file.loadFileAsString());
    if (document == nullptr)
        return false;
    processor.setStateInformationFromXml(document.get());
    return true;
}

}  // namespace PresetFile
