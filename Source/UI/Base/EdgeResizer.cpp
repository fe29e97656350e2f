/*
 * Extends JUCE's edge resizer with its own edge enum, an optional hover line and a switch that
 * turns resizing off. With the switch set, the mouse overrides skip the base class and the target
 * keeps its bounds, while mouse listeners still get the events because JUCE calls them separately.
 */
#include "UI/Base/EdgeResizer.h"

#include "UI/Style/Colours.h"

namespace Tonvia::UI::Components
{
EdgeResizer::EdgeResizer (juce::Component& componentToResize, Edge side, bool highlight, bool ignoreMouse)
    : juce::ResizableEdgeComponent (&componentToResize, nullptr, toFrameworkEdge (side)),
      highlighted (highlight),
      edgeType (side),
      mouseIgnored (ignoreMouse)
{
}

juce::ResizableEdgeComponent::Edge EdgeResizer::toFrameworkEdge (Edge side) noexcept
{
    switch (side)
    {
        case leftEdge:
            return juce::ResizableEdgeComponent::leftEdge;
        case rightEdge:
            return juce::ResizableEdgeComponent::rightEdge;
        case topEdge:
            return juce::ResizableEdgeComponent::topEdge;
    }

    // Reached only by a value outside the enum, which is treated as the left edge.
    return juce::ResizableEdgeComponent::leftEdge;
}

void EdgeResizer::mouseDown (const juce::MouseEvent& event)
{
    if (! mouseIgnored)
        juce::ResizableEdgeComponent::mouseDown (event);
}

void EdgeResizer::mouseDrag (const juce::MouseEvent& event)
{
    if (! mouseIgnored)
        juce::ResizableEdgeComponent::mouseDrag (event);
}

void EdgeResizer::mouseUp (const juce::MouseEvent& event)
{
    if (! mouseIgnored)
        juce::ResizableEdgeComponent::mouseUp (event);
}

void EdgeResizer::paint (juce::Graphics& g)
{
    if (! highlighted || ! (isMouseOver() || isMouseButtonDown()))
        return;

    g.setColour (Stylesheet::Colours::LabelDefault);

    // The line sits one pixel in from the edge: a right handle 6 wide fills column 4. Below a
    // width of 2 that column would be negative, so nothing is drawn.
    if (edgeType == leftEdge)
        g.fillRect (1, 0, 1, getHeight());
    else if (edgeType == rightEdge && getWidth() >= 2)
        g.fillRect (getWidth() - 2, 0, 1, getHeight());
    else if (edgeType == topEdge)
        g.fillRect (0, 1, getWidth(), 1);
}
} // namespace Tonvia::UI::Components
