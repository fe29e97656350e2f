#pragma once

#include "Sequencer/Clip.h"
#include "Sequencer/ClipTimeIndex.h"
#include "Sequencer/ISubject.h"
#include "Sequencer/Properties.h"
#include "Sequencer/Serializable.h"
#include "Sequencer/TimeInterval.h"
#include "Sequencer/UidOwner.h"
#include "Sequencer/Undoable.h"
#include "Utilities/NonCopyable.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstddef>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Tonvia::Sequencer
{
class Arrangement;
class Project;
class Transform;
class TransformFactory;

/** One lane of an arrangement: where each of its clips starts and how long it is, in ticks.
    Placing a note clip equips its sequence with the per-clip transforms of the track's kind and
    a master transform. Message thread only. */
class Track : public Utilities::NonCopyable,
              public UidOwner<unsigned int>,
              public Undoable,
              public Serializable,
              public ISubject,
              public Clip::Observer
{
public:
    /** Master flag, name, sound identifier (not stored) and detached flag. */
    struct Args
    {
        bool isMaster = false;
        std::string name;
        std::string soundIdentifier;
        bool detached = false;
    };

    /** A clip's start and length on the track. */
    class ClipMeta : public Serializable
    {
    public:
        ClipMeta() = default;
        ClipMeta (double start, double length) noexcept : timeInterval (start, length) {}

        /** "timeInterval". */
        SerializedData serialize() const override;
        void deserialize (const SerializedData& data) override;

        TimeInterval timeInterval;
    };

    /** Clip uid to (start, length) in ticks, the start being where the clip came from. */
    using Selection = std::unordered_map<unsigned int, std::pair<double, double>>;

    /** Told of placement changes, when the context notifies; onClipChanged always. */
    class Observer : public IObserver
    {
    public:
        virtual ~Observer() = default;
        /** A clip was placed, with its transforms set up. */
        virtual void onClipAttached (Track& track, unsigned int clipUid) { juce::ignoreUnused (track, clipUid); }
        /** A placement was removed. */
        virtual void onClipDetached (Track& track, unsigned int clipUid) { juce::ignoreUnused (track, clipUid); }
        /** A placed clip got a new start. */
        virtual void onClipMoved (Track& track, unsigned int clipUid) { juce::ignoreUnused (track, clipUid); }
        /** A placed clip got a new length. */
        virtual void onClipResized (Track& track, unsigned int clipUid) { juce::ignoreUnused (track, clipUid); }
        /** A placed clip reported a content change. */
        virtual void onClipChanged (Track& track, unsigned int clipUid) { juce::ignoreUnused (track, clipUid); }
    };

    /** The observers of one clip only, told of that clip's events after the track's observers.
        Kept apart so that an event of one clip does not walk the observers of all the others. */
    class ClipObservers : public ISubject
    {
    public:
        using Observer = Track::Observer;

        /** Calls `call` with every observer of the clip. */
        template <class Call>
        void tell (Call&& call) noexcept
        {
            notify<Observer> (std::forward<Call> (call));
        }
    };

    Track (unsigned int uid, Arrangement& arrangement, UndoManager& undoManager, const Args& args, const ActionContext& context);
    ~Track() override;

    /** The observers of the clip's events (also for a clip not placed yet); they live as long as the track. */
    ClipObservers& getClipObservers (unsigned int clipUid);

    /** Places a clip undoably ("Track::attachClip"). */
    void attachClip (unsigned int clipUid, double start, double length, const ActionContext& context);

    /** Takes a placed clip off undoably ("Track::detachClip"); nothing for a clip not on the track. */
    void detachClip (unsigned int clipUid, const ActionContext& context);

    /** Moves a placed clip undoably ("Track::setClipStart"). */
    void setClipStart (unsigned int clipUid, double start, const ActionContext& context);

    /** Resizes a placed clip undoably ("Track::setClipLength"). */
    void setClipLength (unsigned int clipUid, double length, const ActionContext& context);

    /** What one placement did to its clip's chain, kept by the undo step that placed it. */
    struct PlacementRecord
    {
        /** The clip's attached transform uids before the placement. */
        std::vector<unsigned int> chainBefore;

        /** The transforms the placement created, in the order it created them. */
        std::vector<std::shared_ptr<Transform>> made;
    };

    /** Internal: places the clip, sets up its transforms and observes it. With a record, the
        chain before is noted and the transforms created are added to it; transforms it holds
        already are put back in the project in their place instead of new ones, so that a
        placement redone gives the same uids. */
    void addClip (const ActionContext& context, unsigned int clipUid, double start, double length, PlacementRecord* record = nullptr);

    /** Internal: removes the clip's master transforms and its placement. With the record of the
        placement, also detaches what the placement attached and takes the transforms it made
        out of the project, so that the clip and the project are as before the placement. */
    void removeClip (const ActionContext& context, unsigned int clipUid, const PlacementRecord* record = nullptr);

    /** Internal: stores a placed clip's start. */
    void moveClip (const ActionContext& context, unsigned int clipUid, double start);

    /** Internal: stores a placed clip's length. */
    void resizeClip (const ActionContext& context, unsigned int clipUid, double length);

    /** Moves the clips from the first one at or after `start` so that it starts at `end`. */
    void moveInterval (double start, double end, double grid, const ActionContext& context);

    /** Moves every clip meeting the interval, and every clip they would run into, later by its length. */
    void pushInterval (double start, double end, double grid, const ActionContext& context);

    /** Makes room (pushing or moving) and places the clip. */
    void insertClip (unsigned int clipUid, double start, double length, bool push, double grid, const ActionContext& context);

    /** Makes room and places the selection at `at`, back to back or keeping its spacing. */
    void insertClipSelection (const Selection& selection, double at, bool keepSpacing, bool push, double grid, const ActionContext& context);

    /** Puts the new clip where the old one was and deletes the old one. */
    void replaceClip (unsigned int oldClipUid, unsigned int newClipUid, const ActionContext& context);

    /** The selection's first clip takes the old clip's place, the others follow it. */
    void replaceClipWithSelection (unsigned int oldClipUid, const Selection& selection, bool keepSpacing, bool push, double grid, const ActionContext& context);

    /** Whether the clip is placed here. */
    bool hasClip (unsigned int clipUid) const;

    /** The stored start; 0 for a clip not on the track. */
    double getClipStart (unsigned int clipUid) const;

    /** The stored length; 0 for a clip not on the track. */
    double getClipLength (unsigned int clipUid) const;

    /** The placed clips by ascending start. */
    std::vector<unsigned int> getClips() const;

    /** How many clips are placed, without listing them. */
    size_t getNumClips() const noexcept { return clipMetas.size(); }

    /** A clip with start <= time < start + length; 0 when none. */
    unsigned int getClipAtTime (double time) const;

    /** The clips that meet the interval, with every value rounded to the grid, by ascending start. */
    std::vector<unsigned int> getClipsInInterval (double start, double end, double grid) const;

    /** The clips whose rounded start is at or after the rounded time. */
    std::vector<unsigned int> getClipsAfterTime (double time, double grid) const;

    /** The largest clip end, never below 0. */
    double getContentLength() const;

    /** Every unmuted clip's notes at its place on the track. */
    void exportMidiMessages (juce::MidiMessageSequence& sequence) const;

    /** "uid", "properties", "defaultTransformFactory" when there is one, "attachedClips". */
    SerializedData serialize() const override;

    /** Restores placements of clips the arrangement holds, without transforms or notifications, and
        the default transform factory when the data holds one. */
    void deserialize (const SerializedData& data) override;

    /** The arrangement that owns the track. */
    Arrangement& getArrangement() const noexcept { return arrangement; }

    /** The factory of the transform that new clips of a motion track carry; null for other tracks. */
    const TransformFactory* getDefaultTransformFactory() const noexcept { return defaultTransformFactory.get(); }

    /** Replaces the factory (null: none) and destroys the old one; not undoable, so an undo of
        the clip changes made with it keeps the new factory. */
    void setDefaultTransformFactory (std::unique_ptr<TransformFactory> factory) noexcept;

    /** "isMaster", "name" and "detached". */
    Properties properties;

private:
    void onClipContentChanged (Clip& clip) override;
    bool equipNoteSequence (unsigned int clipUid, NoteSequence& sequence, const ActionContext& context);
    void takeBackPlacement (NoteSequence& sequence, const PlacementRecord& record);
    template <class T>
    void attachIfMissing (NoteSequence& sequence, bool serialise, const ActionContext& context, bool skipGlobal = false);
    template <class T>
    unsigned int makeTransform (bool serialise, const ActionContext& context);
    void moveClipsBy (const std::vector<unsigned int>& clips, double shift, const ActionContext& context);
    void placeSelection (const Selection& selection, double at, bool keepSpacing, const ActionContext& context);
    bool isMaster() const { return properties.getOrDefault ("isMaster", false); }
    Project& getProject() const;

    // The track's observers, then the clip's own, unless the track died meanwhile.
    template <class Call>
    void notifyAbout (unsigned int clipUid, Call&& call)
    {
        const juce::WeakReference<Track> alive (this);
        notify<Observer> (call);

        if (alive == nullptr)
            return;

        if (const auto entry = clipObservers.find (clipUid); entry != clipObservers.end())
            entry->second->tell (call);
    }

    // Actions in the undo history may outlive the arrangement and its project: edits then
    // do nothing, and the clips still observed are reached through their own references.
    bool isLive() const noexcept;
    void observeClip (const std::shared_ptr<Clip>& clip);
    void storePlacement (unsigned int clipUid, double start, double length);
    void erasePlacement (unsigned int clipUid);
    void stopObservingClip (unsigned int clipUid);

    Arrangement& arrangement;
    juce::WeakReference<Arrangement> liveArrangement;
    std::unique_ptr<TransformFactory> defaultTransformFactory;
    std::unordered_map<unsigned int, ClipMeta> clipMetas;
    ClipTimeIndex timeIndex;
    std::unordered_map<unsigned int, std::unique_ptr<ClipObservers>> clipObservers;
    std::unordered_map<unsigned int, std::weak_ptr<Clip>> observedClips;
    // The record of the placement under way and how many of its transforms it has used so far.
    PlacementRecord* placing = nullptr;
    std::size_t madeUsed = 0;

    JUCE_DECLARE_WEAK_REFERENCEABLE (Track)
    JUCE_LEAK_DETECTOR (Track)
};

/** Whether the clip holds a note sequence whose attached uids all name live transforms other
    than a master transform (the arrangement and track uids take no part beyond the lookup). */
bool shouldAttachMasterTransform (Arrangement& arrangement, unsigned int trackUid, unsigned int clipUid);

/** Creates the clip's master transform, attaches it at the front, and lets it follow. */
void setupMasterTransform (Project& project, unsigned int arrangementUid, unsigned int trackUid, unsigned int clipUid);

/** Detaches and deletes every master transform of the clip's note sequence. */
void removeMasterTransform (Project& project, unsigned int arrangementUid, unsigned int trackUid, unsigned int clipUid);

/** The clips by ascending start on the track that holds each of them. */
std::vector<std::shared_ptr<Clip>> getSortedClips (const std::set<std::shared_ptr<Clip>>& clips);
} // namespace Tonvia::Sequencer
