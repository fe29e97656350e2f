/*
 * Tests a viewport whose scrollbars lie over its content, and the scrollbar on its own. Mouse
 * events go straight to the components, and the results are read from the view position, the thumb
 * bounds, rendered pixels and recorded callbacks. Dragging the middle of a thumb scrolls, while
 * dragging one of its ends reports a zoom and leaves the view where it is. The ends work only once
 * the thumb has been drawn, so the zoom tests render the bar before they press.
 */
#include "UI/Components/ViewportWithScrollbar.h"
#include "UI/Style/Colours.h"

#include "Support/ComponentRender.h"
#include "Support/MouseEvents.h"

#include <gtest/gtest.h>

namespace Tonvia::UI::Components
{
namespace
{
namespace Colours = Stylesheet::Colours;
using Tonvia::Test::mouseEventAt;
using Tonvia::Test::MouseDrag;
using Tonvia::Test::renderComponent;

// Content as a pop-up's list shows it: a dark fill.
struct DarkContent : juce::Component
{
    void paint (juce::Graphics& g) override { g.fillAll (Colours::PopUpContentFill); }
};

// A 300 × 200 viewport over content of the given size.
struct ScrolledView
{
    ScrolledView (bool vertical, bool horizontal, int contentWidth = 600, int contentHeight = 800)
        : viewport (vertical, horizontal, "view")
    {
        content.setSize (contentWidth, contentHeight);
        // The false keeps ownership here: the content is a member, so the viewport must not delete
        // it. It is also declared before the viewport and therefore outlives it.
        viewport.setViewedComponent (&content, false);
        viewport.setSize (300, 200);
    }

    void wheel (float deltaY)
    {
        // The second number is the vertical movement; a negative one scrolls down.
        juce::MouseWheelDetails details { 0.0f, deltaY, false, false, false };
        viewport.mouseWheelMove (mouseEventAt (viewport, { 150, 100 }), details);
    }

