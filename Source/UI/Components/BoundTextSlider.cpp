/*
 * Links a slider to an attachment and turns its value into text. Both `bind` overloads end in the
 * one taking an attachment, which creates the `SliderAttachment` that connects the two. Derived
 * classes then paint with `getValueText` and `drawValueText`, and open their menu through
 * `showMenu`, whose result comes back to `handleMenuResult`. Without an attachment the slider
 * still works, showing whole numbers and ignoring menu values.
 */
#include "UI/Components/BoundTextSlider.h"

#include "Plugin/ParameterManagerAttachment.h"
#include "UI/Components/WidgetMenu.h"
#include "UI/Style/Stylesheet.h"

namespace Tonvia::UI::Components
{
BoundTextSlider::BoundTextSlider (SliderStyle style) : juce::Slider (style, NoTextBox) {}

BoundTextSlider::~BoundTextSlider() = default;

void BoundTextSlider::bind (std::shared_ptr<IAttachment> boundTo)
{
    jassert (boundTo != nullptr);
    // Keeps a shared copy before the move, since the text, the drag distance and the menu all read
    // the attachment later.
    attachment = boundTo;
    sliderAttachment = std::make_shared<SliderAttachment> (std::move (boundTo), *this);
}

void BoundTextSlider::bind (ParameterManager& manager, const juce::String& parameterID)
{
    if (parameterID.isEmpty())
        return;

    bind (std::make_shared<ParameterManagerAttachment> (manager, parameterID));
    // Only this overload records the identifier; binding straight to an attachment leaves the
    // property unset.
    getProperties().set (ParameterManager::COMPONENT_PARAM_ID, parameterID);
}

int BoundTextSlider::getDragDistancePerUnit() const
{
    if (attachment == nullptr)
        return 700;

    const auto& range = attachment->getParamData().range;
    // A range of 0 to 4 gives 4 units and 200 pixels. A range of 0 to 0.4 rounds to 0 units, which
    // would give a distance of zero, so it takes 700 instead.
    const auto units = juce::roundToInt (range.end - range.start);
    return units < 1 ? 700 : 50 * units;
}

juce::String BoundTextSlider::getValueText (ChoicePastEnd pastEnd) const
{
    const auto value = getValue();
    // Truncates toward zero rather than rounding: 2.7 shows as 2.
    const auto whole = juce::String (static_cast<int> (value));

    if (attachment == nullptr)
        return whole;

    using ParamData = ParameterManager::ParamData;
    const auto& data = attachment->getParamData();

    switch (data.type)
    {
        case ParamData::Bool:
            return data.stringFromBool (value != 0.0, 0);
        case ParamData::Int:
            return data.stringFromInt (static_cast<int> (value), 0, data);
        case ParamData::Float:
            return data.stringFromValue (static_cast<float> (value), 0, data);
        case ParamData::Choice:
        {
            const auto index = static_cast<int> (value);
            // With three choices, an index of 3 gives "3" or an empty text, depending on
            // `pastEnd`; a negative index is treated the same way.
            return juce::isPositiveAndBelow (index, data.choices.size()) ? data.choices[index]
                   : pastEnd == ChoicePastEnd::wholeNumber               ? whole
                                                                         : juce::String();
        }
        case ParamData::Big:
            break;
    }

    return whole;
}

void BoundTextSlider::setValueFromMenu (float value)
{
    // Goes to the attachment instead of through the slider's `setValue`, so an unbound slider
    // ignores the call.
    if (attachment != nullptr)
        attachment->setValue (value, true, true);
}

void BoundTextSlider::drawValueText (juce::Graphics& g, const juce::String& text, juce::Colour colour, float height) const
{
    g.setColour (colour);
    g.setFont (Stylesheet::getInterMedium().withHeight (height));
    g.drawText (text, getLocalBounds(), juce::Justification::centred, true);
}

void BoundTextSlider::showMenu()
{
    showWidgetMenu (getMenu(), *this, [this] (int result)
                    {
                        // The popup menu reports 0 when it is dismissed, so item identifiers have
                        // to start at 1.
                        if (result >= 1)
                            handleMenuResult (result);
                    });
}
} // namespace Tonvia::UI::Components
