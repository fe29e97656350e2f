/*
 * Exercises a fixed-size queue that copies blocks of objects in and out: how much it holds, how a
 * block wraps round its end, what a short read leaves alone and when held objects are released.
 * Two tests use MIDI messages, one to show that a realtime producer allocates nothing and one to
 * pass 20000 messages between two threads in order. The queue drops what does not fit, so the
 * threaded producer asks for free space first.
 */
#include "Utilities/ObjectFifo.h"

#include "Support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <juce_audio_basics/juce_audio_basics.h>

#include <memory>
#include <numeric>
#include <thread>
#include <vector>

namespace
{
// Takes out what is ready at the moment of the call. Size and read share one count, which holds
// because the tests that call this use a single thread.
std::vector<int> drain (ObjectFifo<int>& fifo)
{
    std::vector<int> items (static_cast<size_t> (fifo.getNumReady()));
    fifo.readFromFIFO (items.data(), static_cast<int> (items.size()));
    return items;
}

TEST (ObjectFifo, AFullQueueHoldsOneLessThanItsCapacityAndDropsTheRest)
{
    ObjectFifo<int> fifo (1024);
    std::vector<int> items (1024);
    std::iota (items.begin(), items.end(), 0);

    fifo.addToFIFO (items.data(), 1023);
    // The 1023 items before have filled the queue of 1024, so this one is dropped.
    fifo.addToFIFO (items.data() + 1023, 1);
    EXPECT_EQ (fifo.getNumReady(), 1023);

    const auto read = drain (fifo);
    ASSERT_EQ (read.size(), 1023u);
    EXPECT_TRUE (std::equal (read.begin(), read.end(), items.begin()));
}

TEST (ObjectFifo, ABlockWrappingPastTheEndReadsBackInOrder)
{
    ObjectFifo<int> fifo (8);
    const std::vector<int> first { 1, 2, 3, 4, 5, 6 };
    fifo.addToFIFO (first.data(), 6);
    // Leaves both positions at slot 6 of 8; the next five items then take slots 6, 7, 0, 1 and 2.
    drain (fifo);

    const std::vector<int> wrapping { 10, 11, 12, 13, 14 };
    fifo.addToFIFO (wrapping.data(), 5);
    EXPECT_EQ (drain (fifo), wrapping);
}

TEST (ObjectFifo, ReadingCopiesOnlyWhatIsReady)
{
    ObjectFifo<int> fifo (16);
    std::vector<int> destination (4, -1);

    fifo.readFromFIFO (destination.data(), 4);
    EXPECT_EQ (destination, std::vector<int> (4, -1));

    const std::vector<int> two { 7, 8 };
    fifo.addToFIFO (two.data(), 2);
    // Asks for four with two ready: two are copied and the other places keep their -1.
    fifo.readFromFIFO (destination.data(), 4);
    EXPECT_EQ (destination, (std::vector<int> { 7, 8, -1, -1 }));
    EXPECT_EQ (fifo.getNumReady(), 0);
}

TEST (ObjectFifo, DestroyingTheQueueReleasesWhatItHolds)
{
    auto chord = std::make_shared<int> (60);
    std::weak_ptr<int> watch = chord;
    {
        ObjectFifo<std::shared_ptr<int>> fifo (1024);
        fifo.addToFIFO (&chord, 1);
        // The queue's copy is now the sole owner, so watch tells when the queue lets go of it.
        chord.reset();
        EXPECT_FALSE (watch.expired());
    }
    EXPECT_TRUE (watch.expired());
}

TEST (ObjectFifo, RealtimeProducersQueueLongMessagesAsDefaultOnes)
{
    ObjectFifo<juce::MidiMessage> fifo (16);
    // Too long to fit inside a MidiMessage, which keeps such data on the heap, so a plain copy
    // would allocate.
    const std::vector<juce::uint8> payload (100, 0x11);
    const auto longMessage = juce::MidiMessage::createSysExMessage (payload.data(), static_cast<int> (payload.size()));
    const auto note = juce::MidiMessage::noteOn (3, 64, juce::uint8 (90));

    {
        const Tonvia::Test::ScopedAllocationCounter counter;
        for (const auto* message : { &longMessage, &note })
        {
            const auto copy = toRealtimeCopy (*message);
            fifo.addToFIFO (&copy, 1);
        }
        EXPECT_EQ (counter.getCounts().total(), 0u);
    }

    std::vector<juce::MidiMessage> read (2);
    fifo.readFromFIFO (read.data(), 2);
    // The default message is an empty system-exclusive one.
    EXPECT_EQ (read[0].getRawDataSize(), juce::MidiMessage().getRawDataSize());
    EXPECT_EQ (read[0].getSysExDataSize(), 0);
    EXPECT_TRUE (read[1].isNoteOn());
    EXPECT_EQ (read[1].getNoteNumber(), 64);
}

TEST (ObjectFifo, MidiMessagesCrossBetweenThreadsInOrder)
{
    constexpr int count = 20000;
    ObjectFifo<juce::MidiMessage> fifo (256);

    std::thread producer ([&fifo]
                          {
                              // i advances once a message has been queued, so a full queue leads
                              // to another try with the same message.
                              for (int i = 0; i < count;)
                              {
                                  // The fields cycle with different lengths, so a gap or a swap of
                                  // neighbours shows: i = 127 gives channel 16, note 127 and
                                  // velocity 1. Velocity starts at 1 because a note-on with 0
                                  // counts as a note-off.
                                  const auto message = juce::MidiMessage::noteOn (1 + i % 16, i % 128, juce::uint8 (1 + i % 127));
                                  // With a single producer the free space can only grow between
                                  // this check and the push, so nothing is dropped. A lost message
                                  // would leave the receiving loop below waiting forever.
                                  if (fifo.getFreeSpace() > 0)
                                  {
                                      fifo.addToFIFO (&message, 1);
                                      ++i;
                                  }
                                  else
                                  {
                                      std::this_thread::yield();
                                  }
                              }
                          });

    std::vector<juce::MidiMessage> received;
    received.reserve (count);

    while (static_cast<int> (received.size()) < count)
    {
        // Read once: the producer may add more meanwhile, and the batch has to match the number
        // asked for.
        const auto ready = fifo.getNumReady();
        std::vector<juce::MidiMessage> batch (static_cast<size_t> (ready));
        fifo.readFromFIFO (batch.data(), ready);
        received.insert (received.end(), batch.begin(), batch.end());
        if (ready == 0)
            std::this_thread::yield();
    }

    producer.join();

    for (int i = 0; i < count; ++i)
    {
        const auto& message = received[static_cast<size_t> (i)];
        ASSERT_EQ (message.getChannel(), 1 + i % 16) << i;
        ASSERT_EQ (message.getNoteNumber(), i % 128) << i;
        ASSERT_EQ (message.getVelocity(), 1 + i % 127) << i;
    }
}
} // namespace