    DarkContent content;
    ViewportWithScrollbar viewport;
};

TEST (ViewportWithScrollbar, ScrollbarsSitInsideTheEdges)
{
    struct Case
    {
        bool edgeGap;
        int x, y;
    };

    // A bar is 7 pixels thick. Without the gap it touches the edge, at 300 - 7 = 293 and 200 - 7 =
    // 193; the gap moves it in by another 7, to 286 and 186.
    for (const auto& [edgeGap, x, y] : { Case { true, 286, 186 }, Case { false, 293, 193 } })
    {
        ScrolledView view (true, true);
        view.viewport.setEdgeGap (edgeGap);

        EXPECT_EQ (view.viewport.getVerticalOverlay().getBounds(), juce::Rectangle<int> (x, 0, 7, 200)) << edgeGap;
        EXPECT_EQ (view.viewport.getHorizontalOverlay().getBounds(), juce::Rectangle<int> (0, y, 300, 7)) << edgeGap;
    }
}

TEST (ViewportWithScrollbar, ScrollsOnlyInItsDirections)
{
    ScrolledView fixed (false, false);
    fixed.viewport.mouseEnter (mouseEventAt (fixed.viewport, { 150, 100 }));
    // The content is larger than the view both ways, so only the disabled directions can keep the
    // view at the origin.
    fixed.wheel (-1.0f);

    EXPECT_FALSE (fixed.viewport.getVerticalOverlay().isVisible());
    EXPECT_FALSE (fixed.viewport.getHorizontalOverlay().isVisible());
    EXPECT_EQ (fixed.viewport.getViewPosition(), juce::Point<int>());

    ScrolledView vertical (true, false);
    vertical.wheel (-1.0f);
    EXPECT_GT (vertical.viewport.getViewPositionY(), 0);
    EXPECT_EQ (vertical.viewport.getVerticalOverlay().getCurrentRangeStart(), vertical.viewport.getViewPositionY());
}

TEST (ViewportWithScrollbar, ScrollbarsShowWhileTheMouseIsInsideAndFadeWhenItLeaves)
{
    ScrolledView view (true, true);
    juce::Component child;
    view.content.addAndMakeVisible (child);
    child.setBounds (0, 0, 100, 100);
    // Opacity is limited to 1, so 1.7 shows the bars fully opaque.
    view.viewport.setScrollbarOpacity (1.7f);

    view.viewport.mouseEnter (mouseEventAt (view.viewport, { 50, 50 }));
    auto& vertical = view.viewport.getVerticalOverlay();
    EXPECT_TRUE (vertical.isVisible());
    EXPECT_TRUE (view.viewport.getHorizontalOverlay().isVisible());
    EXPECT_EQ (vertical.getAlpha(), 1.0f);

    // The mouse moves from the viewport onto a child: still inside.
    view.viewport.mouseExit (mouseEventAt (view.viewport, { 50, 50 }));
    EXPECT_TRUE (vertical.isVisible());

    // An exit event counts as leaving only when its position is outside the viewport: x 350 is
    // past the width of 300, whereas 50 above was not.
    view.viewport.mouseExit (mouseEventAt (view.viewport, { 350, 50 }));
    EXPECT_FALSE (vertical.isVisible());
    EXPECT_FALSE (view.viewport.getHorizontalOverlay().isVisible());

    // With showing turned off, a mouse that enters no longer brings the bars up.
    view.viewport.setScrollbarShowing (false);
    view.viewport.mouseEnter (mouseEventAt (view.viewport, { 50, 50 }));
    EXPECT_FALSE (vertical.isVisible());
}

TEST (ViewportWithScrollbar, DrawsAThumbWithDotsAndNoTrack)
{
    ScrolledView view (true, true);
    view.viewport.mouseEnter (mouseEventAt (view.viewport, { 50, 50 }));
    const auto image = renderComponent (view.viewport, "viewport_with_scrollbar");

    // Vertical thumb: 200 × 200 / 800 = 50 pixels from the top, with dots 3 pixels inside its ends.
    EXPECT_EQ (view.viewport.getVerticalOverlay().getThumbBounds(), juce::Rectangle<float> (0, 0, 7, 50));
    const auto thumb = Colours::PopUpContentFill.overlaidWith (Colours::ScrollbarThumb);
    const auto near = [] (juce::Colour a, juce::Colour b)
    { return std::abs (a.getBrightness() - b.getBrightness()) < 0.02f && a.getAlpha() == b.getAlpha(); };
    // x 289 is the middle of the vertical bar, which starts at 286. Down that column, y 25 is
    // plain thumb, y 3 is a dot and y 120 is below the 50-pixel thumb. The horizontal thumb is 300
    // × 300 / 600 = 150 long, so (100, 189) lies on it.
    EXPECT_TRUE (near (image.getPixelAt (289, 25), thumb));
    EXPECT_GT (image.getPixelAt (289, 3).getBrightness(), thumb.getBrightness() + 0.1f) << "dot";
    EXPECT_EQ (image.getPixelAt (289, 120), Colours::PopUpContentFill) << "no track";
    EXPECT_TRUE (near (image.getPixelAt (100, 189), thumb));
}

TEST (ViewportWithScrollbar, MovingAScrollbarMovesTheView)
{
    ScrolledView view (true, true);
    // The synchronous notification moves the view before the call returns, so no message loop is
    // needed. The view takes whole pixels: 123.4 becomes 123.
    view.viewport.getVerticalOverlay().setCurrentRangeStart (123.4, juce::sendNotificationSync);
    view.viewport.getHorizontalOverlay().setCurrentRangeStart (77.0, juce::sendNotificationSync);
    EXPECT_EQ (view.viewport.getViewPosition(), juce::Point<int> (77, 123));
}

TEST (ViewportWithScrollbar, ScrollToBottomStaysInsideTheContent)
{
    ScrolledView tall (true, false);
    tall.viewport.scrollToBottom (juce::sendNotificationSync);
    // The last position is content minus view, 800 - 200 = 600. Where only horizontal scrolling is
    // on, the same call goes to the right end, 1000 - 300 = 700, and content narrower than the
    // view stays at 0.
    EXPECT_EQ (tall.viewport.getViewPositionY(), 600);

    ScrolledView narrow (false, true, 120, 100);
    narrow.viewport.scrollToBottom (juce::sendNotificationSync);
    EXPECT_EQ (narrow.viewport.getViewPositionX(), 0);

    ScrolledView wide (false, true, 1000, 100);
    wide.viewport.scrollToBottom (juce::sendNotificationSync);
    EXPECT_EQ (wide.viewport.getViewPositionX(), 700);
}

// A horizontal scrollbar 400 × 4 (its smallest thumb is 8) with a thumb of the given length at 0.
struct ZoomBar
{
    explicit ZoomBar (int thumbLength)
    {
        bar.setBounds (0, 0, 400, 4);
        // The total is chosen so that the visible 400 gives the wanted thumb: for 40 it is 4000,
        // and 400 × 400 / 4000 = 40.
        bar.setRangeLimits (0.0, 400.0 * 400.0 / thumbLength);
        bar.setCurrentRange (0.0, 400.0);
        // The callback holds a pointer to this object, so a ZoomBar must stay where it was built.
        bar.onZoomDrag = [this] (float proportion, bool fromStart, bool horizontal)
        { reports.push_back ({ proportion, fromStart, horizontal }); };
    }

