/*
 * Checks the track rows, the timeline ruler and the lane painting by calling their mouse, menu and
 * paint functions directly. The rows, lanes and ruler work on selection, hover and timeline state
 * held by the fixture, and edits go through the processor to the playback engine or transport.
 * Transport changes reach the ruler after pending notifications are dispatched, and a host block
 * has to run before a new position or time signature is read. The ruler tests build on the row
 * fixture and add helpers that turn pixels into loop points.
 */
#include "Playback/PlaybackEngine.h"
#include "Playback/PlaybackEngineManager.h"
#include "Support/ComponentRender.h"
#include "Support/LaneFixture.h"
#include "Support/MenuItems.h"
#include "Support/MouseEvents.h"
#include "UI/Layout/TrackContent.h"
#include "UI/Layout/TrackHeader.h"
#include "UI/Layout/TrackViewTimeline.h"
#include "UI/Style/Colours.h"

#include <gtest/gtest.h>

namespace Tonvia::UI::Layout
{
namespace
{
using Tonvia::Test::LaneFixture;
using Tonvia::Test::mouseEventAt;

// Joins the test framework's fixture with LaneFixture, which supplies the processor, the timeline
// and the clip selection. Components made in a test body are destroyed before this object, so the
// pointers they hold to its members stay valid.
class TrackRowTest : public testing::Test, public LaneFixture
{
protected:
    // Makes a header that is not attached to any window. The main master row is 68 pixels high and
    // other rows 55.
    std::unique_ptr<TrackHeader> header (const std::shared_ptr<Sequencer::Track>& track)
    {
        auto made = std::make_unique<TrackHeader> (processor(), track, &selectedTrack, &hoveredTrack, &selection);
        made->setBounds (0, 0, 188, track == mainMaster() ? 68 : 55);
        return made;
    }

    // The pointer returned does not own the engine. A test has to check it for null before use, as
    // the channel test does.
    Playback::PlaybackEngine* engineOf (const Sequencer::Track& track)
    {
        return processor().getPlaybackEngine().lock()->getEngineForTrack (track.getUid());
    }

    Utility::SelectedItem<std::shared_ptr<Sequencer::Track>> selectedTrack;
    Utility::HoveredItem<std::shared_ptr<Sequencer::Track>> hoveredTrack;
};

TEST_F (TrackRowTest, OnlyTheMasterHeaderClearsAndBinds)
{
    const auto master = header (mainMaster());
    const auto other = header (addTrack (main()));

    EXPECT_TRUE (master->getBindToggle().isVisible());
    EXPECT_FALSE (other->getBindToggle().isVisible());
    EXPECT_EQ (master->getZoneForTrack (mainMaster()), Bind::MainTrack);
    // A missing track has to be accepted here and give no zone.
    EXPECT_EQ (master->getZoneForTrack (nullptr), Bind::None);

    const auto masterItems = Tonvia::Test::itemsOf (master->createPopUpMenu (true));
    const auto otherItems = Tonvia::Test::itemsOf (other->createPopUpMenu (false));
    EXPECT_EQ (masterItems.front(), (std::pair<int, juce::String> { 2, "Clear Track" }));
    EXPECT_EQ (otherItems.front(), (std::pair<int, juce::String> { 1, "Delete Track" }));
    // A second fixed item added to this menu would break the count: one entry deletes and the
    // other opens the channels.
    EXPECT_EQ (otherItems.size(), 2u) << "and the channel sub-menu";
}

TEST_F (TrackRowTest, TheMidiChannelMenuTicksOneItemAndNoneStoresZeroInOneStep)
{
    const auto track = addTrack (main());
    const auto row = header (track);
    auto* engine = engineOf (*track);
    ASSERT_NE (engine, nullptr);

    const auto menu = row->createPopUpMenu (false);
    // Seventeen entries are "None" and the sixteen channels.
    const auto channels = Tonvia::Test::itemsOf (menu, "Midi Channel");
    ASSERT_EQ (channels.size(), 17u);
    EXPECT_EQ (channels.front().second, "None");
    EXPECT_EQ (channels.back().second, "Midi Ch: 16");

    // The iterator stays on one level, so the channel items need a second iterator over the
    // sub-menu.
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        if (it.getItem().subMenu == nullptr)
            continue;

        auto ticked = 0;
        // Kept until the sub-menu has been walked, then called directly because no menu is on
        // screen. The assertion before the call matters, since calling an empty std::function
        // throws.
        std::function<void()> none;

        for (juce::PopupMenu::MenuItemIterator channel (*it.getItem().subMenu); channel.next();)
        {
            ticked += channel.getItem().isTicked ? 1 : 0;
            if (channel.getItem().text == "None")
                none = channel.getItem().action;
        }

        EXPECT_EQ (ticked, 1);
        ASSERT_TRUE (none);
        none();
    }

