/*
 * Extends the JUCE scroll bar with a zoom handle at either end of the thumb. Its look-and-feel
 * paints the thumb and stores the painted rectangle, which the mouse methods then use to find the
 * handles, so handles exist only after a first paint. A press on a handle starts a zoom drag that
 * reports a proportion to the owner; other presses and drags go to the base class as ordinary
 * scrolling.
 */
#include "UI/Components/CustomScrollbar.h"

#include "UI/Style/Colours.h"

namespace Tonvia::UI::Components
{
namespace Colours = Stylesheet::Colours;

CustomScrollbar::ScrollbarLnF::ScrollbarLnF (CustomScrollbar& owner) : scrollbar (owner) {}

void CustomScrollbar::ScrollbarLnF::drawScrollbar (juce::Graphics& g, juce::ScrollBar&, int x, int y, int width, int height,
                                                   bool isScrollbarVertical, int thumbStartPosition, int thumbSize, bool, bool)
{
    const auto thumb = isScrollbarVertical ? juce::Rectangle<int> (x, thumbStartPosition, width, thumbSize).toFloat()
                                           : juce::Rectangle<int> (thumbStartPosition, y, thumbSize, height).toFloat();
    // Kept for zoomHandleAt, so hit-testing matches what was last drawn.
    scrollbar.thumb = thumb;

    const auto thickness = isScrollbarVertical ? thumb.getWidth() : thumb.getHeight();
    g.setColour (Colours::ScrollbarThumb);
    g.fillRoundedRectangle (thumb, thickness * 0.5f);

    // On a thumb shorter than 16 pixels the two dots would crowd each other, so they are left out;
    // the handles themselves still respond.
    if (thumbSize < 16)
        return;

    constexpr float diameter = 4.0f, inset = 3.0f;
    const auto centre = thumb.getCentre();
    const auto dotAt = [&] (juce::Point<float> p) { g.fillEllipse (juce::Rectangle<float> (diameter, diameter).withCentre (p)); };
    g.setColour (Colours::ScrollbarCircle);

    if (isScrollbarVertical)
    {
        dotAt ({ centre.x, thumb.getY() + inset });
        dotAt ({ centre.x, thumb.getBottom() - inset });
    }
    else
    {
        dotAt ({ thumb.getX() + inset, centre.y });
        dotAt ({ thumb.getRight() - inset, centre.y });
    }
}

CustomScrollbar::CustomScrollbar (bool isVertical) : juce::ScrollBar (isVertical)
{
    setLookAndFeel (&lookAndFeel);
}

CustomScrollbar::~CustomScrollbar()
{
    // The look-and-feel is a member and is destroyed before the base class, so the scroll bar lets
    // go of it first.
    setLookAndFeel (nullptr);
}

int CustomScrollbar::zoomHandleAt (juce::Point<float> position) const
{
    // An empty rectangle means no thumb has been painted yet.
    if (thumb == juce::Rectangle<float>())
        return -1;

    const auto length = thumbLength();
    // This works out as the smaller of 7 pixels and half the thumb, so the handles can't overlap:
    // a length of 40 gives 40 - 33 = 7, and a length of 10 gives 10 - 5 = 5.
    const auto handle = juce::jmax (0.0f, length - juce::jmax (0.5f * length, length - 7.0f));
    const auto start = isVertical() ? thumb.withHeight (handle) : thumb.withWidth (handle);
    const auto end = isVertical() ? start.withY (thumb.getBottom() - handle) : start.withX (thumb.getRight() - handle);

    if (start.contains (position))
        return 0;

    return end.contains (position) ? 1 : -1;
}

void CustomScrollbar::mouseDown (const juce::MouseEvent& e)
{
    const auto handle = canZoom ? zoomHandleAt (e.position) : -1;

    if (handle < 0)
    {
        juce::ScrollBar::mouseDown (e);
        return;
    }

    zoomDragging = true;
    fromStart = handle == 0;
    // The drag is measured against the length at the press, so repaints of the thumb during the
    // drag don't add up.
    dragStartLength = thumbLength();
}

void CustomScrollbar::mouseDrag (const juce::MouseEvent& e)
{
    if (! zoomDragging)
    {
        juce::ScrollBar::mouseDrag (e);
        return;
    }

    const auto distance = static_cast<float> (isVertical() ? e.getDistanceFromDragStartY() : e.getDistanceFromDragStartX());
    const auto length = static_cast<float> (isVertical() ? getHeight() : getWidth());
    // Pulling the start handle backwards lengthens the thumb, so its distance is negated. With a
    // 200 pixel bar and a 50 pixel thumb, dragging the end by 30 or the start by -30 gives 80 /
    // 200 = 0.4.
    const auto proportion = juce::jlimit (0.0f, 1.0f, ((fromStart ? -distance : distance) + dragStartLength) / length);

    if (onZoomDrag)
        onZoomDrag (proportion, fromStart, ! isVertical());
}

void CustomScrollbar::mouseUp (const juce::MouseEvent& e)
{
    // Cleared on any release, so the next drag scrolls unless it begins on a handle again.
    zoomDragging = false;
    fromStart = false;
    dragStartLength = 0.0f;
    juce::ScrollBar::mouseUp (e);
}

void CustomScrollbar::mouseMove (const juce::MouseEvent& e)
{
    // The cursor uses the same test as mouseDown, so it changes exactly where a press would zoom.
    const auto overHandle = canZoom && zoomHandleAt (e.position) >= 0;
    setMouseCursor (! overHandle ? juce::MouseCursor::NormalCursor
                    : isVertical() ? juce::MouseCursor::TopEdgeResizeCursor
                                   : juce::MouseCursor::LeftEdgeResizeCursor);
}

void CustomScrollbar::mouseDoubleClick (const juce::MouseEvent& e)
{
    // The owner is told the orientation first, then the base class gets the event as well.
    if (onDoubleClick)
        onDoubleClick (isVertical());

    juce::ScrollBar::mouseDoubleClick (e);
}
} // namespace Tonvia::UI::Components
