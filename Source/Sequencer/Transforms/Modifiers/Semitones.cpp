/*
 * Shifts every pitch by the stored number of semitones through transposeNotes, which also drops
 * notes outside the playable range.
 */
#include "Sequencer/Transforms/Modifiers/Semitones.h"

#include "Sequencer/Transforms/Modifiers/Transposition.h"

namespace Tonvia::Sequencer::Transforms::Modifiers
{
Semitones::Semitones (unsigned int uid, Project& owner, UndoManager& manager, bool serialise)
    : Transform (uid, owner, manager, serialise)
{
    // Built on the first construction; later instances register the same description.
    static const auto semitones = makeTranspositionParameter ("Semitones", "semitones", 12.0f);
    registerSharedParameter (semitones);
}

bool Semitones::isAppliedImpl() const
{
    return properties.getOrDefault ("semitones", 0) != 0;
}

bool Semitones::applyImpl (std::vector<TransformedNote>& notes) const
{
    transposeNotes (notes, properties.getOrDefault ("semitones", 0));
    return true;
}
} // namespace Tonvia::Sequencer::Transforms::Modifiers
