#pragma once

#include "Sequencer/Transforms/Expressions.h"

#include <juce_core/juce_core.h>

#include <memory>
#include <vector>

namespace Tonvia::MusicTheory
{
class Scale;
} // namespace Tonvia::MusicTheory

namespace Tonvia::Sequencer::Expression
{
/** Whether the chord keeps sounding under a melodic phrase. Stored as an int. */
enum class PhrasePlayStyle : int
{
    Melody = 0,
    ChordAndMelody = 1
};

/** Plays a melodic phrase of the library (phrases, bass lines, melodies, sequences) over each
    chord: the phrase is moved by scale degree into the scale chosen for the chord and into the
    chord's register, one note per phrase event.

    Not for the audio thread: choosing the scale looks scales up by names it builds and may run
    a key analysis, which allocates and takes the analyser's lock. A live player has to run it on
    the message thread and hand over the notes. */
class MelodicTransform : public ExpressionTransform
{
public:
    /** For a valid set UUID the base registers its parameters and then "Play Mode" and "Play
        Style" are added; a stored motion (the null UUID) registers them in deserialize. */
    MelodicTransform (unsigned int uid, Project& project, UndoManager& undoManager, bool serialise, juce::Uuid pattern);

    /** The base's deserialize, then init. */
    void deserialize (const SerializedData& data) override;

    std::type_index getType() const override { return typeid (MelodicTransform); }

    /** "melodicTransform". */
    std::string_view getTypeString() const override { return "melodicTransform"; }

    /** True for the "Chord + Melody" style. */
    bool shouldPlayChordBelowMotion() const override;

    /** True for melody sets: their notes may ring past the chord. */
    bool letNotesRing() const override;

    /** applyMelodicTransform with the stored play mode and melody octave. */
    bool applyExpressionTransform (std::vector<TransformedNote>& slice,
                                   const std::shared_ptr<const Data::ExpressionSet>& set,
                                   const std::shared_ptr<Chord>& chord,
                                   double speedFactor) const override;

    /** Replaces the slice by the set's phrase over the chord: transposed into the destination
        scale (or the phrase's own), the lowest note in the octave at or below the reference
        pitch, each note's uid, flags and velocity base taken from a slice note. Notes that
        would fall outside MIDI 0-127 are left out. False, with the slice unchanged, when the
        phrase's scale is unknown or its timing cannot be computed; the style is not used. */
    bool applyMelodicTransform (std::vector<TransformedNote>& slice,
                                const std::shared_ptr<const Data::ExpressionSet>& set,
                                const std::shared_ptr<Chord>& chord,
                                PhrasePlayMode mode,
                                PhrasePlayStyle style,
                                int melodyOctave,
                                double speedFactor) const;

    /** The pitches moved by scale degree from one scale into the other, sorted and without
        repeats (ScalesData::transposeMidiNotes). */
    static std::vector<int> transposeMidiNotes (const std::vector<int>& pitches,
                                                const std::shared_ptr<MusicTheory::Scale>& from,
                                                const std::shared_ptr<MusicTheory::Scale>& to,
                                                bool nearestOctave);

private:
    /** Registers "Play Mode", and "Play Style" unless the set is a bass line. */
    void init();
};
} // namespace Tonvia::Sequencer::Expression
