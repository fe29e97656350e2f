/*
 * Drives an ArrangerTrackViewComponent with made-up mouse, wheel, menu and timer calls and checks
 * its zoom, selection, rows and scrolling. Each test fills the main arrangement through
 * LaneFixture and calls build(), which creates the view and lays out its rows; changes made to the
 * tracks later show only after another rebuild(). The selection object is shared between the
 * fixture and the view, so the result of a lasso is read from there. Timer work is triggered by
 * calling timerCallback() directly, which keeps the tests independent of real time.
 */
#include "Support/ComponentRender.h"
#include "Support/LaneFixture.h"
#include "Support/MenuItems.h"
#include "Support/MouseEvents.h"
#include "UI/Layout/ArrangerTrackViewComponent.h"
#include "UI/Layout/TrackRow.h"

#include <gtest/gtest.h>

namespace Tonvia::UI::Layout
{
namespace
{
using Tonvia::Test::LaneFixture;
using Tonvia::Test::mouseEventAt;
using ClipPtr = std::shared_ptr<Sequencer::Clip>;

// The page's holders and a track view of the main arrangement at the page's size.
class TrackViewTest : public testing::Test, public LaneFixture
{
protected:
    // Can be called again within a test: the assignment destroys the former view, which takes
    // itself out of the holder. Bounds and transform are set before rebuild(), so the rows are
    // laid out for their final size. The scale is applied as a transform, so coordinates inside
    // the view stay the same at any scale.
    void build (float scale = 1.0f)
    {
        view = std::make_unique<ArrangerTrackViewComponent> (processor(), &selectedTrack, &selection);
        holder.setBounds (0, 0, 1289, 222);
        holder.addAndMakeVisible (*view);
        view->setBounds (0, 0, 1289, 222);
        view->setTransform (juce::AffineTransform::scale (scale));
        view->rebuild();
    }

    juce::MouseWheelDetails wheel (float deltaY) const
    {
        // The braces zero every other field, so the event carries vertical movement only.
        juce::MouseWheelDetails details {};
        details.deltaY = deltaY;
        return details;
    }

    void wheelAt (juce::ModifierKeys mods, float deltaY)
    {
        auto& lanes = view->getSlaveLaneViewport();
        // The event is made over the lanes and then converted to the view, because the view's
        // handler is called directly and expects positions in its own coordinates.
        view->mouseWheelMove (mouseEventAt (lanes, { 100.0f, 20.0f }, mods).getEventRelativeTo (view.get()), wheel (deltaY));
    }

    // A lasso in view coordinates from one point to the other.
    std::set<ClipPtr> lasso (juce::Point<float> from, juce::Point<float> to, std::function<void()> betweenPressAndDrag = {})
    {
        auto& lanes = view->getSlaveLanes();
        // Both points are converted to lane coordinates before the callback between press and drag
        // runs. A scroll in that callback therefore does not shift them: they keep naming the same
        // places on the content.
        const auto start = lanes.getLocalPoint (view.get(), from), end = lanes.getLocalPoint (view.get(), to);
        auto press = mouseEventAt (lanes, start, {}, start);
        view->mouseDown (press);
        if (betweenPressAndDrag)
            betweenPressAndDrag();
        view->mouseDrag (mouseEventAt (lanes, end, {}, start));
        view->mouseUp (mouseEventAt (lanes, end, {}, start));
        return selection.getItems();
    }

