#pragma once

#include "Sequencer/Transforms/Transform.h"

namespace Tonvia::Sequencer::Transforms::Modifiers
{
/** Moves the notes of every chord along a pool made of the chord's own pitch
    classes and the project scale's notes, from 12 to 127: "transpose" shifts
    each note by pool steps, "range" moves the outer notes away from the chord's
    middle or towards it. A note that would leave the pool is dropped; a note not
    in the pool keeps its pitch. */
class Pitch : public Transform
{
public:
    /** Registers the "Transpose" (property "transpose") and "Range" (property
        "range") parameters, -12 to 12, default 0. */
    Pitch (unsigned int uid, Project& project, UndoManager& undoManager, bool serialise);

    std::type_index getType() const override { return typeid (Pitch); }

    /** "pitchModifierTransform". */
    std::string_view getTypeString() const override { return "pitchModifierTransform"; }

    /** Transposes, then widens or narrows, the notes of one chord, edited in
        place; always true. */
    bool applySingleChord (std::vector<TransformedNote>& chord) const;

protected:
    /** Cuts the list into chords and moves each; a list without a live chord
        stays as it is. */
    bool applyImpl (std::vector<TransformedNote>& notes) const override;
};
} // namespace Tonvia::Sequencer::Transforms::Modifiers
