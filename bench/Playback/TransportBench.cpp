/*
 * Times the transport's work for one block: process the queued updates, take in the host's
 * position, then read the adjusted playhead. The argument selects a transport that follows the
 * host (1) or runs on its own clock (0).
 */
#include "Support/AllocationCounter.h"
#include "Support/BenchmarkAllocations.h"
#include "Support/FakePlayHead.h"

#include "Playback/Transport.h"

#include <benchmark/benchmark.h>

namespace
{
using Tonvia::Test::getThreadAllocationCounts;

// The transport's three calls of one 512-sample block, following a playing host or on its own clock.
void TransportBlock (benchmark::State& state)
{
    const auto followsHost = state.range (0) != 0;
    Tonvia::Test::FakePlayHead host (48000.0);
    Tonvia::Playback::Transport transport (! followsHost);
    transport.init (48000.0);
    transport.setIsLooping (true);

    if (followsHost)
    {
        host.position.setIsPlaying (true);
    }
    else
    {
        transport.setBpm (120.0f);
        transport.start();
    }

    // Taken once, so each iteration presents the same host position and the fake host's own work
    // stays out of the timing.
    const auto position = host.getPosition();
    const auto before = getThreadAllocationCounts();

    for (auto _ : state)
    {
        transport.processUpdateQueue();
        transport.setPlayheadInfo (position, 512, true);
        benchmark::DoNotOptimize (transport.getAdjustedPlayhead());
    }

    Tonvia::Test::reportRealtimeAllocations (state, getThreadAllocationCounts().total() - before.total());
}
} // namespace

BENCHMARK (TransportBlock)->ArgName ("host")->Arg (1)->Arg (0);
