// The two stereo chorus units of the master chain, each switchable, with DC blockers on their output.
#include "engine/ChorusSection.h"

#include "engine/LaneMath.h"

namespace
{
constexpr float kUnit1Rate = 0.5f;  // Hz
constexpr float kUnit2Rate = 0.83f;
}  // namespace

ChorusSection::ChorusSection(float sampleRate)
    : unit1Left(sampleRate, 1.0f, kUnit1Rate)
    , unit1Right(sampleRate, 0.0f, kUnit1Rate)
    , unit2Left(sampleRate, 0.0f, kUnit2Rate)
    , unit2Right(sampleRate, 1.0f, kUnit2Rate)
{
}

void ChorusSection::tickSweeps(int samples)
{
    Chorus* units[4] = {&unit1Left, &unit1Right, &unit2Left, &unit2Right};
    const bool enabled[4] = {chorus1On, chorus1On, chorus2On, chorus2On};
    dsp::Float4 triangle, direction, increment;
    for (int i = 0; i < 4; ++i)
    {
        triangle[i] = units[i]->triangle;
        direction[i] = units[i]->direction;
        // A unit that is off stands still, as it does while playing.
        increment[i] = enabled[i] ? units[i]->increment : 0.0f;
    }
    const dsp::Float4 up = dsp::Float4{} + 1.0f, down = dsp::Float4{} - 1.0f;
    for (int n = 0; n < samples; ++n)
    {
        // Chorus::tickSweep in each lane.
        direction = dsp::select(triangle >= 1.0f, down, direction);
        direction = dsp::select(triangle <= -1.0f, up, direction);
        triangle += direction * increment;
    }
    for (int i = 0; i < 4; ++i)
    {
        if (!enabled[i])
            continue;
        units[i]->triangle = triangle[i];
        units[i]->direction = direction[i];
    }
}
