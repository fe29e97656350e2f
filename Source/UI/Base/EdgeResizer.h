#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Tonvia::UI::Components
{
/** A trim handle on one edge of a clip view. With ignore-mouse set it never moves the view by
    itself (the lane listens to it and trims the clip); it still shows the resize cursor. */
class EdgeResizer : public juce::ResizableEdgeComponent
{
public:
    /** The edges a handle stands for. */
    enum Edge
    {
        leftEdge = 0,
        rightEdge = 1,
        topEdge = 2
    };

    /** A handle resizing the component (without a constrainer) at that edge. */
    EdgeResizer (juce::Component& componentToResize, Edge side, bool highlight, bool ignoreMouse);

    /** The edge the handle stands for. */
    Edge getEdgeType() const noexcept { return edgeType; }

    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;

private:
    static juce::ResizableEdgeComponent::Edge toFrameworkEdge (Edge side) noexcept;

    bool highlighted;
    Edge edgeType;
    bool mouseIgnored;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EdgeResizer)
};
} // namespace Tonvia::UI::Components