    EXPECT_EQ (engine->getMidiChannelOut(), 0);
    // The latest undo entry is the property change itself, so choosing a channel can be undone
    // like any other edit.
    EXPECT_EQ (undoManager().getUndoDescription().toStdString(), "Properties::setAny");
}

TEST_F (TrackRowTest, AClickOnARowShowsOneOfItsClips)
{
    const auto empty = addTrack (main()), full = addTrack (main());
    // The later clip is placed first, so a row that took clips in the order of creation instead of
    // by time would fail.
    const auto later = placeNotes (*full, 3840.0, 3840.0), earliest = placeNotes (*full, 0.0, 3840.0);
    const auto emptyRow = header (empty), fullRow = header (full);

    fullRow->mouseUp (mouseEventAt (*fullRow, { 50.0f, 10.0f }, {}, { 50.0f, 10.0f }));
    EXPECT_EQ (selection.getItems(), (std::set { earliest }));

    // Now the row's later clip is already selected. The click must leave it alone and not jump
    // back to the earliest one.
    selection.clearSelection();
    selection.addItem (later, true);
    fullRow->mouseUp (mouseEventAt (*fullRow, { 50.0f, 10.0f }, {}, { 50.0f, 10.0f }));
    EXPECT_EQ (selection.getItems(), (std::set { later })) << "its own clip is first: kept";

    // A row without clips has nothing to show, so the click empties the selection left by the
    // other row.
    emptyRow->mouseUp (mouseEventAt (*emptyRow, { 50.0f, 10.0f }, {}, { 50.0f, 10.0f }));
    EXPECT_TRUE (selection.getItems().empty());
}

//==============================================================================
class RulerTest : public TrackRowTest
{
protected:
    // The height of 17 makes 16 the bottom row, which is the one tickAt() reads.
    RulerTest() { ruler.setBounds (0, 0, 1000, 17); }

    void press (float x) { ruler.mouseDown (mouseEventAt (ruler, { x, 8.0f }, {}, { x, 8.0f })); }
    // Expects press() to have been called at the same x, as the events carry it as the place where
    // the button went down. Dispatching at the end lets the ruler learn the new loop before the
    // next press looks for a marker.
    void dragTo (float from, float to)
    {
        ruler.mouseDrag (mouseEventAt (ruler, { to, 8.0f }, {}, { from, 8.0f }));
        ruler.mouseUp (mouseEventAt (ruler, { to, 8.0f }, {}, { from, 8.0f }));
        processor().getTransport().dispatchPendingNotifications();
    }

    // Loop points are in quarter notes. The small tolerance allows for the conversion between
    // pixels and time in floats.
    void expectLoop (float start, float end)
    {
        EXPECT_NEAR (loop().start, start, 1e-3f);
        EXPECT_NEAR (loop().end, end, 1e-3f);
    }

    Playback::Transport::LoopPoints loop() { return processor().getTransport().getLoopPointsPPQ(); }

    // The ruler hears of the loop as the editor's timer passes the transport's news on.
    void setLoop (float start, float end)
    {
        processor().getTransport().setLoopPoint (start, end);
        processor().getTransport().dispatchPendingNotifications();
    }

    // Whether anything is drawn at x in the bottom row of the ruler.
    bool tickAt (float x)
    {
        // Whatever differs from the fill colour counts, whether it is a tick or something else
        // drawn there.
        const auto image = Tonvia::Test::renderComponent (ruler);
        return image.getPixelAt (juce::roundToInt (x), 16) != Stylesheet::Colours::ContentFill;
    }

