#pragma once

#include "Sequencer/Transforms/Transform.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace Tonvia::Sequencer::Transforms::Modifiers
{
/** Rotates every chord through its inversions (property "inversion"): a positive count moves
    the lowest note up that many times, a negative one the highest note down. Notes that shared
    a pitch keep sharing one; notes pushed out of 12 to 127 are dropped. */
class Inversion : public Transform
{
public:
    /** Registers the "Inversion" parameter (property "inversion", -10 to 10, default 0). */
    Inversion (unsigned int uid, Project& project, UndoManager& undoManager, bool serialise);

    bool modifiesChord() const override { return true; }

    /** False at 0. */
    bool isAppliedImpl() const override;

    std::type_index getType() const override { return typeid (Inversion); }

    /** "inversionTransform". */
    std::string_view getTypeString() const override { return "inversionTransform"; }

    /** Inverts one chord group by the count, any count; true. A group of fewer than two notes
        is left alone. */
    virtual bool applyInversion (std::vector<TransformedNote>& notes, int32_t inversion) const;

    /** One inversion step: the lowest note (up) or the highest (down) moves by octaves just past
        the new lowest or highest one, without meeting a remaining pitch, and goes to the end of
        the list; it is dropped when no place within 12 to 127 is free. A lone note moves one
        octave. */
    static void invertMidiNotes (std::vector<uint8_t>& notes, bool up);

    /** Stable sort, ascending or descending. */
    static void sortMidiNotes (std::vector<uint8_t>& notes, bool descending);

protected:
    /** Every chord group in turn; notes that form no chord group are left as they are. */
    bool applyImpl (std::vector<TransformedNote>& notes) const override;
};
} // namespace Tonvia::Sequencer::Transforms::Modifiers

namespace Tonvia::Sequencer
{
/** The inversion steps that bring the target's top note nearest the reference's top note,
    walking towards it while the distance does not grow, and the target's pitches at the first
    nearest inversion, ascending. (0, {}) when either holds fewer than two notes. */
std::pair<int32_t, std::vector<uint8_t>> findClosestInversion (const std::vector<TransformedNote>& reference,
                                                               const std::vector<TransformedNote>& target);
} // namespace Tonvia::Sequencer