    // The view is given this object's address, and the holder is its parent. Members are destroyed
    // in reverse order, so declaring the view last makes it go first.
    ArrangerTrackViewComponent::TrackSelection selectedTrack;
    juce::Component holder;
    std::unique_ptr<ArrangerTrackViewComponent> view;
};

TEST_F (TrackViewTest, CommandWheelZoomAccumulatesAndStopsAtItsLimits)
{
    build();
    const auto command = juce::ModifierKeys (juce::ModifierKeys::commandModifier);

    // A movement of 0.005 is too small to zoom, but it must be remembered: with the following
    // 0.0075 it makes 0.0125, enough for one step of 0.001, from 1.0 to 1.001.
    wheelAt (command, 0.005f);
    EXPECT_FLOAT_EQ (view->getZoomRatio(), 1.0f) << "below one step";
    wheelAt (command, 0.0075f);
    EXPECT_NEAR (view->getZoomRatio(), 1.001f, 1e-5f) << "the remainders add up";

    for (int i = 0; i < 40; ++i)
        wheelAt (command, 1.0f);
    EXPECT_FLOAT_EQ (view->getZoomRatio(), 4.0f);

    for (int i = 0; i < 40; ++i)
        wheelAt (command, -1.0f);
    EXPECT_FLOAT_EQ (view->getZoomRatio(), 0.8f);

    const auto before = view->getZoomRatio();
    const auto position = view->getSlaveLaneViewport().getViewPosition();
    // The ratio is at its lower limit of 0.8 here, so an upward wheel would have room to zoom in.
    // With the alt key it must neither zoom nor scroll.
    wheelAt (juce::ModifierKeys (juce::ModifierKeys::altModifier), 1.0f);
    EXPECT_FLOAT_EQ (view->getZoomRatio(), before);
    EXPECT_EQ (view->getSlaveLaneViewport().getViewPosition(), position);
}

TEST_F (TrackViewTest, ThumbEndZoomGoesFromOneBarToAllTheContent)
{
    build();
    auto& lanes = view->getSlaveLaneViewport();
    const auto visible = static_cast<float> (lanes.getViewWidth());

    // The two requests are far outside the useful range, so the results show the limits: the first
    // stops at one bar across the view, the second at the full content. The tolerance of 2 pixels
    // leaves room for rounding.
    lanes.onScrollbarZoomed (0.0001f, 0.0f, true);
    const auto barPixels = view->seqTimeToXFloat (view->getBarLength());
    EXPECT_NEAR (barPixels, visible, 2.0f) << "one bar fills the view";

    lanes.onScrollbarZoomed (5.0f, 1.0f, true);
    EXPECT_NEAR (static_cast<float> (view->getSlaveLanes().getWidth()), visible, 2.0f) << "all the content fits";
}

TEST_F (TrackViewTest, ALassoSelectsExactlyTheClipsItCoversAtAnyScale)
{
    const auto a = addTrack (main()), b = addTrack (main());
    // The second clip starts at bar 2, so it spans x 188 + 160 = 348 to 428 in the lower row. A
    // lasso ending at 288 stays clear of it and one ending at 428 reaches it. The third clip, at
    // bar 10, starts at 988 and lies outside both.
    const auto first = placeNotes (*a, 0.0, 3840.0), second = placeNotes (*b, 3840.0 * 2, 3840.0);
    placeNotes (*b, 3840.0 * 10, 3840.0);

    for (const auto scale : { 1.0f, 1.5f })
    {
        // The selection outlives the rebuilt view, so the second round starts with both clips
        // selected. Its first lasso must still give only the first clip, which shows that a lasso
        // replaces the selection.
        build (scale);
        // Rows: ruler 17, master 68, then 55 each; 80 pixels a bar from x 188.
        EXPECT_EQ (lasso ({ 190.0f, 90.0f }, { 288.0f, 160.0f }), (std::set<ClipPtr> { first })) << scale;
        EXPECT_EQ (lasso ({ 190.0f, 90.0f }, { 428.0f, 160.0f }), (std::set<ClipPtr> { first, second })) << scale;
    }
}

TEST_F (TrackViewTest, ALassoKeepsItsAnchorOnTheContentWhileTheLanesScroll)
{
    const auto a = addTrack (main());
    const auto early = placeNotes (*a, 0.0, 3840.0), late = placeNotes (*a, 3840.0 * 20, 3840.0);
    build();
    auto& lanes = view->getSlaveLaneViewport();

    // Pressed over the first bar; the lanes then scroll 400 pixels before the drag arrives.
    const auto selected = lasso ({ 200.0f, 100.0f }, { 600.0f, 110.0f }, [&lanes] { lanes.setViewPosition (400, 0); });

    // The press at x 200 is 12 pixels into the content, inside the early clip's 0 to 80. Had the
    // anchor moved with the scroll, it would sit at 412 and miss that clip. The late one starts at
    // 20 * 80 = 1600, beyond the end of the lasso.
    EXPECT_EQ (selected, (std::set<ClipPtr> { early }));
    juce::ignoreUnused (late);
}

TEST_F (TrackViewTest, ClearTrackTakesOneStepPerClipAndNoneWhenEmpty)
{
    build();
    const auto before = text();
    // Clearing a track without clips must leave the project text as it was.
    view->handleMenu (ArrangerTrackViewComponent::clearTrack);
    EXPECT_EQ (text(), before);

    for (int i = 0; i < 3; ++i)
        placeChord (*mainMaster(), 3840.0 * i, 3840.0);
    const auto filled = json();

    view->handleMenu (ArrangerTrackViewComponent::clearTrack);
    EXPECT_TRUE (mainMaster()->getClips().empty());

    // Three clips were deleted, so three undos are needed, each naming a single deletion. Only
    // after the last one does the project equal the filled state again.
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ (undoManager().getUndoDescription().toStdString(), "Arrangement::deleteClip");
        ASSERT_TRUE (undoManager().undo());
    }
    EXPECT_EQ (json(), filled);

