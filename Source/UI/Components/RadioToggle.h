#pragma once

#include "UI/Components/KeylessToggleButton.h"

namespace Tonvia::UI::Components
{
/** A round radio mark whose off or on image fills the bounds; owners group several. */
class RadioToggle : public KeylessToggleButton
{
public:
    RadioToggle();

protected:
    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    juce::Image off, on;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RadioToggle)
};
} // namespace Tonvia::UI::Components
