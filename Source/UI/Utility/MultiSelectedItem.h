#pragma once

#include "Sequencer/IObserver.h"
#include "Sequencer/ISubject.h"

#include <set>

namespace Tonvia::UI::Utility
{
/** An ordered set of selected items (by pointer value). Each change is announced after the set
    holds it; a gesture end tells observers that a user action finished. Message thread only. */
template <class T>
class MultiSelectedItem : public Sequencer::ISubject
{
public:
    /** Told of each item that enters or leaves the set, and of gesture ends. */
    class Observer : public Sequencer::IObserver
    {
    public:
        virtual ~Observer() = default;
        virtual void onSelectedItemsChanged (const T& item, bool selected) = 0;
        virtual void onSelectionGestureEnded() {}
    };

    /** Inserts the item, announcing it when new; then the gesture end when asked. Ignored
        while the selection is locked. */
    void addItem (const T& item, bool endGesture)
    {
        if (locked)
            return;

        if (selectedItems.insert (item).second)
            announce (item, true);

        if (endGesture)
            finishSelectionGesture();
    }

    /** Erases the item, announcing it when it was there; then the gesture end when asked. */
    void removeItem (const T& item, bool endGesture)
    {
        if (selectedItems.erase (item) > 0)
            announce (item, false);

        if (endGesture)
            finishSelectionGesture();
    }

    /** Empties the set first, then announces each former item (kept alive meanwhile) and one gesture end. */
    void clearSelection()
    {
        const auto former = std::move (selectedItems);
        selectedItems.clear();

        for (const auto& item : former)
            announce (item, false);

        finishSelectionGesture();
    }

    /** Tells every observer that a gesture ended. */
    void finishSelectionGesture()
    {
        notify<Observer> ([] (Observer* observer) { observer->onSelectionGestureEnded(); });
    }

    /** The selected items in pointer order. */
    const std::set<T>& getItems() const noexcept { return selectedItems; }

    /** Whether the item is selected. */
    bool contains (const T& item) const { return selectedItems.count (item) > 0; }

    /** While locked, adding does nothing; removing and clearing still work. */
    void setLocked (bool shouldBeLocked) noexcept { locked = shouldBeLocked; }

    /** Whether adding is refused. */
    bool isLocked() const noexcept { return locked; }

private:
    void announce (const T& item, bool selected)
    {
        notify<Observer> ([&] (Observer* observer) { observer->onSelectedItemsChanged (item, selected); });
    }

    std::set<T> selectedItems;
    bool locked = false;
};
} // namespace Tonvia::UI::Utility
