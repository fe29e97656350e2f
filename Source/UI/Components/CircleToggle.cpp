/*
 * Paints a toggle as a circle inside an optionally larger hit area and ties its state to a
 * parameter through a button attachment. The margin kept by setBoundsWithMargin is what
 * paintButton takes off again to find the circle.
 */
#include "UI/Components/CircleToggle.h"

#include "UI/Style/Colours.h"

namespace Tonvia::UI::Components
{
namespace Colours = Stylesheet::Colours;

CircleToggle::CircleToggle (ParameterManager& manager, juce::String identifier) : parameterID (std::move (identifier))
{
    // Without an identifier there is no attachment and no tag.
    if (parameterID.isEmpty())
        return;

    attachment = std::make_unique<ButtonAttachment> (manager, parameterID, *this);
    getProperties().set (ParameterManager::COMPONENT_PARAM_ID, parameterID);
}

CircleToggle::~CircleToggle() = default;

void CircleToggle::setBoundsWithMargin (juce::Rectangle<int> circle, int newMargin)
{
    // A 12 × 12 circle at (10, 10) with margin 4 gets bounds of 20 × 20 at (6, 6), and paintButton
    // draws it at (4, 4) inside them.
    margin = newMargin;
    setBounds (circle.getX() - margin, circle.getY() - margin, juce::jmax (0, circle.getWidth() + 2 * margin),
               juce::jmax (0, circle.getHeight() + 2 * margin));
}

void CircleToggle::paintButton (juce::Graphics& g, bool, bool)
{
    const auto m = static_cast<float> (margin);
    const juce::Rectangle<float> circle { m, m, juce::jmax (0.0f, static_cast<float> (getWidth()) - 2.0f * m),
                                          juce::jmax (0.0f, static_cast<float> (getHeight()) - 2.0f * m) };

    if (getToggleState() && isEnabled())
    {
        g.setColour (Colours::CircleToggleOnFill);
        g.fillEllipse (circle);
    }
    else
    {
        g.setColour (Colours::CircleToggleOffFill);
        g.drawEllipse (circle, 1.0f);
    }
}
} // namespace Tonvia::UI::Components
