/*
 * Keeps the notes of one clip, the chain of transforms attached to it and, for a chord clip, the
 * chords derived from them. Edits go out as undoable actions, while the methods that change the
 * state directly end in notifyContentChanged, which derives and notifies at once or leaves both to
 * the end of an open batch. update() copies the model notes, runs the chain over the copies and
 * captures the slave and the transformed chord at fixed points on the way. The chain is stored as
 * uids that are looked up in the live project on each use, so nothing is derived once the project
 * is gone.
 */
#include "Sequencer/NoteSequence.h"

#include "Sequencer/SortedKeys.h"

#include "MusicTheory/Chord.h"
#include "MusicTheory/ChordType.h"
#include "MusicTheory/ChordsData.h"
#include "MusicTheory/Note.h"
#include "MusicTheory/NotesData.h"
#include "MusicTheory/Scale.h"
#include "MusicTheory/ScalesData.h"
#include "Sequencer/Actions/NoteSequenceActions.h"
#include "Sequencer/Arrangement.h"
#include "Sequencer/Project.h"
#include "Sequencer/Transforms/MasterTransform.h"
#include "Sequencer/Transforms/TransformOrdering.h"
#include "Sequencer/Transforms/Modifiers/Semitones.h"
#include "Sequencer/Transforms/Modifiers/Velocity.h"
#include "Utilities/StableSort.h"

#include <algorithm>
#include <iterator>
#include <set>
#include <unordered_set>
#include <utility>

namespace Tonvia::Sequencer
{
namespace
{
// An empty name is the default and leaves the reading of the notes to recognition. A change of
// this property makes onPropertyChanged rebuild the chords.
constexpr std::string_view chordNameKey = "chordName";
} // namespace

// Hands the project's scale changes on until the sequence is given a scale of its own.
class NoteSequence::ProjectObserver : public Project::ScaleFollowers::Observer
{
public:
    ProjectObserver (NoteSequence& owner, Project& project) : sequence (owner), scope (*this, project.scaleFollowers) {}

