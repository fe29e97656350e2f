/*
 * Counts the heap traffic of a steady audio block and expects none. A rig joins the transport,
 * sequence player, recorder, callback queue and double buffer; its audio side runs inside a
 * counting scope, and its message side runs between blocks on the same thread, uncounted. The run
 * is made once with the host's clock and once with the internal one, and then checked for real
 * output, so that an idle block cannot pass.
 */
#include "Playback/MidiSequencePlayer.h"
#include "Playback/MidiSequenceRecorder.h"
#include "Playback/Transport.h"
#include "Support/AllocationCounter.h"
#include "Support/BusySequence.h"
#include "Support/FakePlayHead.h"
#include "Utilities/CallbackFifo.h"
#include "Utilities/DoubleBuffer.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace Tonvia::Playback
{
namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

// Shaped like the keys lock's hand-over: two small byte vectors.
struct ChordInfo
{
    std::vector<juce::uint8> notes;
    std::vector<juce::uint8> scaleNotes;
};

// Everything the audio block of the processor reaches here, with the message thread's side of
// each hand-over run between blocks, outside the count.
struct AudioRig
{
    explicit AudioRig (bool standalone) : transport (standalone)
    {
        transport.init (sampleRate);
        transport.setIsLooping (true);
        midi.ensureSize (4096);
        // The capacity equals the 64 entries that messageSide() writes into each vector, so
        // copying them in needs no growth.
        received.notes.reserve (64);
        received.scaleNotes.reserve (64);

        auto sequence = Test::makeBusySequence();
        player.swapMidiSequence (sequence, true);
        recorder.timeInfo = { sampleRate, 120.0, 960.0, -1.0 };
        recorder.setRecordingState (true);
    }

    void audioBlock()
    {
        // Queued control requests are applied before the position is worked out, so what was asked
        // for between two blocks counts in this one.
        transport.processUpdateQueue();
        transport.setPlayheadInfo (host.getPosition(), blockSize, true);
        const auto position = transport.getAdjustedPlayhead();
        engineQueue.drain();
        chords.read (received);

        // The transport reports 0 until it has a tempo; the player and recorder get 120 in that
        // case.
        const auto bpm = transport.getBpm() > 0.0 ? transport.getBpm() : 120.0;
        midi.clear();
        player.timeInfo.bpm = bpm;
        player.process (midi, blockSize, 0, std::nullopt);
        recorder.timeInfo.bpm = bpm;
        recorder.process (midi, blockSize);
        ppqSum += position.getPpqPosition().orFallback (0.0);
    }

    void messageSide (int block)
    {
        host.advance (blockSize);
        // The callback shares ownership of the value, but the state member keeps its own
        // reference, so destroying the callback on the audio side does not free the double.
        engineQueue.push ([shared = state, this] { ppqSum += *shared; });

        if (block % 10 == 0)
            chords.write ({ std::vector<juce::uint8> (64, static_cast<juce::uint8> (block)), std::vector<juce::uint8> (64, 1) });

        if (block % 100 == 0)
            recorder.getMidiSequence();
    }

    Test::FakePlayHead host { sampleRate };
    Transport transport;
    MidiSequencePlayer player { TimeInfo { sampleRate, 120.0, 960.0, 480.0 } };
    MidiSequenceRecorder recorder;
    Utilities::CallbackFifo engineQueue { 1024 };
    DoubleBuffer<ChordInfo, true> chords;
    ChordInfo received;
    juce::MidiBuffer midi;
    std::shared_ptr<double> state = std::make_shared<double> (0.5);
    double ppqSum = 0.0;
};

TEST (RealtimeAllocation, SteadyBlocksNeitherAllocateNorFree)
{
    for (const auto followsHost : { true, false })
    {
        SCOPED_TRACE (followsHost ? "following the host" : "on the internal clock");
        AudioRig rig (! followsHost);

        if (followsHost)
            rig.host.position.setIsPlaying (true);
        else
        {
            rig.transport.setBpm (120.0f);
            rig.transport.start();
        }

        Tonvia::Test::AllocationCounts audioThread;

        // 1000 blocks of 512 samples at 120 BPM span about 21.3 quarters, so the run also passes
        // the loop end at 16.
        for (auto block = 0; block < 1000; ++block)
        {
            {
                const Tonvia::Test::ScopedAllocationCounter counter;
                rig.audioBlock();
                // The counts are read inside the scope and added up per block, which keeps
                // messageSide() and the test macros out of the totals.
                const auto counts = counter.getCounts();
                audioThread.allocations += counts.allocations;
                audioThread.deallocations += counts.deallocations;
            }

            rig.messageSide (block);
        }

        EXPECT_EQ (audioThread.allocations, 0u);
        EXPECT_EQ (audioThread.deallocations, 0u);

        // The blocks did their work: the clock ran, the player played and the recorder kept it.
        EXPECT_GT (rig.transport.getAdjustedPlayhead().getPpqPosition().orFallback (0.0), 0.0);
        EXPECT_EQ (rig.received.notes.size(), 64u);
        rig.recorder.setRecordingState (false);
        rig.audioBlock();
        const auto recording = rig.recorder.getMidiSequence();
        ASSERT_NE (recording, nullptr);
        // 1000 blocks are about 2.67 loops, or roughly 680 events if they are spread evenly. The
        // total also shows that the reads in messageSide() do not empty the recorder, since 100
        // blocks hold far fewer than 600.
        EXPECT_GT (recording->getNumEvents(), 600); // 256 a loop of 375 blocks
    }
}
} // namespace
} // namespace Tonvia::Playback
