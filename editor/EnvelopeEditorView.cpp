// Envelope view: painting from the engine's envelope and editing its points with the mouse, every
// change under the envelope's lock, which the voices take for every sample.
#include "editor/EnvelopeEditorView.h"

#include "engine/SynthEngine.h"
#include "processor/PluginProcessor.h"

#include <algorithm>
#include <cmath>

namespace
{
// The grid's half-beat lines: brightest every numerator squared of them (the cycle's middle in 4/4 at
// x1), medium every numerator of them, dim in between.
constexpr juce::uint32 kBarLineColour = 0x96fafafa;
constexpr juce::uint32 kBeatLineColour = 0x78c8c8c8;
constexpr juce::uint32 kHalfBeatLineColour = 0x6e646464;
constexpr juce::uint32 kOuterLevelColour = 0x78787878;
constexpr juce::uint32 kMiddleLevelColour = 0x78e6e6e6;
constexpr juce::uint32 kFrameColour = 0xff646464;
constexpr juce::uint32 kPointColour = 0x64646464;
constexpr juce::uint32 kSelectedPointColour = 0xc8646464;
constexpr juce::uint32 kPointOutlineColour = 0x96ffffff;
constexpr juce::uint32 kHandleColour = 0xb4aaaaaa;
constexpr juce::uint32 kGrabbedHandleColour = 0xffaaaaaa;
constexpr juce::uint32 kPlayHeadColour = 0x64b4b4b4;

constexpr float kPointRadius = 8.0f;
constexpr float kHandleRadius = 4.0f;
constexpr float kCurveThickness = 2.0f;
constexpr float kPlayHeadThickness = 3.0f;
constexpr int kFrameThickness = 2;
// The curve is sampled every third pixel, through the same path the voices read it by.
constexpr int kCurveStep = 3;
// More grid lines than this (a host reporting an absurd time signature) would only fill the view.
constexpr int kMaxGridLinesPerPixel = 4;

float clampToUnit(float v) { return std::clamp(v, 0.0f, 1.0f); }

bool hits(SplineCoordinate mouse, SplineCoordinate target, float radius)
{
    const float dx = mouse.x - target.x;
    const float dy = mouse.y - target.y;
    return std::sqrt(dx * dx + dy * dy) <= radius;
}

SplinePoint* findSelected(SplinePointList& points)
{
    for (int i = 0; i < points.size(); ++i)
        if (points[i].isSelected)
            return &points[i];
    return nullptr;
}

void clearSelection(SplinePointList& points)
{
    for (int i = 0; i < points.size(); ++i)
    {
        points[i].isSelected = false;
        points[i].isLeftControlSelected = false;
        points[i].isRightControlSelected = false;
    }
}

// A press on a handle of the selected point grabs it, before any centre is tried.
bool grabHandle(SplinePointList& points, SplineCoordinate mouse)
{
    auto* selected = findSelected(points);
    if (selected == nullptr)
        return false;
    if (!selected->isStartPoint && hits(mouse, selected->controlPointLeft, selected->hitRadius))
    {
        selected->isLeftControlSelected = true;
        selected->isRightControlSelected = false;
        return true;
    }
    if (!selected->isEndPoint && hits(mouse, selected->controlPointRight, selected->hitRadius))
    {
        selected->isRightControlSelected = true;
        selected->isLeftControlSelected = false;
        return true;
    }
    return false;
}

// The start and end point keep their x; a looping curve keeps its two ends at one level.
void moveCentre(EnvelopeEditor& env, SplinePoint& point, SplineCoordinate mouse)
{
    const SplineCoordinate c{clampToUnit(mouse.x), clampToUnit(mouse.y)};
    const bool isOrdinary = !point.isStartPoint && !point.isEndPoint;
    point.setCenterPoint(isOrdinary ? c.x : point.centerPoint.x, c.y);
    if (!env.isOneShot.load(std::memory_order_relaxed) && point.linkedPoint != nullptr)
        point.linkedPoint->setCenterPoint(point.linkedPoint->centerPoint.x, c.y);
    env.points.sort();
}
}  // namespace

EnvelopeEditorView::EnvelopeEditorView(PluginProcessor& owner) : processor(owner)
{
    drawnPoints.reserve(EnvelopeEditor::kReservedPoints);
    startTimer(kRefreshMilliseconds);
}

EnvelopeEditorView::~EnvelopeEditorView()
{
    stopTimer();
    deleteAllChildren();
}

EnvelopeEditor& EnvelopeEditorView::envelope() const { return *processor.engine->envelope; }

