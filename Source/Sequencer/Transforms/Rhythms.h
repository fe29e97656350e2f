#pragma once

#include "Sequencer/Transforms/ExpressionSnapshot.h"
#include "Sequencer/Transforms/Expressions.h"

namespace Tonvia::Sequencer::Expression::Rhythms
{
/** A rhythms motion's settings, taken once, to be applied without the transform. */
struct Snapshot : public ExpressionSnapshot
{
protected:
    bool playPhrase (std::vector<TransformedNote>& slice, const Phrase& phrase, MotionTransform::Workspace& workspace) const override;
};

/** Plays a rhythm phrase with the chord's own notes: every event sounds the slice note at its
    note index, an octave above the phrase's octave. */
class Transform : public ExpressionTransform
{
public:
    /** The expression motion of the set; nothing of its own. */
    Transform (unsigned int uid, Project& project, UndoManager& undoManager, bool serialise, juce::Uuid pattern);

    std::type_index getType() const override { return typeid (Transform); }

    /** "rhythmsTransform". */
    std::string_view getTypeString() const override { return "rhythmsTransform"; }

    /** Replaces the slice by the phrase's events played on the slice notes they index (the set
        extended when the slice has more notes than it), in event order. No events empty the
        slice. False, with the slice unchanged, for a set whose ticks per beat are not positive
        or a speed factor that is not, when some event would play. Notes that would leave MIDI's
        range are left out. The chord is not used. */
    bool applyExpressionTransform (std::vector<TransformedNote>& slice,
                                   const std::shared_ptr<const Data::ExpressionSet>& set,
                                   const std::shared_ptr<Chord>& chord,
                                   double speedFactor) const override;

    /** The current set, speed and motion settings, to be applied without the transform. */
    Snapshot getSnapshot() const;
};
} // namespace Tonvia::Sequencer::Expression::Rhythms