    // Passing true matters: with false, setScale would reset projectObserver and so destroy this
    // object in the middle of its own callback.
    void onScaleChanged (Project&, const MusicTheory::ScaleId& scaleId) override { sequence.setScale (scaleId, true); }

private:
    NoteSequence& sequence;
    ScopedObserver<ProjectObserver, Project::ScaleFollowers> scope;
};

NoteSequence::NoteSequence (Arrangement& owner, UndoManager& manager, const Args& args)
    : Undoable (manager),
      properties (manager),
      arrangement (owner),
      liveArrangement (&owner),
      propertiesObserver (*this, properties),
      projectObserver (std::make_unique<ProjectObserver> (*this, owner.getProject()))
{
    // An optional that holds a null pointer stands for a chord clip whose chord is not derived
    // yet; an empty optional stands for a clip that is no chord. The derivations test for both.
    if (args.isChord)
    {
        chord.emplace();
        slaveChord.emplace();
        transformedChord.emplace();
    }

    properties.set ("detached", args.detached, InvisibleAction);
    // The second and third fields of the context are notify and update, as detach() fills them:
    // this set notifies but asks for no derivation, since there are no notes yet.
    properties.set ("isChord", args.isChord, { false, true, false, false });
}

NoteSequence::~NoteSequence() = default;

Project& NoteSequence::getProject() const
{
    return arrangement.getProject();
}

// Gives null when the arrangement is gone. getProject() goes through the plain reference without
// such a check, so code that may run during teardown has to ask here first.
Project* NoteSequence::getLiveProject() const noexcept
{
    return liveArrangement != nullptr ? liveArrangement->getLiveProject() : nullptr;
}

// The uid is resolved anew on each call, and the shared pointer keeps the transform alive for as
// long as the caller holds it. The result is null for an unknown uid or without a live project, so
// callers test it.
std::shared_ptr<Transform> NoteSequence::getLiveTransform (unsigned int uid) const
{
    const auto* project = getLiveProject();
    return project != nullptr ? project->getTransform (uid).lock() : nullptr;
}

// Lists the notes from the lowest key up, as the chord is built from them: keys 67, 60, 64 come
// out as 60, 64, 67. Notes of equal key stay in the order in which modelNotes yields them.
std::vector<std::shared_ptr<Note>> NoteSequence::getModelNotes() const
{
    std::vector<std::shared_ptr<Note>> notes;
    notes.reserve (modelNotes.size());

    for (const auto& entry : modelNotes)
        notes.push_back (entry.second);

    Utilities::stableSort (notes.begin(), notes.end(), [] (const auto& a, const auto& b) { return a->noteKey < b->noteKey; });
    return notes;
}

// Leads derived notes back to the model notes they stem from. A transform may make several notes
// of one, so uids 3, 5, 3 give the notes 3 and 5, in the order of first appearance; a uid without
// a model note is dropped.
std::vector<std::shared_ptr<Note>> NoteSequence::getModelNotes (const std::vector<TransformedNote>& notes) const
{
    std::vector<std::shared_ptr<Note>> result;
    std::unordered_set<unsigned int> seen;

    for (const auto& note : notes)
        if (seen.insert (note.uid).second)
            if (const auto entry = modelNotes.find (note.uid); entry != modelNotes.end())
                result.push_back (entry->second);

    return result;
}

// Batches are counted, so they may be nested: the saved work runs when the outermost one ends.
NoteSequence::ScopedUpdateBatch::ScopedUpdateBatch (NoteSequence& owner) : sequence (&owner)
{
    ++owner.pending.batches;
}

NoteSequence::ScopedUpdateBatch::~ScopedUpdateBatch()
{
    // The sequence may have been destroyed while the batch was open; the pointer is null then and
    // there is nothing left to settle.
    if (sequence != nullptr)
        sequence->endUpdateBatch();
}

// Announces that the notes are already derived, so the next request of the master transform to be
// applied again is answered with notifications alone. That request uses the mark up; a second one
// within the scope derives as usual. The mark is a plain flag, not a count, so the end of an inner
// scope clears it for an outer one too.
NoteSequence::ScopedDerivedNotes::ScopedDerivedNotes (NoteSequence& owner) : sequence (&owner)
{
    owner.reapplyAnswered = true;
}

NoteSequence::ScopedDerivedNotes::~ScopedDerivedNotes()
{
    if (sequence != nullptr)
        sequence->reapplyAnswered = false;
}

// While such a scope is open, addTransform may postpone sorting the chain, so attaching several
// transforms can cost one sort instead of one for each.
NoteSequence::ScopedChainAssembly::ScopedChainAssembly (NoteSequence& owner) : sequence (&owner)
{
    ++owner.assembly.scopes;
}

NoteSequence::ScopedChainAssembly::~ScopedChainAssembly()
{
    // The count goes down only if the sequence still exists, and the postponed sort waits for the
    // outermost scope.
    if (sequence == nullptr || --sequence->assembly.scopes > 0)
        return;

    if (sequence->assembly.sortPending && sequence->getLiveProject() != nullptr)
        sequence->sortChain (sequence->getChainOrdering());

    // This also forgets that the chain was found in order: outside an assembly that knowledge is
    // not kept up.
    sequence->assembly = {};
}

void NoteSequence::endUpdateBatch()
{
    if (--pending.batches > 0)
        return;

    // The saved work is taken out and cleared before any of it runs. An observer that opens a
    // batch of its own from a callback below then starts with a count of 0 and no flags left over.
    const auto work = std::exchange (pending, {});

    // Deriving comes before the notifications, so observers that read the notes in their callbacks
    // find the new ones.
    if (work.update)
        update();

    if (work.transformChanged)
        notifyObservers ([this] (Observer& observer) { observer.onTransformChanged (*this); });

    if (work.contentChanged)
        notifyObservers ([this] (Observer& observer) { observer.onNoteSequenceChanged (*this); });

    if (work.transformModified)
        notifyObservers ([this] (Observer& observer) { observer.onTransformModified (*this); });
}

// The common end of the direct changes to notes and chain. The context decides separately whether
// to derive and whether to notify; transformsChanged adds the notification about the chain ahead
// of the one about the content.
void NoteSequence::notifyContentChanged (const ActionContext& context, bool transformsChanged)
{
    if (pending.batches > 0)
    {
        // The flags add up over the batch: a change that asks for an update and another that asks
        // for a notification lead to one update and one notification at its end, however many
        // changes came between.
        pending.update |= context.update;
        pending.transformChanged |= context.notify && transformsChanged;
        pending.contentChanged |= context.notify;
        return;
    }

    if (context.update)
        update();

    if (! context.notify)
        return;

    if (transformsChanged)
        notifyObservers ([this] (Observer& observer) { observer.onTransformChanged (*this); });

    notifyObservers ([this] (Observer& observer) { observer.onNoteSequenceChanged (*this); });
}

void NoteSequence::addNoteSelection (const ActionContext& context, const std::vector<std::shared_ptr<Note>>& notes)
{
    // A note whose uid is already present is left as it is; the newcomer does not replace it.
    for (const auto& note : notes)
        modelNotes.try_emplace (note->getUid(), note);

    notifyContentChanged (context, false);
}

void NoteSequence::removeNoteSelection (const ActionContext& context, const std::vector<std::shared_ptr<Note>>& notes)
{
    for (const auto& note : notes)
        modelNotes.erase (note->getUid());

    notifyContentChanged (context, false);
}

// Clearing is silent, so observers hear of the exchange once, through the adding. An empty
// selection leaves the sequence without notes but still notifies.
void NoteSequence::replaceNoteSelection (const ActionContext& context, const std::vector<std::shared_ptr<Note>>& notes)
{
    modelNotes.clear();
    addNoteSelection (context, notes);
}

// Draws a fresh uid for the note but does not put it into the sequence; the callers hand it to an
// action for that.
std::shared_ptr<Note> NoteSequence::makeNote (const Note::Args& args)
{
    return std::make_shared<Note> (UidOwner<unsigned int>::takeNextUid (nextNoteUid), args);
}

// The copies have the key, velocity and times of the originals but uids of their own, so later
// edits tell them apart. The link to a chord is not copied; updateChord sets it.
std::vector<std::shared_ptr<Note>> NoteSequence::copySelection (const std::vector<std::shared_ptr<Note>>& notes, const ActionContext& context)
{
    std::vector<std::shared_ptr<Note>> copies;
    copies.reserve (notes.size());

    for (const auto& note : notes)
        copies.push_back (makeNote ({ note->noteKey, note->noteVelocity, note->timeStart, note->timeLength }));

    performAction (std::make_unique<NoteAddAction> (*this, copies, context), "NoteSequence::copySelection");
    return copies;
}

std::shared_ptr<Note> NoteSequence::createNote (const Note::Args& args, const ActionContext& context)
{
    auto created = makeNote (args);

    if (shouldTransformDestructive (context))
        performAction (std::make_unique<NoteSequenceChordDestructiveAddAction> (*this, std::vector { created }, context),
                       "NoteSequence::NoteSequenceChordDestructiveAddAction");
    else
        performAction (std::make_unique<NoteAddAction> (*this, std::vector { created }, context), "NoteSequence::createNote");

    return created;
}

void NoteSequence::deleteSelection (const std::vector<std::shared_ptr<Note>>& notes, const ActionContext& context)
{
    performAction (std::make_unique<NoteRemoveAction> (*this, notes, context), "NoteSequence::deleteSelection");
}

// While a transform reshapes the chord, what was picked is an outcome of the chain and may have no
// model note of the same pitch, so the derived notes themselves go to the action. Otherwise they
// are led back to model notes by uid.
void NoteSequence::deleteSelection (const std::vector<TransformedNote>& notes, const ActionContext& context)
{
    if (shouldTransformDestructive (context))
        performAction (std::make_unique<NoteSequenceChordDestructiveDeleteAction> (*this, notes, context),
                       "NoteSequence::NoteSequenceChordDestructiveDeleteAction");
    else
        deleteSelection (getModelNotes (notes), context);
}

// The deltas of key and velocity are unsigned, so a step down is given by its value modulo 256: -2
// becomes 254, and 60 + 254 = 314, which is 58 modulo 256.
void NoteSequence::changeDelta (const std::vector<std::shared_ptr<Note>>& notes,
                                unsigned char keyDelta,
                                unsigned char velocityDelta,
                                double startDelta,
                                double lengthDelta,
                                const ActionContext& context)
{
    performAction (std::make_unique<NoteChangeDeltaAction> (*this, notes, keyDelta, velocityDelta, startDelta, lengthDelta, context),
                   "NoteSequence::changeDelta");
}

void NoteSequence::changeDelta (const std::vector<TransformedNote>& notes,
                                unsigned char keyDelta,
                                unsigned char velocityDelta,
                                double startDelta,
                                double lengthDelta,
                                const ActionContext& context)
{
    // A change that leaves the keys alone does not need the destructive path, even under a
    // transform that reshapes the chord: it goes to the model notes below.
    if (keyDelta != 0 && shouldTransformDestructive (context))
    {
        performAction (std::make_unique<NoteSequenceChordDestructiveDeltaAction> (*this, notes, keyDelta, context),
                       "NoteSequence::NoteSequenceChordDestructiveDeltaAction");
        return;
    }

    // A chord lasts for its whole clip: it has no times of its own to move.
    const auto timed = ! isChord();
    // The length of a chord's note is -1, which stands for the whole clip. Adding a delta of 2
    // would turn it into a real length of 1 and cut the chord short.
    changeDelta (getModelNotes (notes), keyDelta, velocityDelta, timed ? startDelta : 0.0, timed ? lengthDelta : 0.0, context);
}

void NoteSequence::setVelocity (const std::vector<std::shared_ptr<Note>>& notes, unsigned char velocity, const ActionContext& context)
{
    performAction (std::make_unique<NoteSetVelocityAction> (*this, notes, velocity, context), "NoteSequence::setVelocity");
}

// Holds for a chord clip with at least one active transform that modifies the chord: the chord
// shown then differs from the model notes, and an edit of it cannot simply be applied to them. An
// inactive transform does not count.
bool NoteSequence::shouldTransformDestructive (const ActionContext&) const
{
    if (! isChord())
        return false;

    const auto chain = getLiveChain();
    return std::any_of (chain.begin(), chain.end(), [] (const auto& transform) { return transform->modifiesChord() && transform->isActive(); });
}

// Chord notes have full velocity, start at 0 and have the length -1, which exportMidiMessages
// reads as lasting to the end of the clip. An empty list of keys replaces the notes by none.
void NoteSequence::setChord (const std::vector<unsigned char>& keys, const ActionContext& context)
{
    std::vector<std::shared_ptr<Note>> notes;
    notes.reserve (keys.size());

    for (const auto key : keys)
        notes.push_back (makeNote ({ key, 127, 0.0, -1.0 }));

    performAction (std::make_unique<NoteReplaceAction> (*this, std::move (notes), context), "NoteSequence::setChord");
}

void NoteSequence::setChord (const Chord& newChord, const ActionContext& context)
{
    // rememberChord runs before the notes are replaced, and its result is the context for that
    // step: if a name was written, the notes join its transaction and one undo takes back both.
    setChord (newChord.getMidiNotes(), rememberChord (newChord.getInternalChord (true), context));
}

void NoteSequence::setChord (const std::shared_ptr<MusicTheory::Chord>& newChord, const ActionContext& context)
{
    replaceChord (newChord.get(), rememberChord (newChord, context), context);
}

// The caller already knows how the notes read, so recognition can be spared. The reading holds for
// the length of this call and is put back at its end; any remembered name is cleared first, since
// makeChordInScale would prefer it.
void NoteSequence::setRecognisedChord (const std::shared_ptr<const MusicTheory::Chord>& recognised, const ActionContext& context)
{
    const juce::ScopedValueSetter<std::shared_ptr<const MusicTheory::Chord>> reading (knownReading, recognised);
    replaceChord (recognised.get(), rememberChordName ({}, context), context);
}

// Two contexts are needed: the one for the notes may have lost its new transaction to the name
// written before, while the caller's own decides about the final update. A null chord leaves the
// sequence without notes.
void NoteSequence::replaceChord (const MusicTheory::Chord* newChord, const ActionContext& notesContext, const ActionContext& context)
{
    std::vector<unsigned char> keys;

    if (newChord != nullptr)
    {
        const auto& midiNotes = newChord->getMidiNotes();
        keys.reserve (midiNotes.size());

        for (const auto note : midiNotes)
            keys.push_back (static_cast<unsigned char> (note));
    }

    setChord (keys, notesContext);
    // Done even when the context asks for no update, so getChord() fits the new notes on return.
    updateChord();

    if (context.update)
        update();
}

void NoteSequence::setDetached (bool detached, const ActionContext& context)
{
    if (detached)
        performAction (std::make_unique<NoteSequenceDetachAction> (*this, context), "NoteSequence::detachClip");
    else
        performAction (std::make_unique<NoteSequenceReattachAction> (*this, context), "NoteSequence::reattachClip");
}

void NoteSequence::detach (const ActionContext& context)
{
    properties.set ("detached", true, { false, context.notify, context.update, false });

    // The loop runs over a copy of the list because detachTransform changes the chain. Velocity
    // transforms stay as they are, the master transform stays attached, other global transforms
    // are detached, and the clip's own are marked with "detachedClip".
    for (const auto uid : std::list<unsigned int> (transformUids))
    {
        const auto transform = getLiveTransform (uid);

        if (transform == nullptr || transform->getType() == typeid (Transforms::Modifiers::Velocity))
            continue;

        if (transform->properties.getOrDefault ("global", false))
        {
            if (transform->getType() != typeid (MasterTransform))
                detachTransform (uid, InvisibleAction);
        }
        else
        {
            transform->properties.set ("detachedClip", true, InvisibleAction);
        }
    }

    notifyContentChanged (context, true);
}

// Drops the model notes, which hold the content of a detached clip, and takes the mark off the
// clip's own transforms. Global transforms that detach() removed are not attached again here.
void NoteSequence::reattach (const ActionContext& context)
{
    properties.set ("detached", false, { false, context.notify, context.update, false });
    modelNotes.clear();

    for (const auto uid : std::list<unsigned int> (transformUids))
        if (const auto transform = getLiveTransform (uid); transform != nullptr && ! transform->properties.getOrDefault ("global", false))
            transform->properties.set ("detachedClip", false, InvisibleAction);

    notifyContentChanged (context, true);
}

ActionContext NoteSequence::rememberChord (const std::shared_ptr<const MusicTheory::Chord>& newChord, const ActionContext& context)
{
    // Only what recognition would get wrong is written, so the files of other chords stay as they were.
    std::string name;

    // A missing chord, root or type leaves the name empty, which also clears a name remembered for
    // an earlier chord.
    if (newChord != nullptr && newChord->getRoot() != nullptr && newChord->getChordType() != nullptr)
    {
        const auto& catalogue = MusicTheory::ChordsData::get();
        // The same notes can bear two names: 60, 64, 67, 69 are a sixth chord on C and also an
        // inverted minor seventh chord on A. If C was chosen and recognition answers A, the name
        // is kept. It must also be one the catalogue can look up again, or it would be of no use
        // to getRememberedChord.
        const auto recognised = catalogue.getActiveChordFromMidiNotes (newChord->getMidiNotes());
        const auto text = newChord->getRoot()->getName() + " " + newChord->getChordType()->name;

        if (! recognised->hasSameRootAndType (*newChord) && catalogue.getChordFromName (text) != nullptr)
            name = text.toStdString();
    }

    return rememberChordName (name, context);
}

// Returns the context for the step that follows. If the name is unchanged, nothing is written and
// that step may still open the transaction; if it was written, the transaction is already open and
// the next step must join it, or undoing would take two steps.
ActionContext NoteSequence::rememberChordName (const std::string& name, const ActionContext& context)
{
    if (properties.getOrDefault (chordNameKey, std::string {}) == name)
        return context;

    properties.setOverDefault (chordNameKey, name, std::string {}, context);
    return withoutNewTransaction (context);
}

// Null means that recognition decides, either because no name is stored or because the catalogue
// does not know it.
std::shared_ptr<const MusicTheory::Chord> NoteSequence::getRememberedChord() const
{
    const auto name = properties.getOrDefault (chordNameKey, std::string {});
    return name.empty() ? nullptr : MusicTheory::ChordsData::get().getChordFromName (juce::String (name));
}

std::shared_ptr<Chord> NoteSequence::makeChordInScale (const std::vector<unsigned char>& keys) const
{
    // Every derivation takes its chords again, mostly from the notes the sequence already
    // recognised: recognition is a pure function of the notes, so it is copied, not repeated.
    const Chord* recognised = nullptr;

    // A chord is reused when it was given exactly these keys in the same order. This would also
    // carry over a reading made under an older name, which is why onPropertyChanged empties all
    // three members before it rebuilds.
    for (const auto* member : { &chord, &slaveChord, &transformedChord })
        if (member->has_value() && **member != nullptr && (**member)->getGivenMidiNotes() == keys)
            recognised = member->value().get();

    std::shared_ptr<Chord> newChord;

    // The order of preference is a chord already recognised, then the remembered name, then the
    // reading known to the caller, and last recognition from the keys. The first is copied into a
    // new object, so setting a scale on it below leaves the original alone.
    if (recognised != nullptr)
        newChord = std::make_shared<Chord> (*recognised);
    else if (auto remembered = getRememberedChord(); remembered == nullptr && isKnownReading (keys))
        newChord = std::make_shared<Chord> (Chord::asRecognised (keys, knownReading));
    else
        newChord = std::make_shared<Chord> (keys, std::move (remembered));

    // The sequence's own scale as it was given, which may be spelled otherwise than the catalogue's.
    auto judgedIn = scale;

    // The project's scale steps in when the sequence has none of its own, and only if both its
    // root and its type are set. Otherwise the chord is judged without a scale.
    if (const auto* project = getLiveProject(); judgedIn == nullptr && project != nullptr)
        if (const auto projectScale = project->getScaleId(); ! projectScale.getRootUuid().isNull() && ! projectScale.getTypeUuid().isNull())
            judgedIn = MusicTheory::ScalesData::get().getScaleFromScaleId (projectScale, true);

    newChord->setScale (judgedIn);

    return newChord;
}

// The keys must agree in number and order, not just as a set. They are compared as integers, so a
// note outside the range of a key does not match by being cut to 8 bits.
bool NoteSequence::isKnownReading (const std::vector<unsigned char>& keys) const
{
    if (knownReading == nullptr)
        return false;

    const auto& midiNotes = knownReading->getMidiNotes();
    return std::equal (keys.begin(), keys.end(), midiNotes.begin(), midiNotes.end(), [] (unsigned char key, int note) { return key == note; });
}

bool NoteSequence::updateChord()
{
    if (! isChord())
    {
        chord.reset();
        return false;
    }

    // Every derivation asks: the notes are listed in key order only when the chord is rebuilt.
    auto outOfDate = ! chord.has_value() || *chord == nullptr;

    if (! outOfDate)
    {
        const auto chordNotes = (*chord)->getMidiNotes();
        // Pitches alone decide: after 60, 64, 67 a change to 60, 64, 69 rebuilds the chord, while
        // a new velocity does not.
        outOfDate = chordNotes.size() != modelNotes.size()
                    || std::any_of (modelNotes.begin(), modelNotes.end(), [&chordNotes] (const auto& entry)
                                    { return std::find (chordNotes.begin(), chordNotes.end(), entry.second->noteKey) == chordNotes.end(); });
    }

    if (outOfDate)
        chord = makeChordInScale (Chord::getMidiNotes (getModelNotes()));

    // Done even when the chord is kept, since notes may have been replaced by others of the same
    // keys, and those have no link yet.
    for (const auto& entry : modelNotes)
        entry.second->chord = *chord;

    // Comes after the notes are linked, so an observer can already go from a note to its new
    // chord.
    if (outOfDate)
        notifyObservers ([this] (Observer& observer) { observer.onChordChanged (*this); });

    return true;
}

// Null covers two cases: the sequence is no chord clip, or its chord has not been derived yet.
std::shared_ptr<Chord> NoteSequence::getChord() const
{
    return chord.value_or (nullptr);
}

void NoteSequence::setScale (const MusicTheory::ScaleId& scaleId, bool fromProject)
{
    setScale (MusicTheory::ScalesData::get().getScaleFromScaleId (scaleId, true), fromProject);
}

// Gives the scale to the existing chords in place, without deriving the notes again, because a
// scale changes how a chord is judged and not its pitches. A sequence that is no chord still keeps
// a scale of its own.
void NoteSequence::setScale (const std::shared_ptr<MusicTheory::Scale>& found, bool fromProject)
{
    if (isChord())
    {
        if (chord.has_value() && *chord != nullptr)
        {
            (*chord)->setScale (found);
            notifyObservers ([this] (Observer& observer) { observer.onChordChanged (*this); });
        }

        if (transformedChord.has_value() && *transformedChord != nullptr)
        {
            (*transformedChord)->setScale (found);
            notifyObservers ([this] (Observer& observer) { observer.onTransformedChordChanged (*this); });
        }
    }

    if (! fromProject)
    {
        // From here on the project's changes no longer arrive, and makeChordInScale takes the
        // sequence's own scale first.
        projectObserver.reset();
        scale = found;
    }
}

// The name comes from the slave chord, the bass from the transformed chord, which may have been
// inverted or shifted since. Without a derived slave chord the name is empty, and with fewer than
// three notes no bass is added.
std::string NoteSequence::getChordName (bool withBass) const
{
    if (! slaveChord.has_value() || *slaveChord == nullptr)
        return {};

    const auto& slave = **slaveChord;
    auto name = slave.getName();

    if (! withBass || slave.getMidiNotes().size() < 3 || ! transformedChord.has_value() || *transformedChord == nullptr)
        return name;

    const auto& transformed = **transformedChord;
    const auto bassNotes = transformed.getMidiNotes();
    const auto bassScale = transformed.getScale();

    if (bassNotes.empty() || bassScale == nullptr)
        return name;

    // The pitch class is compared, not the key: with the root C, a first note of 64 gives 4 and
    // adds the bass E, while 60 or 48 gives 0 and leaves the name as it is.
    const auto bass = bassNotes.front() % 12;
    const auto root = slave.getRoot();

    if (root != nullptr && root->getPitch() != bass)
        name += " / " + bassScale->getBassNameInScale (MusicTheory::NotesData::get().getNoteFromPitch (bass), root).toStdString();

    return name;
}

void NoteSequence::addTransform (const ActionContext& context, const std::shared_ptr<Transform>& transform, bool toBegin)
{
    // A null transform, one already in the chain, or a sequence without a live project is passed
    // over without any notification.
    if (transform == nullptr || hasTransform (transform->getUid()) || getLiveProject() == nullptr)
        return;

    // In a chain in order the stable sort puts each transform after (or, from the front, before)
    // its equals whenever it runs: an assembly sorts once.
    const auto& ordering = getChainOrdering();
    const auto deferSort = assembly.inOrderOf == &ordering && hasPlaceIn (ordering, *transform);

    // A transform without a place in the ordering cannot wait for a later sort. The one still owed
    // for the earlier transforms has to run first, so that the newcomer meets a chain in order.
    if (! deferSort && assembly.sortPending)
        sortChain (ordering);

    // Counts the chains that hold the transform; detachAllTransforms deletes one from the project
    // when its count reaches 0.
    ++transform->attachmentCount;

    if (toBegin)
        transformUids.push_front (transform->getUid());
    else
        transformUids.push_back (transform->getUid());

    transformObservers.emplace_back (*this, *transform);

    if (deferSort)
        assembly.sortPending = true;
    else
        sortChain (ordering);

    notifyContentChanged (context, true);
}

const std::vector<std::type_index>& NoteSequence::getChainOrdering() const
{
    return isChord() ? getChordTransformTypeOrdering() : getTransformTypeOrdering();
}

// Also records whether the chain is now known to be in order, and for which ordering. That is kept
// only during an assembly, where addTransform uses it to postpone the next sort.
void NoteSequence::sortChain (const std::vector<std::type_index>& ordering)
{
    const auto inOrder = sortTransforms (getProject(), ordering, transformUids);
    assembly.sortPending = false;
    assembly.inOrderOf = assembly.scopes > 0 && inOrder ? &ordering : nullptr;
}

void NoteSequence::replaceTransforms (const ActionContext& context, const std::list<std::shared_ptr<Transform>>& newTransforms)
{
    // A chain given whole is taken as it comes, unsorted.
    jassert (! assembly.sortPending);
    assembly.inOrderOf = nullptr;

    // The old chain gives up its counts before the new one takes its own, so a transform in both
    // ends where it began: 1, 0, 1. The counts are touched directly and nothing is deleted when
    // one passes through 0.
    for (const auto uid : transformUids)
        if (const auto transform = getLiveTransform (uid))
            --transform->attachmentCount;

    transformUids.clear();

    for (const auto& transform : newTransforms)
        if (transform != nullptr && getLiveTransform (transform->getUid()) != nullptr)
            transformUids.push_back (transform->getUid());

    // The observers are rebuilt with the chain, so a transform that left it no longer triggers
    // derivations here.
    transformObservers.clear();

    for (const auto uid : transformUids)
    {
        if (const auto transform = getLiveTransform (uid))
        {
            transformObservers.emplace_back (*this, *transform);
            ++transform->attachmentCount;
        }
    }

    notifyContentChanged (context, true);
}

void NoteSequence::attachTransform (unsigned int uid, const ActionContext& context)
{
    if (const auto transform = getLiveTransform (uid))
        addTransformUndoably (transform, false, context, "NoteSequence::attachTransform");
}

// Checking for the uid first keeps a transform that is already attached from leaving an action
// without effect in the history.
void NoteSequence::attachTransformToBegin (unsigned int uid, const ActionContext& context)
{
    if (const auto transform = getLiveTransform (uid); transform != nullptr && ! hasTransform (uid))
        addTransformUndoably (transform, true, context, "NoteSequence::attachTransformToBegin");
}

void NoteSequence::addTransformUndoably (const std::shared_ptr<Transform>& transform, bool toBegin, const ActionContext& context, juce::StringRef name)
{
    // Equipping a placed clip attaches its transforms inside the placement's own action: an
    // action would only be performed at once and dropped, its chain snapshot unused.
    if (! performIfUnrecorded (context, [&] { addTransform (context, transform, toBegin); }))
    {
        // The action keeps the chain as it was, which an assembly may not have sorted yet.
        jassert (! assembly.sortPending);
        performAction (std::make_unique<TransformAddAction> (*this, transform, toBegin, context), name);
    }
}

void NoteSequence::detachTransform (unsigned int uid, const ActionContext& context)
{
    if (const auto transform = getLiveTransform (uid); transform != nullptr && hasTransform (uid))
        performAction (std::make_unique<TransformRemoveAction> (*this, transform, context), "NoteSequence::detachTransform");
}

void NoteSequence::attachGlobalTransforms (const ActionContext& context)
{
    if (getLiveProject() == nullptr || ! arrangement.shouldApplyGlobalMotionTransform())
        return;

    // The first transform attached opens the transaction if the caller asked for one, and the rest
    // join it. Those already in the chain are skipped before that, so they do not use up the new
    // transaction.
    auto step = context;

    for (const auto uid : getProject().getGlobalTransforms())
    {
        if (hasTransform (uid))
            continue;

        attachTransform (uid, step);
        step.newTransaction = false;
    }
}

void NoteSequence::detachAllTransforms (const ActionContext& context, bool quiet)
{
    std::optional<UndoManager::ScopedTransaction> transaction;

    // Holds one transaction open over the whole loop, so the removals and deletions are undone
    // together.
    if (context.newTransaction)
        transaction.emplace (undoManager, "NoteSequence::removeTransforms");

    auto detachContext = context;

    if (quiet)
        detachContext.notify = false;

    for (const auto uid : std::list<unsigned int> (transformUids))
    {
        // The pointer held here keeps the transform alive past its removal, so its count can still
        // be read. At 0 no other chain uses it and it leaves the project too, unless it is global.
        const auto transform = getLiveTransform (uid);

        if (transform == nullptr)
            continue;

        detachTransform (uid, detachContext);

        if (transform->attachmentCount == 0 && ! transform->properties.getOrDefault ("global", false))
            getProject().deleteTransform (uid, context);
    }
}

std::list<std::shared_ptr<Transform>> NoteSequence::getTransformsWithOwnership() const
{
    auto chain = getLiveChain();
    return { std::make_move_iterator (chain.begin()), std::make_move_iterator (chain.end()) };
}

// Resolves the chain in its order and skips uids the project no longer knows. The returned
// pointers keep the transforms alive, so callers can walk the result even if the chain changes
// meanwhile.
std::vector<std::shared_ptr<Transform>> NoteSequence::getLiveChain() const
{
    std::vector<std::shared_ptr<Transform>> chain;
    chain.reserve (transformUids.size());

    for (const auto uid : transformUids)
        if (auto transform = getLiveTransform (uid))
            chain.push_back (std::move (transform));

    return chain;
}

void NoteSequence::notifyChordChanged()
{
    notifyObservers ([this] (Observer& observer) { observer.onChordChanged (*this); });
}

bool NoteSequence::hasTransform (unsigned int uid) const
{
    return std::find (transformUids.begin(), transformUids.end(), uid) != transformUids.end();
}

// Takes the first match in chain order. With skipGlobal a global transform of the type is passed
// over and the search goes on behind it. The result is empty if none is found.
std::weak_ptr<Transform> NoteSequence::getTransformOfType (std::type_index type, bool skipGlobal) const
{
    for (const auto uid : transformUids)
        if (auto transform = getLiveTransform (uid))
            if (transform->getType() == type && ! (skipGlobal && transform->properties.getOrDefault ("global", false)))
                return transform;

    return {};
}

// A chord sounds as one held block unless an active motion transform breaks it up. Strumming is
// excepted, and so are motions switched off.
bool NoteSequence::isHeldChord() const
{
    const auto& motions = getMotionTypes();

    for (const auto& transform : getLiveChain())
        if (motions.contains (transform->getType()) && transform->getTypeString() != "strummingTransform" && transform->isActive())
            return false;

    return true;
}

// Names the transforms that may run before the slave chord is captured; update() takes that chord
// ahead of the first one of any other type.
bool NoteSequence::modifiesSlaveChord (const Transform& transform)
{
    const auto type = transform.getType();
    return type == typeid (MasterTransform) || type == typeid (Transforms::Modifiers::Semitones) || type == typeid (Transforms::Modifiers::Velocity);
}

// Builds the chord from the notes as they stand at this point of the chain. The member is replaced
// even when the pitches are the same, but the result reports pitch changes alone, so observers are
// not told of a mere change in velocity.
bool NoteSequence::captureChord (std::optional<std::shared_ptr<Chord>>& member, std::vector<TransformedNote>& memberNotes, std::vector<TransformedNote>& notes)
{
    if (! isChord())
    {
        member.reset();
        return false;
    }

    auto pitchesChanged = ! member.has_value() || *member == nullptr;

    if (! pitchesChanged)
    {
        const auto oldNotes = (*member)->getMidiNotes();
        pitchesChanged = oldNotes.size() != notes.size()
                         || std::any_of (notes.begin(), notes.end(), [&oldNotes] (const auto& note)
                                         { return std::find (oldNotes.begin(), oldNotes.end(), note.noteKey) == oldNotes.end(); });
    }

    member = makeChordInScale (Chord::getMidiNotes (notes));

    // The notes are linked to the chord before they are copied, so the copy in memberNotes has the
    // link as well.
    for (auto& note : notes)
        note.chord = *member;

    memberNotes = notes;
    return pitchesChanged;
}

// The result tells whether this is a chord sequence, not whether the chord changed; a change is
// reported through the observers.
bool NoteSequence::updateSlaveChord (std::vector<TransformedNote>& notes)
{
    const auto changed = captureChord (slaveChord, slaveChordNotes, notes);

    if (changed)
        notifyObservers ([this] (Observer& observer) { observer.onSlaveChordChanged (*this); });

    return isChord();
}

bool NoteSequence::updateTransformedChord (std::vector<TransformedNote>& notes)
{
    const auto changed = captureChord (transformedChord, transformedChordNotes, notes);

    if (changed)
        notifyObservers ([this] (Observer& observer) { observer.onTransformedChordChanged (*this); });

    return isChord();
}

// Derives everything from the model notes afresh, so no effect of an earlier run piles up. Without
// a live project the last derived notes stay as they are.
void NoteSequence::update()
{
    if (getLiveProject() == nullptr)
        return;

    // The chain runs below anyway: a transform asking to be applied again meanwhile (the master
    // transform hears of the chord rebuilt in the first step) would only derive everything twice.
    const juce::ScopedValueSetter<bool> deriving (updating, true);
    updateChord();

    transformedNotes.clear();
    transformedNotes.reserve (modelNotes.size());
    const auto chordSequence = isChord();

    for (const auto& entry : modelNotes)
        transformedNotes.emplace_back (*entry.second, chordSequence);

    // The chain resolved once, held for the whole derivation.
    const auto chain = getLiveChain();

    const auto hasMaster = std::any_of (chain.begin(), chain.end(), [] (const auto& transform) { return transform->getType() == typeid (MasterTransform); });

    // A clip that is neither detached nor under a master transform does not run its chain: its
    // derived notes are plain copies of the model notes.
    if (! isDetached() && ! hasMaster)
        return;

    auto slavePending = true;
    auto transformedPending = true;

    for (const auto& transform : chain)
    {
        if (transform->getType() == typeid (MasterTransform))
        {
            // In a detached clip the master transform works on a list of its own, so its notes
            // remain available for comparison while the clip plays its own. Otherwise its output
            // goes into the clip's notes, and the transforms after it build on that.
            if (isDetached())
            {
                masterTransformNotes.clear();
                transform->apply (masterTransformNotes, true);
            }
            else
            {
                transform->apply (transformedNotes, false);
                masterTransformNotes = transformedNotes;
            }

            continue;
        }

        // Each chord is captured once, just before the first transform that no longer counts
        // towards it. If a transform modifies the chord but is not one of the three in
        // modifiesSlaveChord, the slave chord is taken before it and the transformed chord after
        // it.
        if (transformedPending && ! transform->modifiesChord())
        {
            updateTransformedChord (transformedNotes);
            transformedPending = false;
        }

        if (slavePending && ! modifiesSlaveChord (*transform))
        {
            updateSlaveChord (transformedNotes);
            slavePending = false;
        }

        transform->apply (transformedNotes, false);
    }

    // If no transform in the chain triggered a capture, the chords are taken from the final notes.
    if (slavePending)
        updateSlaveChord (transformedNotes);

    if (transformedPending)
        updateTransformedChord (transformedNotes);
}

// Called when an attached transform has changed. Inside a batch the work is saved for its end;
// otherwise the notes are derived and both notifications go out at once.
void NoteSequence::onTransformNeedsReapply (Transform& transform)
{
    if (ignoreReapply || updating)
        return;

    if (pending.batches > 0)
    {
        pending.update = pending.contentChanged = pending.transformModified = true;
        return;
    }

    // Here the mark set by ScopedDerivedNotes is used up: the notes already include the master
    // transform's change, so deriving is skipped but the observers are still told.
    if (reapplyAnswered && transform.getType() == typeid (MasterTransform))
        reapplyAnswered = false;
    else
        update();

    notifyObservers ([this] (Observer& observer) { observer.onNoteSequenceChanged (*this); });
    notifyObservers ([this] (Observer& observer) { observer.onTransformModified (*this); });
}

namespace
{
// Works on a copy, so the derived notes keep their own order. Start and key pairs (1, 55), (0,
// 64), (0, 60) come out as (0, 60), (0, 64), (1, 55).
std::vector<TransformedNote> sortedByStartAndKey (std::vector<TransformedNote> notes)
{
    // A start that is not a number counts as not smaller.
    std::stable_sort (notes.begin(), notes.end(), [] (const auto& a, const auto& b)
                      { return a.timeStart < b.timeStart || (a.timeStart == b.timeStart && a.noteKey < b.noteKey); });
    return notes;
}
} // namespace

std::vector<TransformedNote> NoteSequence::getNotesSorted() const
{
    return sortedByStartAndKey (transformedNotes);
}

std::vector<TransformedNote> NoteSequence::getTransformedChordNotesSorted() const
{
    return sortedByStartAndKey (transformedChordNotes);
}

// The coarsest value among the active transforms wins: 0.25 and 1 give 1. The result -1 means that
// none of them asks for more.
double NoteSequence::getLoopQuantization() const
{
    auto quantization = -1.0;

    for (const auto& transform : getLiveChain())
        if (transform->isActive())
            quantization = std::max (quantization, transform->getQuantization());

    return quantization;
}

// The end of the last note, not the sum of the lengths. A chord note at 0 with the length -1 ends
// at -1 and adds nothing, so a chord that no transform gave times has the length 0.
double NoteSequence::getContentLength() const
{
    double length = 0.0;

    for (const auto& note : transformedNotes)
        length = std::max (length, note.timeStart + note.timeLength);

    return length;
}

void NoteSequence::exportMidiMessages (juce::MidiMessageSequence& sequence, double clipLength, bool, float velocity) const
{
    const auto defaultEnd = clipLength > 0.0 ? clipLength : 960.0;
    // A clip length of exactly -1 asks for an open end: a held chord then gets no note-offs and
    // sounds until the receiver stops it. With any other length, or with a motion at work, the
    // notes are ended.
    const auto held = clipLength == -1.0 && isHeldChord();

    for (const auto& note : transformedNotes)
    {
        // Keys wrap modulo 256 inside the model; MIDI has no key above 127.
        if (note.noteKey > 127)
            continue;

        // A velocity of 0 or more overrides that of the notes and is capped at 1. A negative one
        // keeps each note's own, scaled from 127: 64 becomes about 0.5.
        const auto noteVelocity = velocity >= 0.0f ? std::min (velocity, 1.0f) : static_cast<float> (note.noteVelocity) / 127.0f;
        sequence.addEvent (juce::MidiMessage::noteOn (1, note.noteKey, noteVelocity), note.timeStart);

        if (! held)
        {
            // A negative length means to the end of the clip, or to 960 when the clip has no
            // positive length.
            const auto end = note.timeLength < 0.0 ? defaultEnd : note.timeStart + note.timeLength;
            sequence.addEvent (juce::MidiMessage::noteOff (1, note.noteKey, noteVelocity), end);
        }
    }

    // Ties each note-on to its note-off once all are in; the note-ons of a held chord stay without
    // a partner.
    sequence.updateMatchedPairs();
}

SerializedData NoteSequence::serialize() const
{
    std::vector<SerializedData> notes;
    notes.reserve (modelNotes.size());

    // Notes are written in sorted order, so the same content gives the same text whatever order
    // the container holds them in.
    for (const auto* entry : getSortedEntries (modelNotes))
        notes.push_back (entry->second->serialize());

    SerializedData data;
    data.set ("properties", properties.serialize());
    data.set ("notes", std::move (notes));
    data.set ("isChord", isChord());
    data.set ("attachedTransforms", std::vector<unsigned int> (transformUids.begin(), transformUids.end()));
    return data;
}

void NoteSequence::deserialize (const SerializedData& data)
{
    modelNotes.clear();
    transformUids.clear();
    properties.deserialize (data.getOrEmpty<SerializedData> ("properties"));

    const auto& trees = data.getOrEmpty<std::vector<SerializedData>> ("notes");
    std::vector<std::shared_ptr<Note>> notes;
    notes.reserve (trees.size());

    for (const auto& tree : trees)
    {
        auto note = std::make_shared<Note>();
        note->deserialize (tree);
        // Every uid read moves the counter on before readChordNotes runs, so the fresh uids drawn
        // there cannot meet one that comes later in the list.
        UidOwner<unsigned int>::continueAfter (nextNoteUid, note->getUid());
        notes.push_back (std::move (note));
    }

    if (data.getOrDefault ("isChord", false))
        readChordNotes (notes);
    else
        addNoteSelection (InvisibleAction, notes);

    // The transforms have to be in the project before the sequence is read. A uid it does not know
    // resolves to null, and addTransform passes over it.
    for (const auto uid : data.getOrEmpty<std::vector<unsigned int>> ("attachedTransforms"))
        addTransform (InvisibleAction, getLiveTransform (uid), false);
}

void NoteSequence::readChordNotes (const std::vector<std::shared_ptr<Note>>& read)
{
    // A chord's notes are rebuilt as setChord makes them, but keep the uids they were saved
    // with: what is seeded from a note's uid (humanize) must play alike after reopening.
    std::vector<std::shared_ptr<Note>> notes;
    std::set<unsigned int> taken;

    for (const auto& note : read)
    {
        const Note::Args args { note->noteKey, 127, 0.0, -1.0 };
        const auto uid = note->getUid();
        // The first note with a uid keeps it, while a repeated or invalid one gets a new uid: 4,
        // 4, InvalidUid become 4 and two fresh ones. Without this, modelNotes would drop the
        // second note with the uid 4.
        notes.push_back (uid != InvalidUid && taken.insert (uid).second ? std::make_shared<Note> (uid, args) : makeNote (args));
    }

    performAction (std::make_unique<NoteReplaceAction> (*this, std::move (notes), InvisibleAction), "NoteSequence::setChord");
}

void NoteSequence::onPropertyChanged (const Properties&, const std::string& key, const std::any& value, const std::optional<std::any>& oldValue)
{
    if (key == "isChord" || key == chordNameKey)
    {
        // All three are emptied first, or makeChordInScale would find a chord with the same keys
        // and copy the reading made under the old name.
        transformedChord.emplace();
        slaveChord.emplace();
        chord.emplace();
        updateChord();
    }

    // The chords read the notes anew; an undo changes the name after the notes.
    if (key == chordNameKey)
        update();

    // Observers are told last, when the chords already fit the new value.
    notifyObservers ([&] (Observer& observer) { observer.onNoteSequencePropertyChanged (*this, key, value, oldValue); });
}
} // namespace Tonvia::Sequencer
