#pragma once

#include "Sequencer/Actions/SequencerAction.h"

namespace Tonvia::Sequencer
{
/** An action on a model object that the undo history may outlive (a restore, a trimmed
    history): it holds its owner weakly and reports failure once the owner is gone, which
    makes the undo manager drop the history instead of touching freed memory. */
template <class Owner>
class OwnerAction : public SequencerAction
{
public:
    OwnerAction (Owner& target, const ActionContext& contextOfEdit) : SequencerAction (contextOfEdit), owner (&target) {}

protected:
    /** Calls `edit` with the owner while it lives. */
    template <class Edit>
    bool withOwner (Edit&& edit)
    {
        if (owner == nullptr)
            return false;

        edit (*owner);
        return true;
    }

    juce::WeakReference<Owner> owner;
};
} // namespace Tonvia::Sequencer
