// The audio thread's block: MIDI at its own sample, program and rate changes at block boundaries,
// hostile blocks, and no allocation while rendering.
#include "engine/SynthEngine.h"
#include "processor/PluginProcessor.h"

#include "tests/support/HeapCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace P = ParameterIndex;

namespace
{
// Pairs a silent stereo buffer with a MIDI buffer, the two arguments processBlock takes; the
// channel count can be changed to build odd blocks.
struct Block
{
    juce::AudioBuffer<float> audio;
    juce::MidiBuffer midi;

    // AudioBuffer's constructor leaves the samples undefined, so the buffer is cleared to make any
    // sound in the output come from the processor alone.
    explicit Block(int samples, int channels = 2) : audio(channels, samples) { audio.clear(); }
    // Returns the block itself so several events can be chained onto one block.
    Block& add(const juce::MidiMessage& m, int position)
    {
        midi.addEvent(m, position);
        return *this;
    }
};

// Hands the processor whatever position the test has written into info, so tempo and transport
// state are set directly instead of by a running host.
class FixedPlayHead : public juce::AudioPlayHead
{
public:
    // Returns info as it stands on each call, so changing info between blocks changes what the
    // next block sees.
    juce::Optional<PositionInfo> getPosition() const override { return info; }
    PositionInfo info;
};

class BlockProcessing : public testing::Test
{
protected:
    BlockProcessing()
    {
        // The rate and block size are set before the first block, which reads them when the stream
        // starts.
        processor.setRateAndBufferSizeDetails(44100.0, 512);
        run(512);  // starts the stream: rate, voice count and program
    }

    // Builds a fresh silent block of the given length, places each event at its own sample
    // position, renders it and returns the block so the test can inspect the output.
    Block run(int samples, std::initializer_list<std::pair<juce::MidiMessage, int>> events = {})
    {
        Block block(samples);
        for (const auto& [message, position] : events)
            block.add(message, position);
        processor.processBlock(block.audio, block.midi);
        return block;
    }

    SynthVoice& voice(int i) { return processor.engine->voiceManager->voices[(size_t)i]; }

    PluginProcessor processor;
};

// Largest absolute sample on channel 0 over the half-open range [from, to).
float peak(const Block& block, int from, int to)
{
    float p = 0.0f;
    for (int i = from; i < to; ++i)
        p = std::max(p, std::abs(block.audio.getSample(0, i)));
    return p;
}
}  // namespace

TEST_F(BlockProcessing, NoteOnAndOffTakeEffectAtTheirOwnSamples)
{
    const auto block =
        run(512, {{juce::MidiMessage::noteOn(1, 60, (juce::uint8)100), 200}, {juce::MidiMessage::noteOff(1, 60), 300}});
    // Near silence before sample 200 shows the note was not applied at the start of the block.
    EXPECT_LT(peak(block, 0, 200), 1e-5f);
    EXPECT_GT(peak(block, 200, 300), 1e-3f);
    // The gate is already closed when the block ends, because the note-off at 300 lies inside it.
    EXPECT_FALSE(voice(0).gate);
    EXPECT_GT(peak(block, 300, 310), 1e-3f);  // releasing, not cut
}

TEST_F(BlockProcessing, AllNotesOffMessagesReleaseEveryVoice)
{
    // An all-notes-off controller on channel 3, an all-sound-off controller on channel 16 and a
    // MIDI stop; the note is on channel 1, so none of them is filtered by channel.
    for (const auto& message : {juce::MidiMessage::controllerEvent(3, 123, 0),
                                juce::MidiMessage::controllerEvent(16, 120, 0), juce::MidiMessage::midiStop()})
    {
        // Each round strikes a new note first, so every message is tested against a gated voice.
        run(64, {{juce::MidiMessage::noteOn(1, 60, (juce::uint8)100), 0}});
        EXPECT_TRUE(voice(0).gate);
        const auto block = run(64, {{message, 10}});
        EXPECT_FALSE(voice(0).gate) << message.getDescription();
        EXPECT_GT(peak(block, 10, 64), 1e-3f) << "fades through the release";
    }
}

