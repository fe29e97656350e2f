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

// A scale type on a root note. Everything but the chord cache is computed in the constructor and never
// changes; the chord cache is filled once, on first demand, under the scale's own lock.
class Scale
{
public:
    Scale (std::shared_ptr<Note> root, std::shared_ptr<ScaleType> type);

    const std::shared_ptr<Note>& getNote() const noexcept { return root; }
    const std::vector<std::shared_ptr<Note>>& getNotes() const noexcept { return notes; }
    const std::shared_ptr<ScaleType>& getType() const noexcept { return type; }
    ScaleId getScaleId() const { return scaleId; }

    juce::String getName() const;
    juce::String getFlatName() const;
    juce::String getSharpName() const;

    const juce::String& getRootLetter() const noexcept { return rootLetter; }
    const juce::String& getRootName() const noexcept { return rootName; }
    const juce::String& getRootAlternativeName() const noexcept { return rootAlternativeName; }

    bool containsPitch (int pitch) const;
    // Bit p is set for every scale pitch class p.
    std::uint16_t getPitchClassMask() const noexcept { return pitchClassMask; }
    bool containsNote (const std::shared_ptr<Note>& note) const;
    bool containsNotes (const std::vector<std::shared_ptr<Note>>& notesToTest) const;
    bool containsChord (const std::shared_ptr<const Chord>& chord) const;
    bool containsDegree (const juce::String& degreeName) const;
    std::shared_ptr<Note> getNoteAtDegree (const juce::String& degreeName) const;
    int getNbNoteInScale (const std::vector<int>& midiNotes) const;
    bool isHeptatonic() const;
    bool isMinor() const;

    std::vector<int> getPitches (int octave) const;
    int getPitchFormulaNumber (int pitch) const;
    juce::String getPitchDegree (int pitch) const;
    std::vector<juce::String> getPitchNamesStartingFrom (const juce::String& letter) const;
    juce::String getPitchName (int pitch) const;
    juce::String getNoteNameInScale (const std::shared_ptr<Note>& note) const;
    std::shared_ptr<Note> getTritoneNote() const;

    // Indexed by pitch class 0-11: the offset (-2 to +2) that moves it onto a scale note.
    const std::array<int, 12>& getLockedToScaleNotesPitchOffsetMap() const noexcept { return lockedToScaleNotesPitchOffsetMap; }
    // Indexed by MIDI note 0-127: the note that white key plays in this scale, or -1.
    const std::array<int, 128>& getLockedToWhiteNotesOnlyPitchOffsetMap() const noexcept { return lockedToWhiteNotesOnlyPitchOffsetMap; }

    // The catalogue's read-only chords on that scale note whose notes all lie in the scale; the same
    // objects on every call. Empty for a note that is not a scale note.
    std::vector<std::shared_ptr<const Chord>> getChordsForNote (const std::shared_ptr<Note>& note) const;

    std::pair<std::vector<std::shared_ptr<Note>>, std::vector<int>>
        getDiatonicChordNotesAndMidiNotes (const std::shared_ptr<Note>& note, int count, int octave) const;
    std::shared_ptr<Chord> getChordForNNotes (const std::shared_ptr<Note>& note, int count, int octave) const;
    std::vector<std::shared_ptr<Chord>> getDiatonicChords (int octave) const;
    std::vector<std::shared_ptr<Chord>> getDiatonicChordsForNNotes (int count, bool raiseBelowRoot, int octave) const;

    juce::AttributedString getDegreeForChord (const std::shared_ptr<const Chord>& chord) const;
    std::shared_ptr<Scale> getNextMode() const;

private:
    bool containsPitchClass (int anyPitch) const;
    int positionOfPitch (int pitch) const;
    void spellRoot();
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
