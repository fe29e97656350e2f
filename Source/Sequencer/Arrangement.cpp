/*
 * Keeps a timeline's clip table and track list and routes edits to them through undoable actions.
 * The create, copy and delete calls build or look up an object, wrap it in an action and hand it
 * to performAction; primitives such as addClip and removeTrack then change the container and
 * notify observers. Objects are shared with the actions, so a removed clip or track survives for
 * undo. Compound edits stay one undo step by holding a scoped transaction or passing
 * withoutNewTransaction. Loading calls the primitives directly and records no action for the clips
 * and tracks it inserts.
 */
#include "Sequencer/Arrangement.h"

#include "MusicTheory/Chord.h"
#include "Sequencer/Actions/ArrangementActions.h"
#include "Sequencer/Project.h"
#include "Sequencer/SortedKeys.h"
#include "Sequencer/Transforms/MasterTransform.h"

#include <algorithm>

namespace Tonvia::Sequencer
{
namespace
{
constexpr ActionContext loadContext { false, false, true, true };
} // namespace

Arrangement::Arrangement (Project& owner, unsigned int uid, UndoManager& manager, const Args& args, const ActionContext&)
    : UidOwner<unsigned int> (uid), Undoable (manager), properties (manager), project (owner), liveProject (&owner), propertiesObserver (*this, properties)
{
    properties.set ("name", args.name, InvisibleAction);
    properties.set ("identifier", args.identifier, InvisibleAction);
    properties.set ("serialize", args.serialize, InvisibleAction);
    properties.set ("applyMotionGlobalTransform", args.applyMotionGlobalTransform, InvisibleAction);
}

Arrangement::~Arrangement()
{
    // Clips are shared and can outlive the arrangement, so those still in the table must stop
    // pointing at it. The cast picks the Clip::Observer base, since the class derives from
    // Properties::Observer as well.
    for (const auto& [uid, clip] : clips)
        clip->removeObserver (static_cast<Clip::Observer*> (this));
}

unsigned int Arrangement::createClip (const Clip::Args& clipArgs, const NoteSequence::Args& sequenceArgs, const ActionContext& context)
{
    const auto uid = UidOwner<unsigned int>::takeNextUid (nextClipUid);
    auto clip = std::make_shared<Clip> (uid, *this, undoManager, clipArgs);
    // The content goes in before the action runs, so the clip already has its note sequence when
    // it reaches the table and observers hear of it.
    clip->emplaceContent (undoManager, sequenceArgs);
    performAction (std::make_unique<ArrangementAddClipAction> (*this, clip, context), "Arrangement::createClip");
    return uid;
}

unsigned int Arrangement::createNoteSequenceClip (const std::string& name, bool isChordClip, const ActionContext& context)
{
    return createClip ({ 1, name }, { false, isChordClip }, context);
}

unsigned int Arrangement::createNoteSequenceClip (const std::shared_ptr<MusicTheory::Chord>& chord, const ActionContext& context)
{
    // The chord is dereferenced at once, so it must not be null.
    const auto uid = createClip ({ 1, chord->getName (false).toStdString() }, { false, true }, context);
    // The clip is in the table by now, so the lookup succeeds. Setting the chord without a new
    // transaction lets one undo take back both the clip and its chord.
    getClip (uid)->getNoteSequence()->setChord (chord, withoutNewTransaction (context));
    return uid;
}

std::shared_ptr<Clip> Arrangement::getClip (unsigned int uid) const
{
    return Utilities::safeGetFromMapPtr (clips, uid);
}

unsigned int Arrangement::getClipTrack (unsigned int clipUid) const
{
    for (const auto& track : tracks)
        if (track->hasClip (clipUid))
            return track->getUid();

    return InvalidUid;
}

void Arrangement::deleteClip (unsigned int uid, const ActionContext& context)
{
    const UndoManager::ScopedTransaction transaction (undoManager, "Arrangement::deleteClip");
    const auto clip = getClip (uid);

    if (clip == nullptr)
        return;

    // Loops over a copy of the list, so a change to the tracks during detaching cannot invalidate
    // the iterator or free the track in hand.
    for (const auto& track : std::list<std::shared_ptr<Track>> (tracks))
        if (track->hasClip (uid))
            track->detachClip (uid, context);

    if (const auto& sequence = clip->getNoteSequence())
        sequence->detachAllTransforms (context, true);

    // Removal from the table comes last, so undo, which runs backwards, restores the clip first
    // and then its transforms and placements.
    performAction (std::make_unique<ArrangementRemoveClipAction> (*this, clip, withoutNewTransaction (context)), "Arrangement::deleteClip");
}

unsigned int Arrangement::copyClip (const std::shared_ptr<Clip>& source, const ActionContext& context, bool skipTransforms)
{
    // Refusing before createClip means a failed copy takes no uid and records no action.
    if (source == nullptr || source->getType() != 1 || source->getNoteSequence() == nullptr)
        return InvalidUid;

    const auto& sourceSequence = *source->getNoteSequence();
    const auto detached = sourceSequence.properties.getOrDefault ("detached", false);
    const auto isChord = sourceSequence.properties.getOrDefault ("isChord", false);
    const auto uid = createClip ({ source->getType(), source->properties.getOrDefault ("name", std::string {}) }, { detached, isChord }, context);
    const auto copy = getClip (uid);
    auto& copySequence = *copy->getNoteSequence();
    // Only createClip sees the caller's context; every later step uses this one and so joins the
    // transaction that createClip ran in.
    const auto inner = withoutNewTransaction (context);

    const auto cloneTransforms = [&] (bool includeGlobal)
    {
        for (const auto& transform : sourceSequence.getTransformsWithOwnership())
        {
            if (transform->getType() == typeid (MasterTransform))
                continue;

            if (! includeGlobal && transform->properties.getOrDefault ("global", false))
                continue;

            // A transform that cannot be cloned yields InvalidUid and is left out, while the rest
            // of the copy goes on.
            if (const auto cloneUid = transform->clone (inner); cloneUid != InvalidUid)
                copySequence.attachTransform (cloneUid, inner);
        }
    };

    // The source kind decides what is copied, and skipTransforms matters only in the last case.
    // Take a source with one master, one global and one ordinary transform: a chord clip passes on
    // its chord and the ordinary one, a detached clip only its notes, and any other clip the
    // global and the ordinary one, or nothing when skipTransforms is set.
    if (isChord)
    {
        if (const auto chord = sourceSequence.getChord())
            copySequence.setChord (*chord, inner);

        cloneTransforms (false);
    }
    else if (detached)
    {
        copySequence.copySelection (sourceSequence.getModelNotes (sourceSequence.getNotes()), inner);
    }
    else if (! skipTransforms)
    {
        cloneTransforms (true);
    }

    // The copy has been in the table since createClip, so addClip keeps the existing entry. With a
    // notifying context, onClipCreated goes out again, now that the content has been filled in.
    performAction (std::make_unique<ArrangementAddClipAction> (*this, copy, inner), "Arrangement::copyClip");
    return uid;
}

void Arrangement::addClip (const ActionContext& context, const std::shared_ptr<Clip>& clip)
{
    const auto uid = clip->getUid();

    // Observing only on a real insertion keeps a clip that is added twice from being registered
    // twice. The notification below does not depend on the insertion.
    if (clips.try_emplace (uid, clip).second)
        clip->addObserver (static_cast<Clip::Observer*> (this));

    if (context.notify)
        notify<Observer> ([this, uid] (Observer* observer) { observer->onClipCreated (*this, uid); });
}

void Arrangement::removeClip (const ActionContext& context, const std::shared_ptr<Clip>& clip)
{
    const auto uid = clip->getUid();

    // The lookup goes by uid and observation ends on the stored clip, which may not be the
    // argument if the uid was already taken when that one was added. An unknown uid changes
    // nothing in the table, yet a notifying context still reports the deletion.
    if (const auto entry = clips.find (uid); entry != clips.end())
    {
        entry->second->removeObserver (static_cast<Clip::Observer*> (this));
        clips.erase (entry);
    }

    if (context.notify)
        notify<Observer> ([this, uid] (Observer* observer) { observer->onClipDeleted (*this, uid); });
}

void Arrangement::refresh()
{
    const auto refreshClip = [] (const Clip& clip)
    {
        if (const auto& sequence = clip.getNoteSequence())
        {
            sequence->update();
            sequence->updateChord();
        }
    };

    // The master clips first: the other clips take their slave chords while deriving.
    const auto master = getMasterTrack();

    if (master != nullptr)
        for (const auto uid : master->getClips())
            if (const auto clip = getClip (uid))
                refreshClip (*clip);

    // The hasClip test keeps the master's clips from being derived twice. Without a master track
    // every clip is handled here, in the unspecified order of the map.
    for (const auto& [uid, clip] : clips)
        if (master == nullptr || ! master->hasClip (uid))
            refreshClip (*clip);
}

bool Arrangement::refusesMasterTrack (const Track::Args& args) const
{
    return args.isMaster && getMasterTrack() != nullptr;
}

std::shared_ptr<Track> Arrangement::makeTrack (const Track::Args& args, const ActionContext& context)
{
    const auto uid = UidOwner<unsigned int>::takeNextUid (nextTrackUid);
    return std::make_shared<Track> (uid, *this, undoManager, args, context);
}

unsigned int Arrangement::createTrackAfter (const Track::Args& args, unsigned int afterUid, const ActionContext& context)
{
    // Checked before makeTrack, so a refused master track uses up no uid.
    if (refusesMasterTrack (args))
        return InvalidUid;

    const auto track = makeTrack (args, context);
    performAction (std::make_unique<ArrangementAddTrackAction> (*this, track, afterUid, context), "Arrangement::createTrackAfter");
    return track->getUid();
}

unsigned int Arrangement::createTrackAtBegin (const Track::Args& args, const ActionContext& context)
{
    if (refusesMasterTrack (args))
        return InvalidUid;

    const auto track = makeTrack (args, context);
    performAction (std::make_unique<ArrangementAddTrackAtBeginAction> (*this, track, context), "Arrangement::createTrackAtBegin");
    return track->getUid();
}

unsigned int Arrangement::createTrackAtEnd (const Track::Args& args, const ActionContext& context)
{
    // No track in the list should carry InvalidUid, so addTrackAfter finds no match and appends.
    return createTrackAfter (args, InvalidUid, context);
}

void Arrangement::addTrackAfter (const ActionContext& context, unsigned int afterUid, const std::shared_ptr<Track>& track)
{
    // Duplicates are recognised by pointer, not by uid, and unlike in addClip they return before
    // any notification.
    if (std::find (tracks.begin(), tracks.end(), track) != tracks.end())
        return;

    // With tracks 1, 2, 3, afterUid 1 inserts between 1 and 2, while 3 or an unknown 9 appends.
    // The test for end() is needed because advancing past it is undefined.
    auto position = std::find_if (tracks.begin(), tracks.end(), [afterUid] (const auto& other) { return other->getUid() == afterUid; });
    tracks.insert (position == tracks.end() ? position : std::next (position), track);

    if (context.notify)
        notify<Observer> ([this, &track] (Observer* observer) { observer->onTrackCreated (*this, track->getUid()); });
}

void Arrangement::addTrackToBegin (const ActionContext& context, const std::shared_ptr<Track>& track)
{
    if (std::find (tracks.begin(), tracks.end(), track) != tracks.end())
        return;

    tracks.push_front (track);

    if (context.notify)
        notify<Observer> ([this, &track] (Observer* observer) { observer->onTrackCreated (*this, track->getUid()); });
}

void Arrangement::removeTrack (const ActionContext& context, const std::shared_ptr<Track>& track)
{
    const auto entry = std::find (tracks.begin(), tracks.end(), track);

    if (entry == tracks.end())
        return;

    // The track argument is read again after this erase, so callers must pass a pointer of their
    // own and not a reference to the list's element.
    tracks.erase (entry);

    if (context.notify)
        notify<Observer> ([this, &track] (Observer* observer) { observer->onTrackDeleted (*this, track->getUid()); });
}

void Arrangement::deleteTrack (unsigned int uid, const ActionContext& context)
{
    const UndoManager::ScopedTransaction transaction (undoManager, "Arrangement::deleteTrack");
    const auto track = getTrack (uid);

    if (track == nullptr)
        return;

    // deleteClip erases from the table, so the loop needs a copy of it. Clips go while the track
    // is still listed, because deleteClip detaches them by walking the track list; a clip that
    // also sits on other tracks leaves those too.
    for (const auto& [clipUid, clip] : decltype (clips) (clips))
        if (track->hasClip (clipUid))
            deleteClip (clipUid, context);

    performAction (std::make_unique<ArrangementRemoveTrackAction> (*this, track, context), "Arrangement::deleteTrack");
}

std::shared_ptr<Track> Arrangement::getTrack (unsigned int uid) const
{
    const auto entry = std::find_if (tracks.begin(), tracks.end(), [uid] (const auto& track) { return track->getUid() == uid; });
    return entry != tracks.end() ? *entry : nullptr;
}

unsigned int Arrangement::getTrackBefore (unsigned int uid) const
{
    const auto entry = std::find_if (tracks.begin(), tracks.end(), [uid] (const auto& track) { return track->getUid() == uid; });
    return entry == tracks.end() || entry == tracks.begin() ? InvalidUid : (*std::prev (entry))->getUid();
}

std::shared_ptr<Track> Arrangement::getMasterTrack() const
{
    const auto entry = std::find_if (tracks.begin(), tracks.end(), [] (const auto& track) { return track->properties.getOrDefault ("isMaster", false); });
    return entry != tracks.end() ? *entry : nullptr;
}

std::vector<std::shared_ptr<Track>> Arrangement::getSlaveTracks() const
{
    std::vector<std::shared_ptr<Track>> slaves;
    std::copy_if (tracks.begin(), tracks.end(), std::back_inserter (slaves), [] (const auto& track) { return ! track->properties.getOrDefault ("isMaster", false); });
    return slaves;
}

bool Arrangement::shouldSerialize() const
{
    return properties.getOrDefault ("serialize", true);
}

bool Arrangement::shouldApplyGlobalMotionTransform() const
{
    return properties.getOrDefault ("applyMotionGlobalTransform", true);
}

std::string Arrangement::getIdentifier() const
{
    return properties.getOrDefault ("identifier", std::string {});
}

SerializedData Arrangement::serialize() const
{
    std::vector<SerializedData> clipTrees;
    clipTrees.reserve (clips.size());

    // The unordered map has no stable order, so sorting by uid keeps the saved clip order the same
    // for the same content.
    for (const auto* entry : getSortedEntries (clips))
        clipTrees.push_back (entry->second->serialize());

    std::vector<SerializedData> trackTrees;
    trackTrees.reserve (tracks.size());

    for (const auto& track : tracks)
        trackTrees.push_back (track->serialize());

    SerializedData data;
    data.set ("uid", getUid());
    data.set ("properties", properties.serialize());
    data.set ("clips", std::move (clipTrees));
    data.set ("tracks", std::move (trackTrees));
    return data;
}

void Arrangement::clearContent()
{
    // Must come before the clear: clips still held elsewhere, for instance by an action, would
    // otherwise go on observing an arrangement that no longer lists them. The uid counters are
    // left as they are.
    for (const auto& [uid, clip] : clips)
        clip->removeObserver (static_cast<Clip::Observer*> (this));

    clips.clear();
    tracks.clear();
}

void Arrangement::deserialize (const SerializedData& data)
{
    setUid (readUid (data));
    clearContent();
    properties.deserialize (data.getOrEmpty<SerializedData> ("properties"));

    for (const auto& tree : data.getOrEmpty<std::vector<SerializedData>> ("clips"))
    {
        // InvalidUid is a placeholder that reading the tree replaces; a clip that still has it
        // afterwards had no usable uid and is skipped.
        auto clip = std::make_shared<Clip> (InvalidUid, *this, undoManager, Clip::Args {});
        clip->deserialize (tree);

        if (clip->getUid() == InvalidUid)
            continue;

        // When two entries share a uid the first one stays, because addClip does not replace a
        // stored clip.
        addClip (loadContext, clip);
        // Moves the counter on so that new clips do not collide with loaded ones; addClip would
        // silently leave a clip with a taken uid out of the table.
        UidOwner<unsigned int>::continueAfter (nextClipUid, clip->getUid());
    }

    for (const auto& tree : data.getOrEmpty<std::vector<SerializedData>> ("tracks"))
    {
        auto track = std::make_shared<Track> (InvalidUid, *this, undoManager, Track::Args {}, InvisibleAction);
        track->deserialize (tree);

        // Repeated uids need an explicit check here, as addTrackAfter compares pointers only and
        // would accept a second track with the same uid.
        if (track->getUid() == InvalidUid || getTrack (track->getUid()) != nullptr)
            continue;

        // InvalidUid matches no listed track, so each one is appended and the saved order is kept.
        addTrackAfter (loadContext, InvalidUid, track);
        UidOwner<unsigned int>::continueAfter (nextTrackUid, track->getUid());
    }

    // Sent once both containers are filled, so observers can look up any loaded clip or track. The
    // note sequences are not refreshed here; that takes a separate call to refresh.
    notify<Observer> ([this] (Observer* observer) { observer->onArrangementLoaded (*this); });
}
} // namespace Tonvia::Sequencer
