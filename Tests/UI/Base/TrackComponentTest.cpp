/*
 * Checks how a lane shows the clips of its track and how mouse gestures on it edit them. The
 * helpers build events on a view or an edge handle and pass them straight to the lane's own mouse
 * functions, with positions converted from lane coordinates. Tests then compare the sequencer
 * clips, the views and the recorded undo step. With 3840 ticks drawn as 100 pixels, an x in a
 * gesture can be read as a time: 200 is 7680.
 */
#include "Support/LaneFixture.h"
#include "Support/MouseEvents.h"
#include "UI/Base/ChordComponent.h"

#include <gtest/gtest.h>

namespace Tonvia::UI::Base
{
namespace
{
using Components::ClipComponent;
using Components::EdgeResizer;

class TrackComponentTest : public testing::Test, protected Test::LaneFixture
{
protected:
    // Presses on a view's handle, drags to each lane x and releases, as the mouse reaches the lane.
    void dragHandle (TrackComponent& lane, const ClipPtr& clip, EdgeResizer::Edge edge, std::initializer_list<float> xs)
    {
        // The view is looked up on each call, because a pointer kept from an earlier gesture could
        // belong to a view that has since been replaced.
        auto* view = lane.getClipComponent (clip);
        ASSERT_NE (view, nullptr);
        auto* handle = findHandle (*view, edge);
        ASSERT_NE (handle, nullptr);

        // Converted anew for each event, because the handle moves with the edge it drags and the
        // same lane x then has a different local position.
        const auto at = [&] (float x) { return handle->getLocalPoint (&lane, juce::Point<float> { x, 20.0f }); };
        const auto from = juce::Point<float> { 2.0f, 10.0f };
        lane.mouseDown (Tonvia::Test::mouseEventAt (*handle, from, {}, from));
        for (const auto x : xs)
            lane.mouseDrag (Tonvia::Test::mouseEventAt (*handle, at (x), {}, from));
        // Releases at the last x, so the list must hold at least one value.
        lane.mouseUp (Tonvia::Test::mouseEventAt (*handle, at (*std::prev (xs.end())), {}, from));
    }

    // Returns null when the view has no handle for that edge, which callers have to check.
    static EdgeResizer* findHandle (ClipComponent& view, EdgeResizer::Edge edge)
    {
        for (auto* child : view.getChildren())
            if (auto* handle = dynamic_cast<EdgeResizer*> (child); handle != nullptr && handle->getEdgeType() == edge)
                return handle;
        return nullptr;
    }

    // Press and release share one position, so the lane sees a click and no drag.
    void pressLane (TrackComponent& lane, juce::Component& on, juce::Point<float> inLane)
    {
        const auto position = on.getLocalPoint (&lane, inLane);
        lane.mouseDown (Tonvia::Test::mouseEventAt (on, position, {}, position));
        lane.mouseUp (Tonvia::Test::mouseEventAt (on, position, {}, position));
    }

