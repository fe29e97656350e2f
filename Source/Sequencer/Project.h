#pragma once

#include "Data/ExpressionSets.h"
#include "MusicTheory/ScaleId.h"
#include "Sequencer/Arrangement.h"
#include "Sequencer/ISubject.h"
#include "Sequencer/Properties.h"
#include "Sequencer/ScopedObserver.h"
#include "Sequencer/Serializable.h"
#include "Sequencer/Transforms/Transform.h"
#include "Sequencer/Transforms/Voicing/VoicingData.h"
#include "Sequencer/Undoable.h"
#include "Utilities/NonCopyable.h"
#include "Utilities/SafeGetFromMap.h"

#include <atomic>
#include <memory>
#include <optional>
#include <set>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Tonvia::Sequencer
{
class TransformFactory;

/** The root of the model, one per plug-in instance: owns the arrangements and the transforms
    by uid (two independent counters from 1, never reused) and a few project-wide values.
    Message thread only, except the four atomics. */
class Project : public Utilities::NonCopyable,
                public Serializable,
                public Undoable,
                public ISubject,
                public Properties::Observer
{
public:
    /** Told after the tables or the scale changed, when the context notifies. */
    class Observer : public IObserver
    {
    public:
        virtual ~Observer() = default;
        /** A transform entered the table. */
        virtual void onTransformCreated (Project& project, unsigned int uid) { juce::ignoreUnused (project, uid); }
        /** A transform left the table. */
        virtual void onTransformDeleted (Project& project, unsigned int uid) { juce::ignoreUnused (project, uid); }
        /** A global transform was created, replaced older ones and reached the master tracks. */
        virtual void onGlobalTransformCreated (Project& project, unsigned int uid) { juce::ignoreUnused (project, uid); }
        /** An arrangement entered the table. */
        virtual void onArrangementCreated (Project& project, unsigned int uid) { juce::ignoreUnused (project, uid); }
        /** An arrangement left the table. */
        virtual void onArrangementDeleted (Project& project, unsigned int uid) { juce::ignoreUnused (project, uid); }
        /** The "scaleId" property changed (also on undo, redo and restore); the scale
            followers have heard of it already. */
        virtual void onScaleChanged (Project& project, MusicTheory::ScaleId scaleId) { juce::ignoreUnused (project, scaleId); }
    };

    /** Whoever judges its chords in the project's scale (every note sequence): kept apart from
        the observers, so that thousands of them do not lengthen every table notification. */
    class ScaleFollowers : public ISubject
    {
    public:
        /** Told of every change of the "scaleId" property, before the project's observers. */
        class Observer : public IObserver
        {
        public:
            virtual ~Observer() = default;
            /** The project's "scaleId" is now `scaleId`. */
            virtual void onScaleChanged (Project& project, const MusicTheory::ScaleId& scaleId) = 0;
        };

        /** Tells every follower, in registration order. */
        void tell (Project& project, const MusicTheory::ScaleId& scaleId) noexcept
        {
            notify<Observer> ([&] (Observer* observer) { observer->onScaleChanged (project, scaleId); });
        }
    };

    /** An empty project at 120 BPM, 4/4 and default velocity 110/127. */
    Project (UndoManager& undoManager, Data::ExpressionSets& expressionSets);
    ~Project() override;

    /** Creates an arrangement undoably ("Project::createArrangement"). */
    std::weak_ptr<Arrangement> createArrangement (const Arrangement::Args& args, const ActionContext& context);

    /** The arrangement, empty for an unknown uid. */
    std::shared_ptr<Arrangement> getArrangement (unsigned int uid) const;

    /** Every arrangement by uid. */
    const std::unordered_map<unsigned int, std::shared_ptr<Arrangement>>& getArrangements() const noexcept { return arrangements; }

    /** The clip of an arrangement; the track uid takes no part (clip uids are unique per arrangement). */
    std::shared_ptr<Clip> getClip (unsigned int arrangementUid, unsigned int trackUid, unsigned int clipUid) const;

    /** Table primitive: inserts unless the uid is taken, then notifies either way. Records nothing. */
    void addArrangement (const ActionContext& context, const std::shared_ptr<Arrangement>& arrangement);

    /** Table primitive: erases the uid and notifies. Records nothing. */
    void removeArrangement (const ActionContext& context, const std::shared_ptr<Arrangement>& arrangement);

    /** The transform, empty for an unknown uid. */
    std::weak_ptr<Transform> getTransform (unsigned int uid) const
    {
        // Straight from the table's own pointer: a chain looks its transforms up at every step.
        const auto entry = transforms.find (uid);
        return entry != transforms.end() ? std::weak_ptr<Transform> (entry->second) : std::weak_ptr<Transform>();
    }

    /** A new transform of the same type as the live transform `uid` (same pattern for the
        motions that have one); its uid, or InvalidUid. Properties are the clone's business. */
    unsigned int createTransform (unsigned int uid, const ActionContext& context);

    /** A new transform from the factory; its uid, or InvalidUid (the uid is used up anyway). */
    unsigned int createTransformUsingFactory (const TransformFactory& factory, bool serialise, const ActionContext& context);

    /** Detaches the transform from every note sequence, then removes it, in the undo step of
        the last detach. Nothing for an unknown uid. */
    void deleteTransform (unsigned int uid, const ActionContext& context);

    /** Uids of the transforms whose "global" property is true, in ascending order. */
    std::vector<unsigned int> getGlobalTransforms() const;

    /** Builds the transform class that the type name stands for; empty for any other name.
        Not added to any project. */
    static std::shared_ptr<Transform> createTransformUnmanaged (Project& project,
                                                                UndoManager& undoManager,
                                                                std::string_view typeName,
                                                                unsigned int uid,
                                                                juce::Uuid pattern,
                                                                bool serialise);

    /** Table primitive for transforms, as for arrangements. */
    void addTransform (const ActionContext& context, const std::shared_ptr<Transform>& transform);

    /** Table primitive for transforms, as for arrangements. */
    void removeTransform (const ActionContext& context, const std::shared_ptr<Transform>& transform);

    /** A new transform of class T, added undoably ("Project::createTransform"); its uid. */
    template <class T, class... Args>
    unsigned int createTransform (bool serialise, const ActionContext& context, Args&&... args)
    {
        const auto uid = UidOwner<unsigned int>::takeNextUid (nextTransformUid);
        performAddTransform (Transform::make_shared<T> (uid, *this, undoManager, serialise, std::forward<Args> (args)...), context);
        return uid;
    }

    /** A new global transform of class T: created, marked global, replacing the older global
        transforms it supersedes and attached to the master-track clips, all joining the current
        undo step whatever the context; onGlobalTransformCreated when the context notifies. */
    template <class T>
    unsigned int createGlobalTransform (const ActionContext& context)
    {
        const auto before = getGlobalTransforms();
        return completeGlobalTransform (createTransform<T> (true, globalContext), before, context);
    }

    /** As above, for a class with a creation argument. */
    template <class T, class Arg>
    unsigned int createGlobalTransform (Arg&& arg, const ActionContext& context)
    {
        const auto before = getGlobalTransforms();
        return completeGlobalTransform (createTransform<T> (true, globalContext, std::forward<Arg> (arg)), before, context);
    }

    /** The transform when it lives and is a T (subclasses count), else empty. */
    template <class T>
    std::weak_ptr<T> getTransform (unsigned int uid) const
    {
        return std::dynamic_pointer_cast<T> (getTransform (uid).lock());
    }

    /** The first global transform that is a T, else empty. */
    template <class T>
    std::weak_ptr<T> getGlobalTransformWithType() const
    {
        for (const auto uid : getGlobalTransforms())
            if (auto transform = getTransform<T> (uid).lock())
                return transform;

        return {};
    }

    /** The scale built from the "scaleId" property (from the empty text when missing). */
    MusicTheory::ScaleId getScaleId() const;

    /** Sets "scaleId" as its own undo step; an equal value does nothing. */
    void setScaleId (const MusicTheory::ScaleId& scaleId);

    /** The voicing taken from detected or played chords. */
    const Voicing::Data& getExtractedVoicing() const noexcept { return extractedVoicing; }

    /** Copies the voicing in; neither notifies nor records. */
    void setExtractedVoicing (const Voicing::Data& voicing);

    /** Stores the value limited to 0..1. */
    void setDefaultNormVelocity (float velocity) noexcept;

    /** Normalised velocity for the live playback of a queued clip. */
    float getDefaultNormVelocity() const noexcept { return defaultNormVelocity.load(); }

    /** The phrase library the motions read. */
    Data::ExpressionSets& getExpressionSets() const noexcept { return expressionSets; }

    /** "properties", "transforms", "arrangements" (both in ascending uid order) and
        "extractedVoicing". Transforms and arrangements that should not be saved are left out. */
    SerializedData serialize() const override;

    /** Replaces the whole content without notifications (the restored "scaleId" reaches the
        observers through the bag), attaches the master transforms and refreshes the
        arrangements. Elements without a usable uid are skipped. */
    void deserialize (const SerializedData& data) override;

    /** The project's property bag; "scaleId" is the only key it uses itself. */
    Properties properties;

    /** The followers of "scaleId". */
    ScaleFollowers scaleFollowers;

    /** Tempo and time signature, stored by the processor on the audio thread. */
    std::atomic<double> bpm { 120.0 };
    std::atomic<int> timeSigNumerator { 4 };
    std::atomic<int> timeSigDenominator { 4 };

private:
    friend class ProjectAction;

    static constexpr ActionContext globalContext { true, true, true, false };

    void onPropertyChanged (const Properties& bag, const std::string& key, const std::any& value, const std::optional<std::any>& oldValue) override;

    void performAddTransform (const std::shared_ptr<Transform>& transform, const ActionContext& context);
    unsigned int completeGlobalTransform (unsigned int uid, const std::vector<unsigned int>& globalsBefore, const ActionContext& context);
    bool isSavedTransform (const Transform& transform) const;
    void readTransforms (const std::vector<SerializedData>& trees);
    void readArrangements (const std::vector<SerializedData>& trees);
    void updateGlobalIndex (unsigned int uid);
    void updateGlobalIndex (unsigned int uid, const Transform& transform);
    void clearTransforms();

    ScopedObserver<Project, Properties> propertiesObserver;
    unsigned int nextArrangementUid = 1;
    std::unordered_map<unsigned int, std::shared_ptr<Arrangement>> arrangements;
    unsigned int nextTransformUid = 1;
    std::unordered_map<unsigned int, std::shared_ptr<Transform>> transforms;
    // The uids in `transforms` whose "global" is true, kept by each table member's write listener.
    std::set<unsigned int> globalTransforms;
    Data::ExpressionSets& expressionSets;
    mutable std::optional<std::pair<std::string, MusicTheory::ScaleId>> parsedScaleId;
    Voicing::Data extractedVoicing;
    std::atomic<float> defaultNormVelocity { 110.0f / 127.0f };

    JUCE_DECLARE_WEAK_REFERENCEABLE (Project)
    JUCE_LEAK_DETECTOR (Project)
};
} // namespace Tonvia::Sequencer
