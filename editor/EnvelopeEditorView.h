// The drawing surface of the user envelope in the third tab: a beat grid, the curve as the voices
// play it, the points with their handles and the play-head. A press on empty ground adds a point,
// a press on a point selects it, drags move points and handles, and a double click or a drag out
// below the view deletes an ordinary point. Every edit is stored into the current program.
#pragma once

#include "envelope/SplinePoint.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

class EnvelopeEditor;
class PluginProcessor;

class EnvelopeEditorView : public juce::Component, public juce::Timer
{
public:
    explicit EnvelopeEditorView(PluginProcessor& owner);
    ~EnvelopeEditorView() override;

    void mouseExit(const juce::MouseEvent& e) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseDoubleClick(const juce::MouseEvent& e) override;
    void paint(juce::Graphics& g) override;
    // Repaints while the curve is being edited (the envelope is dirty) and where the play-head moved.
    void timerCallback() override;

    static constexpr int kRefreshMilliseconds = 20;
    // How far below the view (pixels) a dragged ordinary point must go to be deleted.
    static constexpr int kDeleteDistance = 20;

    PluginProcessor& processor;
    // The size all drawing and mouse mapping use: the bounds the editor gives the view.
    int viewWidth = 540;
    int viewHeight = 200;
    juce::Colour backgroundColour{0xff0a0a0a};
    juce::Colour curveColour{0xff6464ff};
    // The play-head at the last repaint.
    float lastPosition = 0.0f;

    // A view pixel as a normalised point of the envelope (level upwards), and back to a pixel.
    SplineCoordinate toNormalised(juce::Point<int> pixel) const;
    juce::Point<int> toPixel(SplineCoordinate point) const;

private:
    // What paint needs of a point, copied under the envelope's lock into storage kept between paints.
    struct DrawnPoint
    {
        SplineCoordinate centre, left, right;
        bool isStartPoint, isEndPoint, isSelected, isLeftControlSelected, isRightControlSelected;
    };

    // The engine's envelope, reached through the processor each time: a new sample rate builds a new one.
    EnvelopeEditor& envelope() const;
    // After every edit: into the current program, and the view shows it.
    void storeEdit();

    void paintGrid(juce::Graphics& g, const EnvelopeEditor& env) const;
    void paintLevelLines(juce::Graphics& g) const;
    void paintCurve(juce::Graphics& g, EnvelopeEditor& env) const;
    void paintPoints(juce::Graphics& g);
    void paintPlayHead(juce::Graphics& g, float position) const;
    // The columns the play-head covers at `position`, with room for its soft edges.
    juce::Rectangle<int> playHeadArea(float position) const;

    std::vector<DrawnPoint> drawnPoints;
};
