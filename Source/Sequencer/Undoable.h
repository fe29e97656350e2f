#pragma once

#include "Sequencer/UndoManager.h"

#include <memory>
#include <utility>

namespace Tonvia::Sequencer
{
/** Mix-in of every model class that changes the model through undoable actions. */
class Undoable
{
public:
    explicit Undoable (UndoManager& manager) noexcept : undoManager (manager) {}

    UndoManager& getUndoManager() const noexcept { return undoManager; }

protected:
    /** Performs the action at once when its context does not record it (or recording is
        suspended), otherwise hands it to the undo history: into the open scoped transaction,
        a new step named `name` when the context asks for one, or the current step. */
    void performAction (std::unique_ptr<SequencerAction> action, juce::StringRef name)
    {
        undoManager.performAction (std::move (action), name);
    }

    /** Makes the edit at once, as performAction would perform an action of that context that
        it does not record, and returns true; returns false, doing nothing, when the action
        would be recorded. Spares building actions for the many edits nobody records. */
    template <class Edit>
    bool performIfUnrecorded (const ActionContext& context, Edit&& edit)
    {
        return undoManager.performIfUnrecorded (context, std::forward<Edit> (edit));
    }

    UndoManager& undoManager;
};
} // namespace Tonvia::Sequencer
