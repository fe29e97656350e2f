#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>

namespace Tonvia::Test
{
/** Shows the allocations and frees a real-time benchmark made as the counter "allocations",
    and fails the benchmark when there were any. */
inline void reportRealtimeAllocations (benchmark::State& state, std::size_t allocations)
{
    state.counters["allocations"] = static_cast<double> (allocations);

    if (allocations != 0)
        state.SkipWithError ("the real-time code allocated or freed memory");
}
} // namespace Tonvia::Test
