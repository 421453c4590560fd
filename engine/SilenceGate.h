// Lets an effect of the master chain rest while nothing reaches it and its tail has died away.
#pragma once

#include <cmath>

// Once an effect's input has stayed within -120 dBFS of one level, and what it adds to the signal
// within -120 dBFS of another, for as long as its longest line, nothing it holds can change its
// output by more than that: it may stop computing until its input moves again, adding meanwhile
// the level its output had settled on. The levels are rarely exactly 0: the DC blockers of the
// chain settle on tiny offsets, and a later effect sees an earlier one's. When the input was
// silence, the effect also empties its lines.
class SilenceGate
{
public:
    static constexpr float kThreshold = 1.0e-6f;  // -120 dBFS

    // `memorySamples`: the longest time the effect can hold a sound. A new effect holds nothing, so
    // it may start asleep; one whose state keeps moving in silence (a sweep, a drift) starts awake,
    // so that a sound played at once meets it exactly where it always did.
    SilenceGate(int memorySamples, bool startAsleep) : memory(memorySamples), resting(startAsleep) {}

    bool isResting() const noexcept { return resting; }

    // While resting, before a sample: true if the effect may stay asleep for this one (it then adds
    // restingLeft and restingRight); false wakes it.
    bool staysAsleep(float inLeft, float inRight) noexcept
    {
        if (near(inLeft, inputLeft) && near(inRight, inputRight))
            return true;
        resting = false;
        quietSamples = 0;
        return false;
    }

    // While resting, for a stretch whose input lies between `lowest` and `highest` plus each
    // channel's offset: true if the effect may stay asleep throughout.
    bool staysAsleepThrough(float lowest, float highest, float offsetLeft, float offsetRight) const noexcept
    {
        const bool left = near(lowest + offsetLeft, inputLeft) && near(highest + offsetLeft, inputLeft);
        const bool right = near(lowest + offsetRight, inputRight) && near(highest + offsetRight, inputRight);
        return resting && left && right;
    }

    // After a sample the effect computed: true when it rests from now on.
    bool fallsAsleep(float inLeft, float inRight, float addedLeft, float addedRight) noexcept
    {
        if (quietSamples == 0)
        {
            inputLeft = inLeft;
            inputRight = inRight;
            restingLeft = addedLeft;
            restingRight = addedRight;
        }
        if (!(near(inLeft, inputLeft) && near(inRight, inputRight) && near(addedLeft, restingLeft) &&
              near(addedRight, restingRight)))
        {
            quietSamples = 0;
            return false;
        }
        if (++quietSamples < memory)
            return false;
        resting = true;
        return true;
    }

    // Whether the input it fell asleep on was silence: its lines then hold nothing worth keeping.
    bool restsOnSilence() const noexcept { return near(inputLeft, 0.0f) && near(inputRight, 0.0f); }

    float restingLeft = 0.0f;
    float restingRight = 0.0f;

private:
    static bool near(float x, float level) noexcept { return std::fabs(x - level) < kThreshold; }

    int memory;
    int quietSamples = 0;
    bool resting;
    float inputLeft = 0.0f;
    float inputRight = 0.0f;
};
