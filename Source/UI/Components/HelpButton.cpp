/*
 * Paints a pill-shaped text button whose fill and outline stay the same in each state, while the
 * text colour shows hover and press.
 */
#include "UI/Components/HelpButton.h"

#include "UI/Components/TextPillButton.h"
#include "UI/Style/Colours.h"
#include "UI/Style/Stylesheet.h"

namespace Tonvia::UI::Components
{
namespace Colours = Stylesheet::Colours;

// The base is initialised before the member, so it gets the name before the move takes the
// string's contents.
HelpButton::HelpButton (juce::String buttonText) : juce::Button (buttonText), text (std::move (buttonText))
{
    setRepaintsOnMouseActivity (true);
}

void HelpButton::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    const auto bounds = getLocalBounds().toFloat();
    g.setColour (Colours::SecHighlight);
    // A radius of half the height makes the ends semicircles: 30 px high gives 15.
    g.fillRoundedRectangle (bounds, bounds.getHeight() / 2.0f);
    TextPillButton::drawOutline (g, bounds, Colours::TextPillButtonOutline);

    g.setColour (shouldDrawButtonAsDown          ? Colours::LabelActive
                 : shouldDrawButtonAsHighlighted ? Colours::LabelActiveDimmed
                                                 : Colours::LabelBlack);
    g.setFont (Stylesheet::getInterMedium().withHeight (15.0f));
    g.drawText (text, getLocalBounds(), juce::Justification::centred, true);
}
} // namespace Tonvia::UI::Components
