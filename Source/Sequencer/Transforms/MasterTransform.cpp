/*
 * Fills a clip with chord notes taken from the master track, stretched over the parts where master
 * clips overlap it. `setUids` names the clip, `attach` looks it up and starts the observers, and
 * their callbacks ask for a new application when something relevant changes; `applyImpl` then
 * rebuilds the notes from the current arrangement. `isOnMasterTrack` splits the work in two: a
 * master clip uses the model notes of the master clips, another clip uses their slave chord notes.
 */
#include "Sequencer/Transforms/MasterTransform.h"

#include "Sequencer/Project.h"

#include <algorithm>

namespace Tonvia::Sequencer
{
MasterTransform::MasterTransform (unsigned int uid, Project& owner, UndoManager& manager, bool serialise)
    : Transform (uid, owner, manager, serialise)
{
    // Until real uids are set, `attach` finds nothing to follow and `applyImpl` reports failure.
    setUids (InvalidUid, InvalidUid, InvalidUid);
}

MasterTransform::~MasterTransform()
{
    // The observers hold a reference back to this object, so they go before the members they read
    // are destroyed.
    stopFollowing();
}

void MasterTransform::setUids (unsigned int arrangementUid, unsigned int trackUid, unsigned int clipUid)
{
    properties.set ("arrangementUid", arrangementUid, InvisibleAction);
    properties.set ("trackUid", trackUid, InvisibleAction);
    properties.set ("clipUid", clipUid, InvisibleAction);
}

void MasterTransform::attach()
{
    // The uids are read from the properties, so they must be set before this call. If the
    // arrangement or either track is not found, it returns without creating an observer.
    const auto arrangement = getProject().getArrangement (properties.getOrDefault ("arrangementUid", InvalidUid));

    if (arrangement == nullptr)
        return;

    const auto track = arrangement->getTrack (properties.getOrDefault ("trackUid", InvalidUid));
    const auto master = arrangement->getMasterTrack();

    if (track == nullptr || master == nullptr)
        return;

    // This must be settled before the track observers are built, because their constructor reads
    // it to choose what to register with.
    isOnMasterTrack = track == master;

    if (isOnMasterTrack)
    {
        const auto clip = arrangement->getClip (properties.getOrDefault ("clipUid", InvalidUid));

        // A master clip's notes are its own source, so a change to its sequence has to trigger a
        // new application.
        if (clip != nullptr && clip->getNoteSequence() != nullptr)
            chordObserver = std::make_unique<ScopedObserver<MasterTransform, NoteSequence>> (*this, *clip->getNoteSequence());
    }
    else
    {
        clipTrackObserver = std::make_unique<TrackObserver> (*this, *track, false);
    }

    masterTrackObserver = std::make_unique<TrackObserver> (*this, *master, true);
}

void MasterTransform::stopFollowing()
{
    clipTrackObserver.reset();
    masterTrackObserver.reset();
    chordObserver.reset();
}

void MasterTransform::detach()
{
    // Clearing the uids makes a later `applyImpl` fail instead of reading a clip this transform no
    // longer belongs to.
    setUids (InvalidUid, InvalidUid, InvalidUid);
    stopFollowing();
    isOnMasterTrack = false;
}

void MasterTransform::onChordChanged (NoteSequence&)
{
    notifyNeedsReapply();
}

MasterTransform::TrackObserver::TrackObserver (MasterTransform& transform, Track& track, bool isMaster)
    : owner (transform), watchesMaster (isMaster)
{
    // A follower's master observer listens to the whole master track, since a clip anywhere on it
    // may come to overlap. In the other cases the observer registers just for the transform's own
    // clip.
    if (watchesMaster && ! owner.isOnMasterTrack)
        trackRegistration.emplace (*this, track);
    else
        clipRegistration.emplace (*this, track.getClipObservers (owner.properties.getOrDefault ("clipUid", InvalidUid)));
}

// A master clip that is placed, moved or resized re-derives itself through its own master
// transform, and that arrives here as onClipChanged; reacting to the placement as well would
// apply every follower twice. A detached master clip has no master transform any more, so
// its followers hear of it directly.
void MasterTransform::TrackObserver::onPlacementChanged (unsigned int clipUid)
{
    if (clipUid == owner.properties.getOrDefault ("clipUid", InvalidUid))
        owner.notifyNeedsReapply();
}

void MasterTransform::TrackObserver::onClipAttached (Track&, unsigned int clipUid)
{
    onPlacementChanged (clipUid);
}

void MasterTransform::TrackObserver::onClipDetached (Track&, unsigned int clipUid)
{
    // A follower reacts to the removal of whichever master clip it was, without testing for
    // overlap; the next application finds out whether anything changed.
    if (clipUid == owner.properties.getOrDefault ("clipUid", InvalidUid) || (watchesMaster && ! owner.isOnMasterTrack))
        owner.notifyNeedsReapply();
}

void MasterTransform::TrackObserver::onClipMoved (Track&, unsigned int clipUid)
{
    onPlacementChanged (clipUid);
}

void MasterTransform::TrackObserver::onClipResized (Track&, unsigned int clipUid)
{
    onPlacementChanged (clipUid);
}

void MasterTransform::TrackObserver::onClipChanged (Track&, unsigned int)
{
    // The clip's uid is not compared, as a change in a master clip can alter the chords of a
    // follower placed elsewhere in the arrangement.
    if (watchesMaster && ! owner.isOnMasterTrack)
        owner.notifyNeedsReapply();
}

bool MasterTransform::applyImpl (std::vector<TransformedNote>& notes) const
{
    // A follower takes its notes from the master track alone, so a list that already holds notes
    // is refused and left unchanged.
    if (! notes.empty() && ! isOnMasterTrack)
        return false;

    const auto arrangement = getProject().getArrangement (properties.getOrDefault ("arrangementUid", InvalidUid));
    const auto clipUid = properties.getOrDefault ("clipUid", InvalidUid);
    const auto trackUid = properties.getOrDefault ("trackUid", InvalidUid);

    if (arrangement == nullptr || clipUid == InvalidUid || trackUid == InvalidUid)
        return false;

    const auto master = arrangement->getMasterTrack();
    const auto track = arrangement->getTrack (trackUid);

    if (master == nullptr || track == nullptr)
        return false;

    const auto clipStart = track->getClipStart (clipUid);
    // The maximum turns a negative length into an empty range, so the end does not fall before the
    // start.
    const auto clipEnd = std::max (clipStart + track->getClipLength (clipUid), clipStart);
    auto emptied = false;

    // Only the master clips that meet the clip can overlap it; they come in the master track's order.
    for (const auto masterClipUid : master->getClipsInInterval (clipStart, clipEnd, 0.0))
    {
        const auto masterStart = master->getClipStart (masterClipUid);
        const auto masterEnd = std::max (masterStart + master->getClipLength (masterClipUid), masterStart);
        const auto overlapStart = std::max (clipStart, masterStart);
        // The inner minimum can lie before `overlapStart` when the clips do not meet; the maximum
        // then makes the overlap 0. A clip from 960 to 4800 and a master clip from 3840 to 7680
        // overlap from 3840 for 960 ticks.
        const auto overlap = std::max (std::min (clipEnd, masterEnd), overlapStart) - overlapStart;

        if (overlap <= 0.0)
            continue;

        // The old notes are cleared once, at the first real overlap, so later master clips add to
        // the list and a master clip without an overlap keeps its notes. This comes before the
        // sequence check, so an overlapping clip without a sequence clears them too.
        if (isOnMasterTrack && ! std::exchange (emptied, true))
            notes.clear();

        const auto masterClip = arrangement->getClip (masterClipUid);

        if (masterClip == nullptr || masterClip->getNoteSequence() == nullptr)
            continue;

        const auto& sequence = *masterClip->getNoteSequence();
        std::vector<TransformedNote> supplied;

        if (isOnMasterTrack)
        {
            const auto modelNotes = sequence.getModelNotes();
            supplied.reserve (modelNotes.size());

            for (const auto& note : modelNotes)
                supplied.emplace_back (*note, false);
        }
        else
            supplied = sequence.getSlaveChordNotes();

        for (auto& note : supplied)
        {
            note.isChord = isOnMasterTrack;
            // The notes' own timing is replaced: they all span the whole overlap, measured from
            // the clip's start. In the example above they start at 2880 and last 960 ticks.
            note.timeStart = overlapStart - clipStart;
            note.timeLength = overlap;
            notes.push_back (std::move (note));
        }
    }

    return true;
}
} // namespace Tonvia::Sequencer