SplineCoordinate EnvelopeEditorView::toNormalised(juce::Point<int> pixel) const
{
    return {(float)pixel.x / (float)viewWidth, 1.0f - (float)pixel.y / (float)viewHeight};
}

juce::Point<int> EnvelopeEditorView::toPixel(SplineCoordinate point) const
{
    return {(int)((float)viewWidth * point.x + 0.5f), (int)((float)viewHeight * (1.0f - point.y) + 0.5f)};
}

void EnvelopeEditorView::storeEdit()
{
    processor.envelopeChanged();
    repaint();
}

void EnvelopeEditorView::mouseDown(const juce::MouseEvent& e)
{
    const auto mouse = toNormalised(e.getMouseDownPosition());
    auto& env = envelope();
    // Made before the lock is taken, so a voice waiting for the lock never waits for the heap; freed
    // after it is released when the press finds a point instead.
    auto fresh = std::make_unique<SplinePoint>(mouse.x, mouse.y);
    {
        const EnvelopeEditor::ScopedLock lock(env.lock);
        auto& points = env.points;
        if (!grabHandle(points, mouse))
        {
            SplinePoint* target = nullptr;
            for (int i = 0; i < points.size() && target == nullptr; ++i)
                if (hits(mouse, points[i].centerPoint, points[i].hitRadius))
                    target = &points[i];
            clearSelection(points);
            if (target == nullptr)
            {
                target = fresh.get();
                auto& list = points.points;
                list.insert(list.size() < 2 ? list.end() : list.begin() + 1, std::move(fresh));
                points.sort();
                env.isDirty = true;
            }
            target->isSelected = true;
        }
    }
    storeEdit();
}

void EnvelopeEditorView::mouseDrag(const juce::MouseEvent& e)
{
    const auto pixel = e.getPosition();
    const auto mouse = toNormalised(pixel);
    auto& env = envelope();
    {
        const EnvelopeEditor::ScopedLock lock(env.lock);
        auto* selected = findSelected(env.points);
        if (selected == nullptr)
            return;
        const bool isOrdinary = !selected->isStartPoint && !selected->isEndPoint;
        if (selected->isLeftControlSelected)
            selected->setControlPointLeft(mouse.x, mouse.y);
        else if (selected->isRightControlSelected)
            selected->setControlPointRight(mouse.x, mouse.y);
        else if (pixel.y > viewHeight + kDeleteDistance && isOrdinary)
            env.deleteSelectedSplinePoint();
        else
            moveCentre(env, *selected, mouse);
        env.isDirty = true;
    }
    storeEdit();
    // The table is rebuilt a second after the last drag step, not in the middle of the gesture; the
    // voices read the curve directly meanwhile.
    processor.envelopeTimer->restart();
}

void EnvelopeEditorView::mouseDoubleClick(const juce::MouseEvent&)
{
    // The first press of the double click has already selected the point under the mouse.
    auto& env = envelope();
    {
        const EnvelopeEditor::ScopedLock lock(env.lock);
        const auto* selected = findSelected(env.points);
        if (selected == nullptr || selected->isStartPoint || selected->isEndPoint)
            return;
        env.deleteSelectedSplinePoint();
    }
    storeEdit();
}

void EnvelopeEditorView::mouseExit(const juce::MouseEvent&)
{
    auto& env = envelope();
    const EnvelopeEditor::ScopedLock lock(env.lock);
    clearSelection(env.points);
}

void EnvelopeEditorView::timerCallback()
{
    auto& env = envelope();
    const float position = env.position.load(std::memory_order_relaxed);
    const bool isDirty = env.isDirty.load();
    if (position == lastPosition && !isDirty)
        return;
    if (isDirty)
        repaint();
    else
    {
        // Only the play-head moved: the strips it leaves and enters.
        repaint(playHeadArea(lastPosition));
        repaint(playHeadArea(position));
    }
    lastPosition = position;
}

void EnvelopeEditorView::paint(juce::Graphics& g)
{
    auto& env = envelope();
    g.setColour(backgroundColour);
    g.fillRect(0, 0, viewWidth, viewHeight);
    paintGrid(g, env);
    paintLevelLines(g);
    g.setColour(juce::Colour(kFrameColour));
    g.drawRect(0, 0, viewWidth, viewHeight, kFrameThickness);
    paintCurve(g, env);
    paintPoints(g);
    // Where the timer last saw the play-head, so a repaint of its strips draws it inside them.
    paintPlayHead(g, lastPosition);
}

