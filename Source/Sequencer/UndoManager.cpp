/*
 * Sends each model action either into the JUCE undo history or straight to its perform call, and
 * groups recorded actions into steps. A guard object counts the actions now running, so nested
 * edits go unrecorded and deferred work waits until the count is back at zero. Scopes only note a
 * pending step; the first recorded action inside one really begins it.
 */
#include "Sequencer/UndoManager.h"

#include <utility>

namespace Tonvia::Sequencer
{
UndoManager::UndoManager (int maxUnits, int minTransactions)
    : juce::UndoManager (maxUnits, minTransactions)
{
}

UndoManager::~UndoManager() = default;

void UndoManager::performAction (std::unique_ptr<SequencerAction> action, juce::StringRef name)
{
    if (action == nullptr)
        return;

    // Lives to the end of the function, so deferred work runs only after the action has performed
    // on either path below.
    const ActionInProgress insideAction (*this, action->getContext());

    if (! insideAction.isRecorded())
    {
        (void) action->perform();
        return;
    }

    // An open scope outranks the action's own new-transaction flag, so three flagged actions
    // inside one scope still make one step.
    if (pendingTransaction.has_value())
        beginPendingTransactionOnce();
    else if (action->getContext().newTransaction)
        beginNewTransaction (juce::String (name));

    perform (action.release());
}

bool UndoManager::shouldPerformUnrecorded (const ActionContext& context) const
{
    // An edit made while another action performs, undoes or redoes is repeated by that
    // action itself; recording it too would apply it twice on redo, and the framework
    // would drop it unperformed during undo and redo.
    const auto insideAnotherAction = actionsInProgress > 1 || isPerformingUndoRedo();

    return ! context.recordUndo || suspendCount > 0 || insideAnotherAction;
}

void UndoManager::callAfterCurrentAction (std::function<void (bool)> work)
{
    if (work == nullptr)
        return;

    if (actionsInProgress == 0)
    {
        work (! isPerformingUndoRedo() && suspendCount == 0);
        return;
    }

    deferredWork.push_back (std::move (work));
}

void UndoManager::runDeferredWork()
{
    // The work's own actions become outermost in turn and run what they defer themselves.
    const auto recorded = outermostActionRecorded;
    // Emptying the member first lets work that runs actions of its own queue more without
    // disturbing this loop or running the batch twice.
    auto batch = std::exchange (deferredWork, {});

    for (auto& work : batch)
        work (recorded);
}

UndoManager::ActionInProgress::ActionInProgress (UndoManager& managerToUse, const ActionContext& context)
    : manager (managerToUse)
{
    // Counting comes before asking: the action itself makes the count 1, so a count above 1 means
    // it is nested.
    ++manager.actionsInProgress;
    recorded = ! manager.shouldPerformUnrecorded (context);

    if (manager.actionsInProgress == 1)
        manager.outermostActionRecorded = recorded;
}

UndoManager::ActionInProgress::~ActionInProgress()
{
    if (--manager.actionsInProgress == 0)
        manager.runDeferredWork();
}

void UndoManager::beginPendingTransactionOnce()
{
    if (pendingTransaction->begun)
        return;

    beginNewTransaction (juce::String (pendingTransaction->name));
    pendingTransaction->begun = true;
}

const juce::UndoableAction* UndoManager::getNewestAction() const
{
    juce::Array<const juce::UndoableAction*> actions;
    getActionsInCurrentTransaction (actions);
    return actions.isEmpty() ? nullptr : actions.getLast();
}

UndoManager::ScopedTransaction::ScopedTransaction (UndoManager& managerToUse, const std::string& name)
    : manager (managerToUse)
{
    // A nested scope keeps id 0, which no real scope gets because ids start at 1; its destructor
    // then leaves the outer scope's step open.
    if (manager.pendingTransaction.has_value())
        return;

    id = manager.nextTransactionId++;
    manager.pendingTransaction = PendingTransaction { id, name, false };
}

UndoManager::ScopedTransaction::ScopedTransaction (UndoManager& managerToUse, const std::string& name, ContinuedStep& step)
    : ScopedTransaction (managerToUse, name)
{
    if (id == 0)
        return;

    continued = &step;

    // An undo, a redo or another step since the last scope moves the newest action away.
    const auto* newest = manager.getNewestAction();
    // Marking the step as begun makes the next recorded action skip beginNewTransaction and so
    // join the current step.
    manager.pendingTransaction->begun = newest != nullptr && newest == step.lastAction
                                        && manager.getCurrentTransactionName() == juce::String (name);
}

UndoManager::ScopedTransaction::~ScopedTransaction()
{
    if (id == 0 || ! manager.pendingTransaction.has_value() || manager.pendingTransaction->id != id)
        return;

    // A scope that recorded nothing and continued nothing leaves the remembered action as it was.
    if (continued != nullptr && manager.pendingTransaction->begun)
        continued->lastAction = manager.getNewestAction();

    manager.pendingTransaction.reset();
}

UndoManager::ScopedSuspend::ScopedSuspend (UndoManager& managerToUse) noexcept
    : manager (managerToUse)
{
    // A count rather than a flag, so the end of an inner suspend leaves the outer one in force.
    ++manager.suspendCount;
}

UndoManager::ScopedSuspend::~ScopedSuspend()
{
    --manager.suspendCount;
}
} // namespace Tonvia::Sequencer
