/*
 * Carries out the undoable edits of a note sequence: its model notes, its chain of transforms and
 * its detached state. The constructors capture the notes and chains to install later, so an action
 * has to be built before the sequence changes. perform and undo then hand one of these states to
 * the sequence through withOwner, or shift the captured notes in place. Edits made of several
 * steps run them silently and end with a single call that notifies and updates, so observers don't
 * meet new notes paired with an old chain.
 */
#include "Sequencer/Actions/NoteSequenceActions.h"

#include "Sequencer/NoteSequence.h"
#include "Sequencer/Project.h"
#include "Sequencer/Transforms/MasterTransform.h"

#include <algorithm>
#include <set>

namespace Tonvia::Sequencer
{
namespace
{
// The detach state's own changes neither notify nor update; the action does both once at the end.
ActionContext detachContext (const ActionContext& context)
{
    // The values follow ActionContext's field order: recordUndo, notify, update, newTransaction.
    return { context.recordUndo, false, false, context.newTransaction };
}
} // namespace

NoteSequenceAction::NoteSequenceAction (NoteSequence& sequence, std::vector<std::shared_ptr<Note>> actionNotes, const ActionContext& contextOfEdit)
    : OwnerAction<NoteSequence> (sequence, contextOfEdit), notes (std::move (actionNotes))
{
}

std::list<std::shared_ptr<Transform>> NoteSequenceAction::takeChain (const NoteSequence& sequence)
{
    // The list is a copy but its transforms are shared: later insertions and removals leave it
    // unchanged, while a change inside a transform shows through it.
    return sequence.getTransformsWithOwnership();
}

bool NoteRemoveAction::perform()
{
    return withOwner ([this] (NoteSequence& sequence) { sequence.removeNoteSelection (context, notes); });
}

bool NoteRemoveAction::undo()
{
    // Hands back the same Note objects that perform took out, kept alive by `notes` in between.
    return withOwner ([this] (NoteSequence& sequence) { sequence.addNoteSelection (context, notes); });
}

NoteChangeDeltaAction::NoteChangeDeltaAction (NoteSequence& sequence,
                                              std::vector<std::shared_ptr<Note>> actionNotes,
                                              unsigned char key,
                                              unsigned char velocity,
                                              double start,
                                              double length,
                                              const ActionContext& contextOfEdit)
    : NoteChangeAction (sequence, std::move (actionNotes), contextOfEdit), keyDelta (key), velocityDelta (velocity), startDelta (start), lengthDelta (length)
{
}

// Changes the shared Note objects directly, so the sequence learns of it only through the closing
// notification.
bool NoteChangeDeltaAction::perform()
{
    return withOwner ([this] (NoteSequence& sequence)
                      {
                          // A redo runs perform again; without the clear, its velocities would be
                          // appended behind the old ones and undo would read the stale entries.
                          velocitiesBefore.clear();

                          for (const auto& note : notes)
                          {
                              velocitiesBefore.push_back (note->noteVelocity);
                              // The unsigned delta wraps, which is how it moves down: 254 acts as
                              // -2, since 60 + 254 = 314 becomes 58. Subtracting it in undo wraps
                              // back to 60.
                              note->noteKey = static_cast<unsigned char> (note->noteKey + keyDelta);
                              note->timeStart += startDelta;
                              note->timeLength += lengthDelta;
                              // The delta is read as signed, so 246 means -10. A velocity of 5
                              // would become -5 and is held at 1; such clamping can't be reversed
                              // by arithmetic, hence the saved velocities.
                              note->noteVelocity = static_cast<unsigned char> (juce::jlimit (1, 127, note->noteVelocity + static_cast<signed char> (velocityDelta)));
                          }

                          // Update is forced on whatever the context says, because the derived
                          // notes no longer match the edited ones. Only the notify choice is taken
                          // from the context.
                          sequence.notifyContentChanged ({ false, context.notify, true, false }, false);
                      });
}

// Replaces the inherited undo: it reverses the shifts on the same Note objects instead of
// installing the copies in previousNotes.
bool NoteChangeDeltaAction::undo()
{
    return withOwner ([this] (NoteSequence& sequence)
                      {
                          for (size_t i = 0; i < notes.size(); ++i)
                          {
                              auto& note = *notes[i];
                              note.noteKey = static_cast<unsigned char> (note.noteKey - keyDelta);
                              note.timeStart -= startDelta;
                              note.timeLength -= lengthDelta;

                              // velocitiesBefore is filled by perform and is empty until then; the
                              // check keeps the index in range.
                              if (i < velocitiesBefore.size())
                                  note.noteVelocity = velocitiesBefore[i];
                          }

                          sequence.notifyContentChanged ({ false, context.notify, true, false }, false);
                      });
}

NoteSetVelocityAction::NoteSetVelocityAction (NoteSequence& sequence, std::vector<std::shared_ptr<Note>> actionNotes, unsigned char newVelocity, const ActionContext& contextOfEdit)
    : NoteChangeAction (sequence, std::move (actionNotes), contextOfEdit), velocity (newVelocity)
{
}

bool NoteSetVelocityAction::perform()
{
    return withOwner ([this] (NoteSequence& sequence)
                      {
                          for (const auto& note : notes)
                              note->noteVelocity = velocity;

                          sequence.notifyContentChanged ({ false, context.notify, true, false }, false);
                      });
}

// Expects notes that are already baked and edited. The base copies the current model notes and
// takeChain keeps the current chain for undo, then the body builds the chain that will stand
// beside the new notes, in the same order.
NoteSequenceChordDestructiveAction::NoteSequenceChordDestructiveAction (NoteSequence& sequence, std::vector<std::shared_ptr<Note>> newNotes, const ActionContext& contextOfEdit)
    : NoteChangeAction (sequence, std::move (newNotes), contextOfEdit), transformsBefore (takeChain (sequence))
{
    auto& project = sequence.getProject();

    for (const auto& transform : transformsBefore)
    {
        // The master transform is carried over as the same object, neither cloned nor reset, so it
        // appears in both chains.
        if (transform->getType() == typeid (MasterTransform))
        {
            transformsAfter.push_back (transform);
            continue;
        }

        const auto cloneUid = transform->clone (InvisibleAction);
        // clone returns a uid, which the project resolves to a weak reference. The list takes
        // ownership of the result, which keeps the clone alive while undo has it out of the
        // sequence. A uid that doesn't resolve drops that transform from the new chain.
        const auto clone = project.getTransform (cloneUid).lock();

        if (clone == nullptr)
            continue;

        // A transform without the "global" property counts as not global and is reset.
        if (! clone->properties.getOrDefault ("global", false))
            clone->reset (InvisibleAction);

        transformsAfter.push_back (clone);
    }
}

// Static because the derived constructors call it to form the base's argument, before the action
// exists. The chord is therefore read while the old chain is still in place.
std::vector<std::shared_ptr<Note>> NoteSequenceChordDestructiveAction::createModelNotes (NoteSequence& sequence)
{
    std::vector<std::shared_ptr<Note>> baked;

    for (const auto& chordNote : sequence.getTransformedChordNotes())
        baked.push_back (sequence.makeNote ({ chordNote.noteKey, chordNote.noteVelocity, chordNote.timeStart, chordNote.timeLength }));

    return baked;
}

bool NoteSequenceChordDestructiveAction::perform()
{
    return withOwner ([this] (NoteSequence& sequence)
                      {
                          // Notes and chain are exchanged with InvisibleAction, so neither call
                          // records or notifies; the edit's own context is used once, after both.
                          sequence.replaceNoteSelection (InvisibleAction, notes);
                          sequence.replaceTransforms (InvisibleAction, transformsAfter);
                          sequence.notifyContentChanged (context, true);
                      });
}

bool NoteSequenceChordDestructiveAction::undo()
{
    return withOwner ([this] (NoteSequence& sequence)
                      {
                          sequence.replaceNoteSelection (InvisibleAction, previousNotes);
                          sequence.replaceTransforms (InvisibleAction, transformsBefore);
                          sequence.notifyContentChanged (context, true);
                      });
}

namespace
{
// Baked notes are new objects with no link to the selected ones, so the key is what matches them.
// Duplicates merge: a selection of 60, 60, 64 gives 60 and 64, and start times play no part.
std::set<unsigned char> selectedKeys (const std::vector<TransformedNote>& selection)
{
    std::set<unsigned char> keys;

    for (const auto& note : selection)
        keys.insert (note.noteKey);

    return keys;
}

// Edits the freshly baked notes in place, which leaves the sequence's model notes alone. A delta
// of 255 moves down by one: 60 + 255 = 315 wraps to 59. An empty selection changes nothing.
std::vector<std::shared_ptr<Note>> applyDelta (std::vector<std::shared_ptr<Note>> notes, const std::vector<TransformedNote>& selection, unsigned char keyDelta)
{
    const auto keys = selectedKeys (selection);

    for (const auto& note : notes)
        if (keys.contains (note->noteKey))
            note->noteKey = static_cast<unsigned char> (note->noteKey + keyDelta);

    return notes;
}

std::vector<std::shared_ptr<Note>> deleteNotes (std::vector<std::shared_ptr<Note>> notes, const std::vector<TransformedNote>& selection)
{
    const auto keys = selectedKeys (selection);
    // Selecting every key leaves an empty vector, and perform then installs an empty note set.
    std::erase_if (notes, [&keys] (const auto& note) { return keys.contains (note->noteKey); });
    return notes;
}

std::vector<std::shared_ptr<Note>> addNotes (std::vector<std::shared_ptr<Note>> notes, const std::vector<std::shared_ptr<Note>>& added)
{
    // The added notes are shared, not copied, and are appended without looking for one already at
    // the same key.
    notes.insert (notes.end(), added.begin(), added.end());
    return notes;
}
} // namespace

NoteSequenceChordDestructiveDeltaAction::NoteSequenceChordDestructiveDeltaAction (NoteSequence& sequence, const std::vector<TransformedNote>& selection, unsigned char keyDelta, const ActionContext& contextOfEdit)
    : NoteSequenceChordDestructiveAction (sequence, applyDelta (createModelNotes (sequence), selection, keyDelta), contextOfEdit)
{
}

NoteSequenceChordDestructiveAddAction::NoteSequenceChordDestructiveAddAction (NoteSequence& sequence, const std::vector<std::shared_ptr<Note>>& added, const ActionContext& contextOfEdit)
    : NoteSequenceChordDestructiveAction (sequence, addNotes (createModelNotes (sequence), added), contextOfEdit)
{
}

NoteSequenceChordDestructiveDeleteAction::NoteSequenceChordDestructiveDeleteAction (NoteSequence& sequence, const std::vector<TransformedNote>& selection, const ActionContext& contextOfEdit)
    : NoteSequenceChordDestructiveAction (sequence, deleteNotes (createModelNotes (sequence), selection), contextOfEdit)
{
}

bool NoteAddAction::perform()
{
    return withOwner ([this] (NoteSequence& sequence) { sequence.addNoteSelection (context, notes); });
}

bool NoteAddAction::undo()
{
    return withOwner ([this] (NoteSequence& sequence) { sequence.removeNoteSelection (context, notes); });
}

// Copies every model note, not just those the action is given. The copies have to be separate
// objects, because perform may alter the originals in place and a shared pointer would then show
// the new values.
NoteChangeAction::NoteChangeAction (NoteSequence& sequence, std::vector<std::shared_ptr<Note>> actionNotes, const ActionContext& contextOfEdit)
    : NoteSequenceAction (sequence, std::move (actionNotes), contextOfEdit)
{
    for (const auto& note : sequence.getModelNotes())
        previousNotes.push_back (std::make_shared<Note> (*note));
}

bool NoteChangeAction::undo()
{
    return withOwner ([this] (NoteSequence& sequence) { sequence.replaceNoteSelection (context, previousNotes); });
}

bool NoteReplaceAction::perform()
{
    return withOwner ([this] (NoteSequence& sequence) { sequence.replaceNoteSelection (context, notes); });
}

bool NoteReplaceAction::undo()
{
    // Clears notify in a copy, so a later redo still uses the original choice. Capturing it by
    // reference is sound because withOwner calls the lambda before returning.
    auto quiet = context;
    quiet.notify = false;
    return withOwner ([this, &quiet] (NoteSequence& sequence) { sequence.replaceNoteSelection (quiet, previousNotes); });
}

TransformAddAction::TransformAddAction (NoteSequence& sequence, std::shared_ptr<Transform> added, bool front, const ActionContext& contextOfEdit)
    : NoteSequenceAction (sequence, {}, contextOfEdit), transformsBefore (takeChain (sequence)), transform (std::move (added)), toBegin (front)
{
}

bool TransformAddAction::perform()
{
    return withOwner ([this] (NoteSequence& sequence) { sequence.addTransform (context, transform, toBegin); });
}

bool TransformAddAction::undo()
{
    // Puts back the whole captured chain instead of taking the one transform out, so its position
    // need not be known.
    return withOwner ([this] (NoteSequence& sequence) { sequence.replaceTransforms (context, transformsBefore); });
}

TransformRemoveAction::TransformRemoveAction (NoteSequence& sequence, const std::shared_ptr<Transform>& removed, const ActionContext& contextOfEdit)
    : NoteSequenceAction (sequence, {}, contextOfEdit), transformsBefore (takeChain (sequence)), transformsAfter (transformsBefore)
{
    // Matches by pointer identity. A transform that isn't in the chain leaves both lists equal,
    // and perform then installs the same chain again. transformsAfter can be initialised from
    // transformsBefore because it is declared after it.
    if (const auto entry = std::find (transformsAfter.begin(), transformsAfter.end(), removed); entry != transformsAfter.end())
        transformsAfter.erase (entry);
}

bool TransformRemoveAction::perform()
{
    return withOwner ([this] (NoteSequence& sequence) { sequence.replaceTransforms (context, transformsAfter); });
}

bool TransformRemoveAction::undo()
{
    return withOwner ([this] (NoteSequence& sequence) { sequence.replaceTransforms (context, transformsBefore); });
}

NoteSequenceDetachAction::NoteSequenceDetachAction (NoteSequence& sequence, const ActionContext& contextOfEdit)
    : NoteSequenceAction (sequence, {}, contextOfEdit), transformsBefore (takeChain (sequence))
{
    // Taken from the derived notes while the chain still shapes them. Built once here, they are
    // the same Note objects on each redo.
    for (const auto& derived : sequence.getNotes())
        notes.push_back (sequence.makeNote ({ derived.noteKey, derived.noteVelocity, derived.timeStart, derived.timeLength }));
}

bool NoteSequenceDetachAction::perform()
{
    return withOwner ([this] (NoteSequence& sequence)
                      {
                          sequence.detach (detachContext (context));
                          // newTransaction is off here because detach has already begun the step;
                          // with it on, this replacement could open a second one.
                          sequence.replaceNoteSelection ({ context.recordUndo, false, false, false }, notes);
                          sequence.notifyContentChanged (context, true);
                      });
}

bool NoteSequenceDetachAction::undo()
{
    return withOwner ([this] (NoteSequence& sequence)
                      {
                          // The chain goes back first and silently, so that reattach, which
                          // carries the edit's context, already finds the transforms in place.
                          sequence.replaceTransforms (InvisibleAction, transformsBefore);
                          sequence.reattach (context);
                      });
}

// Keeps the model notes of this moment as shared pointers, not copies, so it must be built while
// the sequence is still detached.
NoteSequenceReattachAction::NoteSequenceReattachAction (NoteSequence& sequence, const ActionContext& contextOfEdit)
    : NoteSequenceAction (sequence, sequence.getModelNotes(), contextOfEdit)
{
}

bool NoteSequenceReattachAction::perform()
{
    return withOwner ([this] (NoteSequence& sequence) { sequence.reattach (context); });
}

bool NoteSequenceReattachAction::undo()
{
    return withOwner ([this] (NoteSequence& sequence)
                      {
                          const auto quiet = detachContext (context);
                          // Detaching comes first and the kept notes then replace whatever it left
                          // as model notes. Both calls are quiet, and the last one notifies and
                          // updates as the context asks.
                          sequence.detach (quiet);
                          sequence.replaceNoteSelection (quiet, notes);
                          sequence.notifyContentChanged (context, true);
                      });
}
} // namespace Tonvia::Sequencer
