#pragma once

#include "Sequencer/Chord.h"
#include "Sequencer/ISubject.h"
#include "Sequencer/Note.h"
#include "Sequencer/Properties.h"
#include "Sequencer/ScopedObserver.h"
#include "Sequencer/Serializable.h"
#include "Sequencer/Transforms/Transform.h"
#include "Sequencer/TransformedNote.h"
#include "Sequencer/Undoable.h"
#include "Utilities/NonCopyable.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <list>
#include <memory>
#include <optional>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace Tonvia::MusicTheory
{
class Chord;
class Scale;
class ScaleId;
} // namespace Tonvia::MusicTheory

namespace Tonvia::Sequencer
{
class Arrangement;
class Project;

/** The content of a note clip: the model notes (and, for a chord sequence, their chord), the
    chain of attached transforms, and the notes derived through that chain, which are what is
    played and drawn. Message thread only. */
class NoteSequence : public Utilities::NonCopyable,
                     public Undoable,
                     public ISubject,
                     public Serializable,
                     public Transform::Observer,
                     public Properties::Observer
{
public:
    /** Whether the sequence starts detached, and whether it holds a chord. */
    struct Args
    {
        bool detached = false;
        bool isChord = false;
    };

    /** Told after the sequence changed. */
    class Observer : public IObserver
    {
    public:
        virtual ~Observer() = default;
        /** The model notes, the detachment or the chain changed, or a transform reported a change. */
        virtual void onNoteSequenceChanged (NoteSequence& sequence) { juce::ignoreUnused (sequence); }
        /** An attached transform changed and the notes were derived again. */
        virtual void onTransformModified (NoteSequence& sequence) { juce::ignoreUnused (sequence); }
        /** The chain changed: an attach, a detach, a replacement, a detachment or reattachment. */
        virtual void onTransformChanged (NoteSequence& sequence) { juce::ignoreUnused (sequence); }
        /** A property of the sequence changed. */
        virtual void onNoteSequencePropertyChanged (const NoteSequence& sequence,
                                                    const std::string& key,
                                                    const std::any& value,
                                                    const std::optional<std::any>& oldValue)
        {
            juce::ignoreUnused (sequence, key, value, oldValue);
        }
        /** A new chord was built from the model notes. */
        virtual void onChordChanged (NoteSequence& sequence) { juce::ignoreUnused (sequence); }
        /** The pitches of the slave chord changed. */
        virtual void onSlaveChordChanged (NoteSequence& sequence) { juce::ignoreUnused (sequence); }
        /** The pitches of the transformed chord changed. */
        virtual void onTransformedChordChanged (NoteSequence& sequence) { juce::ignoreUnused (sequence); }
    };

    /** While one lives, the sequence derives its notes and sends its change notifications
        (onTransformChanged, onNoteSequenceChanged, onTransformModified) only when the outermost
        batch ends: once, and each kind that was asked for once, in that order. For a run of
        edits whose intermediate states nobody reads, such as equipping a placed clip. */
    class ScopedUpdateBatch
    {
    public:
        explicit ScopedUpdateBatch (NoteSequence& sequence);
        ~ScopedUpdateBatch();

    private:
        juce::WeakReference<NoteSequence> sequence;

        JUCE_DECLARE_NON_COPYABLE (ScopedUpdateBatch)
    };

    /** While one lives, the first request of the master transform to be applied again is
        answered with the notes derived already: the observers hear of the change as usual, but
        the chain does not run again. For a placement, whose derivation already saw the
        placement its master transform then hears of. */
    class ScopedDerivedNotes
    {
    public:
        explicit ScopedDerivedNotes (NoteSequence& sequence);
        ~ScopedDerivedNotes();

    private:
        juce::WeakReference<NoteSequence> sequence;

        JUCE_DECLARE_NON_COPYABLE (ScopedDerivedNotes)
    };

    /** While one lives, a transform attached with a place in the chain's ordering joins the
        chain unsorted, and the chain is sorted once when the outermost ends, as sorting it after
        each attach would have ordered it. For attaching transforms without recording them, as
        equipping a placed clip does: meanwhile only transforms of one type keep their order. */
    class ScopedChainAssembly
    {
    public:
        explicit ScopedChainAssembly (NoteSequence& sequence);
        ~ScopedChainAssembly();

    private:
        juce::WeakReference<NoteSequence> sequence;

        JUCE_DECLARE_NON_COPYABLE (ScopedChainAssembly)
    };

    NoteSequence (Arrangement& arrangement, UndoManager& undoManager, const Args& args);
    ~NoteSequence() override;

    /** The model notes, stable-sorted by key. */
    std::vector<std::shared_ptr<Note>> getModelNotes() const;

    /** The model notes behind the transformed notes, each once, in their order. */
    std::vector<std::shared_ptr<Note>> getModelNotes (const std::vector<TransformedNote>& notes) const;

    /** Low level, records nothing: inserts the notes (a taken uid keeps its note). */
    void addNoteSelection (const ActionContext& context, const std::vector<std::shared_ptr<Note>>& notes);

    /** Low level, records nothing: erases the notes' uids. */
    void removeNoteSelection (const ActionContext& context, const std::vector<std::shared_ptr<Note>>& notes);

    /** Low level, records nothing: the notes become the whole note set. */
    void replaceNoteSelection (const ActionContext& context, const std::vector<std::shared_ptr<Note>>& notes);

    /** A new note, added undoably ("NoteSequence::createNote"); on a chord whose chain changes
        it, the changed chord is baked into the clip's notes first. */
    std::shared_ptr<Note> createNote (const Note::Args& args, const ActionContext& context);

    /** Removes the notes undoably ("NoteSequence::deleteSelection"). */
    void deleteSelection (const std::vector<std::shared_ptr<Note>>& notes, const ActionContext& context);

    /** Removes the model notes behind derived notes, or, on a chord whose chain changes it,
        every note of their keys from the baked chord. */
    void deleteSelection (const std::vector<TransformedNote>& notes, const ActionContext& context);

    /** Shifts keys (modulo 256), velocities (a signed delta), starts and lengths undoably
        ("NoteSequence::changeDelta"). */
    void changeDelta (const std::vector<std::shared_ptr<Note>>& notes, unsigned char keyDelta, unsigned char velocityDelta, double startDelta, double lengthDelta, const ActionContext& context);

    /** As above for the model notes behind derived notes; a chord keeps its times, and a key
        change on a chord whose chain changes it moves every note of the selected keys. */
    void changeDelta (const std::vector<TransformedNote>& notes, unsigned char keyDelta, unsigned char velocityDelta, double startDelta, double lengthDelta, const ActionContext& context);

    /** Sets the notes' velocity undoably ("NoteSequence::setVelocity"). */
    void setVelocity (const std::vector<std::shared_ptr<Note>>& notes, unsigned char velocity, const ActionContext& context);

    /** Whether edits must bake the chord: a chord sequence with an active chord-modifying transform. */
    bool shouldTransformDestructive (const ActionContext& context) const;

    /** Copies of the notes with new uids, added undoably ("NoteSequence::copySelection"). */
    std::vector<std::shared_ptr<Note>> copySelection (const std::vector<std::shared_ptr<Note>>& notes, const ActionContext& context);

    /** One note per key (start 0, length -1: to the clip's end, velocity 127) replacing every
        model note, undoably ("NoteSequence::setChord"). */
    void setChord (const std::vector<unsigned char>& keys, const ActionContext& context);

    /** setChord with the chord's MIDI notes, remembering the chord as setChord with a music-theory chord does. */
    void setChord (const Chord& chord, const ActionContext& context);

    /** setChord with the chord's MIDI notes cut to 8 bits, then the chord and, when the context
        updates, the derived notes again. A chord that its notes would be recognised as another (an
        inverted seventh read as a sixth) is remembered in "chordName", in the same undo step, and
        names the sequence's chords while their notes still sound it or a transposition of it. */
    void setChord (const std::shared_ptr<MusicTheory::Chord>& chord, const ActionContext& context);

    /** As setChord with a music-theory chord, for one recognised from exactly its own MIDI notes
        (ChordsData::getActiveChordFromMidiNotes): recognition reads it as it is, so no
        "chordName" is remembered and the notes are not recognised again. The sequence's chord
        keeps it as its reading. */
    void setRecognisedChord (const std::shared_ptr<const MusicTheory::Chord>& chord, const ActionContext& context);

    /** Detaches ("NoteSequence::detachClip") or reattaches ("NoteSequence::reattachClip") undoably. */
    void setDetached (bool detached, const ActionContext& context);

    /** Low level: marks the sequence detached; its own transforms stop applying and its global
        ones other than the master transform leave the chain. */
    void detach (const ActionContext& context);

    /** Low level: marks the sequence attached again and drops its model notes. */
    void reattach (const ActionContext& context);

    /** Rebuilds the chord from the model notes when it is out of date; the value of "isChord". */
    bool updateChord();

    /** The chord of the model notes, when the sequence is a chord sequence and has one. */
    std::shared_ptr<Chord> getChord() const;

    /** Tells the observers that the chord changed, for views that must redraw it though nothing in the
        sequence did (its clip was moved or resized). */
    void notifyChordChanged();

    /** The chord after the transform chain, when there is one. */
    std::shared_ptr<Chord> getTransformedChord() const { return transformedChord.value_or (nullptr); }

    /** Judges the chords in the scale; a scale not given by the project ends the following of
        the project's scale for good. */
    void setScale (const MusicTheory::ScaleId& scaleId, bool fromProject);
    /** As above with the scale itself, which may be spelled otherwise than the catalogue's
        (`MusicTheory::ScalesData::getScaleSpelledWithRoot`); an empty pointer judges in no scale. */
    void setScale (const std::shared_ptr<MusicTheory::Scale>& newScale, bool fromProject);

    /** The slave chord's name, with " / " and the bass note when asked and the bass differs
        from the root; empty without a slave chord. */
    std::string getChordName (bool withBass) const;

    /** Low level: inserts the transform into the chain and sorts the chain by type. */
    void addTransform (const ActionContext& context, const std::shared_ptr<Transform>& transform, bool toBegin);

    /** Low level: the given live transforms become the chain, in their order. */
    void replaceTransforms (const ActionContext& context, const std::list<std::shared_ptr<Transform>>& newTransforms);

    /** Attaches a live project transform undoably ("NoteSequence::attachTransform"). */
    void attachTransform (unsigned int uid, const ActionContext& context);

    /** Attaches a live project transform in front of its equals, unless attached already. */
    void attachTransformToBegin (unsigned int uid, const ActionContext& context);

    /** Detaches an attached live transform undoably ("NoteSequence::detachTransform"). */
    void detachTransform (unsigned int uid, const ActionContext& context);

    /** Attaches the project's global transforms that are missing, in one undo step, when the
        arrangement applies them. */
    void attachGlobalTransforms (const ActionContext& context);

    /** Detaches every transform and deletes those no chain holds any more (global ones stay). */
    void detachAllTransforms (const ActionContext& context, bool quiet);

    /** The attached uids in chain order. */
    const std::list<unsigned int>& getTransforms() const noexcept { return transformUids; }

    /** The live transforms of the chain in chain order. */
    std::list<std::shared_ptr<Transform>> getTransformsWithOwnership() const;

    /** Whether the uid is in the chain. */
    bool hasTransform (unsigned int uid) const;

    /** The first live transform of exactly that type, leaving global ones out when asked. */
    std::weak_ptr<Transform> getTransformOfType (std::type_index type, bool skipGlobal) const;

    /** Whether the chain plays its chords held (no active motion other than strumming). */
    bool isHeldChord() const;

    /** Rebuilds the transformed notes through the chain, and the slave and transformed chords. */
    void update();

    /** While set, changes reported by attached transforms are not derived again. */
    void ignoreTransformReapply (bool ignore) noexcept { ignoreReapply = ignore; }

    /** The largest quantisation step of the active transforms of the chain; -1 for none. */
    double getLoopQuantization() const;

    /** Takes the slave chord from the notes; the value of "isChord". */
    bool updateSlaveChord (std::vector<TransformedNote>& notes);

    /** Takes the transformed chord from the notes; the value of "isChord". */
    bool updateTransformedChord (std::vector<TransformedNote>& notes);

    /** Whether the transform is one whose result the following clips still see as their chord. */
    static bool modifiesSlaveChord (const Transform& transform);

    /** The derived notes. */
    const std::vector<TransformedNote>& getNotes() const noexcept { return transformedNotes; }

    /** A copy of the derived notes sorted by start, then key. */
    std::vector<TransformedNote> getNotesSorted() const;

    /** A copy of the transformed chord notes sorted by start, then key. */
    std::vector<TransformedNote> getTransformedChordNotesSorted() const;

    /** The notes at the point of the chain where the slave chord is taken. */
    const std::vector<TransformedNote>& getSlaveChordNotes() const noexcept { return slaveChordNotes; }

    /** The notes at the point of the chain where the transformed chord is taken. */
    const std::vector<TransformedNote>& getTransformedChordNotes() const noexcept { return transformedChordNotes; }

    /** The notes the master transform produced. */
    const std::vector<TransformedNote>& getMasterTransformNotes() const noexcept { return masterTransformNotes; }

    /** The largest end of the derived notes; 0 when there is none. */
    double getContentLength() const;

    /** The derived notes as note-ons and note-offs on channel 1 (negative lengths end at the
        clip length, or a quarter note); a negative velocity keeps each note's own. */
    void exportMidiMessages (juce::MidiMessageSequence& sequence, double clipLength, bool skipRepeats, float velocity) const;

    /** "properties", "notes", "isChord" and "attachedTransforms". */
    SerializedData serialize() const override;

    /** Rebuilds notes and chain without notifications (a chord sequence gets fresh chord notes). */
    void deserialize (const SerializedData& data) override;

    /** The sequence's bag: "detached", "isChord" and, for a chord its notes do not tell, "chordName". */
    Properties properties;

private:
    friend class NoteSequenceDetachAction;
    friend class NoteSequenceReattachAction;
    friend class NoteChangeDeltaAction;
    friend class NoteSetVelocityAction;
    friend class NoteSequenceChordDestructiveAction;

    void onTransformNeedsReapply (Transform& transform) override;
    void onPropertyChanged (const Properties& bag, const std::string& key, const std::any& value, const std::optional<std::any>& oldValue) override;

    Project& getProject() const;
    // The project while the sequence's arrangement and project live; actions in the undo
    // history may outlive both, and then find nothing to work on.
    Project* getLiveProject() const noexcept;
    bool isChord() const { return properties.getOrDefault ("isChord", false); }
    bool isDetached() const { return properties.getOrDefault ("detached", false); }
    std::shared_ptr<Transform> getLiveTransform (unsigned int uid) const;
    // The live transforms of the chain, as getTransformsWithOwnership, in one block.
    std::vector<std::shared_ptr<Transform>> getLiveChain() const;
    void addTransformUndoably (const std::shared_ptr<Transform>& transform, bool toBegin, const ActionContext& context, juce::StringRef name);
    std::shared_ptr<Note> makeNote (const Note::Args& args);
    void readChordNotes (const std::vector<std::shared_ptr<Note>>& read);
    std::shared_ptr<Chord> makeChordInScale (const std::vector<unsigned char>& keys) const;
    void replaceChord (const MusicTheory::Chord* chord, const ActionContext& notesContext, const ActionContext& context);
    ActionContext rememberChord (const std::shared_ptr<const MusicTheory::Chord>& chord, const ActionContext& context);
    ActionContext rememberChordName (const std::string& name, const ActionContext& context);
    bool isKnownReading (const std::vector<unsigned char>& keys) const;
    std::shared_ptr<const MusicTheory::Chord> getRememberedChord() const;
    bool captureChord (std::optional<std::shared_ptr<Chord>>& member, std::vector<TransformedNote>& memberNotes, std::vector<TransformedNote>& notes);
    void notifyContentChanged (const ActionContext& context, bool transformsChanged);
    const std::vector<std::type_index>& getChainOrdering() const;
    void sortChain (const std::vector<std::type_index>& ordering);
    void endUpdateBatch();

    template <class Call>
    void notifyObservers (Call&& call)
    {
        notify<Observer> ([&] (Observer* observer) { call (*observer); });
    }

    class ProjectObserver;

    Arrangement& arrangement;
    juce::WeakReference<Arrangement> liveArrangement;
    ScopedObserver<NoteSequence, Properties> propertiesObserver;
    std::unique_ptr<ProjectObserver> projectObserver;
    unsigned int nextNoteUid = 1;
    std::unordered_map<unsigned int, std::shared_ptr<Note>> modelNotes;
    std::vector<TransformedNote> masterTransformNotes, transformedChordNotes, slaveChordNotes, transformedNotes;
    // Built in place: a list never moves its elements, which register their own addresses.
    std::list<ScopedObserver<NoteSequence, Transform>> transformObservers;
    std::list<unsigned int> transformUids;
    std::optional<std::shared_ptr<Chord>> chord, slaveChord, transformedChord;
    std::shared_ptr<MusicTheory::Scale> scale;
    // While a recognised chord is given: its notes' reading, which needs no recognition.
    std::shared_ptr<const MusicTheory::Chord> knownReading;
    bool ignoreReapply = false;
    bool updating = false;
    bool reapplyAnswered = false;

    // What the open batches put off.
    struct PendingWork
    {
        int batches = 0;
        bool update = false, transformChanged = false, contentChanged = false, transformModified = false;
    };

    PendingWork pending;

    // The open assemblies, the ordering the chain is known to be in, and whether it waits for a sort.
    struct ChainAssembly
    {
        int scopes = 0;
        const std::vector<std::type_index>* inOrderOf = nullptr;
        bool sortPending = false;
    };

    ChainAssembly assembly;

    JUCE_DECLARE_WEAK_REFERENCEABLE (NoteSequence)
    JUCE_LEAK_DETECTOR (NoteSequence)
};
} // namespace Tonvia::Sequencer
