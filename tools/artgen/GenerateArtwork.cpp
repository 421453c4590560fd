// quorveline-artgen: draws the editor's ten pictures with juce::Graphics and writes them as PNG.
//
// The sheet's captions, scales and group frames are printed from the editor's own control table
// (editor/ControlLayout), so moving a control there moves its print here. Every picture is drawn
// in logical pixels under a scale transform: `--scale 2` draws the same layout at double size for
// a scaled window. Faces come from a Debian font package (see ArtStyle.cpp), so the output is the
// same on every machine with the install script's packages.
//
//   quorveline-artgen [--out DIR] [--scale N] [--legend FILE]   write the pictures
//   quorveline-artgen --check DIR                               compare with the pictures in DIR
//
// `--check` compares decoded pixels, so a different zlib cannot fail it; it exits non-zero and
// names the first differing pixel when a checked-in picture is not what this program draws.
#include "tools/artgen/ArtStyle.h"
#include "tools/artgen/Artwork.h"

#include <iostream>

namespace
{
juce::String argument(const juce::StringArray& args, const juce::String& name, const juce::String& fallback)
{
    const int i = args.indexOf(name);
    return i >= 0 && i + 1 < args.size() ? args[i + 1] : fallback;
}

bool writePng(const juce::Image& image, const juce::File& file)
{
    file.deleteFile();
    juce::FileOutputStream out(file);
    return out.openedOk() && juce::PNGImageFormat().writeImageToStream(image, out);
}

// What a picture reads back as from its PNG: semi-transparent pixels lose a little in the
// conversion from the drawing's premultiplied form, so pictures are compared after it.
juce::Image throughPng(const juce::Image& image)
{
    juce::MemoryOutputStream out;
    juce::PNGImageFormat().writeImageToStream(image, out);
    return juce::ImageFileFormat::loadFrom(out.getData(), out.getDataSize());
}

// The first pixel where the two pictures differ, or an empty string when they are equal.
juce::String firstDifference(const juce::Image& expected, const juce::Image& actual)
{
    if (actual.isNull())
        return "cannot be read";
    if (expected.getBounds() != actual.getBounds())
        return "is " + juce::String(actual.getWidth()) + " x " + juce::String(actual.getHeight()) + ", expected " +
               juce::String(expected.getWidth()) + " x " + juce::String(expected.getHeight());
    for (int y = 0; y < expected.getHeight(); ++y)
        for (int x = 0; x < expected.getWidth(); ++x)
            if (expected.getPixelAt(x, y).getARGB() != actual.getPixelAt(x, y).getARGB())
                return "differs at (" + juce::String(x) + ", " + juce::String(y) + ")";
    return {};
}

int run(const juce::StringArray& args)
{
    juce::String error;
    if (!ArtStyle::loadFaces(error))
    {
        std::cerr << "quorveline-artgen: " << error << std::endl;
        return 1;
    }

    const bool check = args.contains("--check");
    const juce::File dir(juce::File::getCurrentWorkingDirectory().getChildFile(
        argument(args, check ? "--check" : "--out", "resources")));
    const float scale = check ? 1.0f : (float)argument(args, "--scale", "1").getDoubleValue();
    if (scale <= 0.0f || (!check && !dir.createDirectory()))
    {
        std::cerr << "quorveline-artgen: bad --scale or output folder" << std::endl;
        return 2;
    }

    Legend legend;
    int failures = 0;
    for (const auto& picture : getArtworkPictures())
    {
        legend.currentPicture = picture.fileName;
        const auto image = picture.draw(scale, legend);
        const auto file = dir.getChildFile(picture.fileName);
        if (check)
        {
            const auto difference = firstDifference(throughPng(image), juce::ImageFileFormat::loadFrom(file));
            if (difference.isNotEmpty())
            {
                std::cerr << file.getFullPathName() << " " << difference << std::endl;
                ++failures;
            }
        }
        else if (!writePng(image, file))
        {
            std::cerr << "quorveline-artgen: cannot write " << file.getFullPathName() << std::endl;
            return 1;
        }
    }

    const auto legendFile = argument(args, "--legend", {});
    if (legendFile.isNotEmpty())
        juce::File::getCurrentWorkingDirectory().getChildFile(legendFile).replaceWithText(legend.toText());

    if (check)
        std::cout << (failures == 0 ? "all pictures match the generator" : "pictures differ from the generator")
                  << std::endl;
    return failures == 0 ? 0 : 1;
}
}  // namespace

int main(int argc, char* argv[])
{
    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add(juce::String::fromUTF8(argv[i]));
    const juce::ScopedJuceInitialiser_GUI juce;
    return run(args);
}
