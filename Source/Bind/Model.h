#pragma once

#include "Sequencer/Arrangement.h"

#include <memory>

namespace Tonvia::Bind
{
/** Binds chords to keyboard keys. Minimal for now: it keeps the suggestion arrangement and has
    the processor's per-block step. */
class Model
{
public:
    /** The arrangement whose clips the suggestion zone binds. */
    void setSuggestArrangement (std::weak_ptr<Sequencer::Arrangement> arrangement) { suggestArrangement = std::move (arrangement); }

    /** The arrangement of the suggestion zone. */
    std::weak_ptr<Sequencer::Arrangement> getSuggestArrangement() const { return suggestArrangement; }

    /** Starts following the bind parameters once they are registered. */
    void listenToParameterManager() {}

    /** Audio thread, once per block: applies pending key-binding updates. */
    void update() noexcept {}

private:
    std::weak_ptr<Sequencer::Arrangement> suggestArrangement;
};
} // namespace Tonvia::Bind
