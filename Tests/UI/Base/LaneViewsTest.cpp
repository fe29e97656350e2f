/*
 * Covers three pieces that surround the lanes: the picture of dragged clips, the button that drags
 * a whole track, and the playhead. Each is built directly, without a window on the desktop, and
 * judged by its bounds, its pixels or whether a drag began. The three tracks of the fixture give
 * the picture test its rows.
 */
#include "Support/ComponentRender.h"
#include "Support/LaneFixture.h"
#include "Support/MouseEvents.h"
#include "UI/Base/ChordComponent.h"
#include "UI/Base/ClipSelectionComponent.h"
#include "UI/Base/DragTrackButton.h"
#include "UI/Base/PlayheadComponent.h"
#include "UI/Style/Colours.h"

#include <gtest/gtest.h>

namespace Tonvia::UI
{
namespace
{
// The tracks are added in declaration order, which makes the third one two rows below the first.
class LaneViewsTest : public testing::Test, protected Tonvia::Test::LaneFixture
{
protected:
    std::shared_ptr<Sequencer::Track> first = addTrack (main());
    std::shared_ptr<Sequencer::Track> second = addTrack (main());
    std::shared_ptr<Sequencer::Track> third = addTrack (main());
};

TEST_F (LaneViewsTest, ASelectionImageKeepsRowsAndGapsOrPacksTheClips)
{
    const auto early = placeNotes (*first, 3840, 3840);
    const auto late = placeNotes (*third, 11520, 3840);

    struct Case
    {
        bool keepTimePositions;
        juce::Rectangle<int> bounds;
        float lateX;
    };

    // A clip of 3840 is 100 pixels wide here. Kept in time, the late clip starts 7680 after the
    // early one, so it sits at x 200 and the picture is 300 wide. Packed, it follows directly at x
    // 100 and the width is 200. Rows are kept in both cases: 3 x 52 = 156 high, with the third row
    // at y 104.
    for (const auto& [keep, bounds, lateX] : { Case { true, { 0, 0, 300, 156 }, 200.0f }, Case { false, { 0, 0, 200, 156 }, 100.0f } })
    {
        Utility::ClipSelectionComponent image (processor(), timeline, first, { early, late }, 52, keep);

        EXPECT_EQ (image.getBounds(), bounds) << keep;
        EXPECT_EQ (image.getMouseOffsetForComponent (early.get()), (juce::Point<float> { 0.0f, 0.0f }));
        EXPECT_EQ (image.getMouseOffsetForComponent (late.get()), (juce::Point<float> { lateX, 104.0f })) << "two rows below, on the third track";
        // A null clip yields the origin, so callers need no check of their own.
        EXPECT_EQ (image.getMouseOffsetForComponent (nullptr), (juce::Point<float> {}));
        EXPECT_EQ (image.getImage().getBounds(), bounds);
    }

    const auto chord = placeChord (*mainMaster(), 0, 3840);
    Utility::ClipSelectionComponent chords (processor(), timeline, mainMaster(), { chord }, 52, true);
    EXPECT_NE (dynamic_cast<Components::ChordComponent*> (chords.getChildComponent (0)), nullptr);
    Tonvia::Test::renderComponent (chords, "clip selection image");
}

TEST_F (LaneViewsTest, TheTrackDragButtonOfAnEmptyLaneStartsNothing)
{
    // A drag needs a container among the button's parents. Without this one the final check would
    // pass for the wrong reason.
    struct Container : juce::Component, juce::DragAndDropContainer
    {
    } container;

    const auto lane = makeLane (first);
    Components::DragTrackButton button (*lane);
    container.setSize (200, 60);
    container.addAndMakeVisible (button);
    button.setBounds (0, 0, 44, 44);

    // The event lies about 25 pixels from its press point, so the lane being empty is the reason
    // that nothing starts.
    button.mouseDrag (Tonvia::Test::mouseEventAt (button, { 30.0f, 10.0f }, {}, { 5.0f, 5.0f }));

    EXPECT_FALSE (container.isDragAndDropActive());
}

TEST_F (LaneViewsTest, ThePlayheadIsAnOutlinedLineUnderItsHead)
{
    Components::PlayheadComponent playhead (processor());
    playhead.setSize (9, 100);
    const auto image = Tonvia::Test::renderComponent (playhead, "playhead");

    // Both flags start as true, so a false result must have been written by the call.
    bool self = true, children = true;
    playhead.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self || children) << "clicks reach the lane below";
    // Column 4 is the middle of the 9 pixel width. Below the head, columns 0 to 2 and 6 to 8 must
    // stay clear, which leaves 3 to 5 for the line and its outline.
    EXPECT_EQ (image.getPixelAt (4, 50), Stylesheet::Colours::PlayheadFill) << "the fill";
    EXPECT_FALSE (Tonvia::Test::anyPainted (image, { 0, 8, 3, 92 })) << "nothing left of the stroke below the head";
    EXPECT_FALSE (Tonvia::Test::anyPainted (image, { 6, 8, 3, 92 })) << "nothing right of the stroke below the head";
    EXPECT_TRUE (Tonvia::Test::anyPainted (image, { 1, 0, 7, 3 })) << "the head";
}
} // namespace
} // namespace Tonvia::UI
