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
class TransformedNote;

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

/** perform removes the notes, undo adds them back. */
class NoteRemoveAction : public NoteSequenceAction
{
public:
    using NoteSequenceAction::NoteSequenceAction;
    bool perform() override;
    bool undo() override;
};

/** perform shifts the notes' keys (modulo 256), starts, lengths and velocities (kept within
    1 to 127); undo shifts them back and restores the velocities. */
class NoteChangeDeltaAction : public NoteChangeAction
{
public:
    NoteChangeDeltaAction (NoteSequence& sequence,
                           std::vector<std::shared_ptr<Note>> notes,
                           unsigned char keyDelta,
                           unsigned char velocityDelta,
                           double startDelta,
                           double lengthDelta,
                           const ActionContext& context);
    bool perform() override;
    bool undo() override;

private:
    unsigned char keyDelta, velocityDelta;
    double startDelta, lengthDelta;
    std::vector<unsigned char> velocitiesBefore;
};

/** perform sets the notes' velocity; undo restores the model notes of its construction. */
class NoteSetVelocityAction : public NoteChangeAction
{
public:
    NoteSetVelocityAction (NoteSequence& sequence, std::vector<std::shared_ptr<Note>> notes, unsigned char velocity, const ActionContext& context);
    bool perform() override;

private:
    unsigned char velocity;
};

/** Bakes the chord as the chord-modifying transforms made it into new model notes, edited,
    and replaces the clip's transforms by fresh clones (reset unless global); undo puts the
    earlier notes and chain back. The clones are made once, when the action is built. */
class NoteSequenceChordDestructiveAction : public NoteChangeAction
{
public:
    NoteSequenceChordDestructiveAction (NoteSequence& sequence, std::vector<std::shared_ptr<Note>> newNotes, const ActionContext& context);
    bool perform() override;
    bool undo() override;

    /** The transformed chord notes of the sequence as new model notes with new uids. */
    static std::vector<std::shared_ptr<Note>> createModelNotes (NoteSequence& sequence);

private:
    std::list<std::shared_ptr<Transform>> transformsBefore, transformsAfter;
};

/** Moves every note of a selected key by the key delta. */
class NoteSequenceChordDestructiveDeltaAction : public NoteSequenceChordDestructiveAction
{
public:
    NoteSequenceChordDestructiveDeltaAction (NoteSequence& sequence, const std::vector<TransformedNote>& selection, unsigned char keyDelta, const ActionContext& context);
};

/** Adds notes to the baked chord. */
class NoteSequenceChordDestructiveAddAction : public NoteSequenceChordDestructiveAction
{
public:
    NoteSequenceChordDestructiveAddAction (NoteSequence& sequence, const std::vector<std::shared_ptr<Note>>& added, const ActionContext& context);
};

/** Removes every note of a selected key from the baked chord. */
class NoteSequenceChordDestructiveDeleteAction : public NoteSequenceChordDestructiveAction
{
public:
    NoteSequenceChordDestructiveDeleteAction (NoteSequence& sequence, const std::vector<TransformedNote>& selection, const ActionContext& context);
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
