#pragma once

#include "Sequencer/IObserver.h"
#include "UI/Utility/ISelectionItem.h"

namespace Tonvia::UI::Utility
{
/** The item under the mouse, or none. Message thread only. */
template <class T>
class HoveredItem : public ISelectionItem<T>
{
public:
    /** Told of every change, also to an equal item. */
    class Observer : public Sequencer::IObserver
    {
    public:
        virtual ~Observer() = default;
        virtual void onHoveredItemChanged (const T& newItem) = 0;
    };

    /** Replaces the item and tells every observer. */
    void setHoverItem (const T& newItem)
    {
        this->currentItem = newItem;
        this->template notify<Observer> ([&] (Observer* observer) { observer->onHoveredItemChanged (newItem); });
    }
};
} // namespace Tonvia::UI::Utility
