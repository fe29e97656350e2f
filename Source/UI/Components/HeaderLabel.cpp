/*
 * Gives a caller-owned label the shared header look, overwriting whatever those properties held
 * before.
 */
#include "UI/Components/HeaderLabel.h"

#include "UI/Style/Stylesheet.h"

namespace Tonvia::UI::Components
{
void setUpHeaderLabel (juce::Label& label, const juce::String& text, float pointHeight, juce::Colour colour, juce::Justification justification)
{
    label.setText (text, juce::dontSendNotification);
    label.setJustificationType (justification);
    label.setFont (Stylesheet::getInterMedium().withHeight (pointHeight));
    // At 1.0 a text too wide for the label is cut short instead of being narrowed.
    label.setMinimumHorizontalScale (1.0f);
    label.setColour (juce::Label::textColourId, colour);
    label.setInterceptsMouseClicks (false, false);
    label.setVisible (true);
}
} // namespace Tonvia::UI::Components
