#pragma once

#include "Sequencer/Transforms/Transform.h"

namespace Tonvia::Sequencer::Transforms::Modifiers
{
/** Scales the velocity of every note, kept within 1 to 127. */
class Velocity : public Transform
{
public:
    /** Registers the "Velocity" parameter (property "velocity-scale", 0 to 2, default 1). */
    Velocity (unsigned int uid, Project& project, UndoManager& undoManager, bool serialise);

    bool modifiesChord() const override { return true; }

    /** False at scale 1. */
    bool isAppliedImpl() const override;

    std::type_index getType() const override { return typeid (Velocity); }

    /** "velocityTransform". */
    std::string_view getTypeString() const override { return "velocityTransform"; }

protected:
    bool applyImpl (std::vector<TransformedNote>& notes) const override;
};
} // namespace Tonvia::Sequencer::Transforms::Modifiers
