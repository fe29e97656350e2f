/*
 * Checks a buffer that hands the latest value from one thread to another under a lock, with a
 * template flag that says which side is realtime. That side does not wait: with true a read finds
 * nothing while the lock is held, with false a write is dropped. Gated freezes a copy under the
 * lock so that both cases can be met on purpose, and the last test races plain values to look for
 * torn ones.
 */
#include "Utilities/DoubleBuffer.h"

#include "Support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <thread>
#include <vector>

namespace
{
// A value whose next copy, once armed, holds whoever copies it until the test lets it go:
// the copy happens under the buffer's lock, so the lock stays busy meanwhile.
struct Gated
{
    struct Gate
    {
        std::latch entered { 1 };
        std::latch release { 1 };
    };

    static inline std::atomic<Gate*> armed { nullptr };

    Gated() = default;
    explicit Gated (int initial) : value (initial) {}
    // Declaring the copy operations leaves the type without implicit moves, so moving a Gated also
    // copies it and reaches the gate.
    Gated (const Gated& other) : value (other.value) { waitIfArmed(); }

    Gated& operator= (const Gated& other)
    {
        value = other.value;
        waitIfArmed();
        return *this;
    }

    static void waitIfArmed()
    {
        // The exchange disarms the gate in the same step, so one copy stops and later ones pass. A
        // second count_down would take the latch below zero, which is not allowed.
        if (auto* gate = armed.exchange (nullptr))
        {
            gate->entered.count_down();
            gate->release.wait();
        }
    }

    int value = 0;
};

struct Pair
{
    int first = 0;
    int second = 0;
};

TEST (DoubleBuffer, ReadsTheValueInitialisedCopyBeforeTheFirstWrite)
{
    DoubleBuffer<std::vector<int>, true> realtimeReader;
    DoubleBuffer<std::vector<int>, false> realtimeWriter;

    EXPECT_EQ (realtimeReader.read(), std::vector<int> {});
    EXPECT_EQ (realtimeWriter.read(), std::vector<int> {});
}

TEST (DoubleBuffer, ReadIntoReusesTheCallersStorage)
{
    DoubleBuffer<std::vector<unsigned char>, true> buffer;
    std::vector<unsigned char> into;
    into.reserve (64);

    for (auto round = 0; round < 3; ++round)
    {
        buffer.write (std::vector<unsigned char> (64, static_cast<unsigned char> (round)));

        // Built after the write, whose vector allocates, so the count covers the read alone; the
        // 64 bytes reserved above are enough for the copy.
        Tonvia::Test::ScopedAllocationCounter counter;
        ASSERT_TRUE (buffer.read (into));
        EXPECT_EQ (counter.getCounts().total(), 0u);
        EXPECT_EQ (into, std::vector<unsigned char> (64, static_cast<unsigned char> (round)));
    }
}

TEST (DoubleBufferThreads, ABusyRealtimeReaderGetsNothingAndKeepsItsValue)
{
    DoubleBuffer<Gated, true> buffer;
    Gated::Gate gate;
    Gated::armed = &gate;

    std::thread writer ([&buffer] { buffer.write (Gated { 5 }); });
    gate.entered.wait();

    EXPECT_FALSE (buffer.read().has_value());
    Gated kept { 1 };
    EXPECT_FALSE (buffer.read (kept));
    EXPECT_EQ (kept.value, 1);

    // Must come before the join: the writer is waiting inside its copy and would not end
    // otherwise.
    gate.release.count_down();
    writer.join();

    ASSERT_TRUE (buffer.read (kept));
    EXPECT_EQ (kept.value, 5);
}

TEST (DoubleBufferThreads, ABusyRealtimeWriterDropsItsValue)
{
    DoubleBuffer<Gated, false> buffer;
    buffer.write (Gated { 3 });

    Gated::Gate gate;
    Gated::armed = &gate;
    Gated seen;

    std::thread reader ([&] { buffer.read (seen); });
    gate.entered.wait();
    buffer.write (Gated { 7 });
    gate.release.count_down();
    reader.join();

    EXPECT_EQ (seen.value, 3);
    EXPECT_EQ (buffer.read()->value, 3);

    // The lock is free again, so this write gets through: a drop costs one value and does not
    // block later ones.
    buffer.write (Gated { 9 });
    EXPECT_EQ (buffer.read()->value, 9);
}

TEST (DoubleBufferThreads, ReadersOnlySeeCompleteValues)
{
    constexpr int writes = 20000;
    DoubleBuffer<Pair, true> toRealtime;
    DoubleBuffer<Pair, false> fromRealtime;
    std::atomic<bool> done { false };

    std::thread writer ([&]
                        {
                            for (auto i = 1; i <= writes; ++i)
                            {
                                toRealtime.write ({ i, -i });
                                fromRealtime.write ({ i, -i });
                            }

                            done = true;
                        });

    auto torn = 0;
    auto last = 0;

    while (! done)
    {
        Pair pair;

        if (toRealtime.read (pair))
            torn += pair.first != -pair.second ? 1 : 0;

        const auto other = fromRealtime.read();
        // This reader waits for the lock and so gets a value each time, even { 0, 0 } before the
        // first write. Besides being whole, the values may not go backwards.
        torn += other->first != -other->second || other->first < last ? 1 : 0;
        last = other->first;
    }

    writer.join();
    EXPECT_EQ (torn, 0);
    // The writer is not the realtime side of this buffer, so its last write cannot be dropped.
    // fromRealtime gives no such promise and is left out.
    EXPECT_EQ (toRealtime.read()->first, writes);
}
} // namespace
