/*
 * Adds two drag speeds and label texts to the framework slider. Each press picks the speed from
 * Shift, a drag switches it when Shift changes, and the release restores the normal one. Value
 * changes update the active text, while hovering an enabled slider shows and hides it.
 */
#include "UI/Components/LabelledSlider.h"

namespace Tonvia::UI::Components
{
LabelledSlider::LabelledSlider (SliderStyle style, const juce::String& name)
    : juce::Slider (style, NoTextBox), ControlAttachedLabelEmitter (name, 500.0f)
{
    setSliderSnapsToMousePosition (false);
}

void LabelledSlider::setDragDistances (float normal, float fineDrag)
{
    normalDistance = normal;
    fineDistance = fineDrag;
    applyDragDistance();
}

void LabelledSlider::setDragDistancesFromTrack (float trackLength)
{
    const auto length = juce::jmax (1.0f, trackLength);
    setDragDistances (length, 3.0f * length);
}

void LabelledSlider::applyDragDistance()
{
    // The framework takes whole pixels, so the distance is rounded and kept at 1 or more.
    setMouseDragSensitivity (juce::jmax (1, juce::roundToInt (fine ? fineDistance : normalDistance)));
}

void LabelledSlider::paint (juce::Graphics& g)
{
    setAlpha (isEnabled() ? 1.0f : 0.5f);
    juce::Slider::paint (g);
}

void LabelledSlider::mouseEnter (const juce::MouseEvent& e)
{
    juce::Slider::mouseEnter (e);

    if (isEnabled())
        showText();
}

void LabelledSlider::mouseExit (const juce::MouseEvent& e)
{
    juce::Slider::mouseExit (e);

    if (isEnabled())
        hideText();
}

void LabelledSlider::mouseDown (const juce::MouseEvent& e)
{
    fine = e.mods.isShiftDown();
    applyDragDistance();
    juce::Slider::mouseDown (e);
}

void LabelledSlider::mouseDrag (const juce::MouseEvent& e)
{
    // A drag's value is worked out from the total distance since the press. With distances of 180
    // and 540, a drag of 90 px has moved half the range; pressing Shift without a restart would
    // reread those 90 px as a sixth and the value would jump back.
    if (e.mods.isShiftDown() != fine)
    {
        // Restart the drag where the mouse is, so the value goes on from here at the new speed.
        // Without Alt: the framework resets the value on a press with exactly Alt.
        juce::Slider::mouseUp (e);
        fine = e.mods.isShiftDown();
        applyDragDistance();
        // The current position is also passed as the press position, so the restarted drag begins
        // at distance 0.
        const juce::MouseEvent restart (e.source, e.position, e.mods.withoutFlags (juce::ModifierKeys::altModifier),
                                        e.pressure, e.orientation, e.rotation, e.tiltX, e.tiltY, e.eventComponent,
                                        e.originalComponent, e.eventTime, e.position, e.eventTime, 1, false);
        juce::Slider::mouseDown (restart);
    }

    juce::Slider::mouseDrag (e);
}

void LabelledSlider::mouseUp (const juce::MouseEvent& e)
{
    fine = false;
    applyDragDistance();
    juce::Slider::mouseUp (e);
}

void LabelledSlider::valueChanged()
{
    juce::Slider::valueChanged();
    setActiveText (getValueText());
}

void LabelledSlider::setValueFromText (const juce::String& text)
{
    // Listeners are told later, on the message thread, not inside this call.
    setValue (getValueFromText (text), juce::sendNotificationAsync);
    showText();
}

// One decimal place: 3.14159 becomes "3.1" and 2 becomes "2.0".
juce::String LabelledSlider::getValueText() const { return juce::String (getValue(), 1); }
} // namespace Tonvia::UI::Components