TEST_F(BlockProcessing, VelocityAndPitchWheelScaling)
{
    run(16, {{juce::MidiMessage::noteOn(1, 60, (juce::uint8)127), 0}});
    // Velocity is scaled by 1/127: 127 gives 1 and 1 gives 1/127 = 0.007874016.
    EXPECT_NEAR(voice(0).velocity, 1.0f, 1e-6f);
    run(16, {{juce::MidiMessage::noteOn(1, 62, (juce::uint8)1), 0}});
    EXPECT_FLOAT_EQ(voice(0).velocity, 0.007874016f);

    struct Case
    {
        int lsb, msb;
        float wheel;
    };
    // The wheel is (14-bit value - 8192) / 8191.5: centre 0x2000 gives 0, the top 16383 gives 8191
    // / 8191.5 and 0 gives -8192 / 8191.5, just past -1.
    for (const auto& c :
         {Case{0x00, 0x40, 0.0f}, Case{0x7f, 0x7f, 8191.0f / 8191.5f}, Case{0x00, 0x00, -8192.0f / 8191.5f}})
    {
        // Status 0xe5 is a pitch-bend message on channel 6, while notes here use channel 1, so the
        // wheel is read regardless of channel.
        const juce::uint8 bytes[] = {0xe5, (juce::uint8)c.lsb, (juce::uint8)c.msb};
        run(16, {{juce::MidiMessage(bytes, 3), 0}});
        EXPECT_FLOAT_EQ(processor.engine->pitchWheel.wheel, c.wheel);
    }
}

TEST_F(BlockProcessing, EventsOutsideTheBlockApplyAtItsFirstOrLastSample)
{
    Block early(64);
    // MidiBuffer accepts a negative position; the note must still start at the block's first
    // sample and sound.
    early.midi.addEvent(juce::MidiMessage::noteOn(1, 60, (juce::uint8)100), -5);
    processor.processBlock(early.audio, early.midi);
    EXPECT_TRUE(voice(0).gate);
    EXPECT_GT(early.audio.getMagnitude(0, 0, 64), 1e-3f);

    // A note-off at or past the end is not lost: it releases before the last sample.
    const auto allOff = juce::MidiMessage::controllerEvent(1, 123, 0);
    // 64 equals the block length and 1000 lies far past it; both note-offs must still act inside
    // the block.
    for (const int position : {64, 1000})
    {
        // The all-notes-off at sample 0 releases what the previous round left, before the new note
        // is struck at sample 1.
        run(64, {{allOff, 0}, {juce::MidiMessage::noteOn(1, 62, (juce::uint8)100), 1}});
        ASSERT_TRUE(voice(0).gate);
        run(64, {{juce::MidiMessage::noteOff(1, 62), position}});
        EXPECT_FALSE(voice(0).gate) << position;
    }

    // Nor in a block with no samples, or none the engine can render into.
    for (const int channels : {2, 1})
    {
        run(64, {{allOff, 0}, {juce::MidiMessage::noteOn(1, 62, (juce::uint8)100), 1}});
        ASSERT_TRUE(voice(0).gate);
        // Two channels with no samples, or one channel with 64 samples; either way the note-off
        // must reach the engine.
        Block odd(channels == 2 ? 0 : 64, channels);
        odd.add(juce::MidiMessage::noteOff(1, 62), 0);
        processor.processBlock(odd.audio, odd.midi);
        EXPECT_FALSE(voice(0).gate) << channels;
    }
}

TEST_F(BlockProcessing, ARateChangeWithinAStreamPlaysOneBlockWithInitialSettings)
{
    // The Init program's volume 0.408 as master gain (400^v - 1) / 19: (11.524989 - 1) / 19.
    const float programGain = 0.5539467f;

    // The rate changes between two blocks of a running stream: the block that notices it builds
    // the engine and plays its initial settings; the program follows at the next block.
    processor.setRateAndBufferSizeDetails(48000.0, 512);
    // The first block after the rate change builds the engine at 48 kHz with master volume still
    // at its initial 1.
    run(64);
    EXPECT_EQ(processor.engine->sampleRate, 48000.0f);
    EXPECT_EQ(processor.engine->masterVolume, 1.0f);
    // The block after that applies the stored program, bringing the master gain to the Init value.
    run(64);
    EXPECT_NEAR(processor.engine->masterVolume, programGain, 1e-5f);

    // A resume at a new rate starts a new stream: its first block already plays the program, and a
    // note struck there holds.
    processor.prepareToPlay(96000.0, 512);
    processor.setRateAndBufferSizeDetails(96000.0, 512);
    // The note is struck in the very block that starts the new stream.
    run(64, {{juce::MidiMessage::noteOn(1, 60, (juce::uint8)100), 0}});
    EXPECT_EQ(processor.engine->sampleRate, 96000.0f);
    EXPECT_NEAR(processor.engine->masterVolume, programGain, 1e-5f);
    // A further block shows that applying the program did not release the note.
    run(64);
    EXPECT_TRUE(voice(0).gate);
}

