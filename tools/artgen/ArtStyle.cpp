// Loads the artwork's faces from the Debian font package and sizes them by cap height.
#include "tools/artgen/ArtStyle.h"

#include <map>

namespace ArtStyle
{
namespace
{
// Roboto Condensed (fonts-roboto-unhinted): narrow enough for a caption under a 37-pixel knob on a
// 50-pixel pitch, drawn from outlines without hinting, so the 2x pictures keep the same shapes.
const char* const kFaceFiles[] = {
    "/usr/share/fonts/truetype/roboto/unhinted/RobotoCondensed-Medium.ttf",
    "/usr/share/fonts/truetype/roboto/unhinted/RobotoCondensed-Bold.ttf",
    "/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Black.ttf",
};

std::map<Face, juce::Typeface::Ptr>& faces()
{
    static std::map<Face, juce::Typeface::Ptr> loaded;
    return loaded;
}

// Capital height per unit of JUCE font height, measured on the face's own "H".
float capHeightPerUnit(const juce::Typeface::Ptr& typeface)
{
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText(juce::Font(typeface).withHeight(100.0f), "H", 0.0f, 0.0f);
    return glyphs.getBoundingBox(0, 1, true).getHeight() / 100.0f;
}
}  // namespace

bool loadFaces(juce::String& error)
{
    const Face order[] = {Face::regular, Face::bold, Face::logo};
    for (size_t i = 0; i < std::size(order); ++i)
    {
        juce::MemoryBlock data;
        if (!juce::File(kFaceFiles[i]).loadFileAsData(data))
        {
            error = juce::String("missing font file ") + kFaceFiles[i] + " (scripts/install-deps.sh installs it)";
            return false;
        }
        faces()[order[i]] = juce::Typeface::createSystemTypefaceFor(data.getData(), data.getSize());
    }
    return true;
}

juce::Font font(Face face, float capHeight, float tracking)
{
    const auto& typeface = faces().at(face);
    return juce::Font(typeface).withHeight(capHeight / capHeightPerUnit(typeface)).withExtraKerningFactor(tracking);
}
}  // namespace ArtStyle
