// Which voice plays which note: mono key stack, polyphonic reuse and stealing.
#include "engine/SynthEngine.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace
{
// Each test builds its own engine at 44.1 kHz and turns portamento off on every voice, so no glide
// mode enters the allocation behaviour under test.
class VoiceAllocation : public testing::Test
{
protected:
    VoiceAllocation()
    {
        engine.initialize(44100.0f);
        engine.forEachVoice([](SynthVoice& v) { v.portamentoMode = PortamentoMode::off; });
    }

    // Reads a voice straight from the manager's array by index, whether or not it is within the
    // current voice count.
    SynthVoice& voice(int i) { return engine.voiceManager->voices[(size_t)i]; }

    // Runs the whole engine one sample at a time and throws the output away; tests use it only to
    // move envelopes on between note events.
    void render(int samples)
    {
        float l = 0.0f, r = 0.0f;
        for (int i = 0; i < samples; ++i)
            engine.renderSample(l, r);
    }

    SynthEngine engine;
};
}  // namespace

// The mono key stack: releasing the newer key 64 drops the voice back to 60, which is still held,
// so the gate stays open until 60 is released too.
TEST_F(VoiceAllocation, MonoReturnsToTheKeyStillHeld)
{
    engine.setNumberOfVoices(1);
    engine.noteOn(60, 0.8f);
    engine.noteOn(64, 0.9f);
    EXPECT_EQ(voice(0).note, 64);
    engine.noteOff(64);
    EXPECT_EQ(voice(0).note, 60);
    EXPECT_TRUE(voice(0).gate);
    EXPECT_EQ(voice(0).velocity, 0.0f);  // the returning note comes back at velocity 0
    engine.noteOff(60);
    EXPECT_FALSE(voice(0).gate);
}

// Presses of the same key are counted, so two note-ons of 60 need two note-offs before the gate
// closes.
TEST_F(VoiceAllocation, MonoKeyPressedTwiceIsHeldUntilReleasedTwice)
{
    engine.setNumberOfVoices(1);
    engine.noteOn(60, 1.0f);
    engine.noteOn(60, 1.0f);
    engine.noteOff(60);
    EXPECT_TRUE(voice(0).gate);
    engine.noteOff(60);
    EXPECT_FALSE(voice(0).gate);
}

// Trace: 60 goes to voice 0 and 64 to voice 1; 67 steals voice 0; 71 then steals voice 0 again,
// not voice 1, which keeps 64.
TEST_F(VoiceAllocation, TwoVoicesStealTheFirstAssignedAgainAndAgain)
{
    engine.setNumberOfVoices(2);
    engine.noteOn(60, 1.0f);
    engine.noteOn(64, 1.0f);
    EXPECT_EQ(voice(0).note, 60);
    EXPECT_EQ(voice(1).note, 64);
    engine.noteOn(67, 1.0f);
    EXPECT_EQ(voice(0).note, 67);
    engine.noteOn(71, 1.0f);
    EXPECT_EQ(voice(0).note, 71);
    EXPECT_EQ(voice(1).note, 64);
    // Voices beyond the count set here never open, so the array holds at least six.
    for (int i = 2; i < 6; ++i)
        EXPECT_FALSE(voice(i).gate);
}

TEST_F(VoiceAllocation, AKeyPressedAgainWhileReleasingReusesItsVoice)
{
    engine.setNumberOfVoices(4);
    engine.forEachVoice(
        [](SynthVoice& v)
        {
            // Instant attack and a long release mean the level is up after 200 samples and still
            // above zero 50 samples after note-off, which is checked below.
            v.amplitudeEnvelope->setAttack(0.0f);
            v.amplitudeEnvelope->setRelease(0.9f);
        });
    engine.noteOn(60, 1.0f);
    engine.noteOn(64, 1.0f);
    render(200);
    engine.noteOff(60);
    render(50);
    ASSERT_GT(voice(0).amplitudeEnvelope->value, 0.0f);
    // Key 60 goes back to its releasing voice 0 rather than to the free voice 2.
    engine.noteOn(60, 1.0f);
    EXPECT_TRUE(voice(0).gate);
    EXPECT_FALSE(voice(2).gate);
}

TEST_F(VoiceAllocation, AllNotesOffReleasesAndForgets)
{
    engine.setNumberOfVoices(6);
    for (int n = 0; n < 6; ++n)
        engine.noteOn(60 + n, 1.0f);
    // Closes every gate and empties voiceOrder.
    engine.allNotesOff();
    for (int i = 0; i < 6; ++i)
        EXPECT_FALSE(voice(i).gate);
    EXPECT_TRUE(engine.voiceManager->voiceOrder.isEmpty());

    // With every voice held and the order emptied by a voice-count change, voice 0 is stolen.
    for (int n = 0; n < 6; ++n)
        engine.noteOn(70 + n, 1.0f);
    engine.setNumberOfVoices(6);
    // With all six voices held and no order to choose from, note 90 lands on voice 0.
    engine.noteOn(90, 1.0f);
    EXPECT_EQ(voice(0).note, 90);
}

