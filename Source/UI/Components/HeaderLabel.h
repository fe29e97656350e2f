#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Tonvia::UI::Components
{
/** Sets up a text label of the header and combo widgets: the text (without notification),
    Inter Medium at the point height, the colour, never squeezed, transparent to clicks, visible.
    Left-aligned and vertically centred unless told otherwise. */
void setUpHeaderLabel (juce::Label& label, const juce::String& text, float pointHeight, juce::Colour colour,
                       juce::Justification justification = juce::Justification::centredLeft);
} // namespace Tonvia::UI::Components
