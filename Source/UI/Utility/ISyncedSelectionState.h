#pragma once

namespace Tonvia::UI::Utility
{
/** The item a synced view stands for. */
template <class T>
class ISyncedSelectionState
{
public:
    explicit ISyncedSelectionState (T itemToShow) : syncedItem (std::move (itemToShow)) {}

    /** The item this view stands for. */
    const T& getSyncedItem() const noexcept { return syncedItem; }

protected:
    T syncedItem;
};
} // namespace Tonvia::UI::Utility