    std::shared_ptr<Sequencer::Track> notes = addTrack (main());
};

// A bar from 0 covers x 0 to 100, and its view is inset by one pixel on each side, which gives 1
// to 99. An x past the last clip, such as 250, finds no view, and the content ends where the last
// clip does, at 7680.
TEST_F (TrackComponentTest, ViewsStandOnTheClipsAtWholeBarPixels)
{
    const auto first = placeNotes (*notes, 0, 3840);
    const auto second = placeNotes (*notes, 3840, 3840);
    const auto lane = makeLane (notes);

    ASSERT_EQ (lane->getNumClips(), 2);
    EXPECT_EQ (lane->getClipComponent (first)->getFloatBounds(), (juce::Rectangle<float> { 1.0f, 1.0f, 98.0f, 50.0f }));
    EXPECT_EQ (lane->getClipComponent (second)->getFloatBounds(), (juce::Rectangle<float> { 101.0f, 1.0f, 98.0f, 50.0f }));
    EXPECT_EQ (lane->getClipComponentAtXFloat (150.0f), lane->getClipComponent (second));
    EXPECT_EQ (lane->getClipComponentAtXFloat (250.0f), nullptr);
    EXPECT_EQ (lane->getContentLength(), 7680.0);
}

TEST_F (TrackComponentTest, ARightEdgeStopsAtTheNeighbourAndAtOneGridStep)
{
    const auto first = placeNotes (*notes, 0, 3840);
    placeNotes (*notes, 7680, 3840);
    const auto lane = makeLane (notes);
    selection.addItem (first, true);

    struct Case
    {
        float x;
        double length;
    };

    // The cases work on the same clip, each starting from the length the one before left. 450 and
    // 260 both lie past the neighbour at x 200, so the clip ends there with 7680. -40 lies before
    // the clip's own start, so one grid step of 3840 remains.
    for (const auto& [x, length] : { Case { 450.0f, 7680.0 }, Case { -40.0f, 3840.0 }, Case { 260.0f, 11520.0 - 3840.0 } })
    {
        const auto before = text();
        dragHandle (*lane, first, EdgeResizer::rightEdge, { x - 30.0f, x });
        EXPECT_NEAR (notes->getClipLength (first->getUid()), length, 0.001) << x;

        if (text() != before)
            expectOneStep ("TrackComponent::edgeDragTransaction", before, text());
    }
}

TEST_F (TrackComponentTest, ARightEdgeNeverEndsBeforeItsStart)
{
    // A neighbour that overlaps the clip's start would pull the end before the start.
    const auto clip = placeNotes (*notes, 3840, 3840);
    placeNotes (*notes, 1920, 3840);
    const auto lane = makeLane (notes);

    // Stopping at the neighbour's start would give a length of 1920 - 3840 = -1920, so the trim is
    // refused and the clip left alone.
    EXPECT_FALSE (lane->trimClip (clip, 300.0f, false, true));
    EXPECT_EQ (notes->getClipLength (clip->getUid()), 3840.0);
}

// On the finer grid set here, the left edge released at x 80 snaps to 75, which is 2880. That is
// 960 earlier than before, and the second clip's start moves by the same 960. Both ends stay put:
// 2880 + 4800 is still 7680, and 10560 + 2880 is still 13440.
TEST_F (TrackComponentTest, EverySelectedClipGrowsByTheSamePixels)
{
    setGrid (-2.0f);
    const auto first = placeNotes (*notes, 3840, 3840);
    const auto second = placeNotes (*notes, 11520, 1920);
    const auto lane = makeLane (notes);
    selection.addItem (first, true);
    selection.addItem (second, true);
    const auto before = text();

    dragHandle (*lane, first, EdgeResizer::leftEdge, { 90.0f, 80.0f });

    EXPECT_NEAR (notes->getClipStart (first->getUid()), 2880.0, 0.001);
    EXPECT_NEAR (notes->getClipLength (first->getUid()), 4800.0, 0.001);
    EXPECT_NEAR (notes->getClipStart (second->getUid()), 10560.0, 0.001);
    EXPECT_NEAR (notes->getClipLength (second->getUid()), 2880.0, 0.001);
    expectOneStep ("TrackComponent::edgeDragTransaction", before, text());
}

TEST_F (TrackComponentTest, CutModeSplitsAClipAtTheSnappedPress)
{
    const auto clip = placeNotes (*notes, 0, 7680);
    const auto lane = makeLane (notes);
    lane->setCursorMode (ClipComponent::cut);
    auto* view = lane->getClipComponent (clip);
    const auto before = text();

    // 10 snaps back to 0, where a cut would leave an empty left half. The text stays equal, so the
    // state taken before this press still serves for the undo check of the next one.
    pressLane (*lane, *view, { 10.0f, 20.0f });
    EXPECT_EQ (text(), before) << "a press that snaps to the clip's start cuts nothing";

    // 95 snaps to 100, the middle of the clip at 3840. The original clip keeps its uid and becomes
    // the left half, and a new clip takes the right.
    pressLane (*lane, *view, { 95.0f, 20.0f });

    const auto clips = notes->getClips();
    ASSERT_EQ (clips.size(), 2u);
    EXPECT_NEAR (notes->getClipLength (clip->getUid()), 3840.0, 0.001);
    EXPECT_NEAR (notes->getClipStart (clips[1]), 3840.0, 0.001);
    EXPECT_NEAR (notes->getClipLength (clips[1]), 3840.0, 0.001);
    EXPECT_EQ (lane->getNumClips(), 2);
    expectOneStep ("TrackComponent::splitClip", before, text());
}

// The notes start at 0 and 4800 and the cut falls at 3840, so each half keeps one. Exported times
// count from the start of the clip, so the second note comes out at 4800 - 3840 = 960.
TEST_F (TrackComponentTest, ACutDetachedClipKeepsEachNoteInItsHalf)
{
    const auto clip = placeNotes (*notes, 0, 7680);
    const auto& sequence = clip->getNoteSequence();
    sequence->setDetached (true, userEdit);
    sequence->createNote ({ 60, 100, 0.0, 960.0 }, userEdit);
    sequence->createNote ({ 67, 100, 4800.0, 960.0 }, userEdit);
    const auto lane = makeLane (notes);

    lane->cutClipAtX (clip, 100.0f);

    const auto exported = [&] (unsigned int uid) {
        juce::MidiMessageSequence midi;
        main().getClip (uid)->exportMidiMessages (midi, -1.0f);
        std::vector<std::pair<int, double>> onsets;
        for (const auto* event : midi)
            if (event->message.isNoteOn())
                onsets.emplace_back (event->message.getNoteNumber(), event->message.getTimeStamp());
        return onsets;
    };

    const auto clips = notes->getClips();
    ASSERT_EQ (clips.size(), 2u);
    EXPECT_EQ (exported (clips[0]), (std::vector<std::pair<int, double>> { { 60, 0.0 } }));
    ASSERT_EQ (exported (clips[1]).size(), 1u);
    EXPECT_EQ (exported (clips[1]).front().first, 67);
    EXPECT_NEAR (exported (clips[1]).front().second, 960.0, 0.001);
}

// The chord on the Main Track spans x 100 to 200 and the lane is empty there, so hovering offers
// that span and a click fills it. The new clip takes the chord's start and length, and it replaces
// the earlier selection instead of joining it.
TEST_F (TrackComponentTest, AClickIntoAnEmptySpanUnderAMasterChordAddsAClip)
{
    placeChord (*mainMaster(), 3840, 3840);
    const auto other = placeNotes (*notes, 0, 3840);
    selection.addItem (other, true);
    const auto lane = makeLane (notes);

    lane->mouseMove (Tonvia::Test::mouseEventAt (*lane, { 150.0f, 20.0f }));
    EXPECT_EQ (lane->getAddClipRectangle(), (juce::Rectangle<float> { 100.0f, 0.0f, 100.0f, 52.0f }));

    const auto before = text();
    lane->mouseDown (Tonvia::Test::mouseEventAt (*lane, { 150.0f, 20.0f }));
    lane->mouseUp (Tonvia::Test::mouseEventAt (*lane, { 150.0f, 20.0f }));

    const auto added = notes->getClipAtTime (5000.0);
    ASSERT_NE (added, 0u);
    EXPECT_EQ (notes->getClipStart (added), 3840.0);
    EXPECT_EQ (notes->getClipLength (added), 3840.0);
    EXPECT_EQ (selection.getItems(), (std::set<ClipPtr> { main().getClip (added) }));
    expectOneStep ("TrackComponent::addClipTransaction", before, text());

    lane->mouseMove (Tonvia::Test::mouseEventAt (*lane, { 150.0f, 20.0f }));
    EXPECT_TRUE (lane->getAddClipRectangle().isEmpty()) << "the span is taken now";
}

// 250 lies past the chord, in an empty part of the lane, and still nothing is offered or added.
// The view's type is checked as well, because a master lane shows its clips as chords.
TEST_F (TrackComponentTest, AMasterLaneOffersNoNewClip)
{
    placeChord (*mainMaster(), 3840, 3840);
    const auto lane = makeLane (mainMaster());
    const auto before = text();

    lane->mouseMove (Tonvia::Test::mouseEventAt (*lane, { 250.0f, 20.0f }));
    lane->mouseDown (Tonvia::Test::mouseEventAt (*lane, { 250.0f, 20.0f }));

    EXPECT_TRUE (lane->getAddClipRectangle().isEmpty());
    EXPECT_EQ (text(), before);
    EXPECT_NE (dynamic_cast<Components::ChordComponent*> (lane->getClipComponents().front().get()), nullptr);
}

// Comparing pointers shows that adding a second clip leaves the first view in place, where a
// rebuild would replace it. The moved clip starts at 7680, which is x 200, and its view one pixel
// further in.
TEST_F (TrackComponentTest, TheLaneFollowsTheTrackWithoutRecreatingViews)
{
    const auto first = placeNotes (*notes, 0, 3840);
    const auto lane = makeLane (notes);
    auto* firstView = lane->getClipComponent (first);

    const auto second = placeNotes (*notes, 3840, 3840);
    EXPECT_EQ (lane->getClipComponent (first), firstView);
    ASSERT_NE (lane->getClipComponent (second), nullptr);

    notes->setClipStart (second->getUid(), 7680, userEdit);
    EXPECT_EQ (lane->getClipComponent (second)->getFloatBounds().getX(), 201.0f);

    notes->detachClip (first->getUid(), userEdit);
    EXPECT_EQ (lane->getClipComponent (first), nullptr);
    EXPECT_EQ (lane->getNumClips(), 1);
}

// The uid passed in says which arrangement was refilled. For a foreign one the lane must keep its
// views.
TEST_F (TrackComponentTest, OnlyItsOwnArrangementsRefillRecreatesTheViews)
{
    const auto clip = placeNotes (*notes, 0, 3840);
    const auto lane = makeLane (notes);
    auto* view = lane->getClipComponent (clip);

    lane->allClipsAttached (main().getUid() + 1000);
    EXPECT_EQ (lane->getClipComponent (clip), view);

    lane->allClipsAttached (main().getUid());
    ASSERT_EQ (lane->getNumClips(), 1);
    // The old view may be gone by now, so the test asks the lane for its view again instead of
    // using the earlier pointer.
    EXPECT_NE (lane->getClipComponents().front()->getSequencerClip(), nullptr);
}
} // namespace
} // namespace Tonvia::UI::Base
