/*
 * Covers the holders that share a selected or hovered item between views, and the mouse handling
 * that drives them. Small observers log what a holder announces; mouse events sent to a view
 * update the holder, and the tests compare the log, the holder's contents and the views' own
 * state. Items are shared pointers, so identity is the address and the number inside only labels
 * the log. Holders are declared before the observers and views that refer to them, and so outlive
 * them.
 */
#include "Support/MouseEvents.h"
#include "UI/Utility/HoveredItem.h"
#include "UI/Utility/MultiSelectedItem.h"
#include "UI/Utility/SelectedItem.h"
#include "UI/Utility/SyncedHoverable.h"
#include "UI/Utility/SyncedMultiSelectable.h"
#include "UI/Utility/SyncedSelectable.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Tonvia::UI::Utility
{
namespace
{
using Item = std::shared_ptr<int>;

// Writes every notification down, with the size of the set it saw.
class SelectionSpy : public MultiSelectedItem<Item>::Observer
{
public:
    explicit SelectionSpy (MultiSelectedItem<Item>& holderToWatch) : holder (holderToWatch), scope (*this, holderToWatch) {}

    void onSelectedItemsChanged (const Item& item, bool selected) override
    {
        // The size is read while the notification runs, so a holder that announced before changing
        // its set would log a different count.
        events.push_back ((selected ? "+" : "-") + std::to_string (*item) + " of " + std::to_string (holder.getItems().size()));
    }

    void onSelectionGestureEnded() override { events.push_back ("end"); }

    MultiSelectedItem<Item>& holder;
    Sequencer::ScopedObserver<SelectionSpy, MultiSelectedItem<Item>> scope;
    std::vector<std::string> events;
};

TEST (MultiSelectedItemTest, ChangesAreAnnouncedOnceAndAfterTheSetHoldsThem)
{
    MultiSelectedItem<Item> holder;
    SelectionSpy spy (holder);
    const auto one = std::make_shared<int> (1), two = std::make_shared<int> (2);

    // The second argument ends the gesture: false logs no "end", and true logs one even when the
    // item is already in the set, as in the next call.
    holder.addItem (one, false);
    holder.addItem (one, true);
    holder.removeItem (two, false);
    holder.addItem (two, false);
    holder.clearSelection();
    holder.clearSelection();

    // clearSelection empties the set before announcing, hence "of 0" twice, and ends the gesture
    // even when nothing was selected. It reports items in address order, which can vary between
    // runs, so the expected order is worked out from the pointers.
    const std::vector<std::string> expected { "+1 of 1", "end", "+2 of 2", "-" + std::to_string (*(one < two ? one : two)) + " of 0",
                                              "-" + std::to_string (*(one < two ? two : one)) + " of 0", "end", "end" };
    EXPECT_EQ (spy.events, expected);
}

struct SelectedLog : SelectedItem<Item>::Observer
{
    explicit SelectedLog (SelectedItem<Item>& holder) : scope (*this, holder) {}
    void onSelectedItemChanged (const Item& item) override { items.push_back (item); }
    Sequencer::ScopedObserver<SelectedLog, SelectedItem<Item>> scope;
    std::vector<Item> items;
};

struct HoveredLog : HoveredItem<Item>::Observer
{
    explicit HoveredLog (HoveredItem<Item>& holder) : scope (*this, holder) {}
    void onHoveredItemChanged (const Item& item) override { items.push_back (item); }
    Sequencer::ScopedObserver<HoveredLog, HoveredItem<Item>> scope;
    std::vector<Item> items;
};

// Unlike the multi-selection, these holders do not filter repeats, so an observer must expect the
// same item twice in a row.
TEST (SingleItemHolderTest, EverySetNotifiesEvenWhenTheItemIsUnchanged)
{
    const auto one = std::make_shared<int> (1);
    SelectedItem<Item> selected;
    SelectedLog selectedLog (selected);
    HoveredItem<Item> hovered;
    HoveredLog hoveredLog (hovered);

    selected.setSelectedItem (one);
    selected.setSelectedItem (one);
    hovered.setHoverItem (one);
    hovered.setHoverItem (one);

    EXPECT_EQ (selectedLog.items, (std::vector<Item> { one, one }));
    EXPECT_EQ (hoveredLog.items, (std::vector<Item> { one, one }));
    EXPECT_EQ (hovered.getItem(), one);
}

struct ItemView : SyncedMultiSelectable<Item>
{
    ItemView (MultiSelectedItem<Item>* holder, Item item) : SyncedMultiSelectable<Item> (holder, std::move (item), false, true) {}
};

enum class Press
{
    click,
    commandClick,
    drag,
    rightClick
};

// Presses and releases on the view the way the mouse would, with the modifiers the system reads.
void gesture (ItemView& view, Press press)
{
    using Keys = juce::ModifierKeys;
    // In JUCE, commandModifier is the Command key on macOS and Ctrl elsewhere.
    const auto keys = press == Press::commandClick ? Keys::commandModifier : 0;
    const auto button = press == Press::rightClick ? Keys::rightButtonModifier : Keys::leftButtonModifier;
    // currentModifiers is global state in JUCE. It is set for code that asks it rather than the
    // event, and cleared after the release so that no button or key leaks into a later gesture.
    Keys::currentModifiers = Keys (keys | button);

    const auto at = juce::Point<float> { 2.0f, 2.0f };
    // A drag is only a release 38 pixels away with the dragged flag set; no mouseDrag call is made
    // in between.
    const auto releaseAt = press == Press::drag ? juce::Point<float> { 40.0f, 2.0f } : at;
    const auto now = juce::Time::getCurrentTime();
    const auto event = [&] (juce::Point<float> position) {
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, Keys (keys | button), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                 &view, &view, now, at, now, 1, position != at);
    };

    view.getSelectionManager().mouseDown (event (at));
    view.getSelectionManager().mouseUp (event (releaseAt));
    Keys::currentModifiers = Keys();
}

TEST (SyncedMultiSelectableTest, ClicksFollowTheClipGestureTable)
{
    struct Case
    {
        const char* name;
        bool targetSelected;
        Press press;
        bool otherStaysSelected, targetEndsSelected;
    };

    // The other clip starts out selected in each row. Click and drag send the same press, yet only
    // the click deselects the other clip, so for a selected target that step has to wait for the
    // release.
    const Case cases[] = {
        { "click on an unselected clip", false, Press::click, false, true },
        { "click on a selected clip", true, Press::click, false, true },
        { "command-click on an unselected clip", false, Press::commandClick, true, true },
        { "command-click on a selected clip", true, Press::commandClick, true, false },
        { "drag from a selected clip", true, Press::drag, true, true },
        { "right-click on a selected clip", true, Press::rightClick, true, true },
        { "right-click on an unselected clip", false, Press::rightClick, false, true },
    };

    for (const auto& [name, targetSelected, press, otherStaysSelected, targetEndsSelected] : cases)
    {
        MultiSelectedItem<Item> holder;
        const auto other = std::make_shared<int> (1), target = std::make_shared<int> (2);
        holder.addItem (other, true);
        if (targetSelected)
            holder.addItem (target, true);

        ItemView otherView (&holder, other), targetView (&holder, target);
        gesture (targetView, press);

        EXPECT_EQ (holder.contains (other), otherStaysSelected) << name;
        EXPECT_EQ (holder.contains (target), targetEndsSelected) << name;
        EXPECT_EQ (otherView.isSelected(), otherStaysSelected) << name;
        EXPECT_EQ (targetView.isSelected(), targetEndsSelected) << name;
    }
}

TEST (SyncedMultiSelectableTest, APlainClickDeselectsTheOldClipsBeforeSelectingTheNew)
{
    MultiSelectedItem<Item> holder;
    const auto other = std::make_shared<int> (1), target = std::make_shared<int> (2);
    holder.addItem (other, true);
    ItemView targetView (&holder, target);
    // Attached after the first item is added, so the log starts with the click.
    SelectionSpy spy (holder);

    gesture (targetView, Press::click);

    // "-1 of 0" shows the old clip gone while the new one is not in yet; the other order would log
    // "+2 of 2" first. Deselecting and selecting each close with their own "end".
    EXPECT_EQ (spy.events, (std::vector<std::string> { "-1 of 0", "end", "+2 of 1", "end" }));
}

TEST (SyncedMultiSelectableTest, WithoutAHolderTheViewTogglesItselfAlone)
{
    // With no shared set to update, a second plain click switches the view off, whereas with a
    // holder a click on a selected clip leaves it selected.
    ItemView view (nullptr, std::make_shared<int> (1));
    EXPECT_FALSE (view.isSelected());

    gesture (view, Press::click);
    EXPECT_TRUE (view.isSelected());

    gesture (view, Press::click);
    EXPECT_FALSE (view.isSelected());
}

TEST (SyncedSelectableTest, AClickSelectsAndNeverDeselects)
{
    SelectedItem<Item> holder;
    const auto one = std::make_shared<int> (1), two = std::make_shared<int> (2);
    SyncedSelectable<Item> first (&holder, one, true), second (&holder, two, true);

    // The holder keeps a single item, so the last click replaces one with two and thereby
    // deselects the first view.
    for (auto* view : { &first, &first, &second })
    {
        const auto now = juce::Time::getCurrentTime();
        const juce::MouseEvent click (juce::Desktop::getInstance().getMainMouseSource(), {}, juce::ModifierKeys::leftButtonModifier, 0.0f, 0.0f,
                                      0.0f, 0.0f, 0.0f, view, view, now, {}, now, 1, false);
        view->getSelectionManager().mouseDown (click);
        view->getSelectionManager().mouseUp (click);
    }

    EXPECT_EQ (holder.getItem(), two);
    EXPECT_FALSE (first.isSelected());
    EXPECT_TRUE (second.isSelected());
}

TEST (SyncedHoverableTest, LeavingAnyViewEmptiesTheHolder)
{
    HoveredItem<Item> holder;
    const auto one = std::make_shared<int> (1), two = std::make_shared<int> (2);
    SyncedHoverable<Item> first (&holder, one), second (&holder, two);

    first.mouseEnter (Tonvia::Test::mouseEventAt (first, {}));
    second.mouseEnter (Tonvia::Test::mouseEventAt (second, {}));
    EXPECT_TRUE (second.isHovered());
    EXPECT_FALSE (first.isHovered());

    // The first view is no longer hovered here, but its exit still clears the holder. The exit of
    // the old view must therefore arrive before the entry of the new one, or the new hover is
    // lost.
    first.mouseExit (Tonvia::Test::mouseEventAt (first, {}));
    EXPECT_EQ (holder.getItem(), nullptr);
    EXPECT_FALSE (second.isHovered());
}
} // namespace
} // namespace Tonvia::UI::Utility
