#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <utility>
#include <vector>

namespace Tonvia::Test
{
/** The top-level items of a menu as (identifier, text); a sub-menu shows as identifier 0 with its name. */
inline std::vector<std::pair<int, juce::String>> itemsOf (const juce::PopupMenu& menu)
{
    std::vector<std::pair<int, juce::String>> items;

    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        items.emplace_back (it.getItem().itemID, it.getItem().text);

    return items;
}

/** The items of the first sub-menu of that name; none when there is none. */
inline std::vector<std::pair<int, juce::String>> itemsOf (const juce::PopupMenu& menu, const juce::String& subMenu)
{
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        if (it.getItem().subMenu != nullptr && it.getItem().text == subMenu)
            return itemsOf (*it.getItem().subMenu);

    return {};
}

/** The texts of the items of every pop-up menu on the screen, as a screen reader finds them. */
inline juce::StringArray shownMenuItemTexts()
{
    juce::StringArray texts;
    auto& desktop = juce::Desktop::getInstance();

    for (int index = 0; index < desktop.getNumComponents(); ++index)
        if (auto* window = desktop.getComponent (index); window != nullptr && window->isVisible())
            if (auto* menu = window->getAccessibilityHandler(); menu != nullptr && menu->getRole() == juce::AccessibilityRole::popupMenu)
                for (auto* item : menu->getChildren())
                    if (item->getRole() == juce::AccessibilityRole::menuItem)
                        texts.add (item->getTitle());

    return texts;
}

/** The identifiers of the ticked and of the disabled top-level items. */
inline std::pair<std::vector<int>, std::vector<int>> tickedAndDisabledOf (const juce::PopupMenu& menu)
{
    std::pair<std::vector<int>, std::vector<int>> result;

    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        if (it.getItem().isTicked)
            result.first.push_back (it.getItem().itemID);
        if (! it.getItem().isEnabled)
            result.second.push_back (it.getItem().itemID);
    }

    return result;
}
} // namespace Tonvia::Test
