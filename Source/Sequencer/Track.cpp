/*
 * Keeps where each clip lies on a track, and changes the clip's transform chain as the clip comes
 * and goes. The editing calls wrap each change in an undoable action, while addClip, removeClip,
 * moveClip and resizeClip change the state directly and then notify. Placements live in clipMetas
 * and again in timeIndex, so both must change together, which storePlacement and erasePlacement
 * see to. Placing a clip stores its placement, equips its note sequence and starts observing it;
 * removal stops observing first, then undoes the rest. Interval edits move existing clips out of
 * the way before new ones are placed.
 */
#include "Sequencer/Track.h"

#include "Sequencer/Actions/TrackActions.h"
#include "Sequencer/Arrangement.h"
#include "Sequencer/Project.h"
#include "Sequencer/SortedKeys.h"
#include "Sequencer/Transforms/Humanize.h"
#include "Sequencer/Transforms/MasterTransform.h"
#include "Sequencer/Transforms/Modifiers/Octaves.h"
#include "Sequencer/Transforms/Modifiers/Semitones.h"
#include "Sequencer/Transforms/Modifiers/ChordDensity.h"
#include "Sequencer/Transforms/Modifiers/Inversion.h"
#include "Sequencer/Transforms/Modifiers/Pitch.h"
#include "Sequencer/Transforms/Voicing/VoicingTransform.h"
#include "Sequencer/Transforms/Modifiers/Velocity.h"
#include "Sequencer/Transforms/TransformFactory.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <unordered_set>