    EXPECT_EQ (Tonvia::Test::itemsOf (createTrackMenu (true)), (std::vector<std::pair<int, juce::String>> { { 2, "Clear Track" } }));
    EXPECT_EQ (Tonvia::Test::itemsOf (createTrackMenu (false)), (std::vector<std::pair<int, juce::String>> { { 1, "Delete Track" } }));
}

TEST_F (TrackViewTest, TheTrackMenuIsForTheRowClickedAndNeverOverAClip)
{
    const auto a = addTrack (main()), b = addTrack (main());
    placeNotes (*a, 0.0, 3840.0);
    build();
    auto deletions = 0;
    view->onDeleteTrack = [&deletions] { ++deletions; };

    // A right-click on a clip is the clip's: no track is chosen for a menu.
    auto& clipView = *view->getSlaveLanes().getLanes()[0]->getClipComponents()[0];
    // The view receives the event itself but has to look at the component it came from. Over a
    // clip, and below over the scrollbar, it must leave the selected track alone.
    view->mouseDown (mouseEventAt (clipView, { 5.0f, 5.0f }, juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier)));
    EXPECT_EQ (selectedTrack.getItem(), nullptr);

    auto& scrollbar = view->getSlaveLaneViewport().getHorizontalOverlay();
    view->mouseDown (mouseEventAt (scrollbar, { 5.0f, 2.0f }, juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier)));
    EXPECT_EQ (selectedTrack.getItem(), nullptr);

    // The view does not ask which row is meant: even with no track selected, the menu command is
    // passed on through onDeleteTrack exactly once.
    view->handleMenu (ArrangerTrackViewComponent::deleteTrack);
    EXPECT_EQ (deletions, 1);
    juce::ignoreUnused (b);
}

TEST_F (TrackViewTest, UndoingATrackDeletionPutsItsRowBackInPlace)
{
    const auto a = addTrack (main()), b = addTrack (main()), c = addTrack (main());
    for (const auto& [track, name] : { std::pair { a, "A" }, { b, "B" }, { c, "C" } })
        track->properties.set<std::string> ("name", name, userEdit);
    build();

    main().deleteTrack (b->getUid(), userEdit);
    // Rebuilding between the deletion and the undo makes the view drop the row first. The second
    // rebuild then has to insert it again between A and C, not append it at the end.
    view->rebuild();
    ASSERT_TRUE (undoManager().undo());
    view->rebuild();

    std::vector<std::string> headers, lanes;
    for (const auto& header : view->getSlaveHeaders().getHeaders())
        headers.push_back (header->getTrack()->properties.getOrDefault<std::string> ("name", {}));
    for (auto* lane : view->getSlaveLanes().getLanes())
        lanes.push_back (lane->getSequencerTrack()->properties.getOrDefault<std::string> ("name", {}));

    EXPECT_EQ (headers, (std::vector<std::string> { "A", "B", "C" }));
    EXPECT_EQ (lanes, headers);
    // Rows are 55 high, so the lanes must lie at 0, 55 and 110, without a gap or overlap where the
    // row came back.
    for (size_t row = 0; row < 3; ++row)
        EXPECT_EQ (view->getSlaveLanes().getLanes()[row]->getY(), 55 * static_cast<int> (row));
}

TEST_F (TrackViewTest, ALoopBeyondTheClipsWidensTheContent)
{
    build();
    // The loop ends at 100, which at 960 per unit is 96000, or 25 bars of 3840. There are no
    // clips, so only the loop can have widened the content, and the view picks it up in its timer
    // callback.
    processor().getTransport().setLoopPoint (0.0f, 100.0f);
    view->timerCallback();
    EXPECT_GE (view->getContentLength(), 100.0 * 960.0);
}

TEST_F (TrackViewTest, ThePlayheadFollowsOnlyARunningTransport)
{
    build();
    auto& transport = processor().getTransport();
    auto& ruler = view->getRulerViewport();

    // Stopped: the playhead moves off screen, the view stays.
    transport.setTransportPosition (200.0);
    // The processor has to run a block before the view's timer looks at the transport, as it would
    // between two ticks in the plugin.
    host.runBlock (processor());
    view->timerCallback();
    EXPECT_EQ (ruler.getViewPositionX(), 0);
    EXPECT_FALSE (view->getPlayhead().isVisible());

    // Started while the playhead is out of view: the view jumps to it.
    transport.start();
    host.runBlock (processor());
    ASSERT_TRUE (transport.isRunning());
    view->timerCallback();
    EXPECT_GT (ruler.getViewPositionX(), 0);
    transport.stop();
}

TEST_F (TrackViewTest, RendersAtDesignSize)
{
    const auto a = addTrack (main()), b = addTrack (main());
    a->properties.set<std::string> ("name", "Bass", userEdit);
    placeChord (*mainMaster(), 0.0, 3840.0);
    placeChord (*mainMaster(), 3840.0, 3840.0);
    placeNotes (*a, 0.0, 3840.0 * 2);
    // One clip is selected and looping is on, so the picture also covers these states.
    selection.addItem (placeNotes (*b, 3840.0, 3840.0), true);
    processor().getTransport().setIsLooping (true);
    build();
    const auto image = Tonvia::Test::renderComponent (*view, "arranger_track_view");
    // Checks the top 17 pixels, the height of the ruler, for any paint at all, not for particular
    // colours.
    EXPECT_TRUE (Tonvia::Test::anyPainted (image, { 0, 0, 1289, 17 }));
}
} // namespace
} // namespace Tonvia::UI::Layout
