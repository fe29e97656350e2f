#pragma once

#include "Data/MetaData.h"
#include "Sequencer/Transforms/ExpressionSnapshot.h"
#include "Sequencer/Transforms/Expressions.h"
#include "Sequencer/Transforms/StrummingMethods.h"

namespace Tonvia::Sequencer::Expression::StrummedSequences
{
/** A strummed-sequences motion's settings, the project's time signature and tempo, taken once,
    to be applied without the transform. */
struct Snapshot : public ExpressionSnapshot
{
    Strumming::Direction direction = Strumming::Direction::Alternate;  ///< the "direction" property
    Strumming::ProfileType profile = Strumming::ProfileType::Medium;   ///< the "profile" property
    Strumming::Alternative alternative = Strumming::Alternative::Off;  ///< the "alternative" property
    Data::MetaData::TimeSignature timeSignature;                       ///< the project's, for the bar starts
    double tempo = 120.0;                                              ///< BPM of the strums

protected:
    bool playPhrase (std::vector<TransformedNote>& slice, const Phrase& phrase, MotionTransform::Workspace& workspace) const override;
};

/** Plays a rhythm phrase as strums: every group of simultaneous events strums the chord, its
    notes taking the events' times, lengths and velocities, accented on bar and half-bar starts. */
class Transform : public ExpressionTransform
{
public:
    /** The expression motion of the set; a real UUID also registers "Direction", "Profile" and
        "Alternative". */
    Transform (unsigned int uid, Project& project, UndoManager& undoManager, bool serialise, juce::Uuid pattern);

    using ExpressionTransform::init;

    /** Registers "direction", "profile" and "alternative" after the base's parameters. */
    void init();

    /** The base's restore, then `init`. */
    void deserialize (const SerializedData& data) override;

    std::type_index getType() const override { return typeid (Transform); }

    /** "strummedSequencesTransform". */
    std::string_view getTypeString() const override { return "strummedSequencesTransform"; }

    /** applyStrummedSequencesTransform with the current choices, the project's time signature
        and tempo, starting each slice after an upstroke. The chord is not used. */
    bool applyExpressionTransform (std::vector<TransformedNote>& slice,
                                   const std::shared_ptr<const Data::ExpressionSet>& set,
                                   const std::shared_ptr<Chord>& chord,
                                   double speedFactor) const override;

    /** Replaces the slice by one strum per group of simultaneous events of the set (extended
        when the slice has more notes than it). A strum starting on a bar turns the last
        direction to an upstroke first, one on a half bar to a downstroke, so Alternate strums
        bars down and half bars up. A strummed note reaching the next group's start is dropped,
        as is one that would leave MIDI's range; lengths are then stretched or cut to the next
        note of the same pitch. False, with the slice unchanged, for a time-signature
        denominator or ticks per beat that are not positive, or a speed factor that is not; false
        too when some strum fails. */
    bool applyStrummedSequencesTransform (std::vector<TransformedNote>& slice,
                                          const std::shared_ptr<const Data::ExpressionSet>& set,
                                          double speedFactor,
                                          Strumming::Direction direction,
                                          Strumming::ProfileType profile,
                                          Strumming::Alternative alternative,
                                          Data::MetaData::TimeSignature timeSignature,
                                          double tempo,
                                          int& lastDirection) const;

    /** The slice notes one strum plays, lowest first: as many as the strum has events, fewer
        with an alternative off the bar start when the strum is short (its average duration
        against half a phrase beat), one fewer left out on a half-bar start. Avoid Lows leaves
        out the lowest, Avoid Highs the highest; an alternative outside the three counts as Off. */
    static std::vector<TransformedNote> getChordToPlay (const std::vector<TransformedNote>& slice,
                                                        int events,
                                                        double averageDuration,
                                                        double halfBeat,
                                                        bool onBar,
                                                        bool onHalfBar,
                                                        Strumming::Alternative alternative);

    /** The current set, choices, speed, time signature and tempo, to be applied without the
        transform. */
    Snapshot getSnapshot() const;

private:
    Strumming::Direction getDirection() const;
    Strumming::ProfileType getProfile() const;
    Strumming::Alternative getAlternative() const;
    Data::MetaData::TimeSignature getProjectTimeSignature() const;
};
} // namespace Tonvia::Sequencer::Expression::StrummedSequences
