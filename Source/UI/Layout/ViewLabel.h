#pragma once

#include "UI/Style/Colours.h"
#include "UI/Style/Stylesheet.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Tonvia::UI::Layout
{
/** Sets up a caption of the Create views as they all look (centred Inter Medium at 12 points,
    letting clicks through) and adds it to the parent, visible. */
inline void addViewLabel (juce::Component& parent, juce::Label& label, const juce::String& text,
                          juce::Colour colour = Stylesheet::Colours::LabelDefault)
{
    label.setText (text, juce::dontSendNotification);
    label.setJustificationType (juce::Justification::centred);
    label.setFont (Stylesheet::getInterMedium().withPointHeight (12.0f));
    label.setColour (juce::Label::textColourId, colour);
    label.setInterceptsMouseClicks (false, false);
    parent.addAndMakeVisible (label);
}
} // namespace Tonvia::UI::Layout
