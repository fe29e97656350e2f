/*
 * Parses the note JSON into shared Note objects and indexes them by name, pitch and uuid. The
 * constructor fills the list first, because the maps are built from it, and the rest note is added
 * last. After that the lookups only read the maps, and handing out the same objects lets other
 * code compare notes by pointer.
 */
#include "MusicTheory/NotesData.h"

#include "MusicTheory/EmbeddedCatalogues.h"
#include "Utilities/SafeGetFromMap.h"

namespace Tonvia::MusicTheory
{
namespace
{
    bool isNoteEntry (const juce::var& entry)
    {
        const auto* object = entry.getDynamicObject();

        if (object == nullptr)
            return false;

        // Checks both presence and exact type through a pointer to a juce::var test. A pitch
        // written as 3.0 parses as a double and fails isInt, which rejects the entry.
        const auto has = [object] (const char* key, bool (juce::var::*isOfType)() const noexcept)
        {
            return object->hasProperty (key) && (object->getProperty (key).*isOfType)();
        };

        return has ("pitch", &juce::var::isInt) && has ("isAccidental", &juce::var::isBool) && has ("name", &juce::var::isString)
            && has ("flatName", &juce::var::isString) && has ("sharpName", &juce::var::isString) && has ("uuid", &juce::var::isString);
    }
} // namespace

NotesData::NotesData (const juce::String& notesJson)
    : naturalNoteNames { "C", "D", "E", "F", "G", "A", "B" }
{
    initNotesFromJSON (notesJson);
    initNotes();
}

const NotesData& NotesData::get()
{
    // Initialisation of a local static is thread-safe, but must not re-enter itself: nothing
    // called from the constructor may use get().
    static const NotesData instance (EmbeddedCatalogues::getNotesJson());
    return instance;
}

void NotesData::initNotesFromJSON (const juce::String& notesJson)
{
    notes.clear();
    const auto parsed = juce::JSON::parse (notesJson);

    if (! parsed.isArray())
        return;

    notes.reserve (12);

    for (const auto& entry : *parsed.getArray())
    {
        if (! isNoteEntry (entry))
            continue;

        const juce::Uuid uuid (entry["uuid"].toString().removeCharacters ("-"));

        if (uuid.isNull())
            continue;

        notes.push_back (std::make_shared<Note> (static_cast<int> (entry["pitch"]), static_cast<bool> (entry["isAccidental"]),
                                                 entry["name"].toString(), entry["flatName"].toString(),
                                                 entry["sharpName"].toString(), uuid));
    }
}

void NotesData::initNotes()
{
    for (const auto& note : notes)
    {
        // For a natural note these three keys are the same letter. If two entries share a key, the
        // later one replaces the earlier in the map.
        notesByName[note->getName()] = note;
        notesByName[note->getFlatName()] = note;
        notesByName[note->getSharpName()] = note;
        notesByUuid[note->getUuid()] = note;
        notesByPitch[note->getPitch()] = note;
    }

    // Kept out of the list and the maps, so code that walks the twelve notes does not meet it.
    restNote = std::make_shared<Note> (-1, false, juce::String(), juce::String(), juce::String(),
                                       juce::Uuid ("cb717a24bd0f4c20bbddaabf81e8be24"));
}

std::shared_ptr<Note> NotesData::getNoteFromName (const juce::String& name) const
{
    return Utilities::safeGetFromMapPtr (notesByName, name, true);
}

std::shared_ptr<Note> NotesData::getNoteFromPitch (int pitch) const
{
    return Utilities::safeGetFromMapPtr (notesByPitch, pitch, true);
}

std::shared_ptr<Note> NotesData::getNoteFromUuid (const juce::Uuid& uuid) const
{
    return Utilities::safeGetFromMapPtr (notesByUuid, uuid, true);
}

int NotesData::getOctaveDiffFromPitchDiff (int semitones) const
{
    // Division truncates towards zero, so a negative remainder needs one more octave down: -1
    // gives 0, then -1, while -12 divides evenly and stays -1.
    const auto octaves = semitones / 12;
    return semitones % 12 < 0 ? octaves - 1 : octaves;
}
} // namespace Tonvia::MusicTheory
