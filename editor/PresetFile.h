// Preset files: one program with the controller map, in the document the host chunk carries, under
// the extension ".quorvelinepreset". The file logic lives here, apart from the dialogs that pick the
// files, so that it runs and is tested without a window.
#pragma once

#include <juce_core/juce_core.h>

class PluginProcessor;

namespace PresetFile
{
inline constexpr const char* kExtension = ".quorvelinepreset";

// Larger than any document this format makes (a whole bank of 256 programs with many points each
// stays under 8 MiB): anything bigger is not read at all, so a wrong pick cannot stall the window.
inline constexpr juce::int64 kMaxFileBytes = 16 * 1024 * 1024;

// What a file dialog asks for.
struct Dialog
{
    juce::String title;
    juce::File startFolder;
    juce::String pattern;
    int flags = 0;  // juce::FileBrowserComponent flags
    bool useNativeDialog = true;
    bool treatFilePackagesAsDirectories = false;
};

Dialog getLoadDialog();
Dialog getSaveDialog();

// The file a preset chosen as `chosen` is written to: unless its extension already is the preset
// extension (in any case), the preset extension is appended, after any extension it has.
juce::File getTargetFor(const juce::File& chosen);

// Writes the processor's current program to `target`, through a hidden file beside it that is moved
// over it only once it holds the whole text. False when nothing was written: `target` is then as it
// was, or still missing.
bool write(PluginProcessor& processor, const juce::File& target);

// Reads `file` and hands its document to the processor, which decides what it takes from it. False,
// with nothing changed, for a file that is too large, not XML at all, or a document the processor
// refuses to parse (nested too deep, see processor/DocumentScreen.h).
bool read(PluginProcessor& processor, const juce::File& file);

}  // namespace PresetFile
