#pragma once

#include "Sequencer/IObserver.h"
#include "UI/Utility/ISelectionItem.h"

namespace Tonvia::UI::Utility
{
/** Exactly one selected item or none. Message thread only. */
template <class T>
class SelectedItem : public ISelectionItem<T>
{
public:
    /** Told of every change, also to an equal item. */
    class Observer : public Sequencer::IObserver
    {
    public:
        virtual ~Observer() = default;
        virtual void onSelectedItemChanged (const T& newItem) = 0;
    };

    /** Replaces the item and tells every observer. */
    void setSelectedItem (const T& newItem)
    {
        this->currentItem = newItem;
        this->template notify<Observer> ([&] (Observer* observer) { observer->onSelectedItemChanged (newItem); });
    }
};
} // namespace Tonvia::UI::Utility
