#pragma once

#include "Sequencer/Transforms/Transform.h"

namespace Tonvia::Sequencer::Transforms::Modifiers
{
/** Thickens a chord whose notes all start together: "density" adds up to six
    bass notes below it, alternating root and fifth, each in the highest octave
    under the current lowest note; the unparameterised "octaveRange" property
    doubles the chord that many octaves up (positive) or down (negative). */
class ChordDensity : public Transform
{
public:
    /** Registers the "Density" parameter (property "density", 0 to 6, default 0). */
    ChordDensity (unsigned int uid, Project& project, UndoManager& undoManager, bool serialise);

    bool modifiesChord() const override { return true; }

    /** False while both "density" and "octaveRange" are 0. */
    bool isAppliedImpl() const override;

    std::type_index getType() const override { return typeid (ChordDensity); }

    /** "chordDensityTransform". */
    std::string_view getTypeString() const override { return "chordDensityTransform"; }

    /** Sorts the notes and adds `count` bass notes; false when the starts differ
        (nothing changes) or the chord's root is not among the notes. True without
        additions when the notes have no live chord. */
    virtual bool applyDensity (std::vector<TransformedNote>& notes, int count) const;

    /** Appends copies of the notes 1 to |octaves| octaves away, nearest first, skipping
        pitches outside 12 to 127 and pitches already held; always true. */
    virtual bool applyOctaveRange (std::vector<TransformedNote>& notes, int octaves) const;

protected:
    /** Both steps always run; true only when both succeed. */
    bool applyImpl (std::vector<TransformedNote>& notes) const override;
};
} // namespace Tonvia::Sequencer::Transforms::Modifiers
