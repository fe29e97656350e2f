/*
 * Draws a button as centred text in a pill outline, reading its colours at paint time so that
 * owners can replace them later. Hovering alone does not change the look; only a press switches
 * the text colour.
 */
#include "UI/Components/TextPillButton.h"

#include "UI/Style/Colours.h"
#include "UI/Style/Stylesheet.h"

namespace Tonvia::UI::Components
{
namespace Colours = Stylesheet::Colours;

// The base class is initialised first and copies the name, so moving the string into the member
// afterwards is fine.
TextPillButton::TextPillButton (juce::String buttonText) : juce::Button (buttonText), text (std::move (buttonText))
{
    setRepaintsOnMouseActivity (true);
    setColour (juce::TextButton::buttonColourId, Colours::TextPillButtonOutline);
    setColour (juce::TextButton::textColourOnId, Colours::LabelActive);
    setColour (juce::TextButton::textColourOffId, Colours::LabelDefault);
}

void TextPillButton::drawOutline (juce::Graphics& g, juce::Rectangle<float> bounds, juce::Colour colour)
{
    g.setColour (colour);
    // The radius is half the full height, which makes the ends round: 12 pixels for a button 24
    // high.
    g.drawRoundedRectangle ({ bounds.getX() + 0.5f, bounds.getY() + 0.5f, juce::jmax (0.0f, bounds.getWidth() - 1.0f),
                              juce::jmax (0.0f, bounds.getHeight() - 1.0f) },
                            bounds.getHeight() / 2.0f, 1.0f);
}

void TextPillButton::paintButton (juce::Graphics& g, bool, bool shouldDrawButtonAsDown)
{
    drawOutline (g, getLocalBounds().toFloat(), findColour (juce::TextButton::buttonColourId));
    g.setColour (findColour (shouldDrawButtonAsDown ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId));
    g.setFont (Stylesheet::getInterMedium().withHeight (12.0f));
    g.drawText (text, getLocalBounds(), juce::Justification::centred, true);
}
} // namespace Tonvia::UI::Components
