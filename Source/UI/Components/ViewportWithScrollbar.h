#pragma once

#include "UI/Components/CustomScrollbar.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace Tonvia::UI::Components
{
/** The editor's scrolling container: the framework's scrollbars give way to two thin overlay
    scrollbars that appear while the mouse is anywhere over the viewport and fade when it leaves.
    Their thumbs' end handles can report zoom drags. */
class ViewportWithScrollbar : public juce::Viewport
{
public:
    /** Whether the vertical and horizontal overlay scrollbars exist (and the content scrolls that
        way), and the component name. */
    ViewportWithScrollbar (bool showVertical, bool showHorizontal, const juce::String& name);
    ~ViewportWithScrollbar() override;

    /** Called with the new view position whenever the visible area changes. */
    std::function<void (int x, int y)> onVisibleAreaChanged;

    /** Called when either scrollbar is double-clicked, with its vertical flag. */
    std::function<void (bool vertical)> onScrollbarDoubleClicked;

    /** Called for every zoom-handle drag: the visible proportion, the anchor (1 when dragging
        the start handle, so the end stays put; 0 for the end handle) and the horizontal flag. */
    std::function<void (float proportion, float anchor, bool horizontal)> onScrollbarZoomed;

    /** Whether hovering shows the scrollbars at all. */
    void setScrollbarShowing (bool shouldShow) noexcept { scrollbarShowing = shouldShow; }

    /** Whether the scrollbars keep a 7-pixel gap from the viewport's edge. */
    void setEdgeGap (bool shouldKeepGap);

    /** The alpha a scrollbar gets when it appears, clamped to 0 … 1. */
    void setScrollbarOpacity (float opacity) noexcept { scrollbarOpacity = juce::jlimit (0.0f, 1.0f, opacity); }

    /** Passes the flag to both scrollbars' own auto-hide. */
    void setScrollbarAutohide (bool shouldAutohide);

    /** Whether both scrollbars' end handles zoom. */
    void setScrollbarsCanZoom (bool canZoom);

    /** Whether a mouse button is down on the horizontal scrollbar or one of its children. */
    bool isMouseDownOnHorizontalScrollBar() const;

    /** Scrolls to the end of the content in each shown direction. */
    void scrollToBottom (juce::NotificationType notification);

    /** Scrolls vertically as little as brings the content's span from top to bottom into view. */
    void scrollToShow (int top, int bottom);

    /** Places the shown scrollbars and sets their ranges from the view, silently. */
    void updateScrollBar();

    /** The overlay scrollbars, for owners that set them up further. */
    CustomScrollbar& getVerticalOverlay() noexcept { return verticalBar; }
    /** The horizontal overlay scrollbar. */
    CustomScrollbar& getHorizontalOverlay() noexcept { return horizontalBar; }

    /** The framework's layout, then the overlay scrollbars. */
    void resized() override;
    /** Tells `onVisibleAreaChanged` and moves the scrollbars. */
    void visibleAreaChanged (const juce::Rectangle<int>& newVisibleArea) override;
    /** Shows the scrollbars. */
    void mouseEnter (const juce::MouseEvent&) override;
    /** Fades the scrollbars once the mouse has left the whole viewport. */
    void mouseExit (const juce::MouseEvent&) override;

private:
    /** Hears the overlay scrollbars' moves. */
    class ScrollBarListener : public juce::ScrollBar::Listener
    {
    public:
        std::function<void (juce::ScrollBar*, double)> onMoved;

        void scrollBarMoved (juce::ScrollBar* bar, double newRangeStart) override
        {
            if (onMoved)
                onMoved (bar, newRangeStart);
        }
    };

    void setUpOverlay (CustomScrollbar& bar);
    template <typename Fn>
    void forEachShownBar (Fn&& fn);

    const bool verticalShown, horizontalShown;
    CustomScrollbar verticalBar { true }, horizontalBar { false };
    ScrollBarListener scrollbarListener;
    juce::ComponentAnimator animator;
    float scrollbarOpacity = 1.0f;
    bool scrollbarShowing = true;
    bool edgeGap = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ViewportWithScrollbar)
};
} // namespace Tonvia::UI::Components