    /** Presses at x, drags by dx, releases; returns how far the view moved. */
    double drag (float x, float dx)
    {
        MouseDrag gesture { bar, { x, 2.0f } };
        gesture.press();
        gesture.to ({ x + dx, 2.0f });
        gesture.release();
        // The range started at 0, so its start is the distance moved after a first drag.
        return bar.getCurrentRangeStart();
    }

    struct Report
    {
        float proportion;
        bool fromStart, horizontal;
    };

    CustomScrollbar bar { false };
    std::vector<Report> reports;
};

TEST (CustomScrollbar, ThumbEndsAreZoomHandles)
{
    struct Case
    {
        int thumb;
        float pressX;
        bool zooms, fromStart;
    };

    for (const auto& [thumb, pressX, zooms, fromStart] : {
             // A handle is 7 pixels long, or half the thumb if that is shorter. A thumb of 10 is
             // therefore split at 5 with no middle left, while one of 40 zooms up to 7 and from 33
             // on, and scrolls in between.
             Case { 10, 1.0f, true, true }, Case { 10, 4.5f, true, true }, Case { 10, 5.5f, true, false },
             Case { 10, 9.5f, true, false }, Case { 40, 6.5f, true, true }, Case { 40, 7.5f, false, false },
             Case { 40, 32.5f, false, false }, Case { 40, 33.5f, true, false } })
    {
        ZoomBar zoom (thumb);
        renderComponent (zoom.bar);
        ASSERT_EQ (zoom.bar.getThumbBounds(), juce::Rectangle<float> (0, 0, static_cast<float> (thumb), 4)) << thumb;

        const auto moved = zoom.drag (pressX, 4.0f);
        EXPECT_EQ (zoom.reports.size(), zooms ? 1u : 0u) << thumb << " at " << pressX;
        // A gesture does exactly one of the two: it either reports a zoom or moves the view.
        EXPECT_EQ (moved > 0.0, ! zooms) << thumb << " at " << pressX;
        // A failed size check does not stop the test, so front() is guarded against an empty list.
        if (zooms && ! zoom.reports.empty())
        {
            EXPECT_EQ (zoom.reports.front().fromStart, fromStart) << thumb << " at " << pressX;
        }
    }
}

TEST (CustomScrollbar, AnUndrawnThumbOrAScrollbarThatCannotZoomScrolls)
{
    // Never rendered, so x 2 scrolls even though it would be a zoom handle on a drawn thumb.
    ZoomBar undrawn (40);
    EXPECT_GT (undrawn.drag (2.0f, 4.0f), 0.0);
    EXPECT_TRUE (undrawn.reports.empty());

    ZoomBar locked (40);
    renderComponent (locked.bar);
    locked.bar.setCanZoom (false);
    EXPECT_GT (locked.drag (2.0f, 4.0f), 0.0);
    EXPECT_TRUE (locked.reports.empty());
}

TEST (CustomScrollbar, ZoomProportionFollowsTheDragWithinZeroToOne)
{
    struct Case
    {
        float pressX, dx, proportion;
        bool fromStart;
    };

    // The proportion is the new thumb length over the bar length. For a thumb of 100 on 400,
    // pulling the start in by 20 gives 80 / 400 = 0.2 and pulling the end out by 20 gives 120 /
    // 400 = 0.3. Longer drags are held at 0 and 1.
    for (const auto& [pressX, dx, proportion, fromStart] : { Case { 2.0f, 20.0f, 0.2f, true }, Case { 98.0f, 20.0f, 0.3f, false },
                                                             Case { 2.0f, 300.0f, 0.0f, true }, Case { 2.0f, -900.0f, 1.0f, true },
                                                             Case { 98.0f, 900.0f, 1.0f, false } })
    {
        ZoomBar zoom (100);
        renderComponent (zoom.bar);
        zoom.drag (pressX, dx);

        ASSERT_EQ (zoom.reports.size(), 1u);
        EXPECT_FLOAT_EQ (zoom.reports[0].proportion, proportion) << pressX << " by " << dx;
        EXPECT_EQ (zoom.reports[0].fromStart, fromStart);
        EXPECT_TRUE (zoom.reports[0].horizontal);
    }
}

TEST (ViewportWithScrollbar, PassesZoomDragsAndDoubleClicksOn)
{
    ScrolledView view (false, true, 1200, 200);
    std::vector<std::tuple<float, float, bool>> zooms;
    std::vector<bool> doubleClicks;
    view.viewport.onScrollbarZoomed = [&] (float proportion, float anchor, bool horizontal) { zooms.emplace_back (proportion, anchor, horizontal); };
    view.viewport.onScrollbarDoubleClicked = [&] (bool vertical) { doubleClicks.push_back (vertical); };

    auto& bar = view.viewport.getHorizontalOverlay();
    view.viewport.mouseEnter (mouseEventAt (view.viewport, { 50, 50 }));
    renderComponent (view.viewport);
    // 300 × 300 / 1200 = 75, the length on which the proportions below are based.
    ASSERT_EQ (bar.getThumbBounds().getWidth(), 75.0f);

    MouseDrag fromStart { bar, { 2.0f, 3.0f } };
    fromStart.press();
    fromStart.to ({ 17.0f, 3.0f });
    fromStart.release();
    MouseDrag fromEnd { bar, { 73.0f, 3.0f } };
    fromEnd.press();
    fromEnd.to ({ 103.0f, 3.0f });
    fromEnd.release();
    bar.mouseDoubleClick (mouseEventAt (bar, { 30.0f, 3.0f }));

    ASSERT_EQ (zooms.size(), 2u);
    // The start moved in by 15, leaving 60 of 300. The anchor names the end that stays put: 1 when
    // the start is dragged, 0 when the end is.
    EXPECT_EQ (zooms[0], std::make_tuple (60.0f / 300.0f, 1.0f, true));
    // The callback here only records, so the thumb is still 75 for the second drag, and 30 more
    // makes 105.
    EXPECT_EQ (zooms[1], std::make_tuple (105.0f / 300.0f, 0.0f, true));
    EXPECT_EQ (doubleClicks, std::vector<bool> { false });
    EXPECT_EQ (view.viewport.getViewPositionX(), 0);
}
} // namespace
} // namespace Tonvia::UI::Components
