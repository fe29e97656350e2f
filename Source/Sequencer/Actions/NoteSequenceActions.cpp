#include "Sequencer/Actions/NoteSequenceActions.h"

#include "Sequencer/NoteSequence.h"

#include <algorithm>

namespace Tonvia::Sequencer
{
namespace
{
// The detach state's own changes neither notify nor update; the action does both once at the end.
ActionContext detachContext (const ActionContext& context)
{
    return { context.recordUndo, false, false, context.newTransaction };
}
} // namespace

NoteSequenceAction::NoteSequenceAction (NoteSequence& sequence, std::vector<std::shared_ptr<Note>> actionNotes, const ActionContext& contextOfEdit)
    : OwnerAction<NoteSequence> (sequence, contextOfEdit), notes (std::move (actionNotes))
{
}

std::list<std::shared_ptr<Transform>> NoteSequenceAction::takeChain (const NoteSequence& sequence)
{
    return sequence.getTransformsWithOwnership();
}

bool NoteAddAction::perform()
{
    return withOwner ([this] (NoteSequence& sequence) { sequence.addNoteSelection (context, notes); });
}

bool NoteAddAction::undo()
{
    return withOwner ([this] (NoteSequence& sequence) { sequence.removeNoteSelection (context, notes); });
}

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
    return withOwner ([this] (NoteSequence& sequence) { sequence.replaceTransforms (context, transformsBefore); });
}

TransformRemoveAction::TransformRemoveAction (NoteSequence& sequence, const std::shared_ptr<Transform>& removed, const ActionContext& contextOfEdit)
    : NoteSequenceAction (sequence, {}, contextOfEdit), transformsBefore (takeChain (sequence)), transformsAfter (transformsBefore)
{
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
    for (const auto& derived : sequence.getNotes())
        notes.push_back (sequence.makeNote ({ derived.noteKey, derived.noteVelocity, derived.timeStart, derived.timeLength }));
}

bool NoteSequenceDetachAction::perform()
{
    return withOwner ([this] (NoteSequence& sequence)
                      {
                          sequence.detach (detachContext (context));
                          sequence.replaceNoteSelection ({ context.recordUndo, false, false, false }, notes);
                          sequence.notifyContentChanged (context, true);
                      });
}

bool NoteSequenceDetachAction::undo()
{
    return withOwner ([this] (NoteSequence& sequence)
                      {
                          sequence.replaceTransforms (InvisibleAction, transformsBefore);
                          sequence.reattach (context);
                      });
}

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
                          sequence.detach (quiet);
                          sequence.replaceNoteSelection (quiet, notes);
                          sequence.notifyContentChanged (context, true);
                      });
}
} // namespace Tonvia::Sequencer