// No prepareToPlay is called here; the stream starts from the rate details and the first processed
// block alone.
TEST_F(BlockProcessing, AFreshProcessorHoldsANoteStruckInItsFirstBlock)
{
    for (const double rate : {44100.0, 48000.0})
    {
        PluginProcessor fresh;
        fresh.setRateAndBufferSizeDetails(rate, 256);
        Block first(256);
        first.add(juce::MidiMessage::noteOn(1, 60, (juce::uint8)100), 0);
        fresh.processBlock(first.audio, first.midi);
        // Four further empty blocks cover the block where the program is applied, and the note
        // must survive them.
        for (int i = 0; i < 4; ++i)
        {
            Block next(256);
            fresh.processBlock(next.audio, next.midi);
        }
        EXPECT_TRUE(fresh.engine->voiceManager->voices[0].gate) << rate;
        EXPECT_EQ(fresh.engine->sampleRate, (float)rate);
    }
}

// Hosts restore a session either before resuming or after (JUCE's LV2 host, some DAWs): the first
// note must sound the same. A program applied while nothing sounds starts settled, as at the stream's
// start; one applied under a sounding note does not disturb it.
TEST_F(BlockProcessing, AStateRestoredAfterTheStreamStartsSoundsAsOneRestoredBefore)
{
    // A state whose cutoff and filter differ much from the fresh program's.
    PluginProcessor source;
    source.setParameter(P::cutoff, 0.15f);
    source.setParameter(P::resonance, 0.7f);
    source.setParameter(P::filtertype, 0.4f);
    juce::MemoryBlock state;
    source.getStateInformation(state);

    const auto firstNote = [&state](bool restoreBeforeResume)
    {
        PluginProcessor p;
        if (restoreBeforeResume)
            p.setStateInformation(state.getData(), (int)state.getSize());
        p.setRateAndBufferSizeDetails(44100.0, 256);
        // prepareToPlay runs after the restore in one case and before it in the other, covering
        // both host orders.
        p.prepareToPlay(44100.0, 256);
        Block silent(256);
        // A silent block starts the stream before the note, so the restore in the second case
        // lands after the stream's start.
        p.processBlock(silent.audio, silent.midi);
        if (!restoreBeforeResume)
            p.setStateInformation(state.getData(), (int)state.getSize());
        std::vector<float> out;
        // Twenty blocks of 256 samples, 5120 in all, with note 45 at velocity 110 on the very
        // first sample.
        for (int b = 0; b < 20; ++b)
        {
            Block block(256);
            if (b == 0)
                block.add(juce::MidiMessage::noteOn(1, 45, (juce::uint8)110), 0);
            p.processBlock(block.audio, block.midi);
            out.insert(out.end(), block.audio.getReadPointer(0), block.audio.getReadPointer(0) + 256);
        }
        return out;
    };
    const auto before = firstNote(true);
    const auto after = firstNote(false);
    float difference = 0.0f, level = 0.0f;
    for (size_t i = 0; i < before.size(); ++i)
    {
        difference = std::max(difference, std::abs(before[i] - after[i]));
        level = std::max(level, std::abs(before[i]));
    }
    // The level check keeps the comparison from passing on two silent renders.
    EXPECT_GT(level, 0.05f);
    EXPECT_LT(difference, 1.0e-5f);
}

TEST_F(BlockProcessing, PanicAndEnvelopeResetActOnEveryWrite)
{
    // The second write of 1 repeats the value, so panic must act on each write, not only on a
    // change of value.
    for (const float value : {0.0f, 1.0f, 1.0f})
    {
        run(64, {{juce::MidiMessage::noteOn(1, 60, (juce::uint8)100), 0}});
        ASSERT_TRUE(voice(0).gate);
        processor.setParameter(P::panic, value);
        EXPECT_FALSE(voice(0).gate) << value;
    }

    auto& envelope = *processor.engine->envelope;
    for (int write = 0; write < 2; ++write)
    {
        // The editor holds two points after a reset, so one added point makes three.
        envelope.points.add(0.5f, 0.9f);
        ASSERT_EQ(envelope.points.size(), 3);
        // Writing 1 again on the second pass must still reset the points.
        processor.setParameter(P::envelopeReset, 1.0f);
        EXPECT_EQ(envelope.points.size(), 2) << write;
    }
}

