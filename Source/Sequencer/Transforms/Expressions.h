#pragma once

#include "Data/ExpressionSet.h"
#include "Sequencer/Transforms/MotionTransform.h"

#include <memory>
#include <vector>

namespace Tonvia::MusicTheory
{
class ChordType;
class Note;
class Scale;
} // namespace Tonvia::MusicTheory

namespace Tonvia::Sequencer
{
class Chord;

/** The type of an expression set; the number is its folder's place among the expression names.
    An enumerator is qualified (`ExpressionType::Rhythms`) where a motion's namespace of the same
    name would hide it. */
enum ExpressionType : int
{
    Performances = 0,
    Phrases = 1,
    Rhythms = 2,
    Bass = 3,
    Melody = 4,
    Sequences = 5,
    StrummedSequences = 6,
    NoExpressionType = 7
};
} // namespace Tonvia::Sequencer

namespace Tonvia::Sequencer::Expression
{
/** The playback speed choice of an expression motion. */
enum Resolution : int
{
    Half = 0,          ///< "x0.5"
    ThreeQuarters = 1, ///< "x0.75"
    Normal = 2,        ///< "x1"
    OneAndHalf = 3,    ///< "x1.5"
    Double = 4         ///< "x2"
};

/** The texts of the speed choices, "x0.5" to "x2". */
const juce::StringArray& getResolutionNames();

/** The speed factor of a choice, 0.5 to 2; 1 for any value outside the five. */
double getSpeedFactor (int resolution);

/** The type of a set by its folder, compared ignoring case; NoExpressionType for no set or a
    folder that is no expression name. */
ExpressionType getExpressionType (const std::shared_ptr<const Data::ExpressionSet>& set);

/** Where the melodic motion takes the scale a phrase goes into: from the chord itself, or the
    scale the chord is judged in. Stored as an int. */
enum class PhrasePlayMode : int
{
    Chord = 0,
    Scale = 1
};

/** The scale a melodic phrase is transposed into over one chord; empty when none fits, and the
    phrase then keeps its own scale.

    In Scale mode it is the chord scale. In Chord mode a chord with root and type gets the scale
    of its quality, or with `modeSearch` the mode of the major, harmonic minor, melodic minor and
    harmonic major families on its root that holds most of the notes and then misses fewest notes
    of the chord scale (a tie goes to the chord scale's own family). Failing that, the key analysis
    of the notes gives its best seven-note scale on the chord's root (or the notes' own root).
    Reads the music catalogues and runs an analysis: allocates and locks. */
std::shared_ptr<MusicTheory::Scale> getDestinationPhraseScale (const std::vector<int>& midiNotes,
                                                               const std::shared_ptr<MusicTheory::Note>& root,
                                                               const std::shared_ptr<MusicTheory::ChordType>& chordType,
                                                               std::shared_ptr<MusicTheory::Scale> chordScale,
                                                               PhrasePlayMode mode,
                                                               bool modeSearch);

/** The base of the motions that play a phrase of the expression library over every chord of a
    clip. It keeps the set it plays and the playback speed in its property bag ("pattern",
    "expressionType", "resolution"), checks that a slice can take a phrase and hands slice, set,
    chord and speed factor to the concrete motion. */
class ExpressionTransform : public MotionTransform
{
public:
    /** Builds the motion; a real UUID runs `init` at once, the null UUID (a motion about to be
        restored from stored data) registers nothing until `deserialize`. */
    ExpressionTransform (unsigned int uid, Project& project, UndoManager& undoManager, bool serialise, juce::Uuid pattern);

    /** Stores the set's UUID, and its type when the library knows it, without an undo step; then
        registers the "pattern" and "resolution" parameters. */
    void init (const juce::Uuid& pattern);

    /** The "pattern" property; the null UUID when absent. */
    juce::Uuid getExpressionUuid() const;

    /** The library's set for "pattern" (an unknown UUID gives the library's first set); empty for
        the null UUID or an empty library. */
    std::shared_ptr<const Data::ExpressionSet> getExpressionSet() const;

    /** 3840 ticks divided by the speed factor: a phrase repeats on whole bars of its own speed. */
    double getQuantization() const override;

    /** The set's name; "ERROR" when the library gives no set. */
    juce::String getTitle() const override;

    /** The set's folder; "ERROR" when the library gives no set. */
    juce::String getMainTitle() const override;

    /** Restores the properties, then runs `init` with the restored "pattern". */
    void deserialize (const SerializedData& data) override;

    /** The phrase over one slice: false, with the slice unchanged, without a set, for an empty
        slice or when its notes do not share one chord (or all lack one). */
    bool applyMotionTransform (std::vector<TransformedNote>& slice) const override;

    /** Replaces the slice's notes by the phrase played over the chord (possibly empty), timed
        from the chord's start; true when the slice was transformed. */
    virtual bool applyExpressionTransform (std::vector<TransformedNote>& slice,
                                           const std::shared_ptr<const Data::ExpressionSet>& set,
                                           const std::shared_ptr<Chord>& chord,
                                           double speedFactor) const = 0;

    /** The velocity of a phrase note from the chord note it sounds and the phrase event, scaled
        by the accent; always 38 to 114. */
    static juce::uint8 getExpressionVelocity (int chordNoteVelocity, int eventVelocity, float accent = 1.0f);

    /** Whether every note of the slice refers to one live chord, or all to none; the chord (or
        an empty pointer) goes to `chord`. False for an empty slice. */
    static bool getSliceChord (const std::vector<TransformedNote>& slice, std::shared_ptr<Chord>& chord);
};
} // namespace Tonvia::Sequencer::Expression
