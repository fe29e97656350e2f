#pragma once

#include "UI/Components/BoundTextSlider.h"

namespace Tonvia::UI::Components
{
/** The timeline grid size: a press opens a menu of grid divisions (exponents of 2 from 0 down
    to the range start); the value is never dragged. */
class GridSlider : public BoundTextSlider
{
public:
    /** Bound to the manager's parameter. */
    GridSlider (ParameterManager& manager, const juce::String& parameterID);

    /** For x = 0, −1, … down to the range start: item 1 − x with the description's text of x. */
    juce::PopupMenu getMenu() const override;

    /** Item r sets the value −(r − 1). */
    void handleMenuResult (int result) override;

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GridSlider)
};
} // namespace Tonvia::UI::Components
