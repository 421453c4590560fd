// The artwork at double size: the same layout, twice the pixels, so a scaled window can use it.
#include "tools/artgen/Artwork.h"
#include "editor/ControlLayout.h"
#include "tools/artgen/ArtStyle.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
class Artwork : public ::testing::Test
{
protected:
    void SetUp() override
    {
        juce::String error;
        ASSERT_TRUE(ArtStyle::loadFaces(error)) << error;
    }
    Legend legend;
};

TEST_F(Artwork, PicturesHaveTheirSizesAtBothScales)
{
    const std::map<juce::String, juce::Rectangle<int>> sizes = {
        {"PluginEditor_bmp00128.png", {675, 1163}}, {"PluginEditor_bmp00129.png", {37, 1850}},
        {"PluginEditor_bmp00135.png", {37, 1850}},  {"PluginEditor_bmp00134.png", {38, 138}},
        {"PluginEditor_bmp00130.png", {35, 42}},    {"PluginEditor_bmp00131.png", {61, 43}},
        {"PluginEditor_bmp00136.png", {70, 36}},    {"PluginEditor_bmp00137.png", {70, 36}},
        {"PluginEditor_bmp00132.png", {38, 69}},    {"PluginEditor_bmp00133.png", {38, 92}}};
    ASSERT_EQ(getArtworkPictures().size(), sizes.size());
    for (const auto& picture : getArtworkPictures())
    {
        const auto& expected = sizes.at(picture.fileName);
        for (float scale : {1.0f, 2.0f})
        {
            const auto image = picture.draw(scale, legend);
            EXPECT_EQ(image.getWidth(), (int)(expected.getWidth() * scale)) << picture.fileName << " at " << scale;
            EXPECT_EQ(image.getHeight(), (int)(expected.getHeight() * scale)) << picture.fileName << " at " << scale;
        }
    }
}

// The double-size picture, averaged over 2 x 2 blocks, against the normal one, tile by tile:
// anything drawn outside the scale (a stray offset, a line placed in device pixels) shows as a
// large difference in its tile, while edges of text and curves only differ a little.
TEST_F(Artwork, DoubleSizeIsTheSameLayout)
{
    constexpr int tile = 12;
    for (const auto& picture : getArtworkPictures())
    {
        const auto normal = picture.draw(1.0f, legend);
        const auto large = picture.draw(2.0f, legend);
        double worst = 0.0;
        for (int ty = 0; ty < normal.getHeight(); ty += tile)
            for (int tx = 0; tx < normal.getWidth(); tx += tile)
            {
                double sum = 0.0;
                int count = 0;
                for (int y = ty; y < juce::jmin(ty + tile, normal.getHeight()); ++y)
                    for (int x = tx; x < juce::jmin(tx + tile, normal.getWidth()); ++x, ++count)
                    {
                        const auto p = normal.getPixelAt(x, y);
                        float channels[4] = {};
                        for (int dy = 0; dy < 2; ++dy)
                            for (int dx = 0; dx < 2; ++dx)
                            {
                                const auto q = large.getPixelAt(2 * x + dx, 2 * y + dy);
                                channels[0] += q.getFloatRed() * q.getFloatAlpha() / 4;
                                channels[1] += q.getFloatGreen() * q.getFloatAlpha() / 4;
                                channels[2] += q.getFloatBlue() * q.getFloatAlpha() / 4;
                                channels[3] += q.getFloatAlpha() / 4;
                            }
                        sum += (std::abs(p.getFloatRed() * p.getFloatAlpha() - channels[0]) +
                                std::abs(p.getFloatGreen() * p.getFloatAlpha() - channels[1]) +
                                std::abs(p.getFloatBlue() * p.getFloatAlpha() - channels[2]) +
                                std::abs(p.getFloatAlpha() - channels[3])) /
                               4.0;
                    }
                worst = juce::jmax(worst, sum / count);
            }
        // Text tiles differ by up to about 0.06; a misplaced line or mark gives several times that.
        EXPECT_LT(worst, 0.1) << picture.fileName;
    }
}

TEST_F(Artwork, EveryCaptionOfTheControlTableIsPrinted)
{
    legend.currentPicture = "PluginEditor_bmp00128.png";
    getArtworkPictures()[0].draw(1.0f, legend);
    int captions = 0;
    for (const auto& control : ControlLayout::getControls())
    {
        if (control.captionSide == ControlLayout::CaptionSide::none)
            continue;
        ++captions;
        bool found = false;
        for (const auto& entry : legend.entries)
            found = found || entry.label == control.caption;
        EXPECT_TRUE(found) << control.caption;
    }
    EXPECT_EQ(captions, 85);
}
}  // namespace
