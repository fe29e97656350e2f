/*
 * Drives the undo manager through a small model whose total shows which actions were performed,
 * undone or redone. Tally::add hands an action to the manager, the action's context decides
 * whether it is recorded and whether it opens a step, and getUndoDescriptions lists the resulting
 * steps with the newest first. Scopes, continued steps and suspension change how edits are
 * grouped, while duringPerform lets a case make further edits from inside a running action. Many
 * amounts are powers of two, so a total tells exactly which edits are in force.
 */
#include "Sequencer/MockUndoManager.h"
#include "Sequencer/Undoable.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace Tonvia::Sequencer
{
namespace
{
// The first flag asks for recording and the last one for a step of its own. With the last flag
// false, an edit joins the newest step.
constexpr ActionContext userEdit { true, true, true, true };
constexpr ActionContext joiningEdit { true, true, true, false };

// The smallest undoable model: a total changed by recorded additions, with a log of the
// contexts its undo calls received.
class Tally : public Undoable
{
public:
    using Undoable::Undoable;

    void add (int amount, const ActionContext& context, const juce::String& name = "Tally::add")
    {
        performAction (std::make_unique<AddAction> (*this, amount, context), name);
    }

    int total = 0;
    std::vector<int> undoneAmounts;
    std::vector<ActionContext> undoContexts;
    // Called by both perform and undo after the total has changed, so a callback sees the new
    // value and also runs during undo and redo.
    std::function<void()> duringPerform;

private:
    class AddAction : public SequencerAction
    {
    public:
        AddAction (Tally& tallyToEdit, int amountToAdd, const ActionContext& contextOfEdit)
            : SequencerAction (contextOfEdit), tally (tallyToEdit), amount (amountToAdd)
        {
        }

        bool perform() override
        {
            tally.total += amount;

            if (tally.duringPerform)
                tally.duringPerform();

            // The total is changed before this result is known; with an amount of zero there is
            // nothing to take back.
            return amount != 0; // an addition of nothing reports failure
        }

        bool undo() override
        {
            tally.total -= amount;
            tally.undoneAmounts.push_back (amount);
            // This is the context stored at construction, which lets a case check that undo
            // doesn't substitute another one.
            tally.undoContexts.push_back (context);

            if (tally.duringPerform)
                tally.duringPerform();

            return true;
        }

    private:
        // Recorded actions outlive the add call and keep this reference, so the tally must exist
        // for as long as undo or redo may run them.
        Tally& tally;
        int amount;
    };
};

class UndoManagerTest : public testing::Test
{
protected:
    juce::StringArray steps() const { return manager.getUndoDescriptions(); }

    // Declared before tally, which is constructed from it.
    UndoManager manager { 30000, 30 };
    Tally tally { manager };
};

TEST_F (UndoManagerTest, OrdinaryEditsMakeOneStepEachAndAJoiningEditJoinsTheLast)
{
    tally.add (1, userEdit, "Tally::first");
    tally.add (2, userEdit, "Tally::second");
    tally.add (4, joiningEdit, "Tally::joining");

    EXPECT_EQ (steps(), juce::StringArray ({ "Tally::second", "Tally::first" }));

    // The newest step holds 2 and 4, so one undo takes 7 back to 1.
    manager.undo();
    EXPECT_EQ (tally.total, 1);
    EXPECT_EQ (tally.undoneAmounts, (std::vector { 4, 2 })) << "reverse order";
}

TEST_F (UndoManagerTest, UndoHandsEachActionTheContextItWasMadeWith)
{
    // The second flag is notify and is off here. The last flag is off as well, so this edit joins
    // the step before it and a single undo reaches both actions, the quiet one first.
    const ActionContext quiet { true, false, true, false };
    tally.add (1, userEdit);
    tally.add (2, quiet);

    manager.undo();

    ASSERT_EQ (tally.undoContexts.size(), 2u);
    EXPECT_FALSE (tally.undoContexts[0].notify);
    EXPECT_TRUE (tally.undoContexts[1].notify);

    manager.redo();
    EXPECT_EQ (tally.total, 3);
}

TEST_F (UndoManagerTest, NestedScopesFormOneStepNamedAfterTheOuterScope)
{
    {
        UndoManager::ScopedTransaction outer (manager, "View::gesture");
        tally.add (1, userEdit);

        // Held by pointer so that the scope can be ended by hand while the outer one is still
        // open. The edit of 4 after it must still land in the outer step.
        auto inner = std::make_unique<UndoManager::ScopedTransaction> (manager, "Model::compound");
        tally.add (2, userEdit);
        inner.reset(); // ending the inner scope first changes nothing

        tally.add (4, userEdit);
    }

    EXPECT_EQ (steps(), juce::StringArray ({ "View::gesture" }));

    manager.undo();
    EXPECT_EQ (tally.total, 0);
}

TEST_F (UndoManagerTest, AContinuedStepGrowsOnlyWhileItIsTheNewest)
{
    // Carries the identity of the step from one tick to the next, since each tick opens and closes
    // its own scope.
    UndoManager::ContinuedStep capture;
    const auto tick = [&] (int amount) {
        const UndoManager::ScopedTransaction scope (manager, "Capture::tick", capture);
        tally.add (amount, userEdit);
    };

    tick (1);
    tick (2);
    EXPECT_EQ (steps(), juce::StringArray ({ "Capture::tick" }));

    // Another edit in between: the next tick begins a step of its own.
    tally.add (4, userEdit, "Tally::other");
    tick (8);
    EXPECT_EQ (steps(), juce::StringArray ({ "Capture::tick", "Tally::other", "Capture::tick" }));

    // After an undo the undone step is not continued either.
    manager.undo();
    // The undo took 15 back to 7 and the step holding 8 can no longer grow, so 16 opens a new one.
    // The list again has three entries and the total is 23.
    tick (16);
    EXPECT_EQ (steps(), juce::StringArray ({ "Capture::tick", "Tally::other", "Capture::tick" }));
    EXPECT_EQ (tally.total, 23);

    // A reset begins a new step even when the last one is still the newest.
    capture.reset();
    tick (32);
    EXPECT_EQ (steps().size(), 4);

    // The two undos remove 32 and then 16, taking 55 to 39 and then 7. Without the reset both
    // amounts would have shared one step.
    manager.undo();
    manager.undo();
    EXPECT_EQ (tally.total, 7);
}

TEST_F (UndoManagerTest, AScopeBeginsItsStepOnlyWithItsFirstRecordedAction)
{
    {
        UndoManager::ScopedTransaction empty (manager, "View::nothing");
    }
    {
        UndoManager::ScopedTransaction unrecordedOnly (manager, "View::unrecorded");
        // Performed at once but not recorded, so the scope closes without having opened a step.
        tally.add (1, InvisibleAction);
    }

    EXPECT_TRUE (steps().isEmpty());
    EXPECT_EQ (tally.total, 1);

    {
        UndoManager::ScopedTransaction scope (manager, "View::late");
        tally.add (2, InvisibleAction);
        tally.add (4, userEdit);
    }

    // Undo removes only the 4 from the total of 7; the earlier 1 and 2 were both unrecorded.
    manager.undo();
    EXPECT_EQ (tally.total, 3) << "the unrecorded action is not part of the step";
}

TEST_F (UndoManagerTest, AfterAScopeEndsAJoiningEditStillJoinsItsStep)
{
    {
        UndoManager::ScopedTransaction scope (manager, "View::gesture");
        tally.add (1, userEdit);
    }

    tally.add (2, joiningEdit);

    EXPECT_EQ (steps(), juce::StringArray ({ "View::gesture" }));
    manager.undo();
    EXPECT_EQ (tally.total, 0);
}

TEST_F (UndoManagerTest, SuspensionPerformsWithoutRecording)
{
    {
        UndoManager::ScopedSuspend suspend (manager);
        // Guards nest: recording stays off until both have been destroyed.
        UndoManager::ScopedSuspend nested (manager);
        tally.add (1, userEdit);
    }

    EXPECT_EQ (tally.total, 1);
    EXPECT_TRUE (steps().isEmpty());

    tally.add (2, userEdit);
    EXPECT_EQ (steps().size(), 1) << "recording resumes when the last guard goes";
}

TEST_F (UndoManagerTest, AFailedActionLeavesNoStep)
{
    // An amount of zero makes perform return false, and a failed action must not leave an empty
    // step in the list.
    tally.add (0, userEdit, "Tally::nothing");
    EXPECT_TRUE (steps().isEmpty());
}

TEST_F (UndoManagerTest, EditsMadeWhileAnActionRunsArePerformedButNeverRecorded)
{
    Tally nested (manager);
    // The callback also fires on undo, so nested gains 10 on perform, on undo and on redo: 10, 20,
    // 30. Its own edits are never reversed because they were never recorded.
    tally.duringPerform = [&nested] { nested.add (10, userEdit, "Tally::nested"); };

    tally.add (1, userEdit);
    EXPECT_EQ (nested.total, 10);
    EXPECT_EQ (steps(), juce::StringArray ({ "Tally::add" }));

    manager.undo(); // the framework would drop a recorded edit made here without performing it
    EXPECT_EQ (nested.total, 20);

    manager.redo();
    EXPECT_EQ (nested.total, 30) << "redo repeats the nested edit once, through the outer action";
    EXPECT_EQ (steps(), juce::StringArray ({ "Tally::add" }));
}

TEST_F (UndoManagerTest, WorkDeferredFromInsideAnActionRunsAfterItAndJoinsItsStep)
{
    // An observer that keeps a total even: it adds 1 after every odd result, but only once
    // the edit it heard has returned, so its own edit is recorded with the same step.
    std::vector<bool> recordedFlags;
    tally.duringPerform = [this, &recordedFlags] {
        // Undo passes through odd totals, for example 6 to 5 when the deferred 1 is taken back.
        // Without the first check the observer would queue a new edit in the middle of the undo.
        if (manager.isPerformingUndoRedo() || tally.total % 2 == 0)
            return;

        manager.callAfterCurrentAction ([this, &recordedFlags] (bool recorded) {
            recordedFlags.push_back (recorded);
            // Passing on the flag keeps the follow-up recorded only if its cause was, and the
            // final false makes it join that edit's step. The total is even after it, so the
            // observer doesn't trigger itself again.
            tally.add (1, { recorded, true, true, false });
        });
    };

    tally.add (2, userEdit, "Tally::even");
    // 2 + 3 gives 5, which is odd, so the deferred edit brings the total to 6.
    tally.add (3, userEdit, "Tally::odd");
    EXPECT_EQ (tally.total, 6);
    EXPECT_EQ (recordedFlags, (std::vector { true }));
    EXPECT_EQ (steps(), juce::StringArray ({ "Tally::odd", "Tally::even" }));

    manager.undo();
    EXPECT_EQ (tally.total, 2) << "the deferred edit is undone with the edit it followed";
    manager.redo();
    EXPECT_EQ (tally.total, 6);

    tally.add (5, InvisibleAction);
    EXPECT_EQ (tally.total, 12);
    EXPECT_EQ (recordedFlags, (std::vector { true, false })) << "an unrecorded edit's work stays unrecorded";
    EXPECT_EQ (steps().size(), 2);

    {
        // From 12, the first edit gives 13 and the observer makes it 14, then the second gives 16.
        // One undo removes all three amounts.
        UndoManager::ScopedTransaction scope (manager, "View::gesture");
        tally.add (1, userEdit);
        tally.add (2, userEdit);
    }
    EXPECT_EQ (tally.total, 16);
    manager.undo();
    EXPECT_EQ (tally.total, 12) << "inside a scope the deferred edit joins the scope's step";
}

TEST_F (UndoManagerTest, WorkRunsAtOnceOutsideActionsAndAfterTheOutermostInsideThem)
{
    std::vector<juce::String> order;
    manager.callAfterCurrentAction ([&order] (bool recorded) { order.push_back (recorded ? "idle recorded" : "idle"); });
    EXPECT_EQ (order, (std::vector<juce::String> { "idle recorded" }));

    Tally nested (manager);
    // Queued inside the inner action, which itself runs inside tally's action. The work has to
    // wait for the outer one, so "outer" is logged before "deferred".
    nested.duringPerform = [&] {
        manager.callAfterCurrentAction ([&order] (bool) { order.push_back ("deferred"); });
        order.push_back ("nested");
    };
    tally.duringPerform = [&] {
        nested.add (1, userEdit);
        order.push_back ("outer");
    };
    tally.add (1, userEdit);

    EXPECT_EQ (order, (std::vector<juce::String> { "idle recorded", "nested", "outer", "deferred" }));

    order.clear();
    {
        // Suspension doesn't delay the work; it still runs at once, but is told that its edits
        // won't be recorded.
        UndoManager::ScopedSuspend suspend (manager);
        manager.callAfterCurrentAction ([&order] (bool recorded) { order.push_back (recorded ? "recorded" : "unrecorded"); });
    }
    EXPECT_EQ (order, (std::vector<juce::String> { "unrecorded" }));
}

TEST (MockUndoManagerTest, PerformsEveryActionAndKeepsNone)
{
    MockUndoManager mock;
    Tally tally (mock);

    // The framework never drops its current transaction, and joining edits all land in it.
    for (int i = 0; i < 10000; ++i)
        tally.add (1, joiningEdit);

    // Checked before any ordinary edit, so an empty transaction here can't be explained by a new
    // step having been opened.
    EXPECT_EQ (mock.getNumActionsInCurrentTransaction(), 0);
    tally.add (1, userEdit);

    {
        UndoManager::ScopedTransaction scope (mock, "Tally::scope");
        tally.add (1, userEdit);
    }

    // The 10000 joining edits plus one ordinary and one scoped edit were all performed, although
    // none of them can be undone.
    EXPECT_EQ (tally.total, 10002);
    EXPECT_EQ (mock.getNumActionsInCurrentTransaction(), 0);
    EXPECT_FALSE (mock.canUndo());
    EXPECT_TRUE (mock.getUndoDescriptions().isEmpty());
}
} // namespace
} // namespace Tonvia::Sequencer
