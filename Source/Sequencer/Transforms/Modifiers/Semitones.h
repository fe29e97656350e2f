#pragma once

#include "Sequencer/Transforms/Transform.h"

namespace Tonvia::Sequencer::Transforms::Modifiers
{
/** Transposes every note by semitones; notes that leave the playable range are dropped. */
class Semitones : public Transform
{
public:
    /** Registers the "Semitones" parameter (property "semitones", -12 to 12, default 0). */
    Semitones (unsigned int uid, Project& project, UndoManager& undoManager, bool serialise);

    bool modifiesChord() const override { return true; }

    /** False at 0. */
    bool isAppliedImpl() const override;

    std::type_index getType() const override { return typeid (Semitones); }

    /** "semitonesModifierTransform". */
    std::string_view getTypeString() const override { return "semitonesModifierTransform"; }

protected:
    bool applyImpl (std::vector<TransformedNote>& notes) const override;
};
} // namespace Tonvia::Sequencer::Transforms::Modifiers
