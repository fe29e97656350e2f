#pragma once

#include "Sequencer/ISubject.h"

namespace Tonvia::UI::Utility
{
/** The common base of the one-item holders: the current item, empty when there is none. */
template <class T>
class ISelectionItem : public Sequencer::ISubject
{
public:
    ~ISelectionItem() override = default;

    /** The current item (an empty pointer when there is none). */
    const T& getItem() const noexcept { return currentItem; }

protected:
    T currentItem {};
};
} // namespace Tonvia::UI::Utility
