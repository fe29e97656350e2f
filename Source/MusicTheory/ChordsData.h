#pragma once

#include "MusicTheory/CommonChordTypes.h"

#include <juce_core/juce_core.h>

#include <map>
#include <memory>
#include <vector>

namespace Tonvia::MusicTheory
{
class Chord;
class ChordTypeData;
class Note;
class Scale;
class Voicing;

/** The chord catalogue: every chord type on every root note, found by name, by root or by the notes of a
    voicing, and the recognition of chords from MIDI notes.

    Everything is built in the constructor and never changed afterwards, so lookups and recognition may run
    on any thread without locks. The catalogue's own chords are handed out read-only; every lookup and every
    recognition returns a chord of the caller's own, except the shared rest chord.
*/
class ChordsData
{
public:
    using Notes = std::vector<std::shared_ptr<Note>>;
    using ChordList = std::vector<std::shared_ptr<const Chord>>;

    /** Orders roots by pitch class, so that every walk over the roots has the same order. */
    struct NoteOrder
    {
        bool operator() (const std::shared_ptr<Note>& first, const std::shared_ptr<Note>& second) const;
    };

    using ChordsPerNote = std::map<std::shared_ptr<Note>, ChordList, NoteOrder>;

    /** Builds the chords of the given chord types on every note of the note catalogue. */
    explicit ChordsData (const ChordTypeData& chordTypes);

    /** The catalogue of the embedded chord types, built on first use; it lives until the process ends,
        so it outlives every plug-in instance that uses it.
    */
    static const ChordsData& get();

    /** For each root, one chord per chord type in catalogue order, at octave 3. */
    const ChordsPerNote& getChordsPerNote() const noexcept { return chordsPerNote; }

    /** The chords on a root, empty for a note outside the catalogue. */
    ChordList getChords (const std::shared_ptr<Note>& root) const;

    /** A new chord of that root ("C#/Db", "Db", "C#") and type ("maj", or an interval name such as "fifth"),
        or an empty pointer.
    */
    std::shared_ptr<Chord> getChordFromName (const juce::String& rootName, const juce::String& typeName) const;

    /** A new chord of a full name ("C maj"): the root name, one blank, the type name. */
    std::shared_ptr<Chord> getChordFromName (const juce::String& name) const;

    /** The one shared rest chord, read-only: a caller that re-voices it copies it first. */
    std::shared_ptr<const Chord> getRestChord() const { return restChord; }

    /** A new catalogue chord whose notes are the voicing's notes, or an empty pointer.

        Where the notes read as several chords, the best reading (see CommonChordTypes) wins, and among
        equally good ones the chord whose root lies nearest the bass.
    */
    std::shared_ptr<Chord> getChordForVoicing (const std::shared_ptr<Voicing>& voicing) const;
    std::shared_ptr<Chord> getChordForVoicingInScale (const std::shared_ptr<Voicing>& voicing, const std::shared_ptr<Scale>& scale) const;

    /** The chord that the MIDI notes sound, the first note counting as the bass; the shared rest chord for
        none, which is why the result is read-only.
    */
    std::shared_ptr<const Chord> getActiveChordFromMidiNotes (const std::vector<int>& midiNotes) const;
    std::shared_ptr<const Chord> getActiveChordFromNotes (const Notes& notes, const std::shared_ptr<Note>& bass,
                                                          const std::vector<int>& midiNotes) const;

    /** One catalogue chord for the notes, voiced on the MIDI notes, or an empty pointer; chosen among
        several readings as for a voicing; the shared rest chord for no MIDI notes.
    */
    std::shared_ptr<const Chord> getMatchingChordFromNotes (const Notes& notes, const std::shared_ptr<Note>& bass, int lowestMidiNote,
                                                            const std::vector<int>& midiNotes) const;

    /** At most one catalogue chord per note taken as root, in the order of the notes. */
    std::vector<std::shared_ptr<Chord>> getAllMatchingChordsFromNotes (Notes notes) const;

    /** Exactly three notes forming a major, minor, diminished, augmented or suspended triad in any order. */
    bool isTriadOrInversion (const Notes& notes) const;

private:
    void initChords();
    std::shared_ptr<const Chord> findMaster (const juce::String& rootName, const juce::String& typeName) const;
    ChordList findMatchingMasters (Notes notes) const;
    std::shared_ptr<Chord> findChordForNotes (const Notes& notes) const;
    std::shared_ptr<const Chord> chooseMaster (const Notes& notes, const std::shared_ptr<Note>& bass) const;
    std::shared_ptr<Chord> recogniseUnknownChord (const std::shared_ptr<Note>& bass, const std::vector<int>& sortedMidiNotes) const;
    juce::String findExtendedTriadName (const std::vector<int>& distinctMidiNotes, const std::shared_ptr<Note>& bass) const;
    std::shared_ptr<Note> noteOfMidiNote (int midiNote) const;

    const ChordTypeData& chordTypeData;
    const CommonChordTypes commonChordTypes;
    std::map<juce::String, std::shared_ptr<const Chord>> chordsByName;
    std::map<std::shared_ptr<Note>, ChordList, NoteOrder> intervalChordsPerNote;
    std::shared_ptr<const Chord> restChord;
    ChordsPerNote chordsPerNote;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChordsData)
};
} // namespace Tonvia::MusicTheory
