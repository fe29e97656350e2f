/*
 * Keeps the selected state as a component property; setSelected() does not call
 * onSelectionChanged(), so an observer callback can write the state without starting another
 * round.
 */
#include "UI/Utility/Selectable.h"

namespace Tonvia::UI::Utility
{
Selectable::Selectable (bool hearNestedChildren, bool clickDeselects, bool leftClicksOnly)
    : selectionManager (*this, hearNestedChildren, clickDeselects, leftClicksOnly)
{
}

Selectable::~Selectable() = default;

bool Selectable::isSelected() const
{
    return static_cast<bool> (getProperties().getWithDefault (propertyName, false));
}

void Selectable::setSelected (bool selected)
{
    getProperties().set (propertyName, selected);
}
} // namespace Tonvia::UI::Utility