TEST_F(BlockProcessing, ChangingTheVoiceCountReappliesTheProgram)
{
    run(64, {{juce::MidiMessage::noteOn(1, 60, (juce::uint8)100), 0}});
    // Value 1 selects six voices; the change is read at the next block, not here.
    processor.setParameter(P::voices, 1.0f);
    run(64);
    EXPECT_EQ(processor.engine->voiceManager->numberOfVoices, 6);
    // The block that applies the new count keeps the sounding note gated; the block after it shows
    // voice 0 no longer gated.
    EXPECT_TRUE(voice(0).gate);
    run(64);
    EXPECT_FALSE(voice(0).gate);
}

TEST_F(BlockProcessing, TempoFollowsTheHostAndFallsBackTo120)
{
    FixedPlayHead host;
    processor.setPlayHead(&host);
    host.info.setBpm(90.0);
    run(16);
    EXPECT_EQ(processor.lastBpm, 90.0f);
    // A tempo of 0 and a position with no tempo at all both fall back to 120 bpm.
    host.info.setBpm(0.0);
    run(16);
    EXPECT_EQ(processor.lastBpm, 120.0f);
    host.info.setBpm(juce::nullopt);
    run(16);
    EXPECT_EQ(processor.lastBpm, 120.0f);
    // The play head is a local object, so it is detached before it goes out of scope.
    processor.setPlayHead(nullptr);
}

TEST_F(BlockProcessing, HostileBlocksNeverBreakRendering)
{
    const juce::uint8 sysex[] = {0xf0, 0x7e, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0xf7};
    // Blocks with no channels, one channel or three channels, each carrying a note.
    for (int channels : {0, 1, 3})
    {
        Block odd(64, channels);
        odd.add(juce::MidiMessage::noteOn(1, 64, (juce::uint8)100), 0);
        processor.processBlock(odd.audio, odd.midi);
    }
    run(0, {{juce::MidiMessage::noteOn(1, 64, (juce::uint8)100), 0}});

    // Every index except panic receives negative, above-range, huge and NaN values before
    // rendering.
    for (int index = 0; index < kNumParameters; ++index)
        for (float bad : {-1.0f, 2.0f, 1e30f, -1e30f, std::numeric_limits<float>::quiet_NaN()})
            if (index != P::panic)
                processor.setParameter(index, bad);

    // A long block mixing a sysex message, the lowest and highest notes at full velocity,
    // aftertouch and a program change.
    const auto block = run(4096, {{juce::MidiMessage(sysex, (int)sizeof(sysex)), 0},
                                  {juce::MidiMessage::noteOn(1, 0, (juce::uint8)127), 1},
                                  {juce::MidiMessage::noteOn(1, 127, (juce::uint8)127), 2},
                                  {juce::MidiMessage::aftertouchChange(1, 60, 50), 3},
                                  {juce::MidiMessage::programChange(1, 7), 4}});
    // Every sample of both channels must be finite.
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < block.audio.getNumSamples(); ++i)
            ASSERT_TRUE(std::isfinite(block.audio.getSample(ch, i))) << ch << " " << i;
}

TEST_F(BlockProcessing, RenderingNeverAllocates)
{
    // A playing transport at 133 bpm with a position, so tempo-dependent paths run during the
    // counted blocks.
    FixedPlayHead host;
    host.info.setBpm(133.0);
    host.info.setIsPlaying(true);
    host.info.setPpqPosition(17.25);
    processor.setPlayHead(&host);
    processor.setParameter(P::voices, 1.0f);
    // Two warm-up blocks sit outside the count: the first starts the stream and the second applies
    // the program.
    run(512);
    run(512);

    int heapTraffic = 0;
    for (int i = 0; i < 50; ++i)
    {
        Block block(512);
        // Eight notes 60 samples apart with a pitch that shifts with i, then a pitch-wheel move
        // and an all-notes-off at sample 500, so every block strikes and releases voices.
        for (int n = 0; n < 8; ++n)
            block.midi.addEvent(juce::MidiMessage::noteOn(1, 48 + n * 3 + i % 5, (juce::uint8)90), n * 60);
        block.midi.addEvent(juce::MidiMessage::pitchWheel(1, 9000 + i), 100);
        block.midi.addEvent(juce::MidiMessage::controllerEvent(1, 123, 0), 500);
        // The program change at round 25 is made outside the counted scope, so only its
        // application inside the next block is counted.
        if (i == 25)
            processor.setCurrentProgram(7);
        // Only processBlock runs inside the counted scope; the block and its events are built
        // before it.
        const ScopedHeapCount heap;
        processor.processBlock(block.audio, block.midi);
        heapTraffic += heap.count();
    }
    processor.setPlayHead(nullptr);
    EXPECT_EQ(heapTraffic, 0);
}
