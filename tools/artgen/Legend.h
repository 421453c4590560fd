// Where the generator put its texts and pointers, so that a check can measure their contrast in
// the written pictures without knowing how they were drawn.
#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

struct Legend
{
    struct Entry
    {
        juce::String picture;  // file name
        juce::String kind;     // "text" or "pointer"
        juce::String label;
        juce::Rectangle<int> box;  // in the picture's pixels at scale 1
    };

    void add(const juce::String& kind, const juce::String& label, juce::Rectangle<float> box)
    {
        entries.push_back({currentPicture, kind, label, box.getSmallestIntegerContainer()});
    }

    // One line per entry: picture kind x y w h label.
    juce::String toText() const
    {
        juce::String text;
        for (const auto& e : entries)
            text << e.picture << " " << e.kind << " " << e.box.getX() << " " << e.box.getY() << " " << e.box.getWidth()
                 << " " << e.box.getHeight() << " " << e.label << "\n";
        return text;
    }

    juce::String currentPicture;
    std::vector<Entry> entries;
};
