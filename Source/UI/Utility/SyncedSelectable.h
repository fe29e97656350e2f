#pragma once

#include "Sequencer/ScopedObserver.h"
#include "UI/Utility/ISyncedSelectionState.h"
#include "UI/Utility/Selectable.h"
#include "UI/Utility/SelectedItem.h"

#include <optional>

namespace Tonvia::UI::Utility
{
/** A view whose selection follows a single-item holder; a click never deselects, so the item
    stays selected until another one is clicked. */
template <class T>
class SyncedSelectable : public Selectable,
                         public ISyncedSelectionState<T>,
                         public SelectedItem<T>::Observer
{
public:
    /** The holder may be null; it must outlive the view. */
    SyncedSelectable (SelectedItem<T>* holderToSync, T itemToShow, bool leftClicksOnly)
        : Selectable (false, false, leftClicksOnly), ISyncedSelectionState<T> (std::move (itemToShow)), selectedHolder (holderToSync)
    {
        if (selectedHolder == nullptr)
            return;

        setSelected (selectedHolder->getItem() == this->syncedItem);
        selectedHolderObservation.emplace (*this, *selectedHolder);
    }

    ~SyncedSelectable() override = default;

    void onSelectionChanged (bool selected) override
    {
        if (selectedHolder != nullptr)
            selectedHolder->setSelectedItem (selected ? this->syncedItem : T {});
    }

    void onSelectedItemChanged (const T& newItem) override { setSelected (newItem == this->syncedItem); }

private:
    SelectedItem<T>* selectedHolder;
    std::optional<Sequencer::ScopedObserver<SyncedSelectable, SelectedItem<T>>> selectedHolderObservation;
};
} // namespace Tonvia::UI::Utility
