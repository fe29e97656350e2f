#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace Tonvia::UI::Components
{
/** Shows a widget's pop-up menu the kit's way: in the widget's look-and-feel, items 44 pixels
    high, at least 254 wide, asynchronously. The result (below 1 when dismissed) reaches
    `onResult` only while the widget exists. Showing needs a display; tests build the menu and
    call the result handling themselves. */
void showWidgetMenu (juce::PopupMenu menu, juce::Component& widget, std::function<void (int result)> onResult);
} // namespace Tonvia::UI::Components
