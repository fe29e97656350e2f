#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Tonvia::Test
{
/** A see-through child laid over a component of a window on the desktop: it counts the times the
    window's peer paints it, so a test sees whether a change of the component reached the screen.
    Clicks pass through it. Message thread only. */
class PaintProbe : public juce::Component
{
public:
    /** Covers the watched component, as its topmost child. */
    explicit PaintProbe (juce::Component& watchedToUse) : PaintProbe (watchedToUse, watchedToUse.getLocalBounds()) {}

    /** Covers an area of the watched component, in its coordinates, as its topmost child. */
    PaintProbe (juce::Component& watchedToUse, juce::Rectangle<int> area) : watched (watchedToUse)
    {
        setInterceptsMouseClicks (false, false);
        watched.addAndMakeVisible (*this);
        setBounds (area);
    }

    ~PaintProbe() override { watched.removeChildComponent (this); }

    /** How often the peer has painted the probe's area. */
    int getPaints() const noexcept { return paints; }

    void paint (juce::Graphics&) override { ++paints; }

private:
    juce::Component& watched;
    int paints = 0;
};
} // namespace Tonvia::Test
