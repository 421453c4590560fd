// One program: a name, the 92 parameter values, the MIDI-controller map and the envelope points.
#pragma once

#include "envelope/SplinePoint.h"
#include "processor/ParameterTable.h"

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>

// One stored parameter value. The host writes values from its own threads while the audio thread
// applies them and the window reads them, so every read and write is a single atomic access; the
// order between different values does not matter (each is picked up at its next read).
class ParameterValue
{
public:
    ParameterValue() = default;
    ParameterValue(float v) noexcept : value(v) {}  // NOLINT: stands in for a float
    ParameterValue(const ParameterValue& other) noexcept : value(other.load()) {}
    ParameterValue& operator=(const ParameterValue& other) noexcept { return *this = other.load(); }
    ParameterValue& operator=(float v) noexcept
    {
        value.store(v, std::memory_order_relaxed);
        return *this;
    }
    operator float() const noexcept { return load(); }  // NOLINT: stands in for a float
    float load() const noexcept { return value.load(std::memory_order_relaxed); }

private:
    std::atomic<float> value{0.0f};
};

struct Program
{
    Program();

    juce::String name{"default"};
    std::array<ParameterValue, kNumParameters> values{};
    // Controller number -> parameter index; 0 means the controller drives nothing.
    std::array<int, kNumControllers> controllerMap{};
    SplinePointList splinePoints;
};
