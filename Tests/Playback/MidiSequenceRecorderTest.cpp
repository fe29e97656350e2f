/*
 * Checks how a MIDI recorder turns blocks of events into a finished sequence timed in ticks. A Rig
 * feeds it blocks of 480 samples; setRecordingState() merely requests a stop, which the next
 * process() call carries out, so a new recording can be read once one more block has run.
 * getMidiSequence() also collects what process() has queued, which the overflow and thread tests
 * rely on. One thread plays both the audio and the message side until the last test, which splits
 * them.
 */
#include "Playback/MidiSequenceRecorder.h"

#include "Support/ScopedLogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace Tonvia
{
namespace
{
constexpr int blockSize = 480;
// A quarter is 960 ticks and lasts 24000 samples, so a sample is 960 / 24000 = 0.04 ticks and a
// block 19.2.
constexpr double ticksPerSample = 0.04; // 48 kHz, 120 BPM

// The cast picks the overload with a velocity from 0 to 127; a plain int would match the float
// overload equally well and not compile.
juce::MidiMessage on (int note) { return juce::MidiMessage::noteOn (1, note, static_cast<juce::uint8> (90)); }
juce::MidiMessage off (int note) { return juce::MidiMessage::noteOff (1, note, static_cast<juce::uint8> (0)); }

// A recorder at 48 kHz and 120 BPM, fed block by block.
struct Rig
{
    // Sample rate, tempo, ticks per quarter and loop length; with -1.0 there is no loop, so times
    // run on without wrapping.
    Rig() { recorder.timeInfo = { 48000.0, 120.0, 960.0, -1.0 }; }

    // One block holding the given events at their sample positions.
    bool block (const std::vector<std::pair<int, juce::MidiMessage>>& events = {})
    {
        juce::MidiBuffer midi;

        for (const auto& [sample, message] : events)
            midi.addEvent (message, sample);

        // True while a recording runs, even for an empty block; the block that carries out a stop
        // already returns false.
        return recorder.process (midi, blockSize);
    }

    // A whole recording of one block, stopped in the next.
    std::shared_ptr<juce::MidiMessageSequence> recordOneBlock (const std::vector<std::pair<int, juce::MidiMessage>>& events)
    {
        recorder.setRecordingState (true);
        block (events);
        recorder.setRecordingState (false);
        // The stop takes effect in this block; without it getMidiSequence() would not yet return
        // the new recording.
        block();
        return recorder.getMidiSequence();
    }

    // Ticks from the start of the recording. Empty both without a finished recording and for one
    // that holds no events, so tests that must tell these apart compare getMidiSequence() with
    // null.
    std::vector<double> recordedTimes()
    {
        std::vector<double> times;

        if (const auto recording = recorder.getMidiSequence())
            for (const auto* event : *recording)
                times.push_back (event->message.getTimeStamp());

        return times;
    }

    MidiSequenceRecorder recorder;
};

TEST (MidiSequenceRecorder, TheFirstRecordingStartsWithTheBlockOfItsFirstEvent)
{
    Rig rig;
    rig.recorder.setRecordingState (true);
    EXPECT_TRUE (rig.block());
    EXPECT_TRUE (rig.block ({ { 100, on (60) } }));
    EXPECT_TRUE (rig.block());
    EXPECT_TRUE (rig.block ({ { 0, off (60) }, { 240, on (64) } }));

    rig.recorder.setRecordingState (false);
    EXPECT_TRUE (rig.recordedTimes().empty()) << "the stop waits for the next block";
    // The stop is carried out before the events are looked at: the note-off at sample 10 is not
    // recorded and 64 stays open.
    EXPECT_FALSE (rig.block ({ { 10, off (64) } }));

    // Counted from the start of the second block: sample 100 is tick 4.0, the start of the fourth
    // block is 960 samples on, tick 38.4, and sample 240 in it is tick 48.0.
    const std::vector<double> expected { 100 * ticksPerSample, 2 * blockSize * ticksPerSample,
                                         (2 * blockSize + 240) * ticksPerSample };
    const auto times = rig.recordedTimes();
    ASSERT_EQ (times.size(), expected.size());

    for (size_t i = 0; i < times.size(); ++i)
        EXPECT_NEAR (times[i], expected[i], 1.0e-9);

    const auto recording = rig.recorder.getMidiSequence();
    EXPECT_EQ (recording->getIndexOfMatchingKeyUp (0), 1) << "pairs are matched";
    EXPECT_EQ (recording->getIndexOfMatchingKeyUp (2), -1) << "a note held at the stop has no note-off";
}

TEST (MidiSequenceRecorder, RecordsEveryKindOfEventByteForByte)
{
    Rig rig;
    const juce::uint8 sysex[] = { 0xf0, 0x7d, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 0xf7 };
    const std::vector<juce::MidiMessage> messages { juce::MidiMessage::controllerEvent (2, 64, 127),
                                                    juce::MidiMessage::pitchWheel (3, 9000),
                                                    juce::MidiMessage (sysex, static_cast<int> (sizeof (sysex))),
                                                    on (61) };

    const auto recording = rig.recordOneBlock ({ { 0, messages[0] }, { 5, messages[1] }, { 6, messages[2] }, { 7, messages[3] } });
    ASSERT_NE (recording, nullptr);
    ASSERT_EQ (recording->getNumEvents(), 4);

    for (auto i = 0; i < 4; ++i)
    {
        const auto& recorded = recording->getEventPointer (i)->message;
        const auto& sent = messages[static_cast<size_t> (i)];
        // Compares the bytes alone, as the recorded message carries its own time in ticks.
        EXPECT_EQ (juce::MemoryBlock (recorded.getRawData(), static_cast<size_t> (recorded.getRawDataSize())),
                   juce::MemoryBlock (sent.getRawData(), static_cast<size_t> (sent.getRawDataSize())))
            << "event " << i;
    }
}

TEST (MidiSequenceRecorder, ANewRecordingReplacesTheFinishedOneOnlyAtItsStop)
{
    Rig rig;
    const auto first = rig.recordOneBlock ({ { 0, on (60) } });

    rig.recorder.setRecordingState (true);
    rig.block ({ { 0, on (62) }, { 1, on (63) } });
    EXPECT_EQ (rig.recorder.getMidiSequence(), first);

    rig.recorder.setRecordingState (false);
    rig.block();
    const auto second = rig.recorder.getMidiSequence();
    ASSERT_NE (second, nullptr);
    EXPECT_EQ (second->getNumEvents(), 2);
    EXPECT_EQ (second->getEventPointer (0)->message.getTimeStamp(), 0.0) << "a new recording has its own origin";
    EXPECT_EQ (first->getNumEvents(), 1);
}

TEST (MidiSequenceRecorder, AStartRightAfterAStopBeginsANewRecording)
{
    Rig rig;
    rig.recorder.setRecordingState (true);
    rig.block ({ { 0, on (60) } });
    rig.recorder.setRecordingState (false);
    // No block runs between stop and start, so the recorder meets both at once in the next one. A
    // plain on/off flag would look unchanged there and let the first recording run on.
    rig.recorder.setRecordingState (true);
    rig.block();
    ASSERT_NE (rig.recorder.getMidiSequence(), nullptr);
    EXPECT_EQ (rig.recorder.getMidiSequence()->getNumEvents(), 1);

    EXPECT_TRUE (rig.block ({ { 0, on (62) }, { 1, on (64) } }));
    rig.recorder.setRecordingState (false);
    rig.block();
    const auto second = rig.recorder.getMidiSequence();
    ASSERT_NE (second, nullptr);
    EXPECT_EQ (second->getNumEvents(), 2);
}

TEST (MidiSequenceRecorder, AStopWhileIdleKeepsTheFinishedRecording)
{
    Rig rig;
    const auto finished = rig.recordOneBlock ({ { 0, on (60) } });
    ASSERT_NE (finished, nullptr);

    rig.recorder.setRecordingState (false);
    rig.block();
    EXPECT_EQ (rig.recorder.getMidiSequence(), finished);
}

TEST (MidiSequenceRecorder, ADeletedRecordingIsGoneButAHeldPointerStaysValid)
{
    Rig rig;
    const auto held = rig.recordOneBlock ({ { 3, on (60) } });
    ASSERT_NE (held, nullptr);
    rig.recorder.deleteRecording();
    rig.block();

    // The recorder gives up its share of the sequence, while held keeps it alive as another owner.
    EXPECT_EQ (rig.recorder.getMidiSequence(), nullptr);
    EXPECT_EQ (held->getNumEvents(), 1);
}

// 480 samples are 19.2 ticks at 120 BPM and 14.4 at 90, neither exact in binary: hundreds of
// blocks must still land on whole ticks.
TEST (MidiSequenceRecorder, BlocksAfterATempoChangeCountAtTheNewTempoWithoutDrift)
{
    Rig rig;
    rig.recorder.setRecordingState (true);
    rig.block ({ { 0, on (60) } });
    // With the block above this makes 500 blocks of 19.2 ticks, so the note-off falls on tick
    // 9600.
    for (auto i = 1; i < 500; ++i)
        rig.block();

    // Set between two blocks, so the next one counts at 90 BPM from its first sample, 0.03 ticks
    // each. 100 blocks of 14.4 ticks lead to tick 11040, and sample 100 adds 3.
    rig.recorder.timeInfo.bpm = 90.0;
    rig.block ({ { 0, off (60) } });
    for (auto i = 1; i < 100; ++i)
        rig.block();
    rig.block ({ { 100, on (64) } });

    rig.recorder.setRecordingState (false);
    rig.block();
    // Compared exactly, with no tolerance: summing 19.2 block by block could gather rounding
    // errors and miss 9600.0.
    EXPECT_EQ (rig.recordedTimes(), (std::vector<double> { 0.0, 9600.0, 11043.0 }));
}

TEST (MidiSequenceRecorder, NothingIsRecordedWhileIdleOrWithoutATimeBase)
{
    Rig rig;
    EXPECT_FALSE (rig.block ({ { 0, on (60) } }));

    rig.recorder.setRecordingState (true);
    juce::MidiBuffer midi;
    EXPECT_FALSE (rig.recorder.process (midi, 0));

    rig.recorder.timeInfo.bpm = 0.0;
    // At 0 BPM no time in ticks can advance, so the note is not taken and the stop below leaves
    // null, not an empty recording.
    EXPECT_FALSE (rig.block ({ { 0, on (60) } }));

    rig.recorder.setRecordingState (false);
    rig.block();
    EXPECT_EQ (rig.recorder.getMidiSequence(), nullptr);
}

TEST (MidiSequenceRecorder, AFullQueueDropsEventsButTheRecordingStillEnds)
{
    // Declared before the Rig and so destroyed after it, which covers the recorder's whole life.
    Tonvia::Test::ScopedLogCapture log;
    Rig rig;
    juce::MidiBuffer crowded;

    // One event on each sample, so 100 of these blocks bring 48000 events.
    for (auto sample = 0; sample < blockSize; ++sample)
        crowded.addEvent (juce::MidiMessage::controllerEvent (1, 1, sample % 128), sample);

    rig.recorder.setRecordingState (true);

    // Far more than the queue holds, with no message-thread collection in between.
    constexpr int blocks = 100;
    for (auto i = 0; i < blocks; ++i)
        rig.recorder.process (crowded, blockSize);

    rig.recorder.setRecordingState (false);
    // The stop has to get through even though the queue is full; otherwise the recording would
    // never end and the times below would be empty.
    rig.block();

    const auto times = rig.recordedTimes();
    ASSERT_FALSE (times.empty());
    EXPECT_LT (times.size(), static_cast<size_t> (blocks * blockSize));
    EXPECT_TRUE (std::is_sorted (times.begin(), times.end()));

    // Once collected, the queue has room again for a whole recording.
    rig.recorder.setRecordingState (true);
    rig.recorder.process (crowded, blockSize);
    rig.recorder.setRecordingState (false);
    rig.block();
    EXPECT_EQ (rig.recordedTimes().size(), static_cast<size_t> (blockSize));

    // A second overflow is not logged again.
    rig.recorder.setRecordingState (true);
    for (auto i = 0; i < blocks; ++i)
        rig.recorder.process (crowded, blockSize);
    // Collects once more before the log is compared, so a second line written at this point would
    // show up too.
    rig.recordedTimes();

    EXPECT_EQ (log.lines, juce::StringArray { "MidiSequenceRecorder::Events Dropped: the recording queue was full" });
}

TEST (MidiSequenceRecorderThreads, TheMessageThreadCollectsWhileTheAudioThreadRecords)
{
    constexpr int blocks = 2000;
    Rig rig;
    std::atomic<bool> done { false };
    rig.recorder.setRecordingState (true);

    // The Rig sets timeInfo before the thread starts and nothing changes it later, so the threads
    // meet in the recorder alone.
    std::thread audio ([&]
                       {
                           for (auto i = 0; i < blocks; ++i)
                               rig.block ({ { 0, on (60) }, { 100, off (60) }, { 200, on (62) }, { 300, off (62) } });

                           // Stopping on the audio thread after its last block cuts nothing off,
                           // and done is set once the stop has been carried out.
                           rig.recorder.setRecordingState (false);
                           rig.block();
                           done = true;
                       });

    // Collects without a pause to empty the queue while it is being filled; the count below fails
    // if a single event is lost.
    while (! done)
        rig.recorder.getMidiSequence();

    audio.join();
    const auto recording = rig.recorder.getMidiSequence();
    ASSERT_NE (recording, nullptr);
    EXPECT_EQ (recording->getNumEvents(), 4 * blocks);
    // The last event is at sample 300 of block 1999, counted from 0: (1999 * 480 + 300) * 0.04 =
    // 38392.8 ticks.
    EXPECT_NEAR (recording->getEndTime(), ((blocks - 1) * blockSize + 300) * ticksPerSample, 1.0e-6);
}
} // namespace
} // namespace Tonvia
