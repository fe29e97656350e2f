/*
 * Edits the tempo by dragging, with the step size and speed fixed by where the press lands and
 * whether Command is held. `mouseDown` picks the interval and the drag distance before the base
 * class starts its drag, and `mouseDrag` restarts that drag when Command changes. `decimal` holds
 * from press to release.
 */
#include "UI/Components/BpmLabelSlider.h"

#include "UI/Style/Colours.h"

namespace Tonvia::UI::Components
{
BpmLabelSlider::BpmLabelSlider (ParameterManager& parameters, const juce::String& identifier)
    : BoundTextSlider (RotaryVerticalDrag), manager (parameters), parameterID (identifier)
{
    bind (manager, parameterID);
    setMouseDragSensitivity (normalDragDistance);
    setVelocityBasedMode (false);
    setVelocityModeParameters (1.0, 1, 0.0, false);

    // Only the standalone application sets the application factory; a host owns the tempo.
    if (juce::JUCEApplicationBase::createInstance == nullptr)
        setInterceptsMouseClicks (false, false);
}

void BpmLabelSlider::paint (juce::Graphics& g)
{
    const auto& data = manager.getParamData (parameterID);
    drawValueText (g, data.stringFromValue (static_cast<float> (getValue()), 0, data), Stylesheet::Colours::LabelDefault,
                   15.0f);
}

void BpmLabelSlider::applyDragDistance()
{
    // A longer distance means a slower drag. Whole beats use 3000 pixels or 9000 with Command;
    // tenths multiply these by 4, giving 12000 and 36000.
    const auto distance = static_cast<float> (command ? commandDragDistance : normalDragDistance);
    setMouseDragSensitivity (juce::roundToInt (decimal ? distance * decimalFactor : distance));
}

void BpmLabelSlider::mouseDown (const juce::MouseEvent& e)
{
    // In a label 80 pixels wide, a press at x 39 selects whole beats and one at x 40 selects
    // tenths.
    if (e.position.x < static_cast<float> (getWidth()) / 2.0f)
    {
        setRange (getMinimum(), getMaximum(), 1.0);
    }
    else
    {
        setRange (getMinimum(), getMaximum(), 0.1);
        decimal = true;
    }

    command = e.mods.isCommandDown();
    applyDragDistance();
    BoundTextSlider::mouseDown (e);
}

void BpmLabelSlider::mouseDrag (const juce::MouseEvent& e)
{
    if (e.mods.isCommandDown() != command)
    {
        // The base slider measures a drag from its starting point, so a new distance applied
        // midway would make the value jump. Ending the drag and starting another at the current
        // position avoids this. Calling the base versions also keeps `decimal` and the interval,
        // which this class's own handlers would reset.
        BoundTextSlider::mouseUp (e);
        command = e.mods.isCommandDown();
        applyDragDistance();
        BoundTextSlider::mouseDown (e.withNewPosition (e.position));
    }

    BoundTextSlider::mouseDrag (e);
}

void BpmLabelSlider::mouseUp (const juce::MouseEvent& e)
{
    decimal = false;
    BoundTextSlider::mouseUp (e);
}
} // namespace Tonvia::UI::Components
