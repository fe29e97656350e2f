/*
 * Turns the octave setting into a semitone shift, twelve per octave, and hands the notes to
 * transposeNotes, which also drops those outside the playable range.
 */
#include "Sequencer/Transforms/Modifiers/Octaves.h"

#include "Sequencer/Transforms/Modifiers/Transposition.h"

namespace Tonvia::Sequencer::Transforms::Modifiers
{
Octaves::Octaves (unsigned int uid, Project& owner, UndoManager& manager, bool serialise)
    : Transform (uid, owner, manager, serialise)
{
    static const auto octave = makeTranspositionParameter ("Octaves", "octave", 3.0f);
    registerSharedParameter (octave);
}

bool Octaves::isAppliedImpl() const
{
    return properties.getOrDefault ("octave", 0) != 0;
}

bool Octaves::applyImpl (std::vector<TransformedNote>& notes) const
{
    // An octave of -2 becomes -24 semitones, so key 60 lands on 36.
    transposeNotes (notes, 12 * properties.getOrDefault ("octave", 0));
    return true;
}
} // namespace Tonvia::Sequencer::Transforms::Modifiers
