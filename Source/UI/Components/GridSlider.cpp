/*
 * Offers a bound parameter's whole steps from 0 downwards as a menu, and turns the chosen item
 * back into a value.
 */
#include "UI/Components/GridSlider.h"

#include "UI/Style/Colours.h"

namespace Tonvia::UI::Components
{
GridSlider::GridSlider (ParameterManager& manager, const juce::String& parameterID) : BoundTextSlider (RotaryVerticalDrag)
{
    bind (manager, parameterID);
}

juce::PopupMenu GridSlider::getMenu() const
{
    juce::PopupMenu menu;

    if (const auto* bound = getAttachment())
    {
        const auto& data = bound->getParamData();

        // A range start of −3 gives the values 0, −1, −2, −3 the ids 1 to 4.
        for (auto x = 0; static_cast<float> (x) >= data.range.start; --x)
            menu.addItem (1 - x, data.stringFromValue (static_cast<float> (x), 100, data), true, false);
    }

    return menu;
}

// Inverts getMenu's numbering: item 4 becomes −3.
void GridSlider::handleMenuResult (int result) { setValueFromMenu (static_cast<float> (-(result - 1))); }

void GridSlider::paint (juce::Graphics& g)
{
    drawValueText (g, getValueText (ChoicePastEnd::empty), Stylesheet::Colours::LabelDefault, 12.0f);
}

void GridSlider::mouseDown (const juce::MouseEvent&)
{
    // The base class is not called, so a press cannot start a drag.
    if (getAttachment() != nullptr)
        showMenu();
}
} // namespace Tonvia::UI::Components
