/*
 * Plays a looped sequence into a recorder and checks that the recording equals the loop unrolled
 * in time. In each block the fake host gives its position to the transport, whose tempo goes to
 * player and recorder; the player then fills the buffer that the recorder reads. The order
 * matters, as both must count the same block at the same tempo.
 */
#include "Playback/MidiSequencePlayer.h"
#include "Playback/MidiSequenceRecorder.h"
#include "Playback/Transport.h"
#include "Support/FakePlayHead.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace Tonvia::Playback
{
namespace
{
TEST (PlayAndRecord, ALoopPlayedAt90BpmComesBackAsRecorded)
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;
    constexpr double loopTicks = 8 * 960.0;
    constexpr int blocks = 1100; // 15.36 ticks a block: the loop ends on a block boundary, twice
    // That is 0.03, so the loop of 7680 ticks takes 500 blocks, and 1100 blocks reach tick 16896,
    // 1536 ticks into the third pass.
    constexpr double ticksPerSample = 90.0 / 60.0 * 960.0 / sampleRate;

    // One note a quarter, each ending where the next starts; the last ends on the loop end.
    juce::MidiMessageSequence loop;
    for (auto i = 0; i < 8; ++i)
    {
        loop.addEvent (juce::MidiMessage::noteOn (1, 60 + i, static_cast<juce::uint8> (100)), i * 960.0);
        loop.addEvent (juce::MidiMessage::noteOff (1, 60 + i), (i + 1) * 960.0);
    }
    loop.sort();

    Tonvia::Test::FakePlayHead host (sampleRate);
    host.position.setBpm (90.0);
    host.position.setIsPlaying (true);

    Transport transport (false);
    transport.init (sampleRate);
    MidiSequencePlayer player (TimeInfo {});
    MidiSequenceRecorder recorder;
    // Handed over as a copy, since loop itself is the reference for the expected events below.
    auto sequence = std::make_unique<juce::MidiMessageSequence> (loop);
    player.swapMidiSequence (sequence, true);
    recorder.setRecordingState (true);

    juce::MidiBuffer midi;
    for (auto block = 0; block <= blocks; ++block)
    {
        // One block beyond the 1100: the recorder takes the stop first, so what the player puts
        // into this block is not recorded.
        if (block == blocks)
            recorder.setRecordingState (false);

        transport.processUpdateQueue();
        transport.setPlayheadInfo (host.getPosition(), blockSize, true);
        player.timeInfo = { sampleRate, transport.getBpm(), 960.0, loopTicks };
        recorder.timeInfo = { sampleRate, transport.getBpm(), 960.0, -1.0 };

        midi.clear();
        player.process (midi, blockSize, 0, std::nullopt);
        recorder.process (midi, blockSize);
        host.advance (blockSize);
    }

    // What the loop should have played over the blocks, in order.
    std::vector<const juce::MidiMessageSequence::MidiEventHolder*> expectedEvents;
    std::vector<double> expectedTimes;
    // Two full passes give 16 events each and the third gives three, up to the note-on at its tick
    // 960: 35 in all.
    for (auto pass = 0; pass * loopTicks < blocks * blockSize * ticksPerSample; ++pass)
        for (const auto* event : loop)
            if (const auto time = pass * loopTicks + event->message.getTimeStamp(); time < blocks * blockSize * ticksPerSample)
            {
                expectedEvents.push_back (event);
                expectedTimes.push_back (time);
            }

    const auto recording = recorder.getMidiSequence();
    ASSERT_NE (recording, nullptr);
    ASSERT_EQ (recording->getNumEvents(), static_cast<int> (expectedEvents.size())) << "an event was lost or doubled";

    for (auto i = 0; i < recording->getNumEvents(); ++i)
    {
        const auto& recorded = recording->getEventPointer (i)->message;
        const auto& expected = expectedEvents[static_cast<size_t> (i)]->message;
        EXPECT_EQ (recorded.getDescription(), expected.getDescription()) << "event " << i;
        // Events sit on whole samples, so a time may be off by one sample, 0.03 ticks.
        EXPECT_NEAR (recorded.getTimeStamp(), expectedTimes[static_cast<size_t> (i)], ticksPerSample + 1.0e-9) << "event " << i;
    }
}
} // namespace
} // namespace Tonvia::Playback
