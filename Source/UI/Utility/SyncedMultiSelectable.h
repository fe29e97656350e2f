#pragma once

#include "Sequencer/ScopedObserver.h"
#include "UI/Utility/ISyncedSelectionState.h"
#include "UI/Utility/MultiSelectedItem.h"
#include "UI/Utility/Selectable.h"

#include <optional>

namespace Tonvia::UI::Utility
{
/** A view whose selection follows a shared multi-selection: a click selects the item alone, a
    command-click adds or removes it; a click on a selected item deselects it. Without a holder
    the view selects and deselects itself, telling nobody. */
template <class T>
class SyncedMultiSelectable : public Selectable,
                              public ISyncedSelectionState<T>,
                              public MultiSelectedItem<T>::Observer
{
public:
    /** The holder may be null; it must outlive the view. */
    SyncedMultiSelectable (MultiSelectedItem<T>* holderToSync, T itemToShow, bool leftClicksOnly, bool hearNestedChildren)
        : Selectable (hearNestedChildren, true, leftClicksOnly), ISyncedSelectionState<T> (std::move (itemToShow)), selectionHolder (holderToSync)
    {
        if (selectionHolder == nullptr)
            return;

        setSelected (selectionHolder->contains (this->syncedItem));
        selectionHolderObservation.emplace (*this, *selectionHolder);
    }

    ~SyncedMultiSelectable() override = default;

    void onSelectionChanged (bool selected) override
    {
        if (selectionHolder == nullptr)
            return;

        if (juce::ModifierKeys::currentModifiers.isCommandDown())
        {
            if (selected)
                selectionHolder->addItem (this->syncedItem, true);
            else
                selectionHolder->removeItem (this->syncedItem, true);
        }
        else
        {
            selectionHolder->clearSelection();
            selectionHolder->addItem (this->syncedItem, true);
        }

        setSelected (selectionHolder->contains (this->syncedItem));
    }

    void onSelectedItemsChanged (const T& changed, bool selected) override
    {
        if (changed == this->syncedItem)
            setSelected (selected);
    }

protected:
    /** The holder, null when there is none. */
    MultiSelectedItem<T>* getSelectionHolder() const noexcept { return selectionHolder; }

private:
    MultiSelectedItem<T>* selectionHolder;
    std::optional<Sequencer::ScopedObserver<SyncedMultiSelectable, MultiSelectedItem<T>>> selectionHolderObservation;
};
} // namespace Tonvia::UI::Utility
