/*
 * Lets two arrow buttons change a slider's value in place of the slider's own mouse handling. A
 * click runs `step`, which either hands over to the owner's callback or sets a new value, and in
 * the bound constructors a `SliderAttachment` ties that value to the attachment. The same
 * attachment is kept a second time because the double-click reset reads its default value.
 */
#include "UI/Components/ArrowComboComponent.h"

#include "Plugin/ParameterManagerAttachment.h"
#include "UI/Style/Stylesheet.h"

#include <ImagesData.h>

namespace Tonvia::UI::Components
{
namespace Colours = Stylesheet::Colours;
namespace Images = Assets::Images;

IconButton::IconSet ArrowComboComponent::leftArrowIcons()
{
    return IconButton::makeIconSet (Images::arrow_left_off_icon_png, Images::arrow_left_off_icon_pngSize,
                                    Images::arrow_left_on_icon_png, Images::arrow_left_on_icon_pngSize, 7, 11);
}

IconButton::IconSet ArrowComboComponent::rightArrowIcons()
{
    return IconButton::makeIconSet (Images::arrow_right_off_icon_png, Images::arrow_right_off_icon_pngSize,
                                    Images::arrow_right_on_icon_png, Images::arrow_right_on_icon_pngSize, 7, 11);
}

// The left arrow claims its width first and the right one gets what remains, so narrow bounds
// never make them overlap. At x 0 and width 100 the left spans 4 to 28 and the right 72 to 96; at
// width 40 the right is left with 12 pixels, less 4, and spans 28 to 36.
std::pair<juce::Rectangle<int>, juce::Rectangle<int>> ArrowComboComponent::getArrowBounds (juce::Rectangle<int> bounds)
{
    const auto left = juce::jmin (bounds.getWidth(), 28);
    const auto right = juce::jmin (bounds.getWidth() - left, 28);
    return { { bounds.getX() + 4, bounds.getY(), juce::jmax (0, left - 4), bounds.getHeight() },
             { bounds.getRight() - right, bounds.getY(), juce::jmax (0, right - 4), bounds.getHeight() } };
}

ArrowComboComponent::ArrowComboComponent() : leftArrow (leftArrowIcons()), rightArrow (rightArrowIcons())
{
    addAndMakeVisible (leftArrow);
    addAndMakeVisible (rightArrow);
    leftArrow.onClick = [this] { step (-1); };
    rightArrow.onClick = [this] { step (1); };
}

ArrowComboComponent::ArrowComboComponent (ParameterManager& manager, const juce::String& parameterID)
    : ArrowComboComponent (parameterID.isEmpty() ? nullptr
                                                 : std::make_shared<ParameterManagerAttachment> (manager, parameterID))
{
}

ArrowComboComponent::ArrowComboComponent (std::shared_ptr<IAttachment> boundTo) : ArrowComboComponent()
{
    if (boundTo != nullptr)
    {
        // Copied before the move on the next line empties `boundTo`.
        boundAttachment = boundTo;
        attachment = std::make_shared<SliderAttachment> (std::move (boundTo), *this);
    }
}

ArrowComboComponent::~ArrowComboComponent() = default;

void ArrowComboComponent::step (int direction)
{
    if (! isEnabled())
        return;

    // A callback replaces the step completely: the slider's value stays as it is unless the
    // callback changes it.
    if (const auto& callback = direction < 0 ? onDecrement : onIncrement)
    {
        callback();
        return;
    }

    // Clamped by hand, so with a maximum of 10 a step up from 9.5 lands on 10 and a further step
    // leaves it there.
    const auto value = direction < 0 ? juce::jmax (getValue() - 1.0, getMinimum()) : juce::jmin (getValue() + 1.0, getMaximum());
    setValue (value, juce::sendNotificationAsync);
}

void ArrowComboComponent::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    g.setColour (Colours::ArrowComboOutline);
    // The half-pixel inset centres the 1-pixel stroke inside the bounds, so its outer half is not
    // clipped. The `jmax` calls keep a component of zero size from giving a negative one.
    g.drawRoundedRectangle ({ 0.5f, 0.5f, juce::jmax (0.0f, bounds.getWidth() - 1.0f), juce::jmax (0.0f, bounds.getHeight() - 1.0f) },
                            bounds.getHeight() / 2.0f, 1.0f);
    g.setColour (Colours::ArrowComboText);
    g.setFont (Stylesheet::getInterMedium().withHeight (12.0f));
    g.drawText (juce::String (getValue()), getLocalBounds(), juce::Justification::centred, true);
}

void ArrowComboComponent::resized()
{
    const auto [left, right] = getArrowBounds (getLocalBounds());
    leftArrow.setBounds (left);
    rightArrow.setBounds (right);
}

// Left empty on purpose: calling the base class here would start the slider's own drag or wheel
// change. The arrows still work because they are child components that get their own clicks.
void ArrowComboComponent::mouseDown (const juce::MouseEvent&) {}
void ArrowComboComponent::mouseDrag (const juce::MouseEvent&) {}
void ArrowComboComponent::mouseUp (const juce::MouseEvent&) {}
void ArrowComboComponent::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) {}

void ArrowComboComponent::mouseDoubleClick (const juce::MouseEvent&)
{
    // Without a callback or an attachment there is no default to return to, so the double-click
    // does nothing.
    if (onDoubleClick)
        onDoubleClick();
    else if (boundAttachment != nullptr)
        setValue (boundAttachment->getParamData().defaultValue, juce::sendNotificationSync);
}
} // namespace Tonvia::UI::Components
