// The background sheet, printed from the control table: every caption and scale sits where the
// editor places the control it belongs to.
#include "tools/artgen/PanelArt.h"

#include "editor/ControlLayout.h"
#include "tools/artgen/ArtStyle.h"
#include "tools/artgen/PanelGroups.h"

#include <cmath>

namespace PanelArt
{
namespace
{
namespace L = ControlLayout;
using L::Control;
using L::Section;

// Gap in pixels between a caption and the control or scale it names; row labels keep the same gap
// from their anchor's footprint.
constexpr float kCaptionGap = 3.0f;
// Knob scales: ticks between these radii from the knob's centre, the marked ones reach further.
constexpr float kTickInner = 20.5f;
constexpr float kTickOuter = 22.5f;
// Also sizes a scaled knob's footprint: a square of 2 × 24 = 48 pixels centred on the knob,
// reaching the ends of the marked ticks.
constexpr float kTickOuterMarked = 24.0f;
// Slider scales: ticks this far left and right of the slot's centre line.
constexpr float kSliderTickInner = 15.5f;
// Each slider tick spans 19 − 15.5 = 3.5 pixels on each side of the centre line, before a marked
// tick's extra reach.
constexpr float kSliderTickOuter = 19.0f;
// Groups side by side in a row keep at least twice this between their frames.
constexpr float kGroupPadding = 3.0f;
// Length of the short downward ticks at both ends of a group's top line.
constexpr float kGroupTick = 5.0f;

// The layout's integer bounds as floats, so that halves and centres are not truncated.
juce::Rectangle<float> boundsOf(const Control& c) { return L::getBounds(c).toFloat(); }

// Knobs without a scale get neither ticks nor the enlarged footprint.
bool isKnobWithScale(const Control& c) { return c.kind == L::Kind::knob && c.scale != L::Scale::none; }

// Where the thumb's centre is at the maximum: the slot starts there and runs down by the travel.
float slotTop(const Control& c) { return boundsOf(c).getY() + L::kThumbHeight * 0.5f; }

// What a control occupies on the panel besides itself: its scale.
juce::Rectangle<float> footprint(const Control& c)
{
    auto b = boundsOf(c);
    // A scaled knob's area is the fixed 48-pixel square, whatever the knob's own bounds, so
    // captions placed against it clear the longest ticks.
    if (isKnobWithScale(c))
        return juce::Rectangle<float>(2 * kTickOuterMarked, 2 * kTickOuterMarked).withCentre(b.getCentre());
    // A slider covers its whole travel (held in `extra`) plus half a thumb cap beyond each end,
    // since the thumb's centre reaches both ends.
    if (c.kind == L::Kind::slider)
        return b.withTop(slotTop(c) - L::kThumbCapHalfHeight)
            .withBottom(slotTop(c) + (float)c.extra + L::kThumbCapHalfHeight);
    // Every other kind occupies just its bounds.
    return b;
}

// A text with its font and the metrics needed both to draw it and to report its box to the legend;
// `x` is the left edge and `baseline` the y the glyphs sit on.
struct PlacedText
{
    juce::String text;
    juce::Font font;
    float x, baseline, width, capHeight;

