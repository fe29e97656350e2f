#pragma once

#include "Sequencer/Transforms/Transform.h"

namespace Tonvia::Sequencer::Transforms::Modifiers
{
/** Moves every note by whole octaves; notes that leave the playable range are dropped. */
class Octaves : public Transform
{
public:
    /** Registers the "Octaves" parameter (property "octave", -3 to 3, default 0). */
    Octaves (unsigned int uid, Project& project, UndoManager& undoManager, bool serialise);

    bool modifiesChord() const override { return true; }

    /** False at 0. */
    bool isAppliedImpl() const override;

    std::type_index getType() const override { return typeid (Octaves); }

    /** "octaveModifierTransform". */
    std::string_view getTypeString() const override { return "octaveModifierTransform"; }

protected:
    bool applyImpl (std::vector<TransformedNote>& notes) const override;
};
} // namespace Tonvia::Sequencer::Transforms::Modifiers
