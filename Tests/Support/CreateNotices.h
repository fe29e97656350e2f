/*
 * Observes a Create model for as long as the object lives, counting destination changes and
 * appending each secondary scale index and voicing to its own vector, so order is kept within a
 * kind of notice but not between kinds.
 */
#pragma once

#include "Sequencer/ScopedObserver.h"
#include "State/Create.h"

#include <vector>

namespace Tonvia::Test
{
/** Records what the Create model tells its observers, in order. */
class CreateNotices : public State::Create::Observer
{
public:
    explicit CreateNotices (State::Create& create) : observation (*this, create) {}

    void selectedCO5DestinationScaleChanged (State::Create::ScalePtr, State::Create::ScalePtr) override { ++destinations; }
    void selectedSecScaleIndexChanged (State::Create::ScalePtr, State::Create::ScalePtr, int index) override { secScaleIndices.push_back (index); }
    void modealInterchangeVoicingChanged (int voicing) override { modalVoicings.push_back (voicing); }

    int destinations = 0;
    std::vector<int> secScaleIndices, modalVoicings;

private:
    // Declared last, so it is built after the records above and destroyed before them.
    Sequencer::ScopedObserver<CreateNotices, State::Create> observation;
};
} // namespace Tonvia::Test
