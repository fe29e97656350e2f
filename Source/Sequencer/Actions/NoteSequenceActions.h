#pragma once

#include "Sequencer/Actions/OwnerAction.h"

#include <list>
#include <memory>
#include <vector>

namespace Tonvia::Sequencer
{
class Note;
class NoteSequence;
class Transform;

/** Base of the note-sequence actions: the sequence and the action's notes. Everything an
    action needs is computed when it is built; perform and undo only install one state. */
class NoteSequenceAction : public OwnerAction<NoteSequence>
{
public:
    NoteSequenceAction (NoteSequence& sequence, std::vector<std::shared_ptr<Note>> notes, const ActionContext& context);

protected:
    /** The sequence's live chain at construction. */
    static std::list<std::shared_ptr<Transform>> takeChain (const NoteSequence& sequence);

    std::vector<std::shared_ptr<Note>> notes;
};

/** perform adds the notes, undo removes them. */
class NoteAddAction : public NoteSequenceAction
{
public:
    using NoteSequenceAction::NoteSequenceAction;
    bool perform() override;
    bool undo() override;
};

/** Base of the actions whose undo puts back copies of the model notes of their construction. */
class NoteChangeAction : public NoteSequenceAction
{
public:
    NoteChangeAction (NoteSequence& sequence, std::vector<std::shared_ptr<Note>> notes, const ActionContext& context);
    bool undo() override;

protected:
    std::vector<std::shared_ptr<Note>> previousNotes;
};

/** perform makes the notes the whole note set; undo restores the earlier notes without notifying. */
class NoteReplaceAction : public NoteChangeAction
{
public:
    using NoteChangeAction::NoteChangeAction;
    bool perform() override;
    bool undo() override;
};

/** perform inserts the transform into the chain, undo restores the chain before. */
class TransformAddAction : public NoteSequenceAction
{
public:
    TransformAddAction (NoteSequence& sequence, std::shared_ptr<Transform> transform, bool toBegin, const ActionContext& context);
    bool perform() override;
    bool undo() override;

private:
    std::list<std::shared_ptr<Transform>> transformsBefore;
    std::shared_ptr<Transform> transform;
    bool toBegin;
};

/** perform installs the chain without the transform, undo the chain before. */
class TransformRemoveAction : public NoteSequenceAction
{
public:
    TransformRemoveAction (NoteSequence& sequence, const std::shared_ptr<Transform>& transform, const ActionContext& context);
    bool perform() override;
    bool undo() override;

private:
    std::list<std::shared_ptr<Transform>> transformsBefore, transformsAfter;
};

/** perform detaches the sequence, keeping its derived notes of the moment as its model notes;
    undo reattaches it with the chain it had, the global transforms that the detach took off
    included. */
class NoteSequenceDetachAction : public NoteSequenceAction
{
public:
    NoteSequenceDetachAction (NoteSequence& sequence, const ActionContext& context);
    bool perform() override;
    bool undo() override;

private:
    std::list<std::shared_ptr<Transform>> transformsBefore;
};

/** perform reattaches the sequence; undo detaches it with the model notes it had. */
class NoteSequenceReattachAction : public NoteSequenceAction
{
public:
    NoteSequenceReattachAction (NoteSequence& sequence, const ActionContext& context);
    bool perform() override;
    bool undo() override;
};
} // namespace Tonvia::Sequencer
