/*
 * Draws both texts from the top edge, in columns 14 px apart.
 */
#include "UI/Layout/CreditEntry.h"

#include "UI/Style/Colours.h"
#include "UI/Style/Stylesheet.h"

namespace Tonvia::UI::Layout
{
void CreditEntry::paint (juce::Graphics& g)
{
    namespace Colours = Stylesheet::Colours;
    const auto bounds = getLocalBounds().toFloat();
    const auto w = bounds.getWidth();

    g.setFont (Stylesheet::getInterMedium().withHeight (12.0f));
    g.setColour (Colours::LabelDefault);
    // At a width of 200 the heading gets 73 px and the names start at 87 with 113 px. The jmax
    // calls keep very narrow bounds from giving negative widths.
    g.drawFittedText (heading, juce::Rectangle<float> (bounds.getX(), bounds.getY(), juce::jmax (0.0f, 0.4f * w - 7.0f), bounds.getHeight()).toNearestInt(),
                      juce::Justification::topRight, 2, 1.0f);
    g.setColour (Colours::LabelActive);
    g.drawFittedText (names, juce::Rectangle<float> (bounds.getX() + 0.4f * w + 7.0f, bounds.getY(), juce::jmax (0.0f, 0.6f * w - 7.0f), bounds.getHeight()).toNearestInt(),
                      juce::Justification::topLeft, 8, 1.0f);
}
} // namespace Tonvia::UI::Layout
