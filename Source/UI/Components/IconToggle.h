#pragma once

#include "UI/Components/IconButton.h"
#include "UI/Components/KeylessToggleButton.h"

namespace Tonvia::UI::Components
{
/** An image toggle: the on image while toggled on, else the normal one, drawn centred at the
    icon set's size (clipped, never shrunk, in a smaller toggle). */
class IconToggle : public KeylessToggleButton
{
public:
    /** Off image, on image, drawing width and height. */
    explicit IconToggle (IconButton::IconSet icons);

protected:
    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    juce::Image off, on;
    int width, height;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (IconToggle)
};
} // namespace Tonvia::UI::Components
