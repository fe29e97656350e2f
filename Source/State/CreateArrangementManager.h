#pragma once

#include "Sequencer/Arrangement.h"

#include <memory>
#include <string>
#include <unordered_map>

namespace Tonvia::State
{
class Create;

/** The owner of the named Create arrangements. Minimal for now: it remembers the arrangements it
    was set up on. */
class CreateArrangementManager
{
public:
    /** The processor passes false as the flag. */
    CreateArrangementManager (Create&, bool) {}

    /** Sets the manager up on the project's arrangements with the instrument of its rows. */
    void initArrangements (std::shared_ptr<Sequencer::Arrangement> mainArrangement,
                           std::shared_ptr<Sequencer::Arrangement> scaleChordSetArrangement,
                           const std::unordered_map<unsigned int, std::shared_ptr<Sequencer::Arrangement>>&,
                           const std::string& instrumentId)
    {
        main = std::move (mainArrangement);
        scaleChordSet = std::move (scaleChordSetArrangement);
        instrument = instrumentId;
    }

    /** Rebuilds the scale-dependent arrangements for the current scale; nothing yet. */
    void update() {}

    /** Re-lays every arrangement after a chord-duration change; nothing yet. */
    void chordDurationChanged() {}

    /** The main arrangement it was set up on. */
    std::shared_ptr<Sequencer::Arrangement> getMainArrangement() const { return main; }

    /** The instrument id of its rows. */
    const std::string& getInstrumentId() const noexcept { return instrument; }

private:
    std::shared_ptr<Sequencer::Arrangement> main, scaleChordSet;
    std::string instrument;
};
} // namespace Tonvia::State
