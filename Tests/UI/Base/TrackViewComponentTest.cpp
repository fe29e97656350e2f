/*
 * Checks how wide the lane gets inside its scrolling view and which part stays visible after
 * zooming. The tests call the scrollbar callbacks of the viewport directly, then read the lane's
 * width and the view position. A zoom fraction is the share of the content that should fill the
 * view.
 */
#include "Support/LaneFixture.h"
#include "UI/Base/TrackViewComponent.h"

#include <gtest/gtest.h>

namespace Tonvia::UI::Base
{
namespace
{
class TrackViewComponentTest : public testing::Test, protected Tonvia::Test::LaneFixture
{
protected:
    // Eight one-bar clips: 640 pixels at 80 pixels per bar.
    void SetUp() override
    {
        for (int bar = 0; bar < 8; ++bar)
            placeNotes (*notes, bar * 3840.0, 3840.0);
    }

    std::unique_ptr<TrackViewComponent> makeView (int width)
    {
        auto view = std::make_unique<TrackViewComponent> (processor(), notes, &selection, 0.0f, false);
        view->setSize (width, 52);
        return view;
    }

    // startEnd tells which end of the thumb is dragged: true keeps the right edge of the visible
    // part in place, false the left.
    void zoom (TrackViewComponent& view, float fraction, bool startEnd)
    {
        view.getTrackViewPort().onScrollbarZoomed (fraction, startEnd ? 1.0f : 0.0f, true);
    }

    std::shared_ptr<Sequencer::Track> notes = addTrack (main());
};

TEST_F (TrackViewComponentTest, TheLaneIsTheContentButNeverNarrowerThanTheView)
{
    struct Case
    {
        int viewWidth, laneWidth;
    };

    for (const auto& [viewWidth, laneWidth] : { Case { 400, 640 }, Case { 800, 800 } })
        EXPECT_EQ (makeView (viewWidth)->getTrackComponent().getWidth(), laneWidth) << viewWidth;
}

TEST_F (TrackViewComponentTest, ZoomingShowsAtLeastOneBarAndAtMostEverything)
{
    struct Case
    {
        float fraction;
        int laneWidth;
    };

    // With a view of 400, half the content gives 400 / 0.5 = 800. 0.05 of eight bars would be less
    // than one bar, so one bar fills the view and the lane is 8 * 400 = 3200. 1.5 is held at
    // everything, which is 400.
    for (const auto& [fraction, laneWidth] : { Case { 0.05f, 3200 }, Case { 1.5f, 400 }, Case { 0.5f, 800 } })
    {
        const auto view = makeView (400);
        zoom (*view, fraction, false);
        EXPECT_EQ (view->getTrackComponent().getWidth(), laneWidth) << fraction;
    }
}

TEST_F (TrackViewComponentTest, TheDraggedEndOfTheThumbDecidesWhichEdgeStays)
{
    for (const auto startEnd : { false, true })
    {
        const auto view = makeView (400);
        auto& viewport = view->getTrackViewPort();
        viewport.setViewPosition (120, 0);

        // With the right edge kept at 1300, the view starts at 1300 - 400 = 900.
        zoom (*view, 0.25f, startEnd);

        // 640 -> 1600 pixels: the left edge 120 becomes 300; the right edge 520 becomes 1300.
        EXPECT_EQ (viewport.getViewPositionX(), startEnd ? 900 : 300) << startEnd;
    }
}

TEST_F (TrackViewComponentTest, ADoubleClickReturnsToZoomOneAtTheSameShare)
{
    const auto view = makeView (400);
    zoom (*view, 0.25f, false);
    view->getTrackViewPort().setViewPosition (600, 0);

    view->getTrackViewPort().onScrollbarDoubleClicked (false);

    EXPECT_EQ (view->getZoomRatio(), 1.0f);
    EXPECT_EQ (view->getTrackComponent().getWidth(), 640);
}

TEST_F (TrackViewComponentTest, ScrollingToTheRightShowsTheLanesEnd)
{
    const auto view = makeView (400);
    view->scrollToRight();
    // The furthest position is the lane's width less the view's, 640 - 400 = 240.
    EXPECT_EQ (view->getTrackViewPort().getViewPositionX(), 240);
}

TEST_F (TrackViewComponentTest, AnEmptyStripZoomsOverWhatItViews)
{
    const auto empty = addTrack (main());
    // The track has no clips to give a length, so the four bars passed here stand in as the
    // content.
    TrackViewComponent view (processor(), empty, &selection, 4.0f, false);
    view.setSize (400, 52);

    // 0.01 of four bars is far below one bar, so the limit of one bar applies and the lane becomes
    // 4 * 400 = 1600.
    view.getTrackViewPort().onScrollbarZoomed (0.01f, 0.0f, true);

    EXPECT_EQ (view.getTrackComponent().getWidth(), 1600) << "one of the four viewed bars fills the view";
}
} // namespace
} // namespace Tonvia::UI::Base
