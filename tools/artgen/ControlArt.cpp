// Knobs, switch, slider thumb, waveform symbols and preset buttons, drawn with juce::Graphics.
#include "tools/artgen/ControlArt.h"

#include "editor/ControlLayout.h"
#include "tools/artgen/ArtStyle.h"

#include <cmath>

namespace ControlArt
{
namespace
{
namespace L = ControlLayout;

// The canvas is the logical size times scale, rounded to whole pixels, so a 37-pixel knob frame at
// scale 2 becomes 74 pixels. The true flag clears it, so anything left undrawn stays transparent
// in the PNG.
juce::Image makeCanvas(int width, int height, float scale)
{
    return juce::Image(juce::Image::ARGB, juce::roundToInt((float)width * scale),
                       juce::roundToInt((float)height * scale), true, juce::SoftwareImageType());
}

// JUCE measures the angle clockwise from straight up. The arcs below use the same convention, so
// the pointer and the value arc agree on every angle.
juce::Point<float> onCircle(juce::Point<float> centre, float radius, float angle)
{
    return centre.getPointOnCircumference(radius, angle);
}

// The arc is open and starts its own sub-path, so it never joins an earlier path. It is meant for
// stroking only.
juce::Path arc(juce::Point<float> centre, float radius, float from, float to)
{
    juce::Path p;
    p.addCentredArc(centre.x, centre.y, radius, radius, 0.0f, from, to, true);
    return p;
}

// The steps paint over one another in order: track and value arc, then shadow, body, highlight,
// rim and pointer. The 2-pixel arc at radius 16.5 spans 15.5 to 17.5, which clears the 13.5 body
// radius. In a 37-pixel frame centred at 18.5 it leaves a 1-pixel margin. Butt caps stop the arc
// exactly at its angles.
void drawKnobFrame(juce::Graphics& g, Knob variant, juce::Point<float> centre, float angle)
{
    const bool light = variant == Knob::light;
    const juce::PathStrokeType arcStroke(2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::butt);

    // The value arc runs from the minimum to the pointer, over a dark track.
    g.setColour(juce::Colour(0xff161312));
    g.strokePath(arc(centre, 16.5f, L::kKnobStartAngle, L::kKnobEndAngle), arcStroke);
    // At the minimum frame the accent arc would have no length, so it is skipped. The 0.01 radian
    // tolerance covers float error from the angle interpolation in drawKnobStrip.
    if (angle > L::kKnobStartAngle + 0.01f)
    {
        g.setColour(ArtStyle::accent);
        g.strokePath(arc(centre, 16.5f, L::kKnobStartAngle, angle), arcStroke);
    }

    // A soft shadow below and right of the body: the light comes from the top left.
    for (int i = 3; i >= 1; --i)
    {
        // The loop draws three translucent discs of radius 14.8, 14.2 and 13.6, all moved by (0.6,
        // 1.0). Near the body all three overlap and darken together, while only the largest covers
        // the outer ring, so the shadow fades outward.
        g.setColour(juce::Colours::black.withAlpha(0.16f));
        g.fillEllipse(juce::Rectangle<float>(0, 0, 2 * (13.0f + (float)i * 0.6f), 2 * (13.0f + (float)i * 0.6f))
                          .withCentre(centre.translated(0.6f, 1.0f)));
    }

    const auto body = juce::Rectangle<float>(27.0f, 27.0f).withCentre(centre);
    const auto top = light ? juce::Colour(0xfff1ede7) : juce::Colour(0xff4d4845);
    const auto bottom = light ? juce::Colour(0xffaaa39a) : juce::Colour(0xff1a1716);
    // The gradient runs along the diagonal from the body's top-left to its bottom-right corner,
    // matching the light direction of the shadow.
    g.setGradientFill(
        juce::ColourGradient(top, body.getX(), body.getY(), bottom, body.getRight(), body.getBottom(), false));
    g.fillEllipse(body);

    // One highlight from the one light source.
    g.setGradientFill(juce::ColourGradient(juce::Colours::white.withAlpha(light ? 0.45f : 0.16f), centre.x - 7.0f,
                                           centre.y - 8.0f, juce::Colours::white.withAlpha(0.0f), centre.x + 2.0f,
                                           centre.y + 3.0f, true));
    // The gradient is radial, with a radius of about 14.2, the distance from (-7, -8) to (+2, +3)
    // around the centre. It is filled 2 pixels inside the body so the rim ring stays unlit.
    g.fillEllipse(body.reduced(2.0f));

    g.setColour(light ? juce::Colour(0xff5c5650) : juce::Colour(0xff0b0a0a));
    // The rim is drawn after both fills so the outline sits on top of them.
    g.drawEllipse(body, 1.0f);

    // The pointer reaches the rim.
    g.setColour(light ? juce::Colour(0xff1b1817) : juce::Colour(0xfff4f0ea));
    g.drawLine(juce::Line<float>(onCircle(centre, 3.5f, angle), onCircle(centre, 13.0f, angle)), 2.4f);
}

// t runs from 0 to 1 across the width and v from -1 (bottom) to 1 (top). In a 22 x 10 area, v = 1
// lands at mid - 5, the top edge. The stroke uses the colour the caller has set.
void drawWaveform(juce::Graphics& g, Waveform shape, juce::Rectangle<float> area)
{
    juce::Path p;
    const float x0 = area.getX(), w = area.getWidth(), top = area.getY(), bottom = area.getBottom();
    const float mid = area.getCentreY(), half = area.getHeight() * 0.5f;
    const auto at = [&](float t, float v) { return juce::Point<float>(x0 + t * w, mid - v * half); };

    switch (shape)
    {
    case Waveform::sine:
        p.startNewSubPath(at(0, 0));
        // 48 straight segments approximate one full sine period.
        for (int i = 1; i <= 48; ++i)
        {
            const float t = (float)i / 48.0f;
            p.lineTo(at(t, std::sin(t * juce::MathConstants<float>::twoPi)));
        }
        break;
    case Waveform::triangle:
        p.startNewSubPath(at(0, 0));
        p.lineTo(at(0.25f, 1));
        p.lineTo(at(0.75f, -1));
        p.lineTo(at(1, 0));
        break;
    case Waveform::saw:
        // This gives two rising ramps, with a vertical drop at the middle formed by two points at
        // t = 0.5.
        p.startNewSubPath(at(0, -1));
        p.lineTo(at(0.5f, 1));
        p.lineTo(at(0.5f, -1));
        p.lineTo(at(1, 1));
        break;
    case Waveform::square:
    case Waveform::pulse:
    {
        // Both shapes start with a rising edge at t = 0, fall at the duty point and rise again at
        // t = 1. Square is high for half the width, pulse for 30 percent.
        const float duty = shape == Waveform::square ? 0.5f : 0.3f;
        p.startNewSubPath(at(0, -1));
        p.lineTo(at(0, 1));
        p.lineTo(at(duty, 1));
        p.lineTo(at(duty, -1));
        p.lineTo(at(1, -1));
        p.lineTo(at(1, 1));
        break;
    }
    case Waveform::sampleAndHold:
    {
        const float levels[] = {0.3f, -0.7f, 0.9f, -0.2f, 0.6f, -0.9f};
        p.startNewSubPath(at(0, levels[0]));
        // Each of the six levels is held for a sixth of the width. Two points at the same t make
        // the vertical jump between steps.
        for (int i = 0; i < 6; ++i)
        {
            p.lineTo(at((float)i / 6.0f, levels[i]));
            p.lineTo(at((float)(i + 1) / 6.0f, levels[i]));
        }
        break;
    }
    case Waveform::noise:
    {
        // A fixed sequence, so that the picture is the same on every run.
        juce::Random random(17);
        p.startNewSubPath(at(0, 0));
        for (int i = 1; i <= 16; ++i)
            p.lineTo(at((float)i / 16.0f, random.nextFloat() * 2.0f - 1.0f));
        break;
    }
    }
    juce::ignoreUnused(top, bottom);
    // Mitered joins keep the corners of the square, pulse and saw sharp, and rounded caps soften
    // only the two ends.
    g.strokePath(p, juce::PathStrokeType(1.6f, juce::PathStrokeType::mitered, juce::PathStrokeType::rounded));
}

void drawCentredText(juce::Graphics& g, const juce::String& text, juce::Font font, juce::Rectangle<float> area,
                     juce::Colour colour, Legend& legend, bool recordInLegend)
{
    juce::GlyphArrangement glyphs;
    const float width = font.getStringWidthFloat(text);
    const float capHeight = ArtStyle::captionCapHeight;
    const float x = area.getCentreX() - width * 0.5f;
    const float baseline = std::round(area.getCentreY() + capHeight * 0.5f);
    glyphs.addLineOfText(font, text, x, baseline);
    g.setColour(colour);
    glyphs.draw(g);
    if (recordInLegend)
        legend.add("text", text, {x, baseline - capHeight, width, capHeight});
}
}  // namespace

juce::Image drawKnobStrip(Knob variant, float scale, Legend& legend)
{
    // Frames are stacked vertically, one kKnobSize square per frame.
    auto image = makeCanvas(L::kKnobSize, L::kKnobSize * L::kKnobFrames, scale);
    juce::Graphics g(image);
    // All drawing below is in logical pixels, and this transform maps it onto the scaled canvas.
    g.addTransform(juce::AffineTransform::scale(scale));
    for (int frame = 0; frame < L::kKnobFrames; ++frame)
    {
        // p runs from 0 in the top frame to 1 in the bottom frame. Dividing by the frame count
        // minus one needs at least two frames.
        const float p = (float)frame / (float)(L::kKnobFrames - 1);
        const float angle = L::kKnobStartAngle + p * (L::kKnobEndAngle - L::kKnobStartAngle);
        // Frame n's centre sits at n times kKnobSize plus half a frame. With 37-pixel frames,
        // frame 2 is centred at y = 92.5.
        const juce::Point<float> centre(L::kKnobSize * 0.5f, (float)(frame * L::kKnobSize) + L::kKnobSize * 0.5f);
        drawKnobFrame(g, variant, centre, angle);
        // Only the first and the middle frame are noted in the legend. Each gets a 7 x 7 box
        // around the point at radius 8.5 along the pointer.
        if (frame == 0 || frame == L::kKnobFrames / 2)
            legend.add("pointer", "frame " + juce::String(frame),
                       juce::Rectangle<float>(7.0f, 7.0f).withCentre(onCircle(centre, 8.5f, angle)));
    }
    return image;
}

juce::Image drawSwitch(float scale, Legend& legend)
{
    juce::ignoreUnused(legend);
    auto image = makeCanvas(L::kSwitchWidth, 2 * L::kSwitchHeight, scale);
    juce::Graphics g(image);
    g.addTransform(juce::AffineTransform::scale(scale));
    for (int lit = 0; lit < 2; ++lit)
    {
        // Frame 0 (off) sits at the top and frame 1 (lit) below it, each kSwitchHeight tall.
        const auto frame =
            juce::Rectangle<float>(0, (float)(lit * L::kSwitchHeight), (float)L::kSwitchWidth, (float)L::kSwitchHeight);
        const auto body = frame.reduced(1.0f);
        g.setGradientFill(juce::ColourGradient(juce::Colour(0xff2f2b2a), body.getX(), body.getY(),
                                               juce::Colour(0xff161312), body.getX(), body.getBottom(), false));
        g.fillRoundedRectangle(body, 4.0f);
        g.setColour(juce::Colour(0xff8a837d));
        // The 1-pixel outline is inset by half a pixel more, so its stroke falls inside the body
        // and is not clipped at the frame edge.
        g.drawRoundedRectangle(body.reduced(0.5f), 3.5f, 1.0f);

        const auto led = juce::Rectangle<float>(17.0f, 6.0f).withCentre(body.getCentre());
        if (lit == 1)
        {
            // Three glow layers grow by 3.9, 2.6 and 1.3 pixels, with corner radii 6, 5 and 4.
            // Their overlap brightens the glow toward the LED.
            for (int i = 3; i >= 1; --i)
            {
                g.setColour(ArtStyle::switchOnGlow.withMultipliedAlpha(0.45f));
                g.fillRoundedRectangle(led.expanded((float)i * 1.3f), 3.0f + (float)i);
            }
            g.setColour(ArtStyle::switchOn);
            g.fillRoundedRectangle(led, 3.0f);
            g.setColour(juce::Colour(0xffffc2b8));
            // A small pale inset, raised half a pixel, gives the lit LED a highlight.
            g.fillRoundedRectangle(led.reduced(3.0f, 2.0f).translated(0.0f, -0.5f), 1.0f);
        }
        else
        {
            g.setColour(ArtStyle::switchOff);
            g.fillRoundedRectangle(led, 3.0f);
            g.setColour(juce::Colours::black.withAlpha(0.5f));
            g.drawRoundedRectangle(led, 3.0f, 1.0f);
        }
    }
    return image;
}

juce::Image drawSliderThumb(float scale, Legend& legend)
{
    auto image = makeCanvas(L::kThumbWidth, L::kThumbHeight, scale);
    juce::Graphics g(image);
    g.addTransform(juce::AffineTransform::scale(scale));
    const float centreY = L::kThumbHeight * 0.5f;
    const float centreX = L::kSliderWidth * 0.5f;
    // The cap is centred on half the slider width, not half the thumb width, so its horizontal
    // position follows the slider, not the thumb canvas.
    const auto cap = juce::Rectangle<float>(26.0f, 2.0f * L::kThumbCapHalfHeight).withCentre({centreX, centreY});

    g.setColour(juce::Colours::black.withAlpha(0.45f));
    // The shadow is drawn first, offset down and right and 0.5 pixels larger, so the cap covers
    // all of it except its lower-right edge.
    g.fillRoundedRectangle(cap.translated(0.8f, 1.4f).expanded(0.5f), 3.0f);
    g.setGradientFill(juce::ColourGradient(juce::Colour(0xffe9e5df), cap.getX(), cap.getY(), juce::Colour(0xffa29b92),
                                           cap.getX(), cap.getBottom(), false));
    g.fillRoundedRectangle(cap, 3.0f);
    g.setColour(juce::Colour(0xff3d3835));
    g.drawRoundedRectangle(cap.reduced(0.5f), 2.5f, 1.0f);
    // The index line that reads against the printed scale.
    const auto index = juce::Rectangle<float>(cap.getX() + 2.0f, centreY - 1.0f, cap.getWidth() - 4.0f, 2.0f);
    g.setColour(juce::Colour(0xff1b1817));
    g.fillRect(index);
    // The 2-pixel line is noted 3 pixels taller on each side, an 8-pixel-tall box, so the legend
    // marks a visible area.
    legend.add("pointer", "index line", index.expanded(0.0f, 3.0f));
    return image;
}

juce::Image drawWaveformSymbols(const std::vector<Waveform>& shapes, float scale, Legend& legend)
{
    juce::ignoreUnused(legend);
    // The canvas height grows with the number of shapes, and an empty list gives a zero-height
    // image.
    auto image = makeCanvas(L::kSymbolWidth, L::kSymbolHeight * (int)shapes.size(), scale);
    juce::Graphics g(image);
    g.addTransform(juce::AffineTransform::scale(scale));
    for (size_t i = 0; i < shapes.size(); ++i)
    {
        const auto frame =
            juce::Rectangle<float>(0, (float)(i * L::kSymbolHeight), (float)L::kSymbolWidth, (float)L::kSymbolHeight);
        const auto window = frame.reduced(1.0f);
        g.setColour(ArtStyle::displayGround);
        g.fillRoundedRectangle(window, 3.0f);
        g.setColour(ArtStyle::displayEdge);
        g.drawRoundedRectangle(window.reduced(0.5f), 2.5f, 1.0f);
        // The accent is set here because drawWaveform strokes with the current colour.
        g.setColour(ArtStyle::accent);
        // The symbol area is inset 7 by 5.5 pixels within the window, so a 36 x 21 window leaves
        // 22 x 10 for the waveform.
        drawWaveform(g, shapes[i], window.reduced(7.0f, 5.5f));
    }
    return image;
}

juce::Image drawPresetButton(PresetAction action, float scale, Legend& legend)
{
    auto image = makeCanvas(L::kPresetButtonWidth, 2 * L::kPresetButtonHeight, scale);
    juce::Graphics g(image);
    g.addTransform(juce::AffineTransform::scale(scale));
    // The caption is the same in both frames, so each button adds two text entries to the legend.
    const juce::String text = action == PresetAction::load ? "LOAD" : "SAVE";
    for (int pressed = 0; pressed < 2; ++pressed)
    {
        const auto frame = juce::Rectangle<float>(0, (float)(pressed * L::kPresetButtonHeight),
                                                  (float)L::kPresetButtonWidth, (float)L::kPresetButtonHeight);
        const auto key = frame.reduced(0.5f);
        // The pressed frame's gradient runs dark on top and slightly lighter below, the reverse of
        // the raised key, so it reads as sunk.
        const auto top = pressed == 1 ? juce::Colour(0xff151312) : juce::Colour(0xff35302f);
        const auto bottom = pressed == 1 ? juce::Colour(0xff1d1a19) : juce::Colour(0xff1a1716);
        g.setGradientFill(
            juce::ColourGradient(top, key.getX(), key.getY(), bottom, key.getX(), key.getBottom(), false));
        g.fillRoundedRectangle(key, 3.0f);
        g.setColour(juce::Colour(0xff8a837d));
        g.drawRoundedRectangle(key.reduced(0.5f), 2.5f, 1.0f);
        const auto colour = pressed == 1 ? juce::Colour(0xff9a938c) : juce::Colour(0xfff4f0ea);
        // The bold face gets wider tracking, 0.12, instead of the default 0.06.
        drawCentredText(g, text, ArtStyle::font(ArtStyle::Face::bold, ArtStyle::captionCapHeight, 0.12f), key, colour,
                        legend, true);
    }
    return image;
}
}  // namespace ControlArt
