#pragma once

#include "Sequencer/Actions/SequencerAction.h"

#include <juce_data_structures/juce_data_structures.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Tonvia::Sequencer
{
/** The framework's undo manager with scoped transactions and suspension of recording.
    Model objects reach it through Undoable::performAction. Message thread only. */
class UndoManager : public juce::UndoManager
{
public:
    UndoManager (int maxUnits, int minTransactions);
    ~UndoManager() override;

    /** Groups everything recorded during its lifetime into one undo step named after the
        scope. The step begins with the first recorded action, so a scope that records
        nothing leaves no step; a scope opened inside another does nothing. */
    class ScopedTransaction;

    /** One undo step built by several scopes in turn (a capture opens one per timer tick):
        a scope continues the step only while it is still the newest, so edits made between
        the scopes keep steps of their own. */
    class ContinuedStep
    {
    public:
        ContinuedStep() = default;

        /** The next scope begins a new step. */
        void reset() noexcept { lastAction = nullptr; }

    private:
        friend class ScopedTransaction;
        const juce::UndoableAction* lastAction = nullptr;
    };

    class ScopedTransaction
    {
    public:
        ScopedTransaction (UndoManager& manager, const std::string& name);

        /** Continues the step of the earlier scopes on `step` while it is the newest step, and
            otherwise begins a new one that the later scopes continue. */
        ScopedTransaction (UndoManager& manager, const std::string& name, ContinuedStep& step);
        ~ScopedTransaction();

    private:
        UndoManager& manager;
        std::uint32_t id = 0;
        ContinuedStep* continued = nullptr;

        JUCE_DECLARE_NON_COPYABLE (ScopedTransaction)
    };

    /** While one is alive, every action is performed at once and nothing is recorded. */
    class ScopedSuspend
    {
    public:
        explicit ScopedSuspend (UndoManager& manager) noexcept;
        ~ScopedSuspend();

    private:
        UndoManager& manager;

        JUCE_DECLARE_NON_COPYABLE (ScopedSuspend)
    };

    /** Runs `work` once the outermost action now performing has returned, or at once when
        none is. An observer that hears an edit from inside it can so make edits of its own
        that are recorded: `work` learns whether that action was recorded, so its edits can
        join the action's step (without the new-transaction flag) or stay unrecorded alike. */
    void callAfterCurrentAction (std::function<void (bool actionWasRecorded)> work);

private:
    friend class Undoable;

    // Counts an action in progress; the outermost one runs the deferred work as it ends.
    class ActionInProgress
    {
    public:
        ActionInProgress (UndoManager& manager, const ActionContext& context);
        ~ActionInProgress();

        bool isRecorded() const noexcept { return recorded; }

    private:
        UndoManager& manager;
        bool recorded;

        JUCE_DECLARE_NON_COPYABLE (ActionInProgress)
    };

    struct PendingTransaction
    {
        std::uint32_t id = 0;
        std::string name;
        bool begun = false;
    };

    // The name becomes a string only for an action that begins a step: most join one.
    void performAction (std::unique_ptr<SequencerAction> action, juce::StringRef name);
    bool shouldPerformUnrecorded (const ActionContext& context) const;

    // What performAction does with an action it would not record, for an edit that then
    // needs no action built at all.
    template <class Edit>
    bool performIfUnrecorded (const ActionContext& context, Edit&& edit)
    {
        const ActionInProgress insideAction (*this, context);

        if (insideAction.isRecorded())
            return false;

        edit();
        return true;
    }

    void runDeferredWork();
    void beginPendingTransactionOnce();
    const juce::UndoableAction* getNewestAction() const;

    std::optional<PendingTransaction> pendingTransaction;
    std::uint32_t nextTransactionId = 1;
    std::int32_t suspendCount = 0;
    int actionsInProgress = 0;
    bool outermostActionRecorded = false;
    std::vector<std::function<void (bool)>> deferredWork;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UndoManager)
};
} // namespace Tonvia::Sequencer
