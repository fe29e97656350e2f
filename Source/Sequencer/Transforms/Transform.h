#pragma once

#include "Plugin/DynamicAttachment.h"
#include "Plugin/ParameterManager.h"
#include "Sequencer/ISubject.h"
#include "Sequencer/Properties.h"
#include "Sequencer/ScopedObserver.h"
#include "Sequencer/Serializable.h"
#include "Sequencer/TransformedNote.h"
#include "Sequencer/UidOwner.h"
#include "Sequencer/Undoable.h"
#include "Utilities/NonCopyable.h"

#include <any>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

namespace Tonvia::Sequencer
{
class Project;

/** The abstract note transform. All of its state lives in its undoable property bag; its
    settings are parameters bound to attachments that follow the property of the same key in
    both directions. Held by shared pointer in its project and attached by uid to note
    sequences. Message thread only, except `apply`, which only reads. */
class Transform : public Utilities::NonCopyable,
                  public UidOwner<unsigned int>,
                  public Serializable,
                  public Undoable,
                  public ISubject,
                  public IAttachment::Observer,
                  public Properties::Observer
{
public:
    /** Told by the transform; note sequences re-derive their notes on onTransformNeedsReapply. */
    class Observer : public IObserver
    {
    public:
        virtual ~Observer() = default;

        /** The transform's output changed: whoever applies it must run its chain again. */
        virtual void onTransformNeedsReapply (Transform& transform) { juce::ignoreUnused (transform); }

        /** A property of the transform changed. */
        virtual void onTransformPropertyChanged (Transform& transform,
                                                 const std::string& key,
                                                 const std::any& value,
                                                 const std::optional<std::any>& oldValue)
        {
            juce::ignoreUnused (transform, key, value, oldValue);
        }
    };

    /** Stores "serialize" invisibly, registers "Bypass", then observes its own bag. */
    Transform (unsigned int uid, Project& project, UndoManager& undoManager, bool serialise);
    ~Transform() override;

    /** "uid", "properties" and "transformType". */
    SerializedData serialize() const override;

    /** The uid from "uid" (0 when absent or unusable) and the properties merged from
        "properties"; the bag's report brings every attachment to the restored value. */
    void deserialize (const SerializedData& data) override;

    /** How many note sequences may hold the transform: one, or any number when global. */
    virtual int getNumberMaximumAttachments() const;

    /** Whether the transform changes the pitches of a chord. */
    virtual bool modifiesChord() const { return false; }

    /** Whether the current settings change anything. */
    virtual bool isAppliedImpl() const { return true; }

    /** The concrete class; compared for exact equality. */
    virtual std::type_index getType() const = 0;

    /** The concrete class's type name, as the project's type-name table knows it. */
    virtual std::string_view getTypeString() const = 0;

    /** Whether this new global transform supersedes the older global one. */
    virtual bool shouldReplace (const Transform& other) const;

    /** The quantisation step the loop should respect; -1 for none. */
    virtual double getQuantization() const { return -1.0; }

    /** Runs applyImpl when forced or active ("detachedClip" and "bypass" false and
        isAppliedImpl true); otherwise leaves the notes alone and returns false. */
    bool apply (std::vector<TransformedNote>& notes, bool forced) const;

    /** Whether apply would run without being forced. */
    bool isActive() const;

    /** Every parameter back to its default: one undo step named "Transform::reset" when the
        context begins a transaction, otherwise no undo step at all. */
    void reset (const ActionContext& context) const;

    /** A new project transform of the same type with a copy of the properties; its uid, or
        InvalidUid when the project made none. */
    unsigned int clone (ActionContext context) const;

    /** The project's tempo, read lock-free. */
    double getBpm() const;

    /** The project's time signature (numerator, denominator), read lock-free. */
    std::pair<int, int> getTimeSignature() const;

    /** The "name" property, empty when absent. */
    std::string getName() const;

    /** The "serialize" property, true when absent. */
    bool shouldSerialize() const;

    /** The attachments of the parameters, in registration order; the editor binds its controls
        to them. The attachments of shared parameters are built on the first call. */
    const std::list<std::shared_ptr<IAttachment>>& getAttachments() const;

    /** The project that owns the transform. */
    Project& getProject() const noexcept { return project; }

    /** Builds a transform of class T in a shared pointer; it is not added to the project. */
    template <class T, class... Args>
    static std::shared_ptr<T> make_shared (unsigned int uid, Project& project, UndoManager& undoManager, bool serialise, Args&&... args)
    {
        return std::shared_ptr<T> (new T (uid, project, undoManager, serialise, std::forward<Args> (args)...));
    }

    /** Time, then pitch; false when a start is not a number. */
    static bool compareNotes (const TransformedNote& first, const TransformedNote& second);

    /** Whether the first note ends before the second. */
    static bool compareNotesByEndTime (const TransformedNote& first, const TransformedNote& second);

    /** Stable sort by compareNotes, ascending or descending; equal notes keep their order. */
    static void sortNotes (std::vector<TransformedNote>& notes, bool reverse);

    /** Sorts, then keeps the first of every run of notes with equal start and pitch. */
    static void removeDuplicates (std::vector<TransformedNote>& notes);

    /** Drops the notes outside the playable pitches 12 to 127. */
    static void removeInvalidNotes (std::vector<TransformedNote>& notes);

    /** Sets each note's length against the next note of the same pitch in list order:
        stretched or cut to it when `extend`, otherwise only ever cut. */
    static void adjustNoteLength (std::vector<TransformedNote>& notes, bool extend);

    /** Whether some note has the pitch. */
    static bool containsNoteWithKey (const std::vector<TransformedNote>& notes, unsigned char key);

    /** Runs of neighbouring notes of one live chord; empty as a whole when a run starts with a
        note whose chord is gone. */
    static std::vector<std::vector<TransformedNote>> getChords (const std::vector<TransformedNote>& notes);

    /** The property bag holding all state. */
    Properties properties;

    /** Number of note-sequence chains holding the transform; kept by the note sequences. */
    int attachmentCount = 0;

protected:
    /** Builds and owns the attachment of one parameter from a copy of the description; the
        property is not touched. */
    std::weak_ptr<DynamicAttachment> registerParameter (const ParameterManager::ParamData& description);

    /** As above, taking over a description built for this transform. */
    std::weak_ptr<DynamicAttachment> registerParameter (ParameterManager::ParamData&& description);

    /** Registers a parameter whose description outlives every transform (a static of its type).
        Its attachment is built only when the attachments are first asked for, at the value the
        bag last reported for its key: most transforms are never edited through a control. */
    void registerSharedParameter (const ParameterManager::ParamData& description);

    /** The transform's work on the notes, edited in place. */
    virtual bool applyImpl (std::vector<TransformedNote>& notes) const = 0;

    /** Property to attachment, then the reapply and property notifications. */
    void onPropertyChanged (const Properties& bag, const std::string& key, const std::any& value, const std::optional<std::any>& oldValue) override;

    /** Attachment to property: one undoable property action, then onTransformNeedsReapply. */
    void onAttachmentParameterChanged (IAttachment& attachment, float value, bool startsNewStep) override;

    /** As onAttachmentParameterChanged for 16-byte values. */
    void onAttachmentParameterBigValueChanged (IAttachment& attachment, const std::array<uint8_t, 16>& value) override;

    /** Tells every observer onTransformNeedsReapply. */
    void notifyNeedsReapply();

private:
    void writeProperty (const ParameterManager::ParamData& description, const std::any& stored);
    std::weak_ptr<DynamicAttachment> adoptAttachment (std::shared_ptr<DynamicAttachment> attachment);
    void buildSharedAttachments();

    // A shared parameter without its attachment yet, and the value the bag last reported for it.
    struct PendingParameter
    {
        const ParameterManager::ParamData* description = nullptr;
        std::optional<ParamValue> reported;
    };

    bool ignoreAttachmentChanges = false;
    // Set while a control's value is stored: its own property notice is no news to anyone.
    bool writingControlValue = false;
    Project& project;
    std::optional<ScopedObserver<Transform, Properties>> propertiesObserver;
    // While any parameter is pending, no attachment is built.
    std::vector<PendingParameter> pendingParameters;
    std::list<std::shared_ptr<IAttachment>> attachments;
    std::list<ScopedObserver<Transform, IAttachment>> attachmentObservers;

    JUCE_LEAK_DETECTOR (Transform)
};
} // namespace Tonvia::Sequencer
