#pragma once

#include "Sequencer/ActionContext.h"

#include <juce_data_structures/juce_data_structures.h>

namespace Tonvia::Sequencer
{
/** Base of every undoable model edit: perform() and undo() call the owner's internal
    operations with the context the edit was made with. */
class SequencerAction : public juce::UndoableAction
{
public:
    explicit SequencerAction (const ActionContext& contextOfEdit) noexcept : context (contextOfEdit) {}

    const ActionContext& getContext() const noexcept { return context; }

protected:
    const ActionContext context;

private:
    JUCE_DECLARE_NON_COPYABLE (SequencerAction)
};
} // namespace Tonvia::Sequencer
