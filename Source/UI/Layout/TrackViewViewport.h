#pragma once

#include "UI/Components/ViewportWithScrollbar.h"

namespace Tonvia::UI::Layout
{
/** A viewport of the Arrange track view that can leave its wheel events to the track view, which
    zooms with them; with Shift held it scrolls itself. */
class TrackViewViewport : public Components::ViewportWithScrollbar
{
public:
    /** Whether the overlays exist, the name, the track view and whether the wheel is passed on. */
    TrackViewViewport (bool showVertical, bool showHorizontal, const juce::String& name, juce::Component* wheelTarget, bool passWheel);

    /** Whether this viewport leaves its wheel events to the track view. */
    bool passesWheel() const noexcept { return passWheel; }

    void mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;

private:
    juce::Component* wheelTarget;
    bool passWheel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TrackViewViewport)
};
} // namespace Tonvia::UI::Layout
