#pragma once

#include "Sequencer/Arrangement.h"

#include <atomic>
#include <memory>

namespace Tonvia::Suggest
{
/** Suggests the next chords. Minimal for now: the settings the processor reads and writes and
    the weak pointer to its arrangement (none yet). */
class Model
{
public:
    /** The arrangement of its suggestions. */
    std::weak_ptr<Sequencer::Arrangement> getSuggestArrangement() const { return suggestArrangement; }

    /** The suggestion mode, the value of "suggestmode". */
    std::atomic<int> mode { 0 };

    /** Suggestions follow the played chord. */
    std::atomic<bool> live { false };

    /** Suggestions keep the voices close. */
    std::atomic<bool> minimizeMovement { false };

    /** Set when the suggestions need recomputing. */
    std::atomic<bool> needsUpdate { false };

private:
    std::weak_ptr<Sequencer::Arrangement> suggestArrangement;
};
} // namespace Tonvia::Suggest
