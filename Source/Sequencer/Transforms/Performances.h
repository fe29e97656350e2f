#pragma once

#include "Data/ExpressionSet.h"
#include "Sequencer/Transforms/Expressions.h"

#include <memory>
#include <vector>

namespace Tonvia::MusicTheory
{
class Note;
}

namespace Tonvia::Sequencer::Expression::Performances
{
/** What a performance reads of its set, taken once: the octave offsets of each pitch class of
    the gesture's note list, the classes in the order they first occur there. */
struct Gesture
{
    /** A gesture that plays nothing. */
    Gesture() = default;

    /** Reads the set; an empty pointer gives a gesture that plays nothing. */
    explicit Gesture (std::shared_ptr<const Data::ExpressionSet> expressionSet);

    /** Re-voices the gesture's classes onto the chord's classes, laid upwards from its first
        note (classes the chord has no room for fold into further octaves of its notes, for
        chords of three classes or more), then plays every event on the voice its note index
        names, timed from 0 at the factor's speed. Voices and results are summed in int: a
        result outside MIDI's range is left out. Events naming no voice or lasting 0 are
        skipped. False, with the notes untouched, for no notes, no gesture, or a playable event
        met with a factor not above 0 or a ticksPerBeat below 1. `result` and `voices` are
        reused buffers; nothing allocates once they have grown to fit. */
    bool play (std::vector<TransformedNote>& notes, double speedFactor,
               std::vector<TransformedNote>& result, std::vector<int>& voices) const;

    /** The set the gesture was read from; it keeps the set alive. */
    std::shared_ptr<const Data::ExpressionSet> set;
    /** The octave offsets from the lowest note, one list per class, by class index. */
    std::vector<std::vector<int>> octaveLists;
};

/** A performance's settings and gesture, taken once: it plays like the performance without
    reading the transform or the library again. Without the transform the timing stages are
    left out, as for a global motion. */
struct Snapshot : public MotionTransform::Pattern
{
    MotionTransform::Settings motion;
    Gesture gesture;
    double speedFactor = 1.0;

    /** The performance of one slice, built in the workspace's pool and indices; false when the
        slice's notes are not all of one chord (or all of none). */
    bool makePattern (std::vector<TransformedNote>& slice, MotionTransform::Workspace& workspace) const override;

    /** The whole motion over the notes; allocates nothing once the workspace fits. */
    bool apply (std::vector<TransformedNote>& notes, MotionTransform::Workspace& workspace) const;
};

/** Plays a recorded performance gesture of the expression library on each chord, re-voiced
    onto the chord's pitch classes. */
class Transform : public ExpressionTransform
{
public:
    /** The expression base with the same arguments. */
    Transform (unsigned int uid, Project& project, UndoManager& undoManager, bool serialise, juce::Uuid pattern);

    std::type_index getType() const override { return typeid (Transform); }

    /** "performancesTransform". */
    std::string_view getTypeString() const override { return "performancesTransform"; }

    /** applyPerformancesTransform with the chord's root. */
    bool applyExpressionTransform (std::vector<TransformedNote>& slice,
                                   const std::shared_ptr<const Data::ExpressionSet>& set,
                                   const std::shared_ptr<Chord>& chord,
                                   double speedFactor) const override;

    /** Plays the set's gesture on the notes (see Gesture::play); the root is not consulted. */
    bool applyPerformancesTransform (std::vector<TransformedNote>& notes,
                                     const std::shared_ptr<MusicTheory::Note>& root,
                                     const std::shared_ptr<const Data::ExpressionSet>& set,
                                     double speedFactor) const;

    /** The current settings and the resolved set, to be applied without the transform. */
    Snapshot getSnapshot() const;
};
} // namespace Tonvia::Sequencer::Expression::Performances
