#include "Support/AllocationCounter.h"
#include "Support/BenchmarkAllocations.h"

#include "Utilities/CallbackFifo.h"
#include "Utilities/DoubleBuffer.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{
using Tonvia::Test::getThreadAllocationCounts;

// A push of 1000 callables, then one drain. Argument 0: a pointer and a double, stored in the
// function itself (the transport's locate); 1: a shared pointer, which the function allocates for.
void CallbackFifoPushAndDrain (benchmark::State& state)
{
    constexpr int callables = 1000;
    const auto holdsSharedPointer = state.range (0) != 0;
    Tonvia::Utilities::CallbackFifo fifo (1024);
    const auto shared = std::make_shared<double> (1.0);
    auto sum = 0.0;

    for (auto _ : state)
    {
        for (auto i = 0; i < callables; ++i)
        {
            if (holdsSharedPointer)
                fifo.push ([shared, &sum] { sum += *shared; });
            else
                fifo.push ([&sum, value = 1.0] { sum += value; });
        }

        const auto before = getThreadAllocationCounts();
        fifo.drain();

        if (getThreadAllocationCounts().total() != before.total())
            state.SkipWithError ("the drain allocated");
    }

    benchmark::DoNotOptimize (sum);
    state.counters["per_callable"] = benchmark::Counter (callables, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

struct ChordInfo
{
    std::vector<unsigned char> notes;
    std::vector<unsigned char> scaleNotes;
};

// The keys lock's read on the audio thread: two 64-byte vectors into kept storage.
void DoubleBufferReadInto (benchmark::State& state)
{
    DoubleBuffer<ChordInfo, true> buffer;
    buffer.write ({ std::vector<unsigned char> (64, 1), std::vector<unsigned char> (64, 2) });
    ChordInfo into { std::vector<unsigned char> (64), std::vector<unsigned char> (64) };
    const auto before = getThreadAllocationCounts();

    for (auto _ : state)
        benchmark::DoNotOptimize (buffer.read (into));

    Tonvia::Test::reportRealtimeAllocations (state, getThreadAllocationCounts().total() - before.total());
}
} // namespace

BENCHMARK (CallbackFifoPushAndDrain)->ArgName ("shared")->Arg (0)->Arg (1);
BENCHMARK (DoubleBufferReadInto);
