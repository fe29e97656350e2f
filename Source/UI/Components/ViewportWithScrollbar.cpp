/*
 * Keeps two overlay scrollbars and the view position in step. A move of a bar reaches the
 * listener, which sets the view position; a change of the visible area comes back through
 * visibleAreaChanged, which puts the bars in place without notifying, so the two directions do not
 * feed each other. Hovering only changes the visibility and opacity of the bars, while ranges and
 * bounds are all set in updateScrollBar.
 */
#include "UI/Components/ViewportWithScrollbar.h"

namespace Tonvia::UI::Components
{
ViewportWithScrollbar::ViewportWithScrollbar (bool showVertical, bool showHorizontal, const juce::String& name)
    : juce::Viewport (name), verticalShown (showVertical), horizontalShown (showHorizontal)
{
    // The framework's own bars stay off; the last two flags still allow scrolling in a direction
    // without them.
    setScrollBarsShown (false, false, showVertical, showHorizontal);

    scrollbarListener.onMoved = [this] (juce::ScrollBar* bar, double newRangeStart)
    {
        const auto start = juce::roundToInt (newRangeStart);
        const auto position = getViewPosition();
        // A bar moves the view along its own axis and keeps the other coordinate as it is.
        setViewPosition (bar == &verticalBar ? juce::Point<int> (position.x, start) : juce::Point<int> (start, position.y));
    };

    setUpOverlay (verticalBar);
    setUpOverlay (horizontalBar);

    // Hears the mouse entering and leaving anywhere inside, children included.
    addMouseListener (this, true);
}

ViewportWithScrollbar::~ViewportWithScrollbar()
{
    removeMouseListener (this);
}

void ViewportWithScrollbar::setUpOverlay (CustomScrollbar& bar)
{
    // Added hidden: a bar first appears when the mouse enters. Both bars are set up here, even one
    // whose direction is not shown, but that one is never placed or made visible by this class.
    addChildComponent (bar);
    bar.addListener (&scrollbarListener);

    bar.onZoomDrag = [this] (float proportion, bool fromStart, bool horizontal)
    {
        if (onScrollbarZoomed)
            onScrollbarZoomed (proportion, fromStart ? 1.0f : 0.0f, horizontal);
    };
    bar.onDoubleClick = [this] (bool vertical)
    {
        if (onScrollbarDoubleClicked)
            onScrollbarDoubleClicked (vertical);
    };
}

template <typename Fn>
void ViewportWithScrollbar::forEachShownBar (Fn&& fn)
{
    if (verticalShown)
        fn (verticalBar);
    if (horizontalShown)
        fn (horizontalBar);
}

void ViewportWithScrollbar::setEdgeGap (bool shouldKeepGap)
{
    edgeGap = shouldKeepGap;
    updateScrollBar();
}

void ViewportWithScrollbar::setScrollbarAutohide (bool shouldAutohide)
{
    verticalBar.setAutoHide (shouldAutohide);
    horizontalBar.setAutoHide (shouldAutohide);
}

void ViewportWithScrollbar::setScrollbarsCanZoom (bool canZoom)
{
    verticalBar.setCanZoom (canZoom);
    horizontalBar.setCanZoom (canZoom);
}

bool ViewportWithScrollbar::isMouseDownOnHorizontalScrollBar() const
{
    return horizontalBar.isMouseButtonDown (true);
}

void ViewportWithScrollbar::updateScrollBar()
{
    // The bars are 7 pixels thick, so 14 leaves a gap of 7 and 7 leaves none: in a view 200 wide
    // the vertical bar starts at x 186 or at 193.
    const auto inset = edgeGap ? 14 : 7;
    const auto w = getWidth(), h = getHeight();
    const auto position = getViewPosition();
    const auto* content = getViewedComponent();
    const auto contentWidth = content != nullptr ? content->getWidth() : 0;
    const auto contentHeight = content != nullptr ? content->getHeight() : 0;

    // Silent: the view already stands where the scrollbars are being put.
    if (verticalShown)
    {
        verticalBar.setBounds (w - inset, 0, 7, h);
        // The limits go first, because a scrollbar constrains its current range to them. Without
        // content they are 0 to 0.
        verticalBar.setRangeLimits (0.0, contentHeight, juce::dontSendNotification);
        verticalBar.setCurrentRange (position.y, h, juce::dontSendNotification);
    }

    if (horizontalShown)
    {
        horizontalBar.setBounds (0, h - inset, w, 7);
        horizontalBar.setRangeLimits (0.0, contentWidth, juce::dontSendNotification);
        horizontalBar.setCurrentRange (position.x, w, juce::dontSendNotification);
    }
}

// With the view at 100 and 50 visible, a span from 130 to 170 moves the view to 170 - 50 = 120,
// while one from 80 to 110 moves it to 80. A span already in view moves nothing. If the top lies
// above the view it wins, even when the bottom then stays out of sight.
void ViewportWithScrollbar::scrollToShow (int top, int bottom)
{
    const auto viewTop = getViewPositionY(), visible = getMaximumVisibleHeight();

    if (top < viewTop)
        setViewPosition (getViewPositionX(), top);
    else if (bottom > viewTop + visible)
        setViewPosition (getViewPositionX(), juce::jmax (0, bottom - visible));
}

void ViewportWithScrollbar::scrollToBottom (juce::NotificationType notification)
{
    // The content may have grown since the last update, and the end is taken from the bar's
    // limits, so these are refreshed first.
    updateScrollBar();

    if (verticalShown)
        verticalBar.scrollToBottom (notification);

    if (horizontalShown)
    {
        const auto* content = getViewedComponent();
        // Content 500 wide in a view of 200 ends at x 300; narrower or absent content gives 0.
        const auto x = juce::jmax (0, (content != nullptr ? content->getWidth() : 0) - getWidth());
        setViewPosition (x, getViewPositionY());

        if (notification != juce::dontSendNotification)
            horizontalBar.setCurrentRangeStart (x, notification);
    }
}

void ViewportWithScrollbar::resized()
{
    juce::Viewport::resized();
    updateScrollBar();
}

void ViewportWithScrollbar::visibleAreaChanged (const juce::Rectangle<int>& newVisibleArea)
{
    // The owner is told first, so the bars are placed after whatever its callback does to the
    // view.
    if (onVisibleAreaChanged)
        onVisibleAreaChanged (newVisibleArea.getX(), newVisibleArea.getY());

    updateScrollBar();
}

void ViewportWithScrollbar::mouseEnter (const juce::MouseEvent&)
{
    if (! scrollbarShowing)
        return;

    forEachShownBar ([this] (CustomScrollbar& bar)
                     {
                         // A fade still running is finished at once, which can leave the bar
                         // transparent and hidden; visibility and opacity must therefore be set
                         // after this call.
                         animator.cancelAnimation (&bar, true);
                         bar.setVisible (true);
                         bar.setAlpha (scrollbarOpacity);
                     });
}

void ViewportWithScrollbar::mouseExit (const juce::MouseEvent& e)
{
    // Moving onto a child is no exit from the viewport.
    if (getLocalBounds().contains (e.getEventRelativeTo (this).getPosition()))
        return;

    if (! scrollbarShowing)
        return;

    forEachShownBar ([this] (CustomScrollbar& bar) { animator.fadeOut (&bar, 250); });
}
} // namespace Tonvia::UI::Components
