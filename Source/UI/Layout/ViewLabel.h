#pragma once

#include "UI/Style/Stylesheet.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Tonvia::UI::Layout
{
/** How the Create page's views set up their captions: the text without notification, Inter
    Medium at the point height, the colour and justification, ignoring the mouse, added visible
    to the parent. A caption with a tooltip takes clicks again (not for its children), so that
    the tooltip shows. */
inline void addViewLabel (juce::Component& parent, juce::Label& label, const juce::String& text, juce::Colour colour,
                          const juce::String& tooltip = {}, float height = 12.0f,
                          juce::Justification justification = juce::Justification::centred)
{
    label.setText (text, juce::dontSendNotification);
    label.setJustificationType (justification);
    label.setFont (Stylesheet::getInterMedium().withPointHeight (height));
    label.setColour (juce::Label::textColourId, colour);
    label.setInterceptsMouseClicks (false, false);
    parent.addAndMakeVisible (label);

    if (tooltip.isNotEmpty())
    {
        label.setTooltip (tooltip);
        label.setInterceptsMouseClicks (true, false);
    }
}
} // namespace Tonvia::UI::Layout
