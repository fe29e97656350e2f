#pragma once

#include "MusicTheory/Note.h"

#include <map>
#include <memory>
#include <vector>

namespace Tonvia::MusicTheory
{
/** The note catalogue: the twelve pitch classes in the order of the note data, plus the rest note.

    Read-only once built, so it may be read from any thread.
*/
class NotesData
{
public:
    /** Builds a catalogue from note data in the embedded JSON format; malformed entries are skipped. */
    explicit NotesData (const juce::String& notesJson);

    /** The catalogue built from the embedded note data on first use; it lives until the process ends. */
    static const NotesData& get();

    const std::vector<std::shared_ptr<Note>>& getNotes() const noexcept { return notes; }
    int getNotesSize() const noexcept { return static_cast<int> (notes.size()); }
    std::shared_ptr<Note> getRestNote() const { return restNote; }

    /** Case-sensitive: a display name ("C#/Db") or a spelling of an accidental ("Db", "C#"). */
    std::shared_ptr<Note> getNoteFromName (const juce::String& name) const;

    /** Pitch class 0-11; the value is not reduced modulo 12. */
    std::shared_ptr<Note> getNoteFromPitch (int pitch) const;

    std::shared_ptr<Note> getNoteFromUuid (const juce::Uuid& uuid) const;

    /** A semitone difference divided by 12, rounded towards minus infinity. */
    int getOctaveDiffFromPitchDiff (int semitones) const;

    /** "C", "D", "E", "F", "G", "A", "B". */
    const std::vector<juce::String> naturalNoteNames;

private:
    void initNotesFromJSON (const juce::String& notesJson);
    void initNotes();

    std::vector<std::shared_ptr<Note>> notes;
    std::shared_ptr<Note> restNote;
    std::map<juce::String, std::shared_ptr<Note>> notesByName;
    std::map<int, std::shared_ptr<Note>> notesByPitch;
    std::map<juce::Uuid, std::shared_ptr<Note>> notesByUuid;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NotesData)
};
} // namespace Tonvia::MusicTheory
