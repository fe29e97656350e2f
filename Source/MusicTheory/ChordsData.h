#pragma once

#include "MusicTheory/CommonChordTypes.h"

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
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

    /** A chord known beforehand read onto MIDI notes: its type on its root, or on the root moved by the
        interval that takes its pitch classes onto theirs, voiced on exactly these notes. An empty pointer
        when the notes are no transposition of the chord's pitch classes or its type is not catalogued.
        Notes alone cannot tell an inverted E min7 from a G 6; whoever built the chord can.
    */
    std::shared_ptr<const Chord> readChordOnMidiNotes (const Chord& known, std::vector<int> midiNotes) const;

    /** At most one catalogue chord per note taken as root, in the order of the notes. */
    std::vector<std::shared_ptr<Chord>> getAllMatchingChordsFromNotes (Notes notes) const;

    /** Exactly three notes forming a major, minor, diminished, augmented or suspended triad in any order. */
    bool isTriadOrInversion (const Notes& notes) const;

private:
    // Pitch classes as 12 bits: bit n for pitch class n, or for n semitones above a root.
    using PitchClasses = std::uint16_t;

    // The distinct pitch classes of some notes, in the order they first appear.
    struct NoteSet
    {
        void add (int pitchClass);

        PitchClasses pitchClasses = 0;
        std::array<int, 12> inOrder {};
        int size = 0;
    };

    // The catalogue chords of one type, one per root, and what the choice between readings asks of the type.
    struct TypeMasters
    {
        std::array<std::shared_ptr<const Chord>, 12> onRoot;
        bool threeTones = false;  // competes with a three-note voicing
        bool triadRival = false;  // competes with a triad: three tones or "maj add 11"
        bool plainTriad = false;  // major or minor third, then a fifth; carries extensions
    };

    // What notes lying exactly these intervals above a root read as: a type (an index into typeMasters,
    // -1 for none) and how well a common type reads them.
    struct IntervalsReading
    {
        int type = -1;
        CommonChordTypes::Reading reading = CommonChordTypes::Reading::other;
    };

    struct Candidate
    {
        const std::shared_ptr<const Chord>& master() const { return type->onRoot[static_cast<size_t> (root)]; }

        const TypeMasters* type;
        int root;
        CommonChordTypes::Reading reading;
    };

    struct Candidates
    {
        std::array<Candidate, 12> items;
        size_t size = 0;
    };

    void initChords();
    void initReadings();
    std::shared_ptr<const Chord> findMaster (const juce::String& rootName, const juce::String& typeName) const;
    Candidates findCandidates (const NoteSet& notes) const;
    std::shared_ptr<Chord> findChordForNotes (const Notes& notes) const;
    static std::optional<Candidate> chooseCandidate (const Candidates& candidates, const Note* bass, bool TypeMasters::*keep);
    std::optional<Candidate> chooseMaster (const NoteSet& notes, size_t noteCount, const Note* bass) const;
    std::shared_ptr<const Chord> voiceOnMidiNotes (const Chord& master, int lowestMidiNote, const std::vector<int>& midiNotes) const;
    std::shared_ptr<Chord> recogniseUnknownChord (const std::shared_ptr<Note>& bass, const std::vector<int>& sortedMidiNotes) const;
    juce::String findExtendedTriadName (const std::vector<int>& distinctMidiNotes, const std::shared_ptr<Note>& bass) const;
    const std::shared_ptr<Note>& noteOfMidiNote (int midiNote) const;

    static NoteSet noteSetOf (const Notes& notes);
    static bool isTriad (const NoteSet& notes);

    const ChordTypeData& chordTypeData;
    const CommonChordTypes commonChordTypes;
    std::map<juce::String, std::shared_ptr<const Chord>> chordsByName;
    std::map<std::shared_ptr<Note>, ChordList, NoteOrder> intervalChordsPerNote;
    std::shared_ptr<const Chord> restChord;
    ChordsPerNote chordsPerNote;
    std::array<std::shared_ptr<Note>, 12> notesByPitchClass;
    std::vector<TypeMasters> typeMasters;
    std::array<IntervalsReading, 1 << 12> readingsByIntervals;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChordsData)
};
} // namespace Tonvia::MusicTheory