    TrackViewTimeline ruler { &timeline, processor() };
};

TEST_F (RulerTest, MarkersDragOnTheGridButNeverOntoEachOther)
{
    // 100 pixels a bar, a one-bar grid; the loop from 1 to 8 quarter notes: x 25 to 200.
    setLoop (1.0f, 8.0f);

    press (25.0f);
    // On the one-bar grid 210 snaps to 200, which is 8 quarter notes and just where the loop ends.
    // The start would meet the end, so the loop stays as it was.
    dragTo (25.0f, 210.0f);
    expectLoop (1.0f, 8.0f); // onto the end: ignored

    press (25.0f);
    // 90 snaps to 100, one bar or 4 quarter notes, and that is still before the end.
    dragTo (25.0f, 90.0f);
    expectLoop (4.0f, 8.0f);

    press (200.0f);
    // 310 snaps to 300, so the end moves to 3 * 4 = 12 quarter notes and the start stays at 4.
    dragTo (200.0f, 310.0f);
    expectLoop (4.0f, 12.0f);
}

TEST_F (RulerTest, ACollapsedLoopOpensAgain)
{
    // Both markers sit at x 0. Pressing 3 pixels away still takes hold, and the drag to the right
    // has to move the end and not the start, or the loop could not be opened.
    setLoop (0.0f, 0.0f);
    press (3.0f);
    dragTo (3.0f, 100.0f);
    expectLoop (0.0f, 4.0f);
}

TEST_F (RulerTest, AClickLocatesToTheGridAndADragDoesNot)
{
    setLoop (0.0f, 0.0f);
    auto& transport = processor().getTransport();

    press (500.0f);
    // The release comes 60 pixels from the press, so this is a drag and the position has to remain
    // at zero.
    dragTo (500.0f, 560.0f);
    host.runBlock (processor());
    EXPECT_NEAR (transport.getPpqForCurrentTime(), 0.0, 0.5);

    // A click at 530 goes to the bar line at 500: 5 bars of 4 quarter notes are 20. Without the
    // grid it would be 21.2, which the tolerance of 0.5 does not accept.
    press (530.0f);
    ruler.mouseUp (mouseEventAt (ruler, { 530.0f, 8.0f }, {}, { 530.0f, 8.0f }));
    host.runBlock (processor());
    EXPECT_NEAR (transport.getPpqForCurrentTime(), 20.0, 0.5);
}

TEST_F (RulerTest, TicksFollowTheZoom)
{
    setLoop (0.0f, 0.0f);
    struct Case
    {
        float zoom;
        bool beats, halves, quarters;
    };

    for (const auto& [zoom, beats, halves, quarters] : { Case { 1.0f, false, false, false }, Case { 1.25f, true, false, false },
                                                         Case { 1.75f, true, true, false }, Case { 2.5f, true, true, true } })
    {
        timeline.setZoomRatio (zoom);
        // A quarter note is 25 pixels wide at zoom 1. At 1.75 it is 43.75, and half beats at about
        // 21.9 are drawn while quarter beats at about 10.9 are still left out.
        const auto beat = 25.0f * zoom;
        EXPECT_EQ (tickAt (beat), beats) << zoom;
        EXPECT_EQ (tickAt (beat / 2.0f), halves) << zoom;
        EXPECT_EQ (tickAt (beat / 4.0f), quarters) << zoom;
    }

    // The new signature comes from the host, so a block has to run for the transport to read it
    // and the notification has to go out before the ruler follows.
    host.playHead.position.setTimeSignature (juce::AudioPlayHead::TimeSignature { 1, 4 });
    host.runBlock (processor());
    processor().getTransport().dispatchPendingNotifications();
    ASSERT_EQ (processor().getTransport().getTimeSignature().numerator, 1);
    timeline.setZoomRatio (1.25f);
    const auto bar = timeline.seqTimeToXFloat (timeline.getBarLength());
    // With one beat a bar, the middle of the bar is a half beat, and at zoom 1.25 half beats are
    // not drawn yet.
    EXPECT_FALSE (tickAt (0.5f * bar)) << "one beat a bar: " << bar;
}

TEST_F (TrackRowTest, UnselectedClipsGetBarsAtTheirEdgesButNotAtZero)
{
    const auto track = addTrack (main());
    // At 100 pixels a bar the first clip covers x 0 to 100 and the second 200 to 300, with an
    // empty bar between them so that no edge is shared.
    const auto first = placeNotes (*track, 0.0, 3840.0), second = placeNotes (*track, 3840.0 * 2, 3840.0);
    TrackContent::ClipHover hoveredClip;
    TrackContent lane (processor(), track, &timeline, &selectedTrack, &hoveredTrack, &selection, &hoveredClip);
    lane.setBounds (0, 0, 1000, 55);
    timeline.lanes.push_back (&lane);
    lane.reposition (false);

    // Looks for pure black at one height in a fresh painting, so a later call sees the selection
    // as it is then.
    const auto barAt = [&lane] (int x) {
        const auto image = Tonvia::Test::renderWith (1000, 55, [&lane] (juce::Graphics& g) { lane.paint (g); });
        return image.getPixelAt (x, 20) == juce::Colours::black;
    };

    EXPECT_FALSE (barAt (0));
    EXPECT_TRUE (barAt (100));
    EXPECT_TRUE (barAt (200));
    EXPECT_TRUE (barAt (300));

    // Selecting the second clip takes the bars from its own two edges, and the unselected
    // neighbour keeps the one at 100.
    selection.addItem (second, true);
    EXPECT_FALSE (barAt (200));
    EXPECT_FALSE (barAt (300));
    EXPECT_TRUE (barAt (100));

    // The timeline was given the bare address of a local object, so the lane is dropped here,
    // before it goes out of scope while the fixture lives on.
    forget (lane);
    juce::ignoreUnused (first);
}
} // namespace
} // namespace Tonvia::UI::Layout
