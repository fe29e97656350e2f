/*
 * Routes resize checks and notifications to optional callbacks; without a bounds callback JUCE's
 * own checks apply.
 */
#include "UI/Utility/CustomConstrainer.h"

namespace Tonvia::UI::Utility
{
void CustomConstrainer::checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previousBounds, const juce::Rectangle<int>& limits,
                                     bool isStretchingTop, bool isStretchingLeft, bool isStretchingBottom, bool isStretchingRight)
{
    if (! boundsCallback)
    {
        juce::ComponentBoundsConstrainer::checkBounds (bounds, previousBounds, limits, isStretchingTop, isStretchingLeft, isStretchingBottom,
                                                       isStretchingRight);
        return;
    }

    // Widening keeps the left edge: x 100, width 40 and a minimum of 60 put the right edge at 160
    // instead of 140. The callback's answer is applied as it is, without another minimum check.
    bounds = boundsCallback (bounds.withWidth (juce::jmax (bounds.getWidth(), getMinimumWidth())), previousBounds, isStretchingLeft,
                             isStretchingRight);
}

void CustomConstrainer::resizeStart()
{
    if (resizeStartCallback)
        resizeStartCallback();
}

void CustomConstrainer::resizeEnd()
{
    if (resizeEndCallback)
        resizeEndCallback();
}
} // namespace Tonvia::UI::Utility
