/*
 * Opens a menu at a widget without waiting for the choice and passes the result to a callback
 * later.
 */
#include "UI/Components/WidgetMenu.h"

namespace Tonvia::UI::Components
{
void showWidgetMenu (juce::PopupMenu menu, juce::Component& widget, std::function<void (int)> onResult)
{
    menu.setLookAndFeel (&widget.getLookAndFeel());
    const auto options = juce::PopupMenu::Options().withTargetComponent (&widget).withStandardItemHeight (44).withMinimumWidth (254);
    menu.showMenuAsync (options, [safe = juce::Component::SafePointer<juce::Component> (&widget), onResult = std::move (onResult)] (int result)
                        {
                            // The widget can be deleted while the menu is open; the safe pointer
                            // is then null and the result is dropped.
                            if (safe != nullptr)
                                onResult (result);
                        });
}
} // namespace Tonvia::UI::Components
