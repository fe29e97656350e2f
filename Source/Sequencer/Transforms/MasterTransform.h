#pragma once

#include "Sequencer/NoteSequence.h"
#include "Sequencer/ScopedObserver.h"
#include "Sequencer/Track.h"
#include "Sequencer/Transforms/Transform.h"

#include <memory>
#include <optional>

namespace Tonvia::Sequencer
{
/** Ties a clip to the master track of its arrangement: on the master track it sounds the
    clip's own chord for the whole clip; an empty clip elsewhere gets the chords of the master
    clips under it, each cut to the overlap. Always first in a chain; it watches the tracks and
    the chord involved and asks to be applied again when they change. */
class MasterTransform : public Transform,
                        public NoteSequence::Observer
{
public:
    /** Sets "arrangementUid", "trackUid" and "clipUid" to InvalidUid invisibly. */
    MasterTransform (unsigned int uid, Project& project, UndoManager& undoManager, bool serialise);
    ~MasterTransform() override;

    /** Starts following the clip named by the three uids: nothing when the arrangement, the
        clip's track or the master track is missing. */
    void attach();

    /** Stops following and sets the three uids back to InvalidUid invisibly. */
    void detach();

    std::type_index getType() const override { return typeid (MasterTransform); }

    /** "masterTransform". */
    std::string_view getTypeString() const override { return "masterTransform"; }

    /** The clip's own chord changed: apply again. */
    void onChordChanged (NoteSequence& sequence) override;

protected:
    bool applyImpl (std::vector<TransformedNote>& notes) const override;

private:
    /** Watches one track for the owner: only the owner's own clip there, unless the owner
        follows the master clips of the master track. */
    class TrackObserver : public Track::Observer
    {
    public:
        TrackObserver (MasterTransform& owner, Track& track, bool watchesMaster);

        void onClipAttached (Track& track, unsigned int clipUid) override;
        void onClipDetached (Track& track, unsigned int clipUid) override;
        void onClipMoved (Track& track, unsigned int clipUid) override;
        void onClipResized (Track& track, unsigned int clipUid) override;
        void onClipChanged (Track& track, unsigned int clipUid) override;

    private:
        void onPlacementChanged (unsigned int clipUid);

        MasterTransform& owner;
        bool watchesMaster;
        std::optional<ScopedObserver<TrackObserver, Track>> trackRegistration;
        std::optional<ScopedObserver<TrackObserver, Track::ClipObservers>> clipRegistration;
    };

    void setUids (unsigned int arrangementUid, unsigned int trackUid, unsigned int clipUid);
    void stopFollowing();

    std::unique_ptr<TrackObserver> masterTrackObserver;
    std::unique_ptr<TrackObserver> clipTrackObserver;
    std::unique_ptr<ScopedObserver<MasterTransform, NoteSequence>> chordObserver;
    bool isOnMasterTrack = false;
};
} // namespace Tonvia::Sequencer
