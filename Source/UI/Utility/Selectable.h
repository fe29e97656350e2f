#pragma once

#include "UI/Utility/SelectionManager.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Tonvia::UI::Utility
{
/** A component whose selection is its component property "selected". Its selection manager
    turns clicks into state changes and then calls onSelectionChanged(). */
class Selectable : public virtual juce::Component
{
public:
    /** The settings are the selection manager's. */
    Selectable (bool hearNestedChildren, bool clickDeselects, bool leftClicksOnly);
    ~Selectable() override;

    /** The property "selected", false when absent. */
    bool isSelected() const;

    /** Sets the property "selected" and nothing else. */
    void setSelected (bool selected);

    /** Called by the selection manager after it changed the state; nothing by default. */
    virtual void onSelectionChanged (bool selected) { juce::ignoreUnused (selected); }

    /** The mouse listener that turns this component's clicks into selection changes. */
    SelectionManager& getSelectionManager() noexcept { return selectionManager; }

private:
    const juce::Identifier propertyName { "selected" };
    SelectionManager selectionManager;
};
} // namespace Tonvia::UI::Utility
