#pragma once

#include "MusicTheory/ScaleId.h"

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace Tonvia::MusicTheory
{
class Chord;
class Note;
class ScaleType;

/** A scale type on a root note: its notes, their spelling and degrees, and the chords built on them.

    Everything but the chord cache is computed in the constructor and never changes; the chord cache is
    filled once, on first demand, under the scale's own lock.
*/
class Scale
{
public:
    /** Computes the notes, the root's spelling, the degrees and the lock maps of the type on that root.
        An accidental root is spelled as rootSpelling ("D#" or "Eb") when that is one of its spellings,
        otherwise by the spelling whose notes need fewer accidentals (flats on a tie). */
    Scale (std::shared_ptr<Note> root, std::shared_ptr<ScaleType> type, const juce::String& rootSpelling = {});

    /** The root note. */
    const std::shared_ptr<Note>& getNote() const noexcept { return root; }
    /** The scale's notes in formula order, starting with the root. */
    const std::vector<std::shared_ptr<Note>>& getNotes() const noexcept { return notes; }
    /** The scale type (mode) this scale is built from. */
    const std::shared_ptr<ScaleType>& getType() const noexcept { return type; }
    /** The identity of root and type, which documents store to find the scale again. */
    ScaleId getScaleId() const { return scaleId; }

    /** The root's catalogue name, a blank and the type name ("C Major"). */
    juce::String getName() const;
    /** As getName, with the root spelled with a flat where it is an accidental. */
    juce::String getFlatName() const;
    /** As getName, with the root spelled with a sharp where it is an accidental. */
    juce::String getSharpName() const;

    /** The letter the root is spelled on: for an accidental root, the one giving the shorter note names. */
    const juce::String& getRootLetter() const noexcept { return rootLetter; }
    /** The root's spelling in this scale ("Eb" rather than "D#" where that reads better). */
    const juce::String& getRootName() const noexcept { return rootName; }
    /** The root's other spelling; the same as getRootName for a natural root. */
    const juce::String& getRootAlternativeName() const noexcept { return rootAlternativeName; }

    /** True for a pitch class 0-11 of the scale; false for any other value. */
    bool containsPitch (int pitch) const;
    /** Bit p is set for every scale pitch class p. */
    std::uint16_t getPitchClassMask() const noexcept { return pitchClassMask; }
    /** True when the note's pitch class is in the scale; false for no note. */
    bool containsNote (const std::shared_ptr<Note>& note) const;
    /** True when there is at least one note and every one is in the scale. */
    bool containsNotes (const std::vector<std::shared_ptr<Note>>& notesToTest) const;
    /** True when all the chord's notes lie in the scale; false for no chord and for the rest chord. */
    bool containsChord (const std::shared_ptr<const Chord>& chord) const;
    /** True when the scale has a note on that roman numeral ("I" to "VII"). */
    bool containsDegree (const juce::String& degreeName) const;
    /** The note on a roman numeral ("I" to "VII"), or an empty pointer where the scale has none. */
    std::shared_ptr<Note> getNoteAtDegree (const juce::String& degreeName) const;
    /** How many of the MIDI notes (negative ones never) fall on a scale pitch class, repeats counted. */
    int getNbNoteInScale (const std::vector<int>& midiNotes) const;
    /** True for a scale of exactly seven notes. */
    bool isHeptatonic() const;
    /** True when the type's third is a minor third. */
    bool isMinor() const;

    /** The MIDI notes of the scale from the root at that octave (octave 3 puts C at 60), closed by the root
        an octave up. */
    std::vector<int> getPitches (int octave) const;
    /** The step number (1-7) of a scale pitch class in the formula, or -1 outside the scale. */
    int getPitchFormulaNumber (int pitch) const;
    /** The roman numeral of a scale pitch class, or an empty string outside the scale. */
    juce::String getPitchDegree (int pitch) const;
    /** The scale's note names spelled on successive letters from a natural letter; empty for any other text. */
    std::vector<juce::String> getPitchNamesStartingFrom (const juce::String& letter) const;
    /** The scale's own spelling of a scale pitch class, or an empty string outside the scale. */
    juce::String getPitchName (int pitch) const;
    /** The note spelled as the scale spells it; outside the scale as a degree above the root
        (`Note::getNameAsDegreeAbove`: E flat in C major, C flat in E flat major), by the scale's side
        where that would need a double flat or sharp. */
    juce::String getNoteNameInScale (const std::shared_ptr<Note>& note) const;
    /** A chord's bass as the scale spells it; outside the scale as a degree above the chord's root as
        the scale spells that root (E in "C maj / E" in D flat major). */
    juce::String getBassNameInScale (const std::shared_ptr<Note>& bass, const std::shared_ptr<Note>& chordRoot) const;
    /** True when the scale's names hold flats, at least as many as sharps. */
    bool isSpelledWithFlats() const;
    /** The note a tritone (six semitones) above the root. */
    std::shared_ptr<Note> getTritoneNote() const;

    /** Indexed by pitch class 0-11: the offset (-2 to +2) that moves it onto a scale note. */
    const std::array<int, 12>& getLockedToScaleNotesPitchOffsetMap() const noexcept { return lockedToScaleNotesPitchOffsetMap; }
    /** Indexed by MIDI note 0-127: the MIDI note that white key plays in this scale, or -1. */
    const std::array<int, 128>& getLockedToWhiteNotesOnlyPitchOffsetMap() const noexcept { return lockedToWhiteNotesOnlyPitchOffsetMap; }

    /** The catalogue's read-only chords on that scale note whose notes all lie in the scale; the same
        objects on every call. Empty for a note that is not a scale note.
    */
    std::vector<std::shared_ptr<const Chord>> getChordsForNote (const std::shared_ptr<Note>& note) const;

    /** The stack of thirds of up to count scale notes from a scale note, with ascending MIDI notes at the
        octave; both empty for a note outside the scale. */
    std::pair<std::vector<std::shared_ptr<Note>>, std::vector<int>>
        getDiatonicChordNotesAndMidiNotes (const std::shared_ptr<Note>& note, int count, int octave) const;
    /** A new chord of the caller's own for the stack of count thirds on a scale note, voiced on that stack;
        an empty pointer when the stack is incomplete or not recognised. */
    std::shared_ptr<Chord> getChordForNNotes (const std::shared_ptr<Note>& note, int count, int octave) const;
    /** The triad on each scale note, an octave higher on notes whose pitch class lies below the root's. */
    std::vector<std::shared_ptr<Chord>> getDiatonicChords (int octave) const;
    /** The chord of count stacked thirds on each scale note; raiseBelowRoot moves those whose root lies
        below the scale root's pitch class up an octave. */
    std::vector<std::shared_ptr<Chord>> getDiatonicChordsForNNotes (int count, bool raiseBelowRoot, int octave) const;

    /** The chord's roman numeral (lower case for a minor chord) with its superscript, ready for display. */
    juce::AttributedString getDegreeForChord (const std::shared_ptr<const Chord>& chord) const;
    /** The next mode of the same family on the same root, wrapping after the last; empty if there is none. */
    std::shared_ptr<Scale> getNextMode() const;

private:
    bool containsPitchClass (int anyPitch) const;
    int positionOfPitch (int pitch) const;
    void spellRoot (const juce::String& rootSpelling);
    void preComputeLockedToScaleNotesPitchOffsetMap();
    void preComputeLockedToWhiteNotesOnlyPitchOffsetMap();
    void fetchChords() const;

    mutable juce::CriticalSection lock;
    const ScaleId scaleId;
    juce::String rootLetter, rootName, rootAlternativeName;
    const std::shared_ptr<Note> root;
    const std::shared_ptr<ScaleType> type;
    std::array<int, 12> pitchIndices; // position in notes of each pitch class, -1 outside the scale
    std::uint16_t pitchClassMask = 0;
    std::array<int, 12> lockedToScaleNotesPitchOffsetMap {};
    std::array<int, 128> lockedToWhiteNotesOnlyPitchOffsetMap {};
    std::vector<std::shared_ptr<Note>> notes;
    std::vector<juce::String> spelledNames;
    std::map<juce::String, std::shared_ptr<Note>> degreeNotes;
    mutable bool chordsFetched = false;
    mutable std::map<std::shared_ptr<Note>, std::vector<std::shared_ptr<const Chord>>> chordCache;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Scale)
};
} // namespace Tonvia::MusicTheory
