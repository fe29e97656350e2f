#pragma once

#include "Sequencer/Clip.h"
#include "Sequencer/ISubject.h"
#include "Sequencer/Properties.h"
#include "Sequencer/ScopedObserver.h"
#include "Sequencer/Serializable.h"
#include "Sequencer/Track.h"
#include "Sequencer/UidOwner.h"
#include "Sequencer/Undoable.h"
#include "Utilities/NonCopyable.h"

#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Tonvia::MusicTheory
{
class Chord;
}

namespace Tonvia::Sequencer
{
class Project;

/** One timeline of the project: its ordered tracks (one may be the master track that the
    others follow) and every clip it owns, by uid. Message thread only. */
class Arrangement : public Utilities::NonCopyable,
                    public UidOwner<unsigned int>,
                    public Undoable,
                    public Serializable,
                    public ISubject,
                    public Properties::Observer,
                    public Clip::Observer
{
public:
    /** Name, identifier, whether it is saved, whether global transforms reach its master track. */
    struct Args
    {
        std::string name;
        std::string identifier;
        bool serialize = true;
        bool applyMotionGlobalTransform = true;
    };

    /** Told after clips and tracks come and go, when the context notifies, and after loading. */
    class Observer : public IObserver
    {
    public:
        virtual ~Observer() = default;
        /** A clip entered the table (creation, copy, undo of a deletion). */
        virtual void onClipCreated (Arrangement& arrangement, unsigned int clipUid) { juce::ignoreUnused (arrangement, clipUid); }
        /** A clip left the table. */
        virtual void onClipDeleted (Arrangement& arrangement, unsigned int clipUid) { juce::ignoreUnused (arrangement, clipUid); }
        /** A track entered the list. */
        virtual void onTrackCreated (Arrangement& arrangement, unsigned int trackUid) { juce::ignoreUnused (arrangement, trackUid); }
        /** A track left the list. */
        virtual void onTrackDeleted (Arrangement& arrangement, unsigned int trackUid) { juce::ignoreUnused (arrangement, trackUid); }
        /** Part of the interface; the arrangement never sends it. */
        virtual void onTransformCreated (Arrangement& arrangement, unsigned int transformUid) { juce::ignoreUnused (arrangement, transformUid); }
        /** Part of the interface; the arrangement never sends it. */
        virtual void onTransformDeleted (Arrangement& arrangement, unsigned int transformUid) { juce::ignoreUnused (arrangement, transformUid); }
        /** A document was read, whatever the context. */
        virtual void onArrangementLoaded (Arrangement& arrangement) { juce::ignoreUnused (arrangement); }
    };

    /** Sets its properties from the args invisibly; the context is not used. */
    Arrangement (Project& project, unsigned int uid, UndoManager& undoManager, const Args& args, const ActionContext& context);
    ~Arrangement() override;

    /** A new clip with a note sequence, on no track ("Arrangement::createClip"). */
    unsigned int createClip (const Clip::Args& clipArgs, const NoteSequence::Args& sequenceArgs, const ActionContext& context);

    /** A new note clip with the name, a chord clip when asked. */
    unsigned int createNoteSequenceClip (const std::string& name, bool isChordClip, const ActionContext& context);

    /** A new chord clip named after the chord, holding its notes. */
    unsigned int createNoteSequenceClip (const std::shared_ptr<MusicTheory::Chord>& chord, const ActionContext& context);

    /** The clip, empty for an unknown uid. */
    std::shared_ptr<Clip> getClip (unsigned int uid) const;

    /** The first track in order that holds the clip; 0 when none does. */
    unsigned int getClipTrack (unsigned int clipUid) const;

    /** Takes the clip off its tracks, detaches its transforms and removes it, as one undo step. */
    void deleteClip (unsigned int uid, const ActionContext& context);

    /** A copy of a note clip, with its chord or notes and its own transforms cloned; on no
        track. 0 when the source holds no note sequence. */
    unsigned int copyClip (const std::shared_ptr<Clip>& source, const ActionContext& context, bool skipTransforms);

    /** Table primitive: inserts and observes the clip (a taken uid keeps its clip). */
    void addClip (const ActionContext& context, const std::shared_ptr<Clip>& clip);

    /** Table primitive: erases the clip and ends its observation. */
    void removeClip (const ActionContext& context, const std::shared_ptr<Clip>& clip);

    /** Re-derives every note sequence, the master track's clips before the clips that follow
        them; the project calls it after loading. */
    void refresh();

    /** A new track after the given one (appended when none has that uid); 0 when it would be a
        second master track. */
    unsigned int createTrackAfter (const Track::Args& args, unsigned int afterUid, const ActionContext& context);

    /** A new first track; 0 when it would be a second master track. */
    unsigned int createTrackAtBegin (const Track::Args& args, const ActionContext& context);

    /** A new last track; 0 when it would be a second master track. */
    unsigned int createTrackAtEnd (const Track::Args& args, const ActionContext& context);

    /** List primitive: inserts the track after the given one, or appends it. */
    void addTrackAfter (const ActionContext& context, unsigned int afterUid, const std::shared_ptr<Track>& track);

    /** List primitive: inserts the track first. */
    void addTrackToBegin (const ActionContext& context, const std::shared_ptr<Track>& track);

    /** List primitive: takes the track out; its clips stay in the table. */
    void removeTrack (const ActionContext& context, const std::shared_ptr<Track>& track);

    /** Deletes the track's clips and the track, as one undo step. */
    void deleteTrack (unsigned int uid, const ActionContext& context);

    /** The track, empty for an unknown uid. */
    std::shared_ptr<Track> getTrack (unsigned int uid) const;

    /** The uid of the track before it; 0 when it is first or unknown. */
    unsigned int getTrackBefore (unsigned int uid) const;

    /** The first track marked "isMaster", empty when none is. */
    std::shared_ptr<Track> getMasterTrack() const;

    /** All tracks in order. */
    const std::list<std::shared_ptr<Track>>& getTracks() const noexcept { return tracks; }

    /** The tracks that are not the master, in order. */
    std::vector<std::shared_ptr<Track>> getSlaveTracks() const;

    /** The "serialize" property, true when absent. */
    bool shouldSerialize() const;

    /** The "applyMotionGlobalTransform" property, true when absent. */
    bool shouldApplyGlobalMotionTransform() const;

    /** The "identifier" property, empty when absent. */
    std::string getIdentifier() const;

    /** The project that owns the arrangement. */
    Project& getProject() const noexcept { return project; }

    /** The project while it lives; empty once it is gone and only the undo history still
        holds the arrangement. */
    Project* getLiveProject() const noexcept { return liveProject.get(); }

    /** "uid", "properties", "clips" (ascending uid) and "tracks" (in order). */
    SerializedData serialize() const override;

    /** Replaces the content without notifications, clips before tracks; entries without a
        usable uid are skipped. onArrangementLoaded at the end. */
    void deserialize (const SerializedData& data) override;

    /** "name", "identifier", "serialize" and "applyMotionGlobalTransform". */
    Properties properties;

private:
    friend class Project;

    void onPropertyChanged (const Properties&, const std::string&, const std::any&, const std::optional<std::any>&) override {}
    void onClipContentChanged (Clip&) override {}
    void onPropertyChanged (Clip&, const std::string&, const std::any&, const std::optional<std::any>&) override {}

    bool refusesMasterTrack (const Track::Args& args) const;
    std::shared_ptr<Track> makeTrack (const Track::Args& args, const ActionContext& context);
    void clearContent();

    Project& project;
    juce::WeakReference<Project> liveProject;
    ScopedObserver<Arrangement, Properties> propertiesObserver;
    std::unordered_map<unsigned int, std::shared_ptr<Clip>> clips;
    unsigned int nextClipUid = 1;
    unsigned int nextTrackUid = 1;
    std::list<std::shared_ptr<Track>> tracks;

    JUCE_DECLARE_WEAK_REFERENCEABLE (Arrangement)
    JUCE_LEAK_DETECTOR (Arrangement)
};
} // namespace Tonvia::Sequencer
