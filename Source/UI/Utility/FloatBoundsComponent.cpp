/*
 * Rounds a fractional rectangle to padded whole-pixel bounds and stores what that changed.
 * setFloatBounds() writes the four differences and the getters add them to the current integer
 * bounds, so their results follow the component if it is moved later.
 */
#include "UI/Utility/FloatBoundsComponent.h"

namespace Tonvia::UI::Utility
{
void FloatBoundsComponent::setFloatBounds (juce::Rectangle<float> bounds)
{
    const auto x = juce::roundToInt (bounds.getX());
    const auto y = juce::roundToInt (bounds.getY());
    const auto width = juce::roundToInt (bounds.getWidth());
    const auto height = juce::roundToInt (bounds.getHeight());
    // For x 10.3 and width 20.6 this gives x 9 and width 23, with differences of 1.3 and -2.4. The
    // floor of -2 keeps the padded size from going negative.
    const juce::Rectangle<int> whole (x - 1, y - 1, juce::jmax (width, -2) + 2, juce::jmax (height, -2) + 2);

    differenceX = bounds.getX() - static_cast<float> (whole.getX());
    differenceY = bounds.getY() - static_cast<float> (whole.getY());
    differenceWidth = bounds.getWidth() - static_cast<float> (whole.getWidth());
    differenceHeight = bounds.getHeight() - static_cast<float> (whole.getHeight());
    // Comes last, as setBounds() can call moved() and resized(), which may read the differences.
    setBounds (whole);
}

juce::Rectangle<float> FloatBoundsComponent::withDifference (juce::Rectangle<int> bounds) const
{
    return { static_cast<float> (bounds.getX()) + differenceX, static_cast<float> (bounds.getY()) + differenceY,
             static_cast<float> (bounds.getWidth()) + differenceWidth, static_cast<float> (bounds.getHeight()) + differenceHeight };
}

juce::Rectangle<float> FloatBoundsComponent::getFloatBounds() const
{
    return withDifference (getBounds());
}

juce::Rectangle<float> FloatBoundsComponent::getFloatLocalBounds() const
{
    return withDifference (getLocalBounds());
}

juce::Rectangle<float> FloatBoundsComponent::getFloatBoundsInParent() const
{
    return withDifference (getBoundsInParent());
}
} // namespace Tonvia::UI::Utility
