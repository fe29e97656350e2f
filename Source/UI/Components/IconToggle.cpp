/*
 * Picks the image by toggle state alone and draws it with IconButton's centring, so hover and
 * press change nothing.
 */
#include "UI/Components/IconToggle.h"

namespace Tonvia::UI::Components
{
IconToggle::IconToggle (IconButton::IconSet icons)
    : off (std::get<0> (icons)), on (std::get<1> (icons)), width (std::get<2> (icons)), height (std::get<3> (icons))
{
}

void IconToggle::paintButton (juce::Graphics& g, bool, bool)
{
    IconButton::drawCentred (g, getToggleState() ? on : off, getLocalBounds().toFloat(), width, height);
}
} // namespace Tonvia::UI::Components
