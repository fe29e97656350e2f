#pragma once

#include "UI/Style/Colours.h"
#include "UI/Style/Stylesheet.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Tonvia::UI::Layout
{
/** Sets up a caption of the Create views as they all look (centred Inter Medium at 12 points,
    letting clicks through) and adds it to the parent, visible. A caption with a tooltip takes
    clicks again (not for its children), so that the tooltip shows; headings pass their own
    point height and justification. */
inline void addViewLabel (juce::Component& parent, juce::Label& label, const juce::String& text,
                          juce::Colour colour = Stylesheet::Colours::LabelDefault, const juce::String& tooltip = {},
                          float pointHeight = 12.0f, juce::Justification justification = juce::Justification::centred)
{
    label.setText (text, juce::dontSendNotification);
    label.setJustificationType (justification);
    label.setFont (Stylesheet::getInterMedium().withPointHeight (pointHeight));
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
