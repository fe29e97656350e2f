/*
 * Feeds short MIDI sequences to a player and checks at which block and sample each event comes
 * out. Rig hands a sequence over with play(), run() processes blocks and collects the events, and
 * the block index goes on counting from one run() to the next. The time base of 48 kHz, 120 BPM
 * and 960 ticks per quarter note gives 1920 ticks a second, or 0.04 ticks a sample, and the
 * expected positions follow from that. Some tests drive the player directly, to use a start
 * sample, a separate note-off buffer or a broken time base.
 */
#include "Playback/MidiSequencePlayer.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Tonvia::Playback
{
namespace
{
constexpr double sampleRate = 48000.0;
constexpr double ticksPerSample = 0.04; // at 120 BPM

struct TimedMessage
{
    double tick;
    juce::MidiMessage message;
};

// addEvent() adds the tick to the message's own time, which is 0 for the messages made here. It
// keeps the list in time order, and events with equal ticks stay in the order given. The result is
// a unique_ptr because the player exchanges sequences by ownership.
std::unique_ptr<juce::MidiMessageSequence> makeSequence (const std::vector<TimedMessage>& events)
{
    auto sequence = std::make_unique<juce::MidiMessageSequence>();

    for (const auto& [tick, message] : events)
        sequence->addEvent (message, tick);

    return sequence;
}

juce::MidiMessage on (int note, int channel = 1) { return juce::MidiMessage::noteOn (channel, note, static_cast<juce::uint8> (100)); }
juce::MidiMessage off (int note, int channel = 1) { return juce::MidiMessage::noteOff (channel, note, static_cast<juce::uint8> (0)); }

// An event as it came out of the player: its block and sample, and what it was.
struct Played
{
    int block;
    int sample;
    std::string what;

    bool operator== (const Played&) const = default;
};

// Lets a failed comparison print the events in readable form.
std::ostream& operator<< (std::ostream& stream, const Played& played)
{
    return stream << "{block " << played.block << ", sample " << played.sample << ", " << played.what << "}";
}

// Channel 1 is left out of the text: a note-on for 60 reads "on 60", on channel 3 "on 60 ch3". For
// other messages the number is the first data byte, so controller 7 would read "other 7".
std::string describe (const juce::MidiMessage& message)
{
    return (message.isNoteOn() ? "on " : message.isNoteOff() ? "off " : "other ") + std::to_string (message.getNoteNumber())
           + (message.getChannel() != 1 ? " ch" + std::to_string (message.getChannel()) : "");
}

// The player at 48 kHz and 120 BPM, run block by block.
struct Rig
{
    // With the default of -1 a sequence plays once; a positive value makes it loop in multiples of
    // that many ticks. A block of 480 samples is 19.2 ticks.
    explicit Rig (double loopQuantization = -1.0, int samplesPerBlock = 480)
        : player (TimeInfo { sampleRate, 120.0, 960.0, loopQuantization }), blockSize (samplesPerBlock)
    {
    }

    void play (const std::vector<TimedMessage>& events, bool restart = true)
    {
        auto sequence = makeSequence (events);
        // After the swap the local pointer holds the player's previous sequence, which is freed on
        // return.
        player.swapMidiSequence (sequence, restart);
    }

    // Runs blocks and keeps what they played; returns the result of the last one.
    bool run (int blocks)
    {
        auto result = false;

        for (auto i = 0; i < blocks; ++i, ++blockIndex)
        {
            juce::MidiBuffer buffer;
            // No separate note-off buffer is passed, so the ends of notes cut by a swap land in
            // the block as well.
            result = player.process (buffer, blockSize, 0, std::nullopt);

            for (const auto event : buffer)
                played.push_back ({ blockIndex, event.samplePosition, describe (event.getMessage()) });
        }

        return result;
    }

    // Valid only while blockSize has not changed since the first block.
    int absoluteSample (const Played& event) const { return event.block * blockSize + event.sample; }

    MidiSequencePlayer player;
    int blockSize;
    int blockIndex = 0;
    std::vector<Played> played;
};

TEST (MidiSequencePlayer, EventsPlayAtTheSampleOfTheirTick)
{
    Rig rig;
    // Tick 5 is sample 125. Tick 20 is sample 500, which is sample 20 of block 1.
    rig.play ({ { 5.0, on (60) }, { 20.0, off (60) }, { 38.4, on (62) } });
    rig.run (3);

    // 19.2 ticks a block; tick 38.4 lies on the boundary of blocks 1 and 2 and starts block 2.
    EXPECT_EQ (rig.played, (std::vector<Played> { { 0, 125, "on 60" }, { 1, 20, "off 60" }, { 2, 0, "on 62" } }));
}

TEST (MidiSequencePlayer, AnEventOnABlockBoundaryPlaysOnce)
{
    Rig rig (-1.0, 500); // 20 ticks a block: tick 960 starts block 48
    // Tick 1000 is sample 25000, the first of block 50.
    rig.play ({ { 0.0, on (60) }, { 960.0, off (60) }, { 1000.0, on (64) } });
    rig.run (52);

    EXPECT_EQ (rig.played, (std::vector<Played> { { 0, 0, "on 60" }, { 48, 0, "off 60" }, { 50, 0, "on 64" } }));
}

TEST (MidiSequencePlayer, ALoopingSequenceRepeatsEveryWholePeriod)
{
    Rig rig (1920.0); // a sequence ending at 3000 loops every 3840 ticks: 200 blocks
    rig.play ({ { 0.0, on (60) }, { 3000.0, off (60) } });

    for (auto i = 0; i < 420; ++i)
        ASSERT_TRUE (rig.run (1)) << "block " << i;

    // Tick 3000 is sample 75000, or 156 * 480 + 120. A period is 96000 samples, which moves
    // everything by 200 blocks. The 420 blocks end before the third note-off.
    EXPECT_EQ (rig.played,
               (std::vector<Played> { { 0, 0, "on 60" }, { 156, 120, "off 60" }, { 200, 0, "on 60" },
                                      { 356, 120, "off 60" }, { 400, 0, "on 60" } }));
}

TEST (MidiSequencePlayer, APlayOnceSequenceEndsInTheBlockThatPassesItsEnd)
{
    Rig rig;
    rig.play ({ { 0.0, on (60) }, { 3000.0, off (60) } });

    EXPECT_TRUE (rig.run (156)); // after block 155 the position is 2995.2
    EXPECT_FLOAT_EQ (rig.player.getNormalizedElapsedDuration(), static_cast<float> (2995.2 / 3000.0));
    // The block that passes the end returns false but still plays its events, here the last
    // note-off, so a false result does not mean an empty block.
    EXPECT_FALSE (rig.run (1));
    EXPECT_EQ (rig.player.getNormalizedElapsedDuration(), -1.0f);
    EXPECT_EQ (rig.played.back(), (Played { 156, 120, "off 60" }));
}

TEST (MidiSequencePlayer, TheLoopEndNoteOffPlaysOnceBeforeTheWrap)
{
    Rig rig (3840.0); // the loop end falls on the boundary of blocks 199 and 200
    // The end already is a multiple of 3840, so the period stays 3840 and is not rounded up to the
    // next one.
    rig.play ({ { 0.0, on (60) }, { 3840.0, off (60) } });
    rig.run (201);

    ASSERT_EQ (rig.played.size(), 3u);
    EXPECT_EQ (rig.played[0], (Played { 0, 0, "on 60" }));

    // However the boundary rounds, the note-off lands on it, once, ahead of the restart.
    EXPECT_EQ (rig.played[1].what, "off 60");
    // Ticks are summed block by block, so rounding may put the event on sample 479 of block 199 or
    // sample 0 of block 200.
    EXPECT_NEAR (rig.absoluteSample (rig.played[1]), 200 * rig.blockSize, 1);
    EXPECT_EQ (rig.played[2], (Played { 200, 0, "on 60" }));
}

TEST (MidiSequencePlayer, ASequenceWhoseEventsAllSitAtZeroLoopsOncePerPeriod)
{
    Rig rig (960.0);
    // The last event is at tick 0, so the length comes from the quantisation alone: one period of
    // 960 ticks and not a loop of length zero.
    rig.play ({ { 0.0, on (60) }, { 0.0, on (64) } });
    rig.run (99); // up to tick 1900.8

    // The restart at tick 960 is sample 24000, give or take the rounding of the summed ticks.
    ASSERT_EQ (rig.played.size(), 4u);
    EXPECT_EQ (rig.absoluteSample (rig.played[0]), 0);
    EXPECT_EQ (rig.absoluteSample (rig.played[1]), 0);
    EXPECT_NEAR (rig.absoluteSample (rig.played[2]), 24000, 1);
    EXPECT_NEAR (rig.absoluteSample (rig.played[3]), 24000, 1);
}

TEST (MidiSequencePlayer, AtOneTimeStampNotesEndBeforeTheyStart)
{
    Rig rig;
    // At tick 10 the note-offs have to come first, or the end of the old 60 would cut the new one.
    // Within each group the given order stays. The end of 64 is passed on although 64 never
    // started, and the controller at tick 12, sample 300, is not played.
    rig.play ({ { 0.0, on (60) }, { 10.0, on (60) }, { 10.0, on (67) }, { 10.0, off (60) }, { 10.0, off (64) },
                { 12.0, juce::MidiMessage::controllerEvent (1, 7, 100) } });
    rig.run (1);

    EXPECT_EQ (rig.played,
               (std::vector<Played> { { 0, 0, "on 60" }, { 0, 250, "off 60" }, { 0, 250, "off 64" }, { 0, 250, "on 60" },
                                      { 0, 250, "on 67" } }));
}

TEST (MidiSequencePlayer, ASwapEndsTheNotesLeftSounding)
{
    for (const auto separateBuffer : { false, true })
    {
        SCOPED_TRACE (separateBuffer ? "with a note-off buffer" : "into the block");
        MidiSequencePlayer player (TimeInfo { sampleRate, 120.0, 960.0, -1.0 });
        // Leaves 60 on channel 3 and 67 on channel 16 sounding; 64 has already ended and must not
        // get a second note-off.
        auto first = makeSequence ({ { 0.0, on (60, 3) }, { 0.0, on (64) }, { 5.0, off (64) }, { 10.0, on (67, 16) } });
        const auto* firstSequence = first.get();
        player.swapMidiSequence (first, true);

        juce::MidiBuffer buffer;
        player.process (buffer, 480, 0, std::nullopt);
        EXPECT_EQ (buffer.getNumEvents(), 4);

        auto second = makeSequence ({ { 0.0, on (72) } });
        player.swapMidiSequence (second, true);
        EXPECT_EQ (second.get(), firstSequence) << "the caller gets the previous sequence back";

        juce::MidiBuffer block;
        juce::MidiBuffer notesOff;
        // The new sequence starts at sample 100, while the old notes end at sample 0, in the
        // separate buffer if there is one and otherwise in the block.
        player.process (block, 480, 100, separateBuffer ? std::optional { std::ref (notesOff) } : std::nullopt);

        std::vector<std::string> ended;
        for (const auto event : separateBuffer ? notesOff : block)
            if (event.getMessage().isNoteOff())
                ended.push_back (describe (event.getMessage()) + " @" + std::to_string (event.samplePosition));

        EXPECT_EQ (ended, (std::vector<std::string> { "off 60 ch3 @0", "off 67 ch16 @0" }));
        // With the separate buffer the block holds just the new note-on; without it, two note-offs
        // as well. This has to be an ASSERT, as the next line dereferences an iterator that needs
        // an event at or after sample 100.
        ASSERT_EQ (block.getNumEvents(), separateBuffer ? 1 : 3);
        EXPECT_EQ ((*block.findNextSamplePosition (100)).samplePosition, 100) << "the new sequence starts at the start sample";
    }
}

TEST (MidiSequencePlayer, WithoutRestartThePositionWrapsIntoTheNewSequence)
{
    Rig rig;
    rig.play ({ { 0.0, on (60) }, { 4000.0, off (60) } });
    rig.blockSize = 62500; // 2500 ticks
    rig.run (1);

    rig.played.clear();
    // The new sequence is 1920 ticks long, so position 2500 becomes 2500 - 1920 = 580, although
    // looping is off. The old 60 is still sounding and ends at the start of this block.
    rig.play ({ { 590.0, on (62) }, { 1920.0, off (62) } }, false);
    rig.blockSize = 480;
    rig.run (1);

    // 2500 continues at 580, so tick 590 is 10 ticks into the block.
    ASSERT_EQ (rig.played.size(), 2u);
    EXPECT_EQ (rig.played[0], (Played { 1, 0, "off 60" }));
    EXPECT_EQ (rig.played[1].what, "on 62");
    EXPECT_NEAR (rig.played[1].sample, 250, 1);
}

TEST (MidiSequencePlayer, NothingPlaysWithoutSomethingToPlayOrATimeBase)
{
    struct Case
    {
        const char* name;
        TimeInfo timeInfo;
        bool hasSequence;
        int numSamples;
        // Without a sequence the player reports -1; with one that has not moved it reports 0.
        float elapsed;
    };

    for (const auto& [name, timeInfo, hasSequence, numSamples, elapsed] : std::initializer_list<Case> {
             { "no sequence", { sampleRate, 120.0, 960.0, -1.0 }, false, 480, -1.0f },
             { "sample rate 0", { 0.0, 120.0, 960.0, -1.0 }, true, 480, 0.0f },
             { "tempo 0", { sampleRate, 0.0, 960.0, -1.0 }, true, 480, 0.0f },
             { "no samples", { sampleRate, 120.0, 960.0, -1.0 }, true, 0, 0.0f },
         })
    {
        SCOPED_TRACE (name);
        MidiSequencePlayer player (timeInfo);

        if (hasSequence)
        {
            auto sequence = makeSequence ({ { 0.0, on (60) } });
            player.swapMidiSequence (sequence, true);
        }

        juce::MidiBuffer buffer;
        EXPECT_FALSE (player.process (buffer, numSamples, 0, std::nullopt));
        EXPECT_TRUE (buffer.isEmpty());
        EXPECT_EQ (player.getNormalizedElapsedDuration(), elapsed);
    }

    Rig emptySequence;
    // A sequence without events counts as nothing to play, so the position reads -1 and not 0.
    emptySequence.play ({});
    EXPECT_FALSE (emptySequence.run (1));
    EXPECT_EQ (emptySequence.player.getNormalizedElapsedDuration(), -1.0f);
}
} // namespace
} // namespace Tonvia::Playback
