#pragma once

#include "UI/Components/BoundTextSlider.h"

namespace Tonvia::UI::Components
{
/** The tempo in the transport area. In the standalone application a drag on the left half
    changes whole beats per minute, on the right half tenths (four times slower); Command makes
    it three times slower. In a plug-in it only shows the tempo. */
class BpmLabelSlider : public BoundTextSlider
{
public:
    /** Bound to the manager's parameter. */
    BpmLabelSlider (ParameterManager& manager, const juce::String& parameterID);

    /** Whether the running drag changes tenths. */
    bool isDecimalDrag() const noexcept { return decimal; }

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

private:
    void applyDragDistance();

    ParameterManager& manager;
    const juce::String parameterID;
    int normalDragDistance = 3000;
    int commandDragDistance = 9000;
    bool command = false;
    bool decimal = false;
    float decimalFactor = 4.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BpmLabelSlider)
};
} // namespace Tonvia::UI::Components