TEST_F(VoiceAllocation, LongKeyStacksAndOrdersStayBounded)
{
    engine.setNumberOfVoices(1);
    // Every key from 0 to 127 is pressed about eight times without release; the stack stays at 128
    // entries or fewer, and the voice plays the last note, 999 % 128 = 103.
    for (int i = 0; i < 1000; ++i)
        engine.noteOn(i % 128, 1.0f);
    EXPECT_LE(engine.voiceManager->heldNotes.count, 128);
    EXPECT_EQ(voice(0).note, 999 % 128);
}

// Key 40 stays held while 64 short notes over 32 keys play over it, each held 880 samples and then
// released for 440.
TEST_F(VoiceAllocation, AHeldVoiceKeepsItsPlaceThroughAFastPassageOverIt)
{
    engine.setNumberOfVoices(6);
    engine.forEachVoice(
        [](SynthVoice& v)
        {
            v.amplitudeEnvelope->setAttack(0.0f);
            v.amplitudeEnvelope->setRelease(0.6f);
        });
    engine.noteOn(40, 1.0f);
    for (int k = 0; k < 64; ++k)
    {
        engine.noteOn(50 + k % 32, 1.0f);
        render(880);
        engine.noteOff(50 + k % 32);
        render(440);
    }
    // The order list stays at 12 entries or fewer, and once 40 is released every gate is closed.
    EXPECT_LE(engine.voiceManager->voiceOrder.count, 12);
    engine.noteOff(40);
    for (int i = 0; i < 6; ++i)
        EXPECT_FALSE(voice(i).gate) << i;
}

// Three hundred presses of 60 on top of the held 40; after as many releases the voice returns to
// 40 with its gate still open.
TEST_F(VoiceAllocation, MonoKeepsEveryHeldKeyWhenOneKeyIsStruckOverAndOver)
{
    engine.setNumberOfVoices(1);
    engine.noteOn(40, 1.0f);
    for (int i = 0; i < 300; ++i)
        engine.noteOn(60, 1.0f);
    for (int i = 0; i < 300; ++i)
        engine.noteOff(60);
    EXPECT_TRUE(voice(0).gate);
    EXPECT_EQ(voice(0).note, 40);
    engine.noteOff(40);
    EXPECT_FALSE(voice(0).gate);
}

// Any stream of note-ons and note-offs, once every key is released as often as it was pressed,
// leaves no gate open: mono and two to six voices, short and long releases, events at random
// distances. Prints its seed when it fails.
TEST(VoiceAllocationStreams, EveryKeyReleasedLeavesNothingHeld)
{
    std::uint32_t state = 12345u;
    const auto random = [&state](int range)
    {
        // A 32-bit linear congruential step that wraps modulo 2^32; the low 8 bits, whose period
        // is short, are dropped before the modulo.
        state = state * 1664525u + 1013904223u;
        return (int)((state >> 8) % (std::uint32_t)range);
    };

    SynthEngine engine;
    engine.initialize(44100.0f);
    for (int stream = 0; stream < 3000; ++stream)
    {
        // The state at the start of a stream is kept so that a failing stream can be replayed from
        // it.
        const std::uint32_t seed = state;
        engine.allNotesOff();
        const int voices = 1 + random(6);
        // The release is either 0 or one of 0.5 to 0.9 in steps of 0.1.
        const float release = random(2) == 0 ? 0.0f : 0.5f + 0.1f * (float)random(5);
        engine.setNumberOfVoices(voices);
        engine.forEachVoice(
            [release](SynthVoice& v)
            {
                v.portamentoMode = PortamentoMode::off;
                v.amplitudeEnvelope->setAttack(0.0f);
                v.amplitudeEnvelope->setRelease(release);
            });

        // Pressed counts per key (a narrow range so that keys repeat and overlap).
        int pressed[12] = {};
        // Between 10 and 69 events per stream.
        const int events = 10 + random(60);
        for (int e = 0; e < events; ++e)
        {
            const int key = random(12);
            // A key is released only while it has a press pending, and then only half the time, so
            // no key is released more often than it was pressed.
            if (pressed[key] > 0 && random(2) == 0)
            {
                engine.noteOff(48 + key);
                --pressed[key];
            }
            else
            {
                engine.noteOn(48 + key, 1.0f);
                ++pressed[key];
            }
            float l[300], r[300];
            // One event in three renders no audio; the rest render 0 to 299 samples, which fits
            // the 300-sample buffers.
            if (const int n = random(3) == 0 ? 0 : random(300); n > 0)
                engine.renderRun(l, r, n);
        }
        // Each key is released once for every press still pending.
        for (int key = 0; key < 12; ++key)
            for (; pressed[key] > 0; --pressed[key])
                engine.noteOff(48 + key);

        bool anyGate = false;
        for (const auto& v : engine.voiceManager->voices)
            anyGate = anyGate || v.gate;
        ASSERT_FALSE(anyGate) << "stream " << stream << " seed " << seed << " voices " << voices << " release "
                              << release;
    }
}