    // The box runs from the baseline up by one cap height, so descenders fall outside what the
    // legend records.
    juce::Rectangle<float> box() const { return {x, baseline - capHeight, width, capHeight}; }
};

// Places a caption against the control's bounds for below, and against its footprint for the other
// sides, so that side and top captions clear a knob's scale or a slider's thumb.
PlacedText placeCaption(const Control& c)
{
    const auto font = ArtStyle::font(ArtStyle::Face::bold, ArtStyle::captionCapHeight);
    const float cap = ArtStyle::captionCapHeight;
    const float width = font.getStringWidthFloat(c.caption);
    const auto area = footprint(c);
    const auto b = boundsOf(c);
    PlacedText t{c.caption, font, 0, 0, width, cap};
    switch (c.captionSide)
    {
    case L::CaptionSide::below:
        t.x = b.getCentreX() - width * 0.5f;
        // Below: the cap tops sit kCaptionGap under the control's bounds.
        t.baseline = b.getBottom() + kCaptionGap + cap;
        break;
    case L::CaptionSide::above:
        t.x = b.getCentreX() - width * 0.5f;
        // Above: the baseline sits one gap over the footprint's top, so over a scaled knob the
        // text clears the marked ticks.
        t.baseline = area.getY() - kCaptionGap;
        break;
    case L::CaptionSide::right:
        t.x = area.getRight() + kCaptionGap;
        // Side captions are centred on the control: with the centre at y 100 and a cap height of
        // 7, the baseline is round(103.5) = 104.
        t.baseline = std::round(b.getCentreY() + cap * 0.5f);
        break;
    case L::CaptionSide::left:
        // The text's right end stops one gap short of the footprint's left edge.
        t.x = area.getX() - kCaptionGap - width;
        t.baseline = std::round(b.getCentreY() + cap * 0.5f);
        break;
    // The position stays at 0; callers draw no caption for this side.
    case L::CaptionSide::none: break;
    }
    // Whole-pixel x keeps the glyphs' edges sharp.
    t.x = std::round(t.x);
    return t;
}

// Draws the text and records its box in the legend, so every printed text is both drawn and
// measurable.
void drawText(juce::Graphics& g, const PlacedText& t, juce::Colour colour, Legend& legend, float rowOffset)
{
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText(t.font, t.text, t.x, t.baseline);
    g.setColour(colour);
    glyphs.draw(g);
    // The Graphics carries the section's translation but the legend does not, so the box is moved
    // down by the section's sheet row here to be in whole-sheet coordinates.
    legend.add("text", t.text, t.box().translated(0.0f, rowOffset));
}

int tickCount(const Control& c)
{
    switch (c.scale)
    {
    case L::Scale::continuous:
    // Eleven ticks give ten equal intervals over the range.
    case L::Scale::bipolar: return 11;
    case L::Scale::steps: return c.steps;
    case L::Scale::none: break;
    }
    return 0;
}

bool isMarkedTick(const Control& c, int tick, int count)
{
    // Both ends are always marked; a bipolar scale also marks its middle, tick 11 / 2 = 5 of
    // 0..10.
    return tick == 0 || tick == count - 1 || (c.scale == L::Scale::bipolar && tick == count / 2);
}

void drawKnobScale(juce::Graphics& g, const Control& c)
{
    const auto centre = boundsOf(c).getCentre();
    const int count = tickCount(c);
    for (int k = 0; k < count; ++k)
    {
        // Ticks are spread evenly from the start angle (tick 0) to the end angle (tick count − 1).
        const float angle =
            L::kKnobStartAngle + (L::kKnobEndAngle - L::kKnobStartAngle) * (float)k / (float)(count - 1);
        const bool marked = isMarkedTick(c, k, count);
        g.setColour(marked ? ArtStyle::scaleMarkStrong : ArtStyle::scaleMark);
        // Ticks run from radius 20.5 to 22.5, and marked ones to 24 with a thicker stroke.
        g.drawLine(juce::Line<float>(centre.getPointOnCircumference(kTickInner, angle),
                                     centre.getPointOnCircumference(marked ? kTickOuterMarked : kTickOuter, angle)),
                   marked ? 1.4f : 1.1f);
    }
}

void drawSliderSlot(juce::Graphics& g, const Control& c)
{
    const auto b = boundsOf(c);
    // The slot's centre is half a slider width from the left edge, not the centre of the bounds.
    const float centreX = b.getX() + L::kSliderWidth * 0.5f;
    const float top = slotTop(c);
    const float travel = (float)c.extra;

    // A 4-pixel slot that runs 3 pixels past both ends of the travel.
    const auto slot = juce::Rectangle<float>(centreX - 2.0f, top - 3.0f, 4.0f, travel + 6.0f);
    g.setColour(ArtStyle::slot);
    g.fillRoundedRectangle(slot, 2.0f);
    g.setColour(ArtStyle::slotEdge);
    // The edge is stroked half a pixel outside the fill, so it frames the slot rather than
    // covering it.
    g.drawRoundedRectangle(slot.expanded(0.5f), 2.5f, 1.0f);

    const int count = tickCount(c);
    // With top 50, travel 100 and 11 ticks, tick 0 lands at y 150, tick 5 at 100 and tick 10 at
    // 50.
    for (int k = 0; k < count; ++k)
    {
        // Tick k marks the value k / (count - 1); the maximum is at the top.
        const float y = std::floor(top + travel * (1.0f - (float)k / (float)(count - 1)));
        const bool marked = isMarkedTick(c, k, count);
        // A marked tick reaches 1.5 pixels further outward on both sides.
        const float reach = marked ? 1.5f : 0.0f;
        g.setColour(marked ? ArtStyle::scaleMarkStrong : ArtStyle::scaleMark);
        // The left tick starts further left by `reach`, so its inner end stays at kSliderTickInner
        // from the centre.
        g.fillRect(juce::Rectangle<float>(centreX - kSliderTickOuter - reach, y,
                                          kSliderTickOuter - kSliderTickInner + reach, 1.0f));
        g.fillRect(
            juce::Rectangle<float>(centreX + kSliderTickInner, y, kSliderTickOuter - kSliderTickInner + reach, 1.0f));
    }
}

// The group's frame spans the union of its members' footprints and captions, widened horizontally
// by kGroupPadding; only its left and right edges are used by drawGroup.
juce::Rectangle<float> groupArea(const PanelGroups::Group& group)
{
    juce::Rectangle<float> area;
    for (int index : group.members)
    {
        const auto* c = L::findControl(index);
        auto a = footprint(*c);
        if (c->captionSide != L::CaptionSide::none)
            a = a.getUnion(placeCaption(*c).box());
        // The first member's area starts the union, instead of the empty default rectangle at the
        // origin.
        area = area.isEmpty() ? a : area.getUnion(a);
    }
    return area.expanded(kGroupPadding, 0.0f);
}

void drawGroup(juce::Graphics& g, const PanelGroups::Group& group, Legend& legend, float rowOffset)
{
    const auto area = groupArea(group);
    // Rounded ends put the frame's line and ticks on whole pixels.
    const float left = std::round(area.getX()), right = std::round(area.getRight());
    const float y = (float)group.top;
    const auto font = ArtStyle::font(ArtStyle::Face::bold, ArtStyle::groupCapHeight, 0.1f);
    const float cap = ArtStyle::groupCapHeight;
    // The name starts 10 pixels into the line, with its baseline half a cap under it, so the line
    // runs through the middle of the letters.
    PlacedText name{group.name, font, left + 10.0f, y + std::round(cap * 0.5f), font.getStringWidthFloat(group.name),
                    cap};

    g.setColour(ArtStyle::groupLine);
    // The line stops 4 pixels before the name and resumes 4 pixels after it.
    g.fillRect(juce::Rectangle<float>(left, y, name.x - 4.0f - left, 1.0f));
    const float afterName = name.x + name.width + 4.0f;
    g.fillRect(juce::Rectangle<float>(afterName, y, right - afterName, 1.0f));
    // End ticks hang down from the line, the right one inside the frame's right edge.
    g.fillRect(juce::Rectangle<float>(left, y, 1.0f, kGroupTick));
    g.fillRect(juce::Rectangle<float>(right - 1.0f, y, 1.0f, kGroupTick));
    drawText(g, name, ArtStyle::groupName, legend, rowOffset);
}

// A row label sits left of its anchor control's footprint, centred on the control, in the group
// names' style.
void drawRowLabel(juce::Graphics& g, const PanelGroups::RowLabel& label, Legend& legend, float rowOffset)
{
    const auto* anchor = L::findControl(label.anchor);
    const auto font = ArtStyle::font(ArtStyle::Face::bold, ArtStyle::groupCapHeight, 0.1f);
    const float width = font.getStringWidthFloat(label.text);
    const float cap = ArtStyle::groupCapHeight;
    const PlacedText t{label.text,
                       font,
                       std::round(footprint(*anchor).getX() - kCaptionGap - width),
                       std::round(boundsOf(*anchor).getCentreY() + cap * 0.5f),
                       width,
                       cap};
    drawText(g, t, ArtStyle::groupName, legend, rowOffset);
}

// A vertical gradient with a 1-pixel light line on top and a 1-pixel edge at the bottom.
void drawPlate(juce::Graphics& g, juce::Rectangle<float> area)
{
    g.setGradientFill(
        juce::ColourGradient(ArtStyle::plateTop, 0, area.getY(), ArtStyle::plateBottom, 0, area.getBottom(), false));
    g.fillRect(area);
    g.setColour(juce::Colours::white.withAlpha(0.55f));
    g.fillRect(area.withHeight(1.0f));
    g.setColour(ArtStyle::plateEdge);
    g.fillRect(area.withTop(area.getBottom() - 1.0f));
}

// Drawn at the section's origin; the caller's translation puts it at the section's row.
void drawTitleBar(juce::Graphics& g, Section section, Legend& legend, float rowOffset)
{
    drawPlate(g, {0, 0, (float)L::kSheetWidth, (float)L::kHeaderHeight});
    g.setColour(ArtStyle::accent);
    g.fillRect(juce::Rectangle<float>(12.0f, 7.0f, 3.0f, 11.0f));
    const auto font = ArtStyle::font(ArtStyle::Face::bold, ArtStyle::titleCapHeight, 0.14f);
    const juce::String title = PanelGroups::getSectionTitle(section);
    const float cap = ArtStyle::titleCapHeight;
    // The title's baseline lies half a cap under the bar's middle, centring the letters
    // vertically.
    drawText(
        g, {title, font, 22.0f, std::round(L::kHeaderHeight * 0.5f + cap * 0.5f), font.getStringWidthFloat(title), cap},
        ArtStyle::plateInk, legend, rowOffset);

    // The bar opens and closes its section: a pair of chevrons at its end says so in either state.
    juce::Path chevrons;
    // Chevrons 20 pixels from the right end: one pointing up above the middle, one pointing down
    // below it.
    const float x = (float)L::kSheetWidth - 20.0f, mid = L::kHeaderHeight * 0.5f;
    chevrons.startNewSubPath(x - 4.0f, mid - 2.0f);
    chevrons.lineTo(x, mid - 6.0f);
    chevrons.lineTo(x + 4.0f, mid - 2.0f);
    chevrons.startNewSubPath(x - 4.0f, mid + 2.0f);
    chevrons.lineTo(x, mid + 6.0f);
    chevrons.lineTo(x + 4.0f, mid + 2.0f);
    g.setColour(ArtStyle::plateInkSoft);
    g.strokePath(chevrons, juce::PathStrokeType(1.5f, juce::PathStrokeType::mitered, juce::PathStrokeType::rounded));
}

// The panel body runs from under the title bar down to the open height.
void drawPanelGround(juce::Graphics& g)
{
    const auto body = juce::Rectangle<float>(0, (float)L::kHeaderHeight, (float)L::kSheetWidth,
                                             (float)(L::kOpenHeight - L::kHeaderHeight));
    g.setGradientFill(
        juce::ColourGradient(ArtStyle::panelTop, 0, body.getY(), ArtStyle::panelBottom, 0, body.getBottom(), false));
    g.fillRect(body);
    g.setColour(ArtStyle::panelEdge);
    g.fillRect(body.withTop(body.getBottom() - 1.0f));
}

// The well the envelope view draws into: the view's own background is transparent.
void drawEnvelopeWell(juce::Graphics& g, Legend& legend, float rowOffset)
{
    const juce::Rectangle<float> view(30.0f, 48.0f, 540.0f, 200.0f);
    g.setColour(juce::Colours::black.withAlpha(0.5f));
    // The shadow reaches 2 pixels beyond the well on every side and is moved up by 1, heavier
    // above than below.
    g.fillRect(view.expanded(2.0f).translated(0.0f, -1.0f));
    g.setColour(ArtStyle::displayGround);
    g.fillRect(view);
    g.setColour(juce::Colours::white.withAlpha(0.12f));
    // A faint light line under the shadow's bottom edge.
    g.fillRect(juce::Rectangle<float>(view.getX() - 2.0f, view.getBottom() + 2.0f, view.getWidth() + 4.0f, 1.0f));

    // Level marks beside the well at the view's level lines.
    const auto font = ArtStyle::font(ArtStyle::Face::regular, ArtStyle::captionCapHeight);
    const std::pair<float, const char*> levels[] = {{1.0f, "1"}, {0.5f, "\xc2\xbd"}, {0.0f, "0"}};
    for (const auto& [level, text] : levels)
    {
        // Level 1 is the view's top and 0 its bottom: level 0.5 gives 48 + 200 × 0.5 = 148.
        const float y = std::round(view.getY() + view.getHeight() * (1.0f - level));
        g.setColour(ArtStyle::scaleMark);
        // Marks below level 1 move up a pixel, so the level-0 mark sits at 247, inside the view's
        // bottom at 248.
        g.fillRect(juce::Rectangle<float>(view.getX() - 8.0f, y - (level > 0.99f ? 0.0f : 1.0f), 4.0f, 1.0f));
        const auto string = juce::String::fromUTF8(text);
        const float width = font.getStringWidthFloat(string);
        const float cap = ArtStyle::captionCapHeight;
        // The clamp keeps each label's box inside the view's height: at the top, y 48 with a cap
        // height of 7 would give 52, raised to 55.
        const float baseline = juce::jlimit(view.getY() + cap, view.getBottom(), std::round(y + cap * 0.5f));
        // Labels end 11 pixels left of the view, 3 pixels past the marks that span 8 to 4 pixels
        // to its left.
        drawText(g, {string, font, std::round(view.getX() - 11.0f - width), baseline, width, cap}, ArtStyle::caption,
                 legend, rowOffset);
    }
}

// Paints in order ground, title bar, well, group frames, row labels, then each control's scale and
// caption; later layers cover earlier ones.
void drawPanel(juce::Graphics& g, Section section, Legend& legend)
{
    const auto rowOffset = (float)L::getSheetRow(section);
    drawPanelGround(g);
    drawTitleBar(g, section, legend, rowOffset);
    // Only this section has the envelope view.
    if (section == Section::tab3)
        drawEnvelopeWell(g, legend, rowOffset);

    for (const auto& group : PanelGroups::getGroups())
        if (group.section == section)
            drawGroup(g, group, legend, rowOffset);
    for (const auto& label : PanelGroups::getRowLabels())
        if (label.section == section)
            drawRowLabel(g, label, legend, rowOffset);

    for (const auto& c : L::getControls(section))
    {
        if (isKnobWithScale(c))
            drawKnobScale(g, c);
        if (c.kind == L::Kind::slider)
            drawSliderSlot(g, c);
        if (c.captionSide != L::CaptionSide::none)
            drawText(g, placeCaption(c), ArtStyle::caption, legend, rowOffset);
    }
}

void drawLogo(juce::Graphics& g, Legend& legend, float rowOffset)
{
    // The emblem: a drawn envelope curve through a ring, the instrument's own feature.
    const juce::Rectangle<float> emblem(16.0f, 13.0f, 34.0f, 34.0f);
    g.setColour(ArtStyle::plateInk);
    // A filled disc with the curve stroked over it in the accent colour.
    g.fillEllipse(emblem);
    juce::Path curve;
    curve.startNewSubPath(emblem.getX() + 6.0f, emblem.getBottom() - 10.0f);
    curve.cubicTo(emblem.getX() + 12.0f, emblem.getY() + 2.0f, emblem.getX() + 17.0f, emblem.getY() + 6.0f,
                  emblem.getCentreX() + 1.0f, emblem.getCentreY() + 2.0f);
    curve.cubicTo(emblem.getCentreX() + 5.0f, emblem.getBottom() - 4.0f, emblem.getRight() - 8.0f,
                  emblem.getBottom() - 6.0f, emblem.getRight() - 6.0f, emblem.getY() + 11.0f);
    g.setColour(ArtStyle::accent);
    g.strokePath(curve, juce::PathStrokeType(2.4f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    const auto wordFont = ArtStyle::font(ArtStyle::Face::logo, 15.0f, 0.16f);
    const juce::String word = "QUORVELINE";
    // The box's height is the font size passed, 15.
    drawText(g, {word, wordFont, 60.0f, 32.0f, wordFont.getStringWidthFloat(word), 15.0f}, ArtStyle::plateInk, legend,
             rowOffset);
    const auto smallFont = ArtStyle::font(ArtStyle::Face::bold, 8.0f, 0.18f);
    const auto makerText = juce::String::fromUTF8("ZEM-KELVORAST  \xc2\xb7  SIX-VOICE SYNTHESIZER");
    drawText(g, {makerText, smallFont, 61.0f, 47.0f, smallFont.getStringWidthFloat(makerText), 8.0f},
             ArtStyle::plateInkSoft, legend, rowOffset);
}

void drawFooter(juce::Graphics& g, Legend& legend)
{
    // The footer's texts are recorded at the footer's sheet row.
    const auto rowOffset = (float)L::kFooterRow;
    drawPlate(g, {0, 0, (float)L::kSheetWidth, (float)L::kFooterHeight});
    drawLogo(g, legend, rowOffset);

    // The value display's window behind the info label (480, 30, 62, 20).
    const juce::Rectangle<float> display(478.0f, 29.0f, 66.0f, 22.0f);
    g.setColour(ArtStyle::plateEdge);
    // The frame is a rounded rectangle one pixel larger, filled first and then covered by the
    // window's ground.
    g.fillRoundedRectangle(display.expanded(1.0f), 3.5f);
    g.setColour(ArtStyle::displayGround);
    g.fillRoundedRectangle(display, 3.0f);

    // Footer captions are printed in the plate's ink instead of the panels' caption colour.
    for (const auto& c : L::getControls(Section::footer))
        if (c.captionSide != L::CaptionSide::none)
            drawText(g, placeCaption(c), ArtStyle::plateInk, legend, rowOffset);
}
}  // namespace

// Draws all five sections onto one image at `scale`; the legend gets every text at scale 1.
juce::Image drawSheet(float scale, Legend& legend)
{
    // A cleared ARGB image in memory, its size rounded from the sheet's size times the scale.
    juce::Image image(juce::Image::ARGB, juce::roundToInt(L::kSheetWidth * scale),
                      juce::roundToInt(L::kSheetHeight * scale), true, juce::SoftwareImageType());
    juce::Graphics g(image);
    // Scaling once here lets every drawing routine work in scale-1 coordinates.
    g.addTransform(juce::AffineTransform::scale(scale));
    // A dark ground under every section, covering whatever no section paints.
    g.fillAll(juce::Colour(0xff2c2828));

    for (auto section : {Section::tab1, Section::tab2, Section::tab3, Section::tab4, Section::footer})
    {
        // Restores the transform after each section, so the row translations do not add up.
        const juce::Graphics::ScopedSaveState state(g);
        // Each section is drawn at its own origin and moved down to its sheet row.
        g.addTransform(juce::AffineTransform::translation(0.0f, (float)L::getSheetRow(section)));
        if (section == Section::footer)
            drawFooter(g, legend);
        else
            drawPanel(g, section, legend);
    }
    return image;
}
}  // namespace PanelArt
