/*
 * Turns a press into a selection and, where allowed, a later click into a deselection. Two flags
 * carry the outcome of mouseDown() to mouseUp(): one makes the release after a context-menu press
 * do nothing, the other keeps the click that selected the item from deselecting it again.
 */
#include "UI/Utility/SelectionManager.h"

#include "UI/Utility/Selectable.h"

namespace Tonvia::UI::Utility
{
SelectionManager::SelectionManager (Selectable& selectableToServe, bool hearNestedChildren, bool clickDeselects, bool leftClicksOnly)
    : selectable (selectableToServe), nestedChildren (hearNestedChildren), deselectOnClick (clickDeselects), leftOnly (leftClicksOnly)
{
    selectable.addMouseListener (this, nestedChildren);
}

SelectionManager::~SelectionManager()
{
    selectable.removeMouseListener (this);
}

bool SelectionManager::isIgnoredButton (const juce::MouseEvent& event) const
{
    const auto buttons = event.mods.getRawFlags() & juce::ModifierKeys::allMouseButtonModifiers;
    return leftOnly && buttons != juce::ModifierKeys::leftButtonModifier;
}

void SelectionManager::mouseDown (const juce::MouseEvent& event)
{
    // A context menu on a selected item keeps the whole selection.
    if (juce::ModifierKeys::currentModifiers.isPopupMenu() && selectable.isSelected())
    {
        ignoreNextMouseUp = true;
        return;
    }

    if (isIgnoredButton (event) || selectable.isSelected())
        return;

    // The state goes first because the callback has the last word: SyncedMultiSelectable sets it
    // again from its holder, which refuses additions while locked.
    selectable.setSelected (true);
    selectable.onSelectionChanged (true);
    selectedByThisPress = true;
}

void SelectionManager::mouseUp (const juce::MouseEvent& event)
{
    if (ignoreNextMouseUp)
    {
        ignoreNextMouseUp = false;
        return;
    }

    if (isIgnoredButton (event))
        return;

    if (deselectOnClick && selectable.isSelected() && ! selectedByThisPress && ! event.mouseWasDraggedSinceMouseDown())
    {
        selectable.setSelected (false);
        selectable.onSelectionChanged (false);
    }

    selectedByThisPress = false;
}
} // namespace Tonvia::UI::Utility
