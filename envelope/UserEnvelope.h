// How a voice runs the user envelope: the engine's shared settings and each voice's phase and value.
#pragma once

#include "envelope/EnvelopeEditor.h"

#include <cstdint>

// Destination codes as the destination menu numbers them.
struct UserEnvelopeDestination
{
    enum
    {
        off = 1,
        filter = 2,
        osc1 = 3,
        osc2 = 4,
        osc1And2 = 5,
        fm = 6,
        ringmod = 7,
        volume = 8
    };
};

// One per engine, shared by all voices.
struct UserEnvelopeSettings
{
    // The Volume destination's smoothing; every active voice feeds it once per sample of its own, so
    // the follower is shared rather than per voice. Returns the gain for this voice's output sample.
    float followVolume(float voiceValue) noexcept
    {
        volumeFollower = (2.0f * volumeFollower + voiceValue) * 0.25f;
        return volumeFollower;
    }

    int destination = UserEnvelopeDestination::off;
    float amount = 0.0f;  // 0..1, the square of the amount parameter
    float volumeFollower = 0.0f;
    EnvelopeEditor* envelope = nullptr;

    // Who moves the envelope's play-head (its `position`): the most recently started voice that
    // still sounds. Voices count their starts here; audio thread only.
    std::uint32_t latestStart = 0;
    std::uint32_t playHeadOwner = 0;  // start number of the voice that wrote the play-head last
    int playHeadOwnerAbsence = 0;     // voice samples run by other voices since then
};

// One per voice.
struct UserEnvelopeVoiceState
{
    // At note-on: the curve starts again from its beginning, and this voice becomes the newest.
    void resetPhase() noexcept
    {
        phase = 0.0f;
        if (settings != nullptr)
            startNumber = ++settings->latestStart;
    }

    // First thing in every sample of an active voice. Advances the phase (holding at exactly 1 in
    // one-shot mode, carrying the overshoot into the next cycle when looping) and returns the new
    // value, curve × amount, read after the advance. An envelope that is off or at amount 0 yields
    // 0 and keeps its phase.
    float process()
    {
        auto& shared = *settings;
        if (!(shared.amount > 0.0f) || shared.destination == UserEnvelopeDestination::off || shared.envelope == nullptr)
        {
            value = 0.0f;
            publishPlayHead(shared);
            return value;
        }

        auto& curve = *shared.envelope;
        phase += curve.getPhaseStep();
        if (phase >= 1.0f)
            phase = curve.isOneShot.load(std::memory_order_relaxed) ? 1.0f : phase - 1.0f;
        value = curve.getEnvelopeValue(phase) * shared.amount;
        publishPlayHead(shared);
        return value;
    }

    UserEnvelopeSettings* settings = nullptr;
    float value = 0.0f;  // curve × amount
    float phase = 0.0f;  // 0..1 through the cycle
    std::uint32_t startNumber = 0;

    // A silent voice is not run, so it cannot hand the play-head on: once the owner has been absent
    // for this many voice samples of the others (at least ten samples with six voices, far below
    // one frame of the view), the others may take it, and the newest of them keeps it.
    static constexpr int kPlayHeadOwnerAbsenceLimit = 64;

private:
    void publishPlayHead(UserEnvelopeSettings& shared) noexcept
    {
        // Start numbers wrap around; the difference still orders two starts less than 2^31 apart.
        const bool isNewest = (std::int32_t)(startNumber - shared.playHeadOwner) >= 0;
        if (!isNewest && ++shared.playHeadOwnerAbsence < kPlayHeadOwnerAbsenceLimit)
            return;
        shared.playHeadOwner = startNumber;
        shared.playHeadOwnerAbsence = 0;
        if (shared.envelope != nullptr)
            shared.envelope->position.store(phase, std::memory_order_relaxed);
    }
};
