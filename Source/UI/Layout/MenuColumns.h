#pragma once

#include "UI/Components/PopUpMenuComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Tonvia::UI::Layout
{
/** Places a menu column's viewport and its menu (as wide as the column, at least as high as its
    rows) without losing the column's scroll position. */
inline void placeMenuColumn (juce::Viewport& column, Components::PopUpMenuComponent& menu, juce::Rectangle<int> bounds)
{
    const auto position = column.getViewPosition();
    column.setBounds (bounds);
    menu.setSize (bounds.getWidth(), juce::jmax (bounds.getHeight(), Components::PopUpMenuComponent::rowHeight * menu.getNumMenuEntries()));
    column.setViewPosition (position);
}

/** Sets up a column with hidden scroll bars that views the menu, as a child of the owner. */
inline void addMenuColumn (juce::Component& owner, juce::Viewport& column, Components::PopUpMenuComponent& menu)
{
    column.setScrollBarsShown (false, false);
    column.setViewedComponent (&menu, false);
    owner.addAndMakeVisible (column);
}
} // namespace Tonvia::UI::Layout
