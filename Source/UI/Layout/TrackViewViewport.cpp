/*
 * Decides for each wheel event whether the viewport scrolls or another component handles it.
 */
#include "UI/Layout/TrackViewViewport.h"

namespace Tonvia::UI::Layout
{
TrackViewViewport::TrackViewViewport (bool showVertical, bool showHorizontal, const juce::String& name, juce::Component* target, bool pass)
    : ViewportWithScrollbar (showVertical, showHorizontal, name), wheelTarget (target), passWheel (pass)
{
}

void TrackViewViewport::mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    // The position is converted to the target's coordinates, since it arrives in this viewport's.
    // With no target, the viewport scrolls itself.
    if (passWheel && ! event.mods.isShiftDown() && wheelTarget != nullptr)
        wheelTarget->mouseWheelMove (event.getEventRelativeTo (wheelTarget), wheel);
    else
        ViewportWithScrollbar::mouseWheelMove (event, wheel);
}
} // namespace Tonvia::UI::Layout
