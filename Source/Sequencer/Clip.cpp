/*
 * Holds a clip's properties and note sequence, passes their changes on to the clip's observers,
 * and exports, saves and copies clips. The clip listens to both parts through scoped observers, so
 * a change in either arrives in a callback here and goes out again through notify. Position and
 * length belong to the track, so export and copying ask the track for them.
 */
#include "Sequencer/Clip.h"

#include "Sequencer/Arrangement.h"
#include "Sequencer/Project.h"

#include <vector>

namespace Tonvia::Sequencer
{
Clip::Clip (unsigned int uid, Arrangement& owner, UndoManager& undoManager, const Args& args)
    : UidOwner<unsigned int> (uid), properties (undoManager), arrangement (owner), liveArrangement (&owner), contentType (args.contentType), propertiesObserver (*this, properties)
{
    properties.set ("name", args.name, InvisibleAction);
}

Clip::~Clip()
{
    // The observer lets go first, while the sequence surely exists; another holder may keep the
    // sequence alive after the clip.
    contentObserver.reset();
    noteSequence.reset();
}

Arrangement* Clip::getLiveArrangement() const noexcept
{
    // The undo history may keep an arrangement alive after the project let go of it.
    if (liveArrangement == nullptr || liveArrangement->getLiveProject() == nullptr)
        return nullptr;

    const auto& arrangements = liveArrangement->getLiveProject()->getArrangements();
    // The uid alone is not enough: another arrangement object may stand in the map under the same
    // uid, so the pointers are compared too.
    const auto entry = arrangements.find (liveArrangement->getUid());
    return entry != arrangements.end() && entry->second.get() == liveArrangement.get() ? liveArrangement.get() : nullptr;
}

void Clip::replaceNoteSequence (std::shared_ptr<NoteSequence> sequence)
{
    // Detach from the old sequence before the assignment may free it. The new sequence must not be
    // null, because the observer is attached to it by reference.
    contentObserver.reset();
    noteSequence = std::move (sequence);
    contentObserver.emplace (*this, *noteSequence);
}

void Clip::emplaceContent (UndoManager& undoManager, const NoteSequence::Args& args)
{
    if (contentType == 1)
        replaceNoteSequence (std::make_shared<NoteSequence> (arrangement, undoManager, args));
}

void Clip::onPropertyChanged (const Properties&, const std::string& key, const std::any& value, const std::optional<std::any>& oldValue)
{
    notify<Observer> ([&] (Observer* observer) { observer->onPropertyChanged (*this, key, value, oldValue); });

    if (key == "clipMute")
        notify<Observer> ([this] (Observer* observer) { observer->onClipContentChanged (*this); });
}

void Clip::onNoteSequenceChanged (NoteSequence&)
{
    notify<Observer> ([this] (Observer* observer) { observer->onClipContentChanged (*this); });
}

void Clip::exportMidiMessages (juce::MidiMessageSequence& sequence, float velocity) const
{
    if (contentType != 1 || noteSequence == nullptr || noteSequence->getNotes().empty())
        return;

    // A clip that lies on no track has no length to cut at, so it exports nothing.
    const auto track = arrangement.getTrack (arrangement.getClipTrack (getUid()));

    if (track == nullptr)
        return;

    const auto length = track->getClipLength (getUid());
    noteSequence->exportMidiMessages (sequence, length, false, velocity);
    trimMidiSequence (sequence, length);
    sequence.updateMatchedPairs();
}

SerializedData Clip::serialize() const
{
    SerializedData data;
    data.set ("uid", getUid());
    data.set ("properties", properties.serialize());
    data.set ("clipContentType", std::string ("noteSequence"));

    if (contentType == 1 && noteSequence != nullptr)
        data.set ("clipContent", noteSequence->serialize());

    return data;
}

void Clip::deserialize (const SerializedData& data)
{
    setUid (readUid (data));
    properties.deserialize (data.getOrEmpty<SerializedData> ("properties"));

    // Uid and properties are already taken over here; any content the clip had stays as it was.
    if (data.getOrDefault ("clipContentType", std::string {}) != "noteSequence")
        return;

    contentType = 1;
    // The sequence is filled before the clip observes it, so loading its notes does not reach the
    // clip's observers as content changes.
    auto sequence = std::make_shared<NoteSequence> (arrangement, arrangement.getUndoManager(), NoteSequence::Args {});
    sequence->deserialize (data.getOrEmpty<SerializedData> ("clipContent"));
    replaceNoteSequence (std::move (sequence));
}

// With length 4, a note from 3 to 5 ends at 4, while a note from 4 to 5 is removed whole. Events
// other than notes keep their place, even past the length.
void trimMidiSequence (juce::MidiMessageSequence& sequence, double length)
{
    // The loop reads noteOffObject and deleteEvent removes the matching note-off, so the pairs
    // must be known first.
    sequence.updateMatchedPairs();
    std::vector<int> removed;

    for (int i = 0; i < sequence.getNumEvents(); ++i)
    {
        auto* event = sequence.getEventPointer (i);

        if (! event->message.isNoteOn())
            continue;

        if (event->message.getTimeStamp() >= length)
            removed.push_back (i);
        else if (event->noteOffObject != nullptr && event->noteOffObject->message.getTimeStamp() >= length)
            event->noteOffObject->message.setTimeStamp (length);
    }

    // Deleting from the back keeps the remaining indices valid, since a matched note-off lies
    // behind its note-on.
    for (auto index = removed.rbegin(); index != removed.rend(); ++index)
        sequence.deleteEvent (*index, true);

    // Note-offs pulled back to the length may now stand behind later events, so time order is
    // restored.
    sequence.sort();
    sequence.updateMatchedPairs();
}

void copyClipsAtEndOfTrack (const std::vector<std::shared_ptr<Clip>>& clips, Track& target)
{
    constexpr ActionContext userEdit { true, true, true, true };
    auto& targetArrangement = target.getArrangement();

    for (const auto& clip : clips)
    {
        const auto copyUid = targetArrangement.copyClip (clip, userEdit, false);
        auto& sourceArrangement = clip->getArrangement();
        const auto sourceTrack = sourceArrangement.getTrack (sourceArrangement.getClipTrack (clip->getUid()));
        const auto length = sourceTrack != nullptr ? sourceTrack->getClipLength (clip->getUid()) : 0.0;

        // Copies made before this one stay on the target track.
        if (copyUid == InvalidUid)
            return;

        // Asked again for each clip, so that each copy lands behind the previous one: after a last
        // clip at 8 with length 4, copies of lengths 2 and 3 start at 12 and 14.
        const auto placed = target.getClips();
        const auto position = placed.empty() ? 0.0 : target.getClipStart (placed.back()) + target.getClipLength (placed.back());
        target.attachClip (copyUid, position, length, userEdit);
    }
}
} // namespace Tonvia::Sequencer
