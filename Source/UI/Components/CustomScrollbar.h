#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace Tonvia::UI::Components
{
/** A thin overlay scrollbar: a rounded thumb without track or buttons. While it can zoom, the
    two ends of its thumb are handles whose drags report a new visible proportion instead of
    scrolling. */
class CustomScrollbar : public juce::ScrollBar
{
public:
    /** Draws only the thumb, with two dots near its ends when it is long enough, and remembers
        where it drew it. */
    class ScrollbarLnF : public juce::LookAndFeel_V4
    {
    public:
        /** Remembers the thumb in this scrollbar. */
        explicit ScrollbarLnF (CustomScrollbar& owner);

        /** Fills the thumb; no track, no buttons. */
        void drawScrollbar (juce::Graphics&, juce::ScrollBar&, int x, int y, int width, int height, bool isScrollbarVertical,
                            int thumbStartPosition, int thumbSize, bool isMouseOver, bool isMouseDown) override;

    private:
        CustomScrollbar& scrollbar;
    };

    /** A vertical or horizontal scrollbar using its own look-and-feel. */
    explicit CustomScrollbar (bool isVertical);
    ~CustomScrollbar() override;

    /** Called on a double-click, with the vertical flag. */
    std::function<void (bool vertical)> onDoubleClick;

    /** Called for every drag of a zoom handle: the new visible proportion (0 … 1), whether the
        drag began on the start handle (top or left), and whether the scrollbar is horizontal. */
    std::function<void (float proportion, bool fromStart, bool horizontal)> onZoomDrag;

    /** Whether the thumb's end handles act as zoom handles (on by default). */
    void setCanZoom (bool shouldZoom) noexcept { canZoom = shouldZoom; }

    /** Where the thumb was last drawn, in this scrollbar's coordinates; empty before the first paint. */
    juce::Rectangle<float> getThumbBounds() const noexcept { return thumb; }

    /** A press on a zoom handle starts a zoom drag; elsewhere the scrollbar scrolls as usual. */
    void mouseDown (const juce::MouseEvent&) override;
    /** Reports the zoom proportion during a zoom drag, else scrolls. */
    void mouseDrag (const juce::MouseEvent&) override;
    /** Ends a zoom drag. */
    void mouseUp (const juce::MouseEvent&) override;
    /** Shows the edge-resize cursor over a zoom handle. */
    void mouseMove (const juce::MouseEvent&) override;
    /** Calls `onDoubleClick`. */
    void mouseDoubleClick (const juce::MouseEvent&) override;

private:
    /** Which zoom handle, if any, holds the point: -1 none, 0 start, 1 end. */
    int zoomHandleAt (juce::Point<float> position) const;
    float thumbLength() const noexcept { return isVertical() ? thumb.getHeight() : thumb.getWidth(); }

    ScrollbarLnF lookAndFeel { *this };
    juce::Rectangle<float> thumb;
    bool canZoom = true;
    bool zoomDragging = false;
    bool fromStart = false;
    float dragStartLength = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomScrollbar)
};
} // namespace Tonvia::UI::Components
