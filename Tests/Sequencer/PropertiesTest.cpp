/*
 * Checks a property bag: when a set is recorded for undo, when observers hear of it, and what
 * undo, redo, copying and reading do to entries and listeners. The fixture ties a bag to an undo
 * manager and has a ChangeLog listen to it, so a test edits the bag and then looks at both the
 * history and the log. InvisibleAction prepares starting values, since it leaves no trace in
 * either.
 */
#include "Sequencer/Properties.h"
#include "Sequencer/ScopedObserver.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Tonvia::Sequencer
{
namespace
{
// The two contexts differ in their second flag alone, the one that decides whether observers are
// told.
constexpr ActionContext userEdit { true, true, true, true };
constexpr ActionContext silentEdit { true, false, true, true };

struct Change
{
    std::string key;
    std::any value;
    // Empty when there was no earlier value to report: for a new key, and for entries reported by
    // deserialize().
    std::optional<std::any> oldValue;
};

class ChangeLog : public Properties::Observer
{
public:
    explicit ChangeLog (Properties& properties) : scope (*this, properties) {}

    void onPropertyChanged (const Properties&, const std::string& key, const std::any& value, const std::optional<std::any>& oldValue) override
    {
        changes.push_back ({ key, value, oldValue });

        // Runs after the change is stored, so the log is up to date when the reaction edits the
        // bag. Calling an empty std::function would throw, hence the check.
        if (reaction)
            reaction();
    }

    std::vector<Change> changes;
    std::function<void()> reaction;

private:
    ScopedObserver<ChangeLog, Properties> scope;
};

class PropertiesTest : public testing::Test
{
protected:
    // The order matters: members are destroyed in reverse, so the log stops listening before the
    // bag goes, and the bag goes before the manager it refers to.
    UndoManager manager { 30000, 30 };
    Properties properties { manager };
    ChangeLog log { properties };
};

TEST_F (PropertiesTest, TypedSetRecordsAndNotifiesOnlyARealChange)
{
    properties.set ("flag", false, InvisibleAction);

    // A typed set compares with the stored value first, and an equal one ends there without a step
    // or a call.
    properties.set ("flag", false, userEdit);
    EXPECT_TRUE (manager.getUndoDescriptions().isEmpty());
    EXPECT_TRUE (log.changes.empty());

    properties.set ("flag", true, userEdit);
    EXPECT_EQ (manager.getUndoDescriptions(), juce::StringArray ({ "Properties::setAny" }));
    ASSERT_EQ (log.changes.size(), 1u);
    EXPECT_TRUE (std::any_cast<bool> (log.changes[0].value));
    ASSERT_TRUE (log.changes[0].oldValue.has_value());
    EXPECT_FALSE (std::any_cast<bool> (*log.changes[0].oldValue));
}

TEST_F (PropertiesTest, TypedAccessIsExactAboutTypes)
{
    properties.set ("count", 1, InvisibleAction);

    // A key keeps the type of its first value. The number is the same here, so it is the type
    // alone that gets the float refused, silently and without an undo step.
    properties.set ("count", 1.0f, userEdit);

    EXPECT_EQ (properties.getOrDefault ("count", 0), 1);
    EXPECT_EQ (properties.getOrDefault ("count", 7.5f), 7.5f);
    EXPECT_EQ (properties.get<unsigned int> ("count"), nullptr);
    EXPECT_EQ (properties.get<int> ("missing"), nullptr);
    EXPECT_TRUE (manager.getUndoDescriptions().isEmpty());
    EXPECT_TRUE (log.changes.empty());
}

TEST_F (PropertiesTest, NaNNeverEqualsItselfSoSettingItAgainRecords)
{
    // A NaN compares unequal to itself, so the check for a real change sees a difference on the
    // second set as well.
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    properties.set ("level", nan, userEdit);
    properties.set ("level", nan, userEdit);

    EXPECT_EQ (manager.getUndoDescriptions().size(), 2);
}

TEST_F (PropertiesTest, UndoOfANewKeyRemovesItWithoutTellingAndRedoTellsAgain)
{
    properties.set<std::string> ("name", "Verse", userEdit);

    // The key was new, so undo erases it. An observer call has to carry a value and there is none
    // left, so the count stays at 1.
    manager.undo();
    EXPECT_FALSE (properties.has ("name"));
    EXPECT_EQ (log.changes.size(), 1u);

    manager.redo();
    EXPECT_EQ (properties.getOrDefault<std::string> ("name", {}), "Verse");
    ASSERT_EQ (log.changes.size(), 2u);
    EXPECT_FALSE (log.changes[1].oldValue.has_value());
}

TEST_F (PropertiesTest, UndoRestoresTheOldValueAndTellsIt)
{
    properties.set ("gain", 1, InvisibleAction);
    properties.set ("gain", 2, userEdit);

    // The set logged 1 becoming 2. Undo logs a second change with the roles swapped, value 1 and
    // old value 2.
    manager.undo();

    EXPECT_EQ (properties.getOrDefault ("gain", 0), 1);
    ASSERT_EQ (log.changes.size(), 2u);
    EXPECT_EQ (std::any_cast<int> (log.changes[1].value), 1);
    EXPECT_EQ (std::any_cast<int> (*log.changes[1].oldValue), 2);
}

// The context is stored with the action, so undo and redo stay as quiet as the first edit.
TEST_F (PropertiesTest, AContextWithoutNotifyIsSilentAlsoOnUndoAndRedo)
{
    properties.set ("gain", 2, silentEdit);
    manager.undo();
    manager.redo();

    EXPECT_EQ (properties.getOrDefault ("gain", 0), 2);
    EXPECT_TRUE (log.changes.empty());
}

TEST_F (PropertiesTest, SetAnyAndCopyToRecordEvenEqualValues)
{
    properties.set ("a", 1, InvisibleAction);
    properties.set ("b", true, InvisibleAction);
    // Unlike the typed set, setAny() does not compare, so writing the same 1 again still makes a
    // step.
    properties.setAny ("a", std::any (1), userEdit);
    EXPECT_EQ (manager.getUndoDescriptions().size(), 1);

    Properties target (manager);
    properties.copyTo (target, InvisibleAction);
    target.set ("c", 3, InvisibleAction);

    {
        UndoManager::ScopedTransaction scope (manager, "Test::copy");
        // One action per copied entry, so two, although the target already holds both values.
        properties.copyTo (target, userEdit);
        EXPECT_EQ (manager.getNumActionsInCurrentTransaction(), 2);
    }

    EXPECT_EQ (target.getOrDefault ("a", 0), 1);
    EXPECT_TRUE (target.getOrDefault ("b", false));
    EXPECT_EQ (target.getOrDefault ("c", 0), 3) << "the target's other entries stay";
}

TEST_F (PropertiesTest, SerializeWritesEveryEntryAndUnknownTypesAsNothing)
{
    properties.set ("b", 2u, InvisibleAction);
    properties.set ("a", juce::Uuid::null(), InvisibleAction);
    // A long is not a type a tree can hold. Its key is still written, but with the empty
    // alternative as its value.
    properties.setAny ("ab", std::any (42L), InvisibleAction);

    const auto tree = properties.serialize();

    EXPECT_EQ (tree.getValues().size(), 3u);
    EXPECT_EQ (tree.getOrDefault ("b", 0u), 2u);
    EXPECT_EQ (tree.getOrDefault ("a", juce::Uuid()), juce::Uuid::null());
    EXPECT_TRUE (std::holds_alternative<std::monostate> (tree.getValues().at ("ab")));

    Properties restored (manager);
    restored.deserialize (tree);
    // The key exists after reading and holds a std::monostate, which is not the same as a missing
    // key.
    EXPECT_NE (restored.get<std::monostate> ("ab"), nullptr);
}

TEST_F (PropertiesTest, DeserializeMergesAndTellsOfEveryEntryWithoutOldValues)
{
    properties.set ("x", 1, InvisibleAction);
    properties.set ("y", 2, InvisibleAction);

    SerializedData tree;
    tree.set ("x", 10);
    properties.deserialize (tree);

    EXPECT_EQ (properties.getOrDefault ("x", 0), 10);
    EXPECT_EQ (properties.getOrDefault ("y", 0), 2);
    // Only x was in the tree, yet y is reported too, because observers are told of the whole bag
    // after a merge.
    ASSERT_EQ (log.changes.size(), 2u);

    for (const auto& change : log.changes)
        EXPECT_FALSE (change.oldValue.has_value()) << change.key;

    EXPECT_TRUE (manager.getUndoDescriptions().isEmpty());
}

TEST_F (PropertiesTest, UndoingAnEditOfADestroyedBagDropsTheHistory)
{
    auto shortLived = std::make_unique<Properties> (manager);
    // This step has to lie beneath the one of the destroyed bag, to show that it is dropped along
    // with it.
    properties.set ("kept", 1, userEdit);
    shortLived->set ("gone", 1, userEdit);
    shortLived.reset();

    // Reports success although the newest step has no bag to act on. The whole history goes, so
    // the value of the surviving bag stays but can no longer be undone.
    EXPECT_TRUE (manager.undo());

    EXPECT_FALSE (manager.canUndo());
    EXPECT_EQ (properties.getOrDefault ("kept", 0), 1);
}

TEST_F (PropertiesTest, ObserversMayEditTheBagWhileTheyHearOfADeserialize)
{
    SerializedData tree;

    for (int i = 0; i < 50; ++i)
        tree.set ("key" + std::to_string (i), i);

    int added = 0;
    // Adds one entry for each call heard, added0 to added49. Inserting can invalidate iterators
    // into the bag's map, so the report must not be walking that map directly, and it must not
    // grow with the new entries either.
    log.reaction = [this, &added] { properties.set ("added" + std::to_string (added++), true, InvisibleAction); };

    properties.deserialize (tree);

    EXPECT_EQ (log.changes.size(), 50u) << "entries added meanwhile are not part of this report";
    EXPECT_EQ (properties.getOrDefault ("added49", false), true);
}
} // namespace
} // namespace Tonvia::Sequencer