void EnvelopeEditorView::paintGrid(juce::Graphics& g, const EnvelopeEditor& env) const
{
    const float numerator = env.timeSigNumerator.load(std::memory_order_relaxed);
    const float denominator = env.timeSigDenominator.load(std::memory_order_relaxed);
    const float speed = env.speedFactor.load(std::memory_order_relaxed);
    if (!(numerator >= 1.0f && denominator >= 1.0f && speed > 0.0f))
        return;
    // Half beats of one cycle, or one line per beat when a fast cycle has fewer half beats than a bar
    // has beats.
    const double halfBeats = (double)denominator * numerator / speed * 2.0;
    if (halfBeats > (double)kMaxGridLinesPerPixel * viewWidth)
        return;
    const int t = (int)(denominator * numerator / speed * 2.0f);
    const int n = numerator > (float)t ? (int)numerator : t;
    const int barEvery = std::max(1, (int)(numerator * numerator));
    const int beatPairEvery = std::max(1, (int)numerator);
    for (int j = 1; j < n; ++j)
    {
        const int x = (int)((float)viewWidth * (float)j / (float)n + 0.5f);
        const auto colour = j % barEvery == 0        ? kBarLineColour
                            : j % beatPairEvery == 0 ? kBeatLineColour
                                                     : kHalfBeatLineColour;
        g.setColour(juce::Colour(colour));
        g.drawVerticalLine(x, 0.0f, (float)viewHeight);
    }
}

void EnvelopeEditorView::paintLevelLines(juce::Graphics& g) const
{
    const struct
    {
        float level;
        juce::uint32 colour;
    } lines[] = {{0.75f, kOuterLevelColour}, {0.5f, kMiddleLevelColour}, {0.25f, kOuterLevelColour}};
    for (const auto& line : lines)
    {
        g.setColour(juce::Colour(line.colour));
        g.drawHorizontalLine((int)((float)viewHeight * line.level + 0.5f), 0.0f, (float)viewWidth);
    }
}

void EnvelopeEditorView::paintCurve(juce::Graphics& g, EnvelopeEditor& env) const
{
    // At the exact heights, not rounded to whole pixels, so the anti-aliased line runs smoothly.
    juce::Path curve;
    for (int i = 0; i < viewWidth; i += kCurveStep)
    {
        const float x = (float)i / (float)viewWidth;
        const juce::Point<float> pixel{(float)i, (float)viewHeight * (1.0f - env.getEnvelopeValue(x))};
        if (i == 0)
            curve.startNewSubPath(pixel);
        else
            curve.lineTo(pixel);
    }
    g.setColour(curveColour);
    g.strokePath(curve,
                 juce::PathStrokeType(kCurveThickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void EnvelopeEditorView::paintPoints(juce::Graphics& g)
{
    drawnPoints.clear();
    {
        auto& env = envelope();
        const EnvelopeEditor::ScopedLock lock(env.lock);
        for (int i = 0; i < env.points.size(); ++i)
        {
            const auto& p = env.points[i];
            drawnPoints.push_back({p.centerPoint, p.controlPointLeft, p.controlPointRight, p.isStartPoint, p.isEndPoint,
                                   p.isSelected, p.isLeftControlSelected, p.isRightControlSelected});
        }
    }

    const auto disc = [this](SplineCoordinate at, float radius)
    {
        const auto c = toPixel(at).toFloat();
        return juce::Rectangle<float>(c.x - radius, c.y - radius, 2.0f * radius, 2.0f * radius);
    };
    for (const auto& p : drawnPoints)
    {
        const auto area = disc(p.centre, kPointRadius);
        g.setColour(juce::Colour(p.isSelected ? kSelectedPointColour : kPointColour));
        g.fillEllipse(area);
        g.setColour(juce::Colour(kPointOutlineColour));
        g.drawEllipse(area, 2.0f);
        if (!p.isSelected)
            continue;
        if (!p.isStartPoint)
        {
            g.setColour(juce::Colour(p.isLeftControlSelected ? kGrabbedHandleColour : kHandleColour));
            g.fillEllipse(disc(p.left, kHandleRadius));
        }
        if (!p.isEndPoint)
        {
            g.setColour(juce::Colour(p.isRightControlSelected ? kGrabbedHandleColour : kHandleColour));
            g.fillEllipse(disc(p.right, kHandleRadius));
        }
    }
}

void EnvelopeEditorView::paintPlayHead(juce::Graphics& g, float position) const
{
    const float x = (float)viewWidth * position;
    g.setColour(juce::Colour(kPlayHeadColour));
    g.drawLine(x, 0.0f, x, (float)viewHeight, kPlayHeadThickness);
}

juce::Rectangle<int> EnvelopeEditorView::playHeadArea(float position) const
{
    const int x = (int)std::floor((float)viewWidth * position);
    return {x - 3, 0, 7, viewHeight};
}