namespace Tonvia::Sequencer
{
namespace
{
// The second and third flags are notify and update, on in both contexts; followContext turns the
// first and last off, for changes that come along with another action.
constexpr ActionContext userContext { true, true, true, true };
constexpr ActionContext followContext { false, true, true, false };

// Equipping a clip makes at most its master transform and one of each kind it attaches.
constexpr size_t mostTransformsMade = 7;

double roundToGrid (double value, double grid)
{
    // A grid of 0.0 means no rounding and also keeps the division from running. Halves round away
    // from zero: 30 on a grid of 60 gives 60.
    return grid == 0.0 ? value : std::round (value / grid) * grid;
}

// With every value rounded to the grid: the placement lies within the interval or covers one of its ends.
bool meetsInterval (const TimeInterval& placement, double start, double end, double grid)
{
    // The end is rounded from the rounded start, so with a grid of 1 a clip at 0.4 of length 1.2
    // spans 0 to 1, although its true end is 1.6. Clips that only touch do not meet: for 4 to 8, a
    // clip from 0 to 4 fails all three tests, while one from 4 to 12 passes the last.
    const auto s = roundToGrid (start, grid);
    const auto e = roundToGrid (end, grid);
    const auto cs = roundToGrid (placement.timeStart, grid);
    const auto ce = roundToGrid (cs + placement.timeLength, grid);

    return (cs >= s && ce <= e) || (s > cs && s < ce) || (e > cs && e < ce);
}

bool nearlyEqual (double a, double b)
{
    // Subtracting two equal infinities gives NaN, which would compare as different, so non-finite
    // values are compared directly. NaN equals nothing here.
    if (! std::isfinite (a) || ! std::isfinite (b))
        return a == b;

    const auto difference = std::abs (a - b);
    // The tolerance grows with the larger operand; the first test covers values so close to zero
    // that a relative tolerance would vanish.
    return difference <= std::numeric_limits<double>::min()
           || difference <= std::max (std::abs (a), std::abs (b)) * std::numeric_limits<double>::epsilon();
}

// Entries of a selection in ascending start order.
std::vector<std::pair<unsigned int, std::pair<double, double>>> sortedByStart (const Track::Selection& selection)
{
    // Copied out of the selection so that it can be sorted by start; entries with the same start
    // keep the selection's own order.
    std::vector<std::pair<unsigned int, std::pair<double, double>>> entries (selection.begin(), selection.end());
    std::stable_sort (entries.begin(), entries.end(), [] (const auto& a, const auto& b) { return a.second.first < b.second.first; });
    return entries;
}

// Ties a master transform of the project to the clip and puts it at the front of the chain.
void tieMasterTransform (Project& project, unsigned int uid, unsigned int arrangementUid, unsigned int trackUid, unsigned int clipUid, NoteSequence& sequence)
{
    // The uid must name a living MasterTransform of this project, because the pointer is used
    // without a test. The three uids are set before attach(), so the transform already knows its
    // place when it attaches.
    const auto master = project.getTransform<MasterTransform> (uid).lock();

    master->properties.set ("arrangementUid", arrangementUid, InvisibleAction);
    master->properties.set ("trackUid", trackUid, InvisibleAction);
    master->properties.set ("clipUid", clipUid, InvisibleAction);
    master->attach();
    sequence.attachTransformToBegin (uid, followContext);
}
} // namespace

// Creates and attaches a T unless the chain holds a live one (global ones included unless
// skipped).
template <class T>
void Track::attachIfMissing (NoteSequence& sequence, bool serialise, const ActionContext& context, bool skipGlobal)
{
    // An expired result means that the chain has no such transform, so equipping a clip a second
    // time does not double one.
    if (sequence.getTransformOfType (typeid (T), skipGlobal).expired())
        sequence.attachTransform (makeTransform<T> (serialise, context), context);
}

// A placement redone finds the same state as the first time, so its transforms are asked for
// in the same order and come back one by one.
template <class T>
unsigned int Track::makeTransform (bool serialise, const ActionContext& context)
{
    auto& project = getProject();

    // On a first placement `made` is empty, so each call creates a transform, appends it and
    // advances madeUsed to the new size. On a redo madeUsed starts at 0 again and walks the filled
    // list, putting the same objects back under their old uids. Changing the order of the
    // makeTransform calls in equipNoteSequence changes this sequence too.
    if (placing != nullptr && madeUsed < placing->made.size())
    {
        const auto& transform = placing->made[madeUsed++];
        jassert (transform->getType() == typeid (T));
        project.addTransform (context, transform);
        return transform->getUid();
    }

    const auto uid = project.createTransform<T> (serialise, context);

    if (placing != nullptr)
    {
        // The record shares ownership, so the transform outlives its removal from the project and
        // can be added again by a redo.
        placing->made.push_back (project.getTransform (uid).lock());
        ++madeUsed;
    }

    return uid;
}

SerializedData Track::ClipMeta::serialize() const
{
    SerializedData data;
    data.set ("timeInterval", timeInterval.serialize());
    return data;
}

void Track::ClipMeta::deserialize (const SerializedData& data)
{
    // A missing subtree reads as an empty one, which sets both start and length to 0.0.
    timeInterval.deserialize (data.getOrEmpty<SerializedData> ("timeInterval"));
}

Track::Track (unsigned int uid, Arrangement& owner, UndoManager& manager, const Args& args, const ActionContext& context)
    : UidOwner<unsigned int> (uid), Undoable (owner.getUndoManager()), properties (manager), arrangement (owner), liveArrangement (&owner)
{
    properties.set ("isMaster", args.isMaster, context);
    properties.set ("name", args.name, context);
    properties.set ("detached", args.detached, context);
}

Track::~Track()
{
    // Clips are held weakly and may be gone already. Those still alive must drop their pointer to
    // this track before it is destroyed.
    for (const auto& [clipUid, clip] : observedClips)
        if (const auto observed = clip.lock())
            observed->removeObserver (static_cast<Clip::Observer*> (this));
}

bool Track::isLive() const noexcept
{
    // `arrangement` is a reference and cannot tell whether its target may still be used; the
    // separate pointer can be null, and addClip and removeClip ask here before they look up a
    // clip.
    return liveArrangement != nullptr && liveArrangement->getLiveProject() != nullptr;
}

void Track::observeClip (const std::shared_ptr<Clip>& clip)
{
    // Registers only when the uid is new to the map, so a clip placed or loaded twice still
    // reports each change once.
    if (observedClips.try_emplace (clip->getUid(), clip).second)
        clip->addObserver (static_cast<Clip::Observer*> (this));
}

void Track::stopObservingClip (unsigned int clipUid)
{
    if (const auto entry = observedClips.find (clipUid); entry != observedClips.end())
    {
        if (const auto observed = entry->second.lock())
            observed->removeObserver (static_cast<Clip::Observer*> (this));

        observedClips.erase (entry);
    }
}

Track::ClipObservers& Track::getClipObservers (unsigned int clipUid)
{
    // The lookup inserts a null pointer for an unknown clip, which is then filled, so callers get
    // a usable object even for a clip that is not on the track.
    auto& entry = clipObservers[clipUid];

    if (entry == nullptr)
        entry = std::make_unique<ClipObservers>();

    return *entry;
}

Project& Track::getProject() const
{
    return arrangement.getProject();
}

void Track::attachClip (unsigned int clipUid, double start, double length, const ActionContext& context)
{
    performAction (std::make_unique<TrackAddClipAction> (*this, clipUid, start, length, context), "Track::attachClip");
}

void Track::detachClip (unsigned int clipUid, const ActionContext& context)
{
    // An action for a clip that is not here would put a ghost placement back on undo.
    if (hasClip (clipUid))
        performAction (std::make_unique<TrackRemoveClipAction> (*this, clipUid, context), "Track::detachClip");
}

void Track::setClipStart (unsigned int clipUid, double start, const ActionContext& context)
{
    // Ignored for a clip that is not on this track, as in detachClip.
    if (hasClip (clipUid))
        performAction (std::make_unique<TrackMoveClipAction> (*this, clipUid, start, context), "Track::setClipStart");
}

void Track::setClipLength (unsigned int clipUid, double length, const ActionContext& context)
{
    if (hasClip (clipUid))
        performAction (std::make_unique<TrackResizeClipAction> (*this, clipUid, length, context), "Track::setClipLength");
}

// Whether a master transform was tied, and so the notes are derived when the equipping ends.
bool Track::equipNoteSequence (unsigned int clipUid, NoteSequence& sequence, const ActionContext& context)
{
    // Each transform is attached only if missing, so a clip that brings its own chain keeps it.
    // The order of the steps also fixes the order in which makeTransform hands transforms back on
    // a redo.
    auto& project = getProject();
    const auto serialise = arrangement.shouldSerialize();
    // Only notify and update follow the caller. What is made here is remembered in the
    // PlacementRecord, when there is one, and taken back by takeBackPlacement.
    const ActionContext inner { false, context.notify, context.update, false };

    if (properties.getOrDefault ("detached", false))
        sequence.setDetached (true, InvisibleAction);

    // Attached unrecorded, the transforms are sorted into the chain once.
    const NoteSequence::ScopedChainAssembly assembly (sequence);
    // Asked before the chain changes: once a master transform is tied, the same question answers
    // false.
    const auto tiesMaster = shouldAttachMasterTransform (arrangement, getUid(), clipUid);

    if (tiesMaster)
        tieMasterTransform (project, makeTransform<MasterTransform> (serialise, followContext), arrangement.getUid(), getUid(), clipUid, sequence);

    attachIfMissing<Transforms::Modifiers::Inversion> (sequence, serialise, inner);

    if (isMaster())
    {
        // Global transforms go in first, so that the checks after this count them as present and
        // do not add a second one of the same kind.
        sequence.attachGlobalTransforms (inner);
        attachIfMissing<Transforms::Modifiers::Semitones> (sequence, serialise, inner);
        attachIfMissing<Transforms::Modifiers::Octaves> (sequence, serialise, inner);
        attachIfMissing<Transforms::Modifiers::ChordDensity> (sequence, serialise, inner);
        // A master clip voices its chords itself even when the global voicing is attached.
        attachIfMissing<Voicing::Transform> (sequence, serialise, inner, true);
    }
    else if (! sequence.properties.getOrDefault ("detached", false))
    {
        // The branch asks the sequence and not the track, so a sequence already marked as detached
        // gets none of these four, whichever track it lands on.
        attachIfMissing<Transforms::Modifiers::Pitch> (sequence, serialise, inner);
        attachIfMissing<Transforms::Modifiers::Octaves> (sequence, serialise, inner);
        attachIfMissing<Voicing::Transform> (sequence, serialise, inner);
        attachIfMissing<Humanize::Transform> (sequence, serialise, inner);
    }

    attachIfMissing<Transforms::Modifiers::Velocity> (sequence, serialise, inner);
    return tiesMaster;
}

void Track::addClip (const ActionContext& context, unsigned int clipUid, double start, double length, PlacementRecord* record)
{
    // A track that is no longer live does not touch its arrangement; it then finds no clip and the
    // call does nothing.
    const auto clip = isLive() ? arrangement.getClip (clipUid) : nullptr;

    if (clip == nullptr)
        return;

    // Stored before the chain is built, because the notes derived when the batch below ends depend
    // on the placement.
    storePlacement (clipUid, start, length);
    auto tiedMaster = false;

    if (const auto& sequence = clip->getNoteSequence())
    {
        // A snapshot of the uids before equipping; takeBackPlacement detaches whatever is not in
        // it.
        if (record != nullptr)
            record->chainBefore.assign (sequence->getTransforms().begin(), sequence->getTransforms().end());

        // Each transform attached would derive the notes again; they are derived once at the end.
        const NoteSequence::ScopedUpdateBatch batch (*sequence);

        // Seven is reached on either kind of track: the master transform, Inversion and Velocity,
        // plus the four of the master branch or the four of the other.
        if (record != nullptr)
            record->made.reserve (mostTransformsMade);

        // `placing` is set only while equipNoteSequence runs, so makeTransform records into or
        // replays from this placement and no other. The index restarts at 0 so that a redo begins
        // with the first transform made.
        placing = record;
        madeUsed = 0;
        tiedMaster = equipNoteSequence (clipUid, *sequence, context);
        placing = nullptr;
    }

    // Observing starts after the batch has closed, so a newly placed clip does not report its own
    // equipping as a content change.
    observeClip (clip);

    if (! context.notify)
        return;

    // The derivation above saw the placement: the master transform hearing of it only tells.
    std::optional<NoteSequence::ScopedDerivedNotes> derived;

    // Lives until the function returns and so spans the notification below. It is created only
    // when a master transform was tied, which also implies that the clip has a note sequence.
    if (tiedMaster)
        derived.emplace (*clip->getNoteSequence());

    notifyAbout (clipUid, [this, clipUid] (Observer* observer) { observer->onClipAttached (*this, clipUid); });
}

void Track::removeClip (const ActionContext& context, unsigned int clipUid, const PlacementRecord* record)
{
    // Without a live arrangement, a known clip and a placement here, nothing is changed and nobody
    // is notified.
    const auto clip = isLive() ? arrangement.getClip (clipUid) : nullptr;

    if (clip == nullptr || ! hasClip (clipUid))
        return;

    // Stop observing first: the removal of the master transform changes the clip's content,
    // and followers would hear that as a change on top of the detach itself.
    stopObservingClip (clipUid);
    // Runs while the placement is still stored, and before takeBackPlacement, which relies on the
    // master transform being gone from the project.
    removeMasterTransform (getProject(), arrangement.getUid(), getUid(), clipUid);

    // Without a record the clip keeps the other transforms it was given.
    if (record != nullptr && clip->getNoteSequence() != nullptr)
        takeBackPlacement (*clip->getNoteSequence(), *record);

    erasePlacement (clipUid);

    if (context.notify)
        notifyAbout (clipUid, [this, clipUid] (Observer* observer) { observer->onClipDetached (*this, clipUid); });
}

void Track::takeBackPlacement (NoteSequence& sequence, const PlacementRecord& record)
{
    const NoteSequence::ScopedUpdateBatch batch (sequence);
    // A copy, because detaching changes the list being walked. With 5 in chainBefore and 5, 8, 9
    // in the chain now, 8 and 9 are detached and 5 stays.
    const std::vector<unsigned int> chain (sequence.getTransforms().begin(), sequence.getTransforms().end());

    for (const auto uid : chain)
        if (std::find (record.chainBefore.begin(), record.chainBefore.end(), uid) == record.chainBefore.end())
            sequence.detachTransform (uid, followContext);

    auto& project = getProject();

    // The master transform is gone already; the others leave the table as they came.
    for (const auto& transform : record.made)
        if (project.getTransform (transform->getUid()).lock() == transform)
            project.removeTransform (followContext, transform);
}

void Track::moveClip (const ActionContext& context, unsigned int clipUid, double start)
{
    if (! hasClip (clipUid))
        return;

    // Only the start changes; the length is read back from the placement being replaced.
    storePlacement (clipUid, start, getClipLength (clipUid));

    if (context.notify)
        notifyAbout (clipUid, [this, clipUid] (Observer* observer) { observer->onClipMoved (*this, clipUid); });
}

void Track::resizeClip (const ActionContext& context, unsigned int clipUid, double length)
{
    if (! hasClip (clipUid))
        return;

    storePlacement (clipUid, getClipStart (clipUid), length);

    if (context.notify)
        notifyAbout (clipUid, [this, clipUid] (Observer* observer) { observer->onClipResized (*this, clipUid); });
}

void Track::moveClipsBy (const std::vector<unsigned int>& clips, double shift, const ActionContext& context)
{
    // Each clip is moved by its own action, in the order given, so the caller decides which goes
    // first.
    for (const auto clipUid : clips)
        setClipStart (clipUid, getClipStart (clipUid) + shift, context);
}

void Track::moveInterval (double start, double end, double grid, const ActionContext& context)
{
    // With nothing in the interval there is room already and no clip moves. Otherwise the clips
    // starting at or after `start` move together, while one that starts earlier and reaches into
    // the interval stays.
    if (getClipsInInterval (start, end, grid).empty())
        return;

    auto after = getClipsAfterTime (start, grid);

    if (after.empty())
        return;

    std::stable_sort (after.begin(), after.end(), [this] (auto a, auto b) { return getClipStart (a) < getClipStart (b); });
    // The shift is measured from the earliest of these clips, which lands exactly on `end`. For
    // the interval 4 to 8 and clips at 5 and 10, the shift is 3 and they go to 8 and 13.
    moveClipsBy (after, end - getClipStart (after.front()), context);
}

void Track::pushInterval (double start, double end, double grid, const ActionContext&)
{
    // Moves the clips in the interval by its length, together with every clip they would run into.
    // Take 0 to 4 and clips at 2 to 6, 7 to 9 and 20 to 22: the first would end at 10, which
    // reaches the second; that would end at 13, which reaches nothing more. The first two move by
    // 4, the third stays.
    const auto shift = end - start;
    auto pushed = getClipsInInterval (start, end, grid);
    std::unordered_set<unsigned int> reached (pushed.begin(), pushed.end());
    auto reach = end;
    // `reach` is the furthest end any clip found so far will have after the shift, and never less
    // than `end`.
    const auto extendReach = [&] (unsigned int clipUid) { reach = std::max (reach, getClipStart (clipUid) + getClipLength (clipUid) + shift); };
    std::for_each (pushed.begin(), pushed.end(), extendReach);
    auto currentEnd = end;
    auto queriedEnd = end;

    // The clips an interval meets only grow with its end, and the ones an end adds start past the
    // previous end: each round looks at the stretch it adds alone.
    for (;;)
    {
        const auto furthest = std::max (currentEnd, reach);

        // No clip found so far will end beyond the stretch already searched. This also ends the
        // loop at once when the interval was empty.
        if (nearlyEqual (furthest, currentEnd))
            break;

        queriedEnd = furthest;
        auto grew = false;

        for (const auto clipUid : timeIndex.getCandidates (currentEnd, furthest, grid))
        {
            // The index only proposes candidates; a clip counts if it is new and truly meets the
            // whole stretch from `start`.
            if (! reached.contains (clipUid) && meetsInterval (clipMetas.at (clipUid).timeInterval, start, furthest, grid))
            {
                reached.insert (clipUid);
                extendReach (clipUid);
                grew = true;
            }
        }

        if (! grew)
            break;

        currentEnd = furthest;
    }

    // Asked again over the widened stretch, so that the clips come in the order of one query and
    // not in the order the rounds found them.
    if (queriedEnd != end)
        pushed = getClipsInInterval (start, queriedEnd, grid);

    // Latest first, the opposite of moveInterval: with a positive shift, each clip moves into
    // space that the one after it has already left.
    std::stable_sort (pushed.begin(), pushed.end(), [this] (auto a, auto b) { return getClipStart (a) > getClipStart (b); });
    moveClipsBy (pushed, shift, userContext);
}

void Track::insertClip (unsigned int clipUid, double start, double length, bool push, double grid, const ActionContext& context)
{
    // Room is made before the clip is placed, since afterwards the new clip would itself meet the
    // interval and be moved.
    if (push)
        pushInterval (start, start + length, grid, context);
    else
        moveInterval (start, start + length, grid, context);

    performAction (std::make_unique<TrackAddClipAction> (*this, clipUid, start, length, userContext), "Track::attachClip");
}

void Track::placeSelection (const Selection& selection, double at, bool keepSpacing, const ActionContext& context)
{
    // With keepSpacing the gaps between the entries survive, otherwise they are laid end to end.
    // Entries at 0 and 6, each of length 2, placed at 10 go to 10 and 16, or to 10 and 12.
    const auto entries = sortedByStart (selection);
    const auto first = entries.empty() ? 0.0 : entries.front().second.first;
    auto position = at;

    for (const auto& [clipUid, interval] : entries)
    {
        const auto [start, length] = interval;
        const auto placedAt = keepSpacing ? at + (start - first) : position;
        performAction (std::make_unique<TrackAddClipAction> (*this, clipUid, placedAt, length, context), "Track::attachClip");
        position = placedAt + length;
    }
}

void Track::insertClipSelection (const Selection& selection, double at, bool keepSpacing, bool push, double grid, const ActionContext& context)
{
    const auto entries = sortedByStart (selection);
    // The room needed matches what placeSelection will fill: for entries at 0 and 6 of length 2 it
    // is 6 + 2 - 0 = 8 with spacing kept, and 2 + 2 = 4 without.
    double span = 0.0;

    if (! entries.empty() && keepSpacing)
        span = entries.back().second.first + entries.back().second.second - entries.front().second.first;
    else
        for (const auto& entry : entries)
            span += entry.second.second;

    if (push)
        pushInterval (at, at + span, grid, context);
    else
        moveInterval (at, at + span, grid, context);

    placeSelection (selection, at, keepSpacing, context);
}

void Track::replaceClip (unsigned int oldClipUid, unsigned int newClipUid, const ActionContext& context)
{
    // Read before the removal, after which both would come back as 0.0. The new clip takes over
    // the old one's start and length.
    const auto start = getClipStart (oldClipUid);
    const auto length = getClipLength (oldClipUid);
    // The deletion and the new placement use this context so that they join the removal's
    // transaction and do not open their own.
    const auto joining = withoutNewTransaction (context);

    performAction (std::make_unique<TrackRemoveClipAction> (*this, oldClipUid, context), "Track::detachClip");
    arrangement.deleteClip (oldClipUid, joining);
    performAction (std::make_unique<TrackAddClipAction> (*this, newClipUid, start, length, joining), "Track::attachClip");
}

void Track::replaceClipWithSelection (unsigned int oldClipUid, const Selection& selection, bool keepSpacing, bool push, double grid, const ActionContext& context)
{
    const auto entries = sortedByStart (selection);

    // An empty selection leaves the old clip in place.
    if (entries.empty())
        return;

    const auto& [firstUid, firstInterval] = entries.front();
    replaceClip (oldClipUid, firstUid, context);

    // The first entry has taken the old clip's place and length, so the rest follow from that end.
    // If the old clip lay at 8 with length 4 and the entries are at 0 and 3, each of length 2, the
    // gap is 1 and the rest start at 13.
    const auto placedEnd = getClipStart (firstUid) + getClipLength (firstUid);
    const auto gap = keepSpacing && entries.size() > 1 ? entries[1].second.first - (firstInterval.first + firstInterval.second) : 0.0;

    auto rest = selection;
    rest.erase (firstUid);
    insertClipSelection (rest, placedEnd + gap, keepSpacing, push, grid, context);
}

bool Track::hasClip (unsigned int clipUid) const
{
    return clipMetas.contains (clipUid);
}

double Track::getClipStart (unsigned int clipUid) const
{
    const auto entry = clipMetas.find (clipUid);
    return entry != clipMetas.end() ? entry->second.timeInterval.timeStart : 0.0;
}

double Track::getClipLength (unsigned int clipUid) const
{
    const auto entry = clipMetas.find (clipUid);
    return entry != clipMetas.end() ? entry->second.timeInterval.timeLength : 0.0;
}

void Track::storePlacement (unsigned int clipUid, double start, double length)
{
    // A placement that changes keeps its entry, and so its place among the saved placements.
    const auto [entry, isNew] = clipMetas.try_emplace (clipUid);
    auto& interval = entry->second.timeInterval;

    // The index finds an entry by its old start and length, so it must be erased before the
    // interval is overwritten.
    if (! isNew)
        timeIndex.erase (clipUid, interval.timeStart, interval.timeLength);

    interval = TimeInterval (start, length);
    timeIndex.insert (clipUid, start, length);
}

void Track::erasePlacement (unsigned int clipUid)
{
    if (const auto entry = clipMetas.find (clipUid); entry != clipMetas.end())
    {
        // The index needs the values held in the entry, so it goes first.
        timeIndex.erase (clipUid, entry->second.timeInterval.timeStart, entry->second.timeInterval.timeLength);
        clipMetas.erase (entry);
    }
}

std::vector<unsigned int> Track::getClips() const
{
    return timeIndex.getClips();
}

unsigned int Track::getClipAtTime (double time) const
{
    // The start belongs to the clip and the end does not: at 4, between clips 0 to 4 and 4 to 8,
    // the second is found. Where clips overlap, the first one in the map's order wins.
    for (const auto& [clipUid, meta] : clipMetas)
        if (meta.timeInterval.timeStart <= time && time < meta.timeInterval.timeStart + meta.timeInterval.timeLength)
            return clipUid;

    return InvalidUid;
}

std::vector<unsigned int> Track::getClipsInInterval (double start, double end, double grid) const
{
    std::vector<unsigned int> clips;

    // The index narrows the search and meetsInterval decides. at() relies on every indexed clip
    // having an entry in clipMetas.
    for (const auto clipUid : timeIndex.getCandidates (start, end, grid))
        if (meetsInterval (clipMetas.at (clipUid).timeInterval, start, end, grid))
            clips.push_back (clipUid);

    return clips;
}

std::vector<unsigned int> Track::getClipsAfterTime (double time, double grid) const
{
    const auto t = roundToGrid (time, grid);
    std::vector<unsigned int> clips;

    // Compares rounded starts and includes a clip that starts exactly at the time. The result
    // follows the map's order, which is why moveInterval sorts it.
    for (const auto& [clipUid, meta] : clipMetas)
        if (roundToGrid (meta.timeInterval.timeStart, grid) >= t)
            clips.push_back (clipUid);

    return clips;
}

double Track::getContentLength() const
{
    // Starting from 0.0 makes an empty track zero long.
    double length = 0.0;

    for (const auto& [clipUid, meta] : clipMetas)
        length = std::max (length, meta.timeInterval.timeStart + meta.timeInterval.timeLength);

    return length;
}

void Track::exportMidiMessages (juce::MidiMessageSequence& sequence) const
{
    juce::MidiMessageSequence scratch;

    for (const auto clipUid : getClips())
    {
        const auto clip = arrangement.getClip (clipUid);

        if (clip == nullptr || clip->properties.getOrDefault ("clipMute", false))
            continue;

        // Each clip is written in its own time and then shifted to its place on the track. Scratch
        // must be emptied after each clip, or the next shift would move the earlier messages
        // again.
        clip->exportMidiMessages (scratch, -1.0f);
        scratch.addTimeToMessages (getClipStart (clipUid));
        sequence.addSequence (scratch, 0.0);
        scratch.clear();
    }

    // Note-ons and note-offs are paired once all clips are merged.
    sequence.updateMatchedPairs();
}

SerializedData Track::serialize() const
{
    std::vector<SerializedData> attached;
    attached.reserve (clipMetas.size());

    // In uid order: a saved document must not depend on hashing.
    for (const auto* entryInMap : getSortedEntries (clipMetas))
    {
        SerializedData entry;
        entry.set ("uid", entryInMap->first);
        entry.set ("clipMetaData", entryInMap->second.serialize());
        attached.push_back (std::move (entry));
    }

    SerializedData data;
    data.set ("uid", getUid());
    data.set ("properties", properties.serialize());

    if (defaultTransformFactory != nullptr)
        data.set ("defaultTransformFactory", defaultTransformFactory->serialize());

    data.set ("attachedClips", std::move (attached));
    return data;
}

void Track::deserialize (const SerializedData& data)
{
    // stopObservingClip erases the entry it is given, so the loop takes the first one each time
    // and does not iterate over the map.
    while (! observedClips.empty())
        stopObservingClip (observedClips.begin()->first);

    clipMetas.clear();
    timeIndex.clear();
    setUid (readUid (data));
    properties.deserialize (data.getOrEmpty<SerializedData> ("properties"));

    // Only a stored factory comes back: a track saved without one saves again without one.
    defaultTransformFactory.reset();

    if (data.has ("defaultTransformFactory"))
    {
        defaultTransformFactory = std::make_unique<TransformFactory> (getProject());
        defaultTransformFactory->deserialize (data.getOrEmpty<SerializedData> ("defaultTransformFactory"));
    }

    for (const auto& entry : data.getOrEmpty<std::vector<SerializedData>> ("attachedClips"))
    {
        const auto clipUid = readUid (entry);
        const auto clip = arrangement.getClip (clipUid);

        // The first entry for a clip wins over later duplicates. The clip must already exist in
        // the arrangement, so clips have to be loaded before the tracks that hold them.
        if (clipUid == InvalidUid || hasClip (clipUid) || clip == nullptr)
            continue;

        ClipMeta meta;
        meta.deserialize (entry.getOrEmpty<SerializedData> ("clipMetaData"));
        // Stored directly and not through addClip: loading equips no transforms and notifies
        // nobody.
        storePlacement (clipUid, meta.timeInterval.timeStart, meta.timeInterval.timeLength);
        observeClip (clip);
    }
}

void Track::onClipContentChanged (Clip& clip)
{
    // Reached through the registration made in observeClip; passes the clip's change on to this
    // track's own observers.
    const auto clipUid = clip.getUid();
    notifyAbout (clipUid, [this, clipUid] (Observer* observer) { observer->onClipChanged (*this, clipUid); });
}

bool shouldAttachMasterTransform (Arrangement& arrangement, unsigned int, unsigned int clipUid)
{
    const auto clip = arrangement.getClip (clipUid);

    if (clip == nullptr || clip->getNoteSequence() == nullptr)
        return false;

    auto& project = arrangement.getProject();
    const auto& uids = clip->getNoteSequence()->getTransforms();

    // True for an empty chain. A single uid that no longer leads to a transform makes it false,
    // just as an existing master transform does.
    return std::all_of (uids.begin(), uids.end(), [&project] (unsigned int uid)
                        {
                            const auto transform = project.getTransform (uid).lock();
                            return transform != nullptr && transform->getType() != typeid (MasterTransform);
                        });
}

void setupMasterTransform (Project& project, unsigned int arrangementUid, unsigned int trackUid, unsigned int clipUid)
{
    const auto arrangement = project.getArrangement (arrangementUid);
    const auto clip = arrangement != nullptr ? arrangement->getClip (clipUid) : nullptr;

    if (clip == nullptr || clip->getNoteSequence() == nullptr)
        return;

    // Creates a new transform on every call, without looking for one in the chain; that question
    // belongs to shouldAttachMasterTransform.
    const auto uid = project.createTransform<MasterTransform> (arrangement->shouldSerialize(), followContext);
    tieMasterTransform (project, uid, arrangementUid, trackUid, clipUid, *clip->getNoteSequence());
}

void removeMasterTransform (Project& project, unsigned int arrangementUid, unsigned int, unsigned int clipUid)
{
    const auto arrangement = project.getArrangement (arrangementUid);
    const auto clip = arrangement != nullptr ? arrangement->getClip (clipUid) : nullptr;

    if (clip == nullptr || clip->getNoteSequence() == nullptr)
        return;

    // The owning pointers keep each transform alive while it is detached and deleted, as its uid
    // is still read in between. Every master transform in the chain is removed, not just the
    // first.
    for (const auto& transform : clip->getNoteSequence()->getTransformsWithOwnership())
    {
        if (transform->getType() != typeid (MasterTransform))
            continue;

        // Detached from its own clip first, so that deleting it walks no other clip.
        static_cast<MasterTransform&> (*transform).detach();
        clip->getNoteSequence()->detachTransform (transform->getUid(), followContext);
        project.deleteTransform (transform->getUid(), followContext);
    }
}

std::vector<std::shared_ptr<Clip>> getSortedClips (const std::set<std::shared_ptr<Clip>>& clips)
{
    // A clip that is on no track counts as starting at 0.0 and so sorts among those at the very
    // beginning.
    const auto startOf = [] (const std::shared_ptr<Clip>& clip)
    {
        auto& arrangement = clip->getArrangement();
        const auto track = arrangement.getTrack (arrangement.getClipTrack (clip->getUid()));
        return track != nullptr ? track->getClipStart (clip->getUid()) : 0.0;
    };

    std::vector<std::shared_ptr<Clip>> sorted (clips.begin(), clips.end());
    std::stable_sort (sorted.begin(), sorted.end(), [&startOf] (const auto& a, const auto& b) { return startOf (a) < startOf (b); });
    return sorted;
}

void Track::setDefaultTransformFactory (std::unique_ptr<TransformFactory> factory) noexcept
{
    // The track takes ownership and drops the previous factory. With a null one, serialize writes
    // no factory entry.
    defaultTransformFactory = std::move (factory);
}
} // namespace Tonvia::Sequencer
