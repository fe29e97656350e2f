#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Tonvia::UI::Components
{
/** "Clear All Filters" over a frame image stretched to 4 pixels inside the bounds; the text lights while
    pressed. Named "Clear Filters". */
class ClearFiltersButton : public juce::Button
{
public:
    ClearFiltersButton();

protected:
    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    juce::Image frame;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ClearFiltersButton)
};
} // namespace Tonvia::UI::Components
