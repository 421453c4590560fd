// The editor's ten pictures: file names (embedded as resource_<name>_png) and their drawing.
#pragma once

#include "tools/artgen/Legend.h"

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <vector>

struct ArtworkPicture
{
    const char* fileName;
    // Draws the picture at `scale` times its size, noting its texts and pointers in the legend.
    std::function<juce::Image(float scale, Legend& legend)> draw;
};

const std::vector<ArtworkPicture>& getArtworkPictures();
