#pragma once

#include "Sequencer/Transforms/MotionTransform.h"
#include "Support/AllocationCounter.h"
#include "Support/BenchmarkAllocations.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace Tonvia::Test
{
/** Times a motion over fresh copies of the held notes, as a note-sequence update runs it; the
    counter "notes" shows how many it plays. */
inline void timeMotionApply (benchmark::State& state, const Sequencer::Transform& motion, const std::vector<Sequencer::TransformedNote>& held)
{
    std::vector<Sequencer::TransformedNote> notes;

    for (auto _ : state)
    {
        notes = held;
        motion.apply (notes, false);
        benchmark::DoNotOptimize (notes.data());
    }

    state.counters["notes"] = static_cast<double> (notes.size());
}

/** Times a motion's snapshot over the held notes in one workspace, as the live engine plays it on
    the audio thread: one warm-up application sizes the buffers, and any later allocation fails
    the benchmark. */
template <class Snapshot>
void timeMotionSnapshot (benchmark::State& state, const Snapshot& snapshot, const std::vector<Sequencer::TransformedNote>& held)
{
    Sequencer::MotionTransform::Workspace workspace;
    std::vector<Sequencer::TransformedNote> notes = held;
    snapshot.apply (notes, workspace);

    const auto before = getThreadAllocationCounts();

    for (auto _ : state)
    {
        notes.assign (held.begin(), held.end());
        snapshot.apply (notes, workspace);
        benchmark::DoNotOptimize (notes.data());
    }

    reportRealtimeAllocations (state, getThreadAllocationCounts().total() - before.total());
    state.counters["notes"] = static_cast<double> (notes.size());
}
} // namespace Tonvia::Test
