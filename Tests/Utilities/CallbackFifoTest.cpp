/*
 * Pushes callables into a fixed-size queue and runs them with drain or takes them out with pop, to
 * pin down order, loss and lifetime. Callbacks record their run in locals of the test, captured by
 * reference, so these must outlive the drain. The single-threaded tests settle what a full or
 * empty queue does and when captures die; the last test sets two producers against one consumer
 * thread.
 */
#include "Utilities/CallbackFifo.h"

#include "Support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace Tonvia::Utilities
{
namespace
{
constexpr int capacity = 1024;

TEST (CallbackFifo, AFullQueueDropsThePushAndRunsTheRestInOrder)
{
    CallbackFifo fifo (capacity);
    std::vector<int> ran;
    ran.reserve (capacity);

    for (auto i = 0; i < capacity; ++i)
        fifo.push ([&ran, i] { ran.push_back (i); });

    // One slot stays unused, so 1024 pushes leave 1023 entries and the push with i = 1023 is the
    // one dropped.
    EXPECT_EQ (fifo.getNumReady(), capacity - 1);
    fifo.drain();

    ASSERT_EQ (ran.size(), static_cast<size_t> (capacity - 1));

    for (auto i = 0; i < capacity - 1; ++i)
        EXPECT_EQ (ran[static_cast<size_t> (i)], i);
}

TEST (CallbackFifo, PopOnAnEmptyQueueGivesAnEmptyFunction)
{
    CallbackFifo fifo (capacity);
    EXPECT_FALSE (fifo.pop());

    auto ran = 0;
    fifo.push ([&ran] { ++ran; });
    const auto callable = fifo.pop();
    ASSERT_TRUE (callable);
    callable();

    EXPECT_EQ (ran, 1);
    EXPECT_FALSE (fifo.pop());
    fifo.drain();
    EXPECT_EQ (ran, 1);
}

TEST (CallbackFifo, APushDuringTheDrainRunsInTheSameDrain)
{
    CallbackFifo fifo (capacity);
    std::vector<int> ran;

    fifo.push ([&]
               {
                   ran.push_back (1);
                   // Lands behind the 2 that is already waiting, hence 1, 2, 3; a drain that fixed
                   // its count at the start would leave this one in the queue.
                   fifo.push ([&ran] { ran.push_back (3); });
               });
    fifo.push ([&ran] { ran.push_back (2); });
    fifo.drain();

    EXPECT_EQ (ran, (std::vector<int> { 1, 2, 3 }));
    EXPECT_EQ (fifo.getNumReady(), 0);
}

TEST (CallbackFifo, CapturesLiveInTheirSlotUntilAPushReusesIt)
{
    CallbackFifo fifo (4);
    auto shared = std::make_shared<int> (7);
    const std::weak_ptr<int> watch = shared;

    // The move makes the callable the sole owner, so watch expires exactly when the callable is
    // destroyed.
    fifo.push ([captured = std::move (shared)] { EXPECT_EQ (*captured, 7); });

    Tonvia::Test::ScopedAllocationCounter counter;
    fifo.drain();
    EXPECT_EQ (counter.getCounts().total(), 0u) << "the drain copied or destroyed a callable";
    EXPECT_FALSE (watch.expired());

    // The first callable sits in slot 0; these take slots 1 to 3 and leave it untouched.
    for (auto i = 0; i < 3; ++i)
        fifo.push ([] {});

    fifo.drain();
    EXPECT_FALSE (watch.expired());

    // The fifth push lands in the first slot again, on this (the pushing) thread.
    fifo.push ([] {});
    EXPECT_TRUE (watch.expired());
}

TEST (CallbackFifoThreads, TwoProducersLoseNothingWhileTheConsumerDrains)
{
    constexpr int perProducer = 500; // both together never fill the queue, so nothing may drop
    CallbackFifo fifo (capacity);
    // Starts at -1 so that i = 0 passes the check against i - 1. Plain ints are enough: the
    // consumer thread alone writes them, and the test reads them after its join.
    std::vector<int> lastSeen { -1, -1 };
    std::atomic<int> ran { 0 };
    std::atomic<bool> outOfOrder { false };
    std::atomic<bool> producing { true };

    std::thread consumer ([&]
                          {
                              while (producing || fifo.getNumReady() > 0)
                                  fifo.drain();
                          });

    const auto produce = [&] (int producer)
    {
        for (auto i = 0; i < perProducer; ++i)
            fifo.push ([&, producer, i]
                       {
                           auto& last = lastSeen[static_cast<size_t> (producer)];
                           outOfOrder = outOfOrder || last != i - 1;
                           last = i;
                           ++ran;
                       });
    };

    std::thread first (produce, 0);
    std::thread second (produce, 1);
    first.join();
    second.join();
    // Cleared after both joins, so a consumer that sees false knows that no push is still to come
    // and can leave once the queue is empty.
    producing = false;
    consumer.join();

    EXPECT_EQ (ran.load(), 2 * perProducer);
    EXPECT_FALSE (outOfOrder.load());
    EXPECT_EQ (lastSeen, (std::vector<int> { perProducer - 1, perProducer - 1 }));
}
} // namespace
} // namespace Tonvia::Utilities
