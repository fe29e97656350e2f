#pragma once

#include "Sequencer/Transforms/MotionTransform.h"
#include "Support/AllocationCounter.h"
#include "Support/TransformedNotes.h"

#include <cstddef>
#include <vector>

namespace Tonvia::Test
{
/** What a motion and its snapshot made of the same notes; a list stays empty where the motion or
    the snapshot did not apply. */
struct SnapshotComparison
{
    std::vector<PlayedNote> byMotion, bySnapshot, byRepeatedSnapshot;
    std::size_t repeatAllocations = 0; ///< allocations and frees of the repeat, in the same workspace
};

/** Plays the held notes through the motion, then twice through its snapshot in one workspace,
    as the live engine does block after block. */
template <class Snapshot>
SnapshotComparison compareSnapshotWithMotion (const Sequencer::Transform& motion, const Snapshot& snapshot,
                                              const std::vector<Sequencer::TransformedNote>& held)
{
    SnapshotComparison comparison;
    auto notes = held;
    if (motion.apply (notes, false))
        comparison.byMotion = playedOf (notes);

    Sequencer::MotionTransform::Workspace workspace;
    notes = held;
    if (snapshot.apply (notes, workspace))
        comparison.bySnapshot = playedOf (notes);

    notes.assign (held.begin(), held.end());
    bool repeated = false;
    {
        const ScopedAllocationCounter counter;
        repeated = snapshot.apply (notes, workspace);
        comparison.repeatAllocations = counter.getCounts().total();
    }

    if (repeated)
        comparison.byRepeatedSnapshot = playedOf (notes);
    return comparison;
}
} // namespace Tonvia::Test
