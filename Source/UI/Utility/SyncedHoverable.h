#pragma once

#include "Sequencer/ScopedObserver.h"
#include "UI/Utility/HoveredItem.h"
#include "UI/Utility/ISyncedSelectionState.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

namespace Tonvia::UI::Utility
{
/** A view that writes itself into a hover holder while the mouse is over it and keeps a flag of
    whether the holder's item is its own. It neither repaints nor changes anything else. */
template <class T>
class SyncedHoverable : public HoveredItem<T>::Observer,
                        public ISyncedSelectionState<T>,
                        public virtual juce::Component
{
public:
    /** The holder may be null; it must outlive the view. */
    SyncedHoverable (HoveredItem<T>* holderToSync, T itemToShow)
        : ISyncedSelectionState<T> (std::move (itemToShow)), hoverHolder (holderToSync)
    {
        if (hoverHolder == nullptr)
            return;

        hoveredFlag = hoverHolder->getItem() == this->syncedItem;
        hoverHolderObservation.emplace (*this, *hoverHolder);
    }

    ~SyncedHoverable() override = default;

    void onHoveredItemChanged (const T& newItem) override { hoveredFlag = newItem == this->syncedItem; }

    /** On entry the holder takes this item; on exit it is emptied, whatever it held. */
    virtual void onHoverChanged (bool entered)
    {
        if (hoverHolder != nullptr)
            hoverHolder->setHoverItem (entered ? this->syncedItem : T {});
    }

    void mouseEnter (const juce::MouseEvent&) override { onHoverChanged (true); }
    void mouseExit (const juce::MouseEvent&) override { onHoverChanged (false); }

    /** Whether the holder's item is this view's. */
    bool isHovered() const noexcept { return hoveredFlag; }

protected:
    /** Keeps the flag for views that override onHoveredItemChanged with their own reaction. */
    void setHovered (bool isNowHovered) noexcept { hoveredFlag = isNowHovered; }

private:
    bool hoveredFlag = false;
    HoveredItem<T>* hoverHolder;
    std::optional<Sequencer::ScopedObserver<SyncedHoverable, HoveredItem<T>>> hoverHolderObservation;
};
} // namespace Tonvia::UI::Utility
