/*
 * Shows a bound parameter's value as small text, changed by dragging or, in pop-up mode, by
 * picking from a menu. The mouse handlers share one mode flag: outside pop-up mode press, drag and
 * release all reach the base class, and in pop-up mode none of them do, so it gets no part of a
 * drag gesture.
 */
#include "UI/Components/SmallTextSlider.h"

#include "UI/Style/Colours.h"

namespace Tonvia::UI::Components
{
namespace Colours = Stylesheet::Colours;

SmallTextSlider::SmallTextSlider (std::shared_ptr<IAttachment> boundTo) : BoundTextSlider (RotaryVerticalDrag)
{
    bind (std::move (boundTo));
    setMouseDragSensitivity (700);
}

SmallTextSlider::SmallTextSlider (ParameterManager& manager, const juce::String& parameterID)
    : BoundTextSlider (RotaryVerticalDrag)
{
    bind (manager, parameterID);
    // The binding has to come first, because the distance depends on the bound parameter's range.
    setMouseDragSensitivity (getDragDistancePerUnit());
}

void SmallTextSlider::setIsPopUp (bool isPopUp) { popUp = isPopUp; }

juce::PopupMenu SmallTextSlider::getMenu() const
{
    juce::PopupMenu menu;

    if (const auto* bound = getAttachment(); bound != nullptr && bound->getParamData().type == ParameterManager::ParamData::Choice)
    {
        const auto& choices = bound->getParamData().choices;

        // Identifiers start at 1 because a JUCE menu reports 0 when it is dismissed. The third
        // choice, index 2, gets identifier 3, and handleMenuResult turns that back into the value
        // 2.
        for (auto index = 0; index < choices.size(); ++index)
            menu.addItem (index + 1, choices[index], true, false);
    }

    return menu;
}

void SmallTextSlider::handleMenuResult (int result) { setValueFromMenu (static_cast<float> (result - 1)); }

void SmallTextSlider::paint (juce::Graphics& g)
{
    drawValueText (g, getValueText (ChoicePastEnd::wholeNumber), isEnabled() ? Colours::LabelActive : Colours::LabelDefault,
                   12.0f);
}

void SmallTextSlider::mouseDown (const juce::MouseEvent& e)
{
    if (! popUp)
        BoundTextSlider::mouseDown (e);
    else if (getAttachment() != nullptr)
        showMenu();
}

void SmallTextSlider::mouseDrag (const juce::MouseEvent& e)
{
    if (! popUp)
        BoundTextSlider::mouseDrag (e);
}

void SmallTextSlider::mouseUp (const juce::MouseEvent& e)
{
    if (! popUp)
        BoundTextSlider::mouseUp (e);
}

void SmallTextSlider::mouseDoubleClick (const juce::MouseEvent&)
{
    if (onDoubleClick)
        onDoubleClick();
}
} // namespace Tonvia::UI::Components
