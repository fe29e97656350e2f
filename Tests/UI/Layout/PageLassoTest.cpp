/*
 * Checks which chords the rubber band of the Browse and Create pages selects, and which presses
 * may start one. Tests call the page's mouse handlers directly, with events that name the
 * component under the press, so no real mouse is involved. A gesture runs press, drag, release;
 * the posted messages are delivered before the shared selection is read, and the result is
 * compared with the clips behind the lanes' views. Positions are in the coordinates of the pressed
 * component, so points taken from another component are converted first.
 */
#include "Plugin/PluginProcessor.h"
#include "Support/CreateRowsFixture.h"
#include "Support/MouseEvents.h"
#include "UI/Layout/BrowseComponent.h"
#include "UI/Layout/ChordSetComponent.h"
#include "UI/Layout/CreateComponent.h"
#include "UI/Layout/MediantsComponent.h"
#include "UI/Layout/ModulationComponent.h"
#include "UI/Layout/ScaleComponent.h"

#include <gtest/gtest.h>

#include <set>

namespace Tonvia::UI::Layout
{
namespace
{
using Tonvia::Test::mouseEventAt;
using ClipPtr = std::shared_ptr<Sequencer::Clip>;

// A press at `from` heard by the page's listener, drags through `points` and a release, all as
// events of the component under the press.
struct Band
{
    // The listener receives the calls, while the events belong to the pressed component. They are
    // often different: a page hears a press made on one of its lanes.
    juce::Component& listener;
    juce::Component& pressed;
    juce::Point<float> from;

    // The press point goes into all three kinds of event, so drags and the release still carry
    // where the gesture began.
    void press() { listener.mouseDown (mouseEventAt (pressed, from, {}, from)); }
    // The band spans from the press to the point, a few pixels lower: a band without height covers nothing.
    void dragTo (juce::Point<float> to) { listener.mouseDrag (mouseEventAt (pressed, to.translated (0.0f, 6.0f), {}, from)); }
    void release (juce::Point<float> at) { listener.mouseUp (mouseEventAt (pressed, at, {}, from)); }
};

std::set<ClipPtr> clipsOf (const Base::TrackComponent& lane, std::initializer_list<size_t> indices)
{
    // A set drops the order, so comparisons ask which clips are selected and not in what sequence
    // they were added.
    std::set<ClipPtr> clips;
    for (const auto index : indices)
        clips.insert (lane.getClipComponents().at (index)->getSequencerClip());
    return clips;
}

// The centre of a clip view, in the lane's coordinates.
juce::Point<float> centreOf (const Base::TrackComponent& lane, size_t index)
{
    return lane.getClipComponents().at (index)->getBounds().getCentre().toFloat();
}

struct BrowsePage : Tonvia::Test::CreateRowsFixture
{
    BrowsePage()
    {
        // Takes the first set of the category with at least eight chords, because the tests
        // address chords by index. If none is long enough the state keeps its current set, and the
        // scrolling test stops at its own count check.
        const auto sets = processor().getTonviaData().chordSets.getEntriesForCategory ("Genres", {});
        for (const auto& set : sets)
            if (set->getChords (3).size() >= 8)
            {
                processor().getBrowseState().setChordSet (set->uuid);
                break;
            }

        page = std::make_unique<BrowseComponent> (processor(), &selection);
        page->setBounds (0, 0, 1290, 585);
        page->load();
        page->resized();
        // Loading may leave messages in the queue; they run here so that a test starts from a
        // settled row.
        Tonvia::Test::drainPostedMessages();
    }

    ~BrowsePage() { page.reset(); }

    Base::TrackViewComponent& row() { return *page->getChordSetRow(); }
    Base::TrackComponent& lane() { return row().getTrackComponent(); }
    std::set<ClipPtr> selected() { return selection.getItems(); }

    std::unique_ptr<BrowseComponent> page;
};

TEST (PageLassoTest, ABrowseBandDrawnLeftWhileTheRowScrollsKeepsTheChordsUnderItsStart)
{
    BrowsePage fixture;
    auto& lane = fixture.lane();
    ASSERT_GE (lane.getNumClips(), 8);
    fixture.row().setZoomRatio (3.0f);
    fixture.row().getTrackViewPort().setViewPosition (0, 0);
    // Measured after zooming, since the zoom changes the bounds of the clip views. These are lane
    // coordinates: they travel with the lane when it scrolls, so the point stays on the same
    // chord.
    const auto start = centreOf (lane, 2);

    Band band { *fixture.page, lane, start };
    band.press();
    // The rows auto-scroll right while the band goes left.
    fixture.row().getTrackViewPort().setViewPosition (160, 0);
    band.dragTo (start.translated (-100.0f, 0.0f));
    Tonvia::Test::drainPostedMessages();

    EXPECT_TRUE (fixture.page->getPageLasso().getBand().isVisible());
    // Asks just for the chord under the press. How many more the band covers depends on the chord
    // widths at this zoom, so the count of the whole selection is left open.
    EXPECT_EQ (fixture.selected().count (*clipsOf (lane, { 2 }).begin()), 1u) << "the chord under the start";
    band.release (start.translated (-100.0f, 0.0f));
    EXPECT_FALSE (fixture.page->getPageLasso().getBand().isVisible());
}

TEST (PageLassoTest, ABandOverNothingEmptiesTheSelectionAndOneOverChordsSelectsJustThem)
{
    BrowsePage fixture;
    auto& lane = fixture.lane();
    const auto elsewhere = fixture.main().getClip (fixture.mainMaster()->getClips().front());
    // A clip of the main arrangement, which is not in the browsed lane. The exact comparison
    // further down therefore also proves that the band removed it.
    fixture.selection.addItem (elsewhere, true);

    // Over the first three chords: they replace what was selected elsewhere.
    Band over { *fixture.page, lane, centreOf (lane, 0) };
    over.press();
    over.dragTo (centreOf (lane, 2));
    Tonvia::Test::drainPostedMessages();
    EXPECT_EQ (fixture.selected(), clipsOf (lane, { 0, 1, 2 }));
    over.release (centreOf (lane, 2));

    // Below the chords (the lane's bottom edge), covering none of them.
    fixture.selection.addItem (elsewhere, true);
    // The band stays a thin strip at the bottom: dragTo adds 6 to the height, so it runs from y 53
    // to 59 and is 200 wide. It has an area and still meets no chord.
    const auto empty = juce::Point<float> (centreOf (lane, 0).x, 53.0f);
    Band none { *fixture.page, lane, empty };
    none.press();
    none.dragTo (empty.translated (200.0f, 0.0f));
    Tonvia::Test::drainPostedMessages();
    EXPECT_TRUE (fixture.selected().empty());
}

TEST (PageLassoTest, TheBrowseBandAlsoCollectsTheVisibleViewsOfTheHiddenRow)
{
    BrowsePage fixture;
    const auto analyse = fixture.processor().getAnalyseArrangement().lock();
    ASSERT_NE (analyse, nullptr);
    const auto detected = fixture.placeKeys (*analyse->getMasterTrack(), fixture.aMinor, 0.0, fixture.bar);
    Tonvia::Test::drainPostedMessages();

    auto* hidden = fixture.page->getAnalysedRow();
    ASSERT_NE (hidden, nullptr);
    ASSERT_FALSE (hidden->isVisible());
    ASSERT_EQ (hidden->getTrackComponent().getNumClips(), 1);
    // The hidden row gets the bounds of the shown one, so that its clip view lies under the same
    // band. Being laid out there is what counts; the row itself stays invisible.
    hidden->setBounds (fixture.row().getBounds());
    hidden->resized();

    auto& lane = fixture.lane();
    Band band { *fixture.page, lane, centreOf (lane, 0) };
    band.press();
    band.dragTo (centreOf (lane, 1));
    Tonvia::Test::drainPostedMessages();

    EXPECT_EQ (fixture.selected().count (detected), 1u);
    // Chords 0 and 1 of the shown row plus the detected chord.
    EXPECT_EQ (fixture.selected().size(), 3u);
}

TEST (PageLassoTest, APressOnTheScaleHeaderStartsOnlyThePanelsBand)
{
    BrowsePage fixture;
    auto& panel = *fixture.page->getScalePanel();
    auto& picture = panel.getHeader().getBackground();
    const auto event = mouseEventAt (picture, { 5.0f, 5.0f });

    // The panel and the page both hear the panel's descendants.
    panel.mouseDown (event);
    // The page gets the very event the panel has just handled. It has to tell from the event's
    // component that the press belongs to the panel, or two bands would run at once.
    fixture.page->mouseDown (event);

    EXPECT_TRUE (panel.getPageLasso().isActive());
    EXPECT_FALSE (fixture.page->getPageLasso().isActive());

    // The page's own header picture starts the page's band.
    auto& pageHeader = fixture.page->getHeader()->getBackground();
    fixture.page->mouseDown (mouseEventAt (pageHeader, { 5.0f, 5.0f }));
    EXPECT_TRUE (fixture.page->getPageLasso().isActive());
}

TEST (PageLassoTest, ARowRebuiltDuringTheDragDropsItsViewsFromTheBand)
{
    BrowsePage fixture;
    // This reference is used again after the rebuild. The rebuild replaces the clip views inside
    // the lane, so positions are fetched anew through centreOf and no view pointer is kept.
    auto& lane = fixture.lane();
    Band band { *fixture.page, lane, centreOf (lane, 0) };
    band.press();
    band.dragTo (centreOf (lane, 3));
    Tonvia::Test::drainPostedMessages();
    ASSERT_EQ (fixture.selected().size(), 4u);

    // Another chord set rewrites the row: its views are deleted while the band holds them.
    const auto sets = fixture.processor().getTonviaData().chordSets.getEntriesForCategory ("Genres", {});
    fixture.processor().getBrowseState().setChordSet (sets.back()->uuid);
    fixture.lane().rebuild (true);
    // Called after the old views are gone and before the next drag, so the band lets go of them
    // before it works out its selection again. The gesture itself goes on from the original press
    // point.
    fixture.page->getPageLasso().followLassoedViews();
    band.dragTo (centreOf (lane, 1));
    Tonvia::Test::drainPostedMessages();
    band.release (centreOf (lane, 1));

    EXPECT_EQ (fixture.selected(), clipsOf (fixture.lane(), { 0, 1 }));
}

struct CreatePage : Tonvia::Test::CreateRowsFixture
{
    CreatePage()
    {
        page = std::make_unique<CreateComponent> (processor(), &selection);
        page->setBounds (0, 0, 1290, 585);
        page->load();
    }

    ~CreatePage()
    {
        // Puts back the options that show() changed while the page still exists.
        for (const auto* id : { "create_mode", "create_mod_mode" })
            processor().getParameterManager().setValueFloat (id, 0.0f, true);
        page.reset();
    }

    void show (float mode, float modulationView)
    {
        // The view inside the modulation page is chosen before the mode that brings that page up.
        // The pair (1, 3) leads to the mediants.
        processor().getParameterManager().setValueFloat ("create_mod_mode", modulationView, true);
        processor().getParameterManager().setValueFloat ("create_mode", mode, true);
        Tonvia::Test::drainPostedMessages();
    }

    std::set<ClipPtr> selected() { return selection.getItems(); }

    std::unique_ptr<CreateComponent> page;
};

TEST (PageLassoTest, OverTheMediantsTheCreateBandSelectsOnlyLastPlayedChords)
{
    CreatePage fixture;
    fixture.show (1.0f, 3.0f);
    auto& mediants = fixture.page->getModulation()->getMediants();
    ASSERT_TRUE (mediants.isVisible());

    // Two chords selected in the chain: the next row fills and both are collected.
    const auto& firstRow = mediants.getMediantRow (0).getTrackComponent().getClipComponents();
    // Selecting cell 2 of the first row fills the second row, which the next selection needs.
    // Clearing in between keeps one clip selected at a time, and the two picks end up as the two
    // last-played chords.
    fixture.selection.addItem (firstRow.at (2)->getSequencerClip(), true);
    fixture.selection.clearSelection();
    fixture.selection.addItem (mediants.getMediantRow (1).getTrackComponent().getClipComponents().at (1)->getSequencerClip(), true);
    auto& lastPlayed = mediants.getLastPlayedRow().getTrackComponent();
    ASSERT_EQ (lastPlayed.getNumClips(), 2);

    // From above the first row to below the last-played one, over every row.
    const auto from = fixture.page->getLocalPoint (&mediants, juce::Point<float> (350.0f, 30.0f));
    const auto to = fixture.page->getLocalPoint (&mediants, juce::Point<float> (900.0f, 440.0f));
    Band band { *fixture.page, *fixture.page, from };
    band.press();
    band.dragTo (to);
    Tonvia::Test::drainPostedMessages();

    // The band also crossed the chain rows, so an exact match shows that their chords were left
    // out.
    EXPECT_EQ (fixture.selected(), clipsOf (lastPlayed, { 0, 1 }));
}

TEST (PageLassoTest, ACreateBandAwayFromEveryRowSelectsTheScaleChords)
{
    CreatePage fixture;
    fixture.show (4.0f, 0.0f);
    auto& scaleLane = fixture.page->getScaleChordRow()->getTrackComponent();
    ASSERT_GE (scaleLane.getNumClips(), 2);

    const auto from = fixture.page->getLocalPoint (&scaleLane, centreOf (scaleLane, 0));
    const auto to = fixture.page->getLocalPoint (&scaleLane, centreOf (scaleLane, 1));
    Band band { *fixture.page, *fixture.page, from };
    band.press();
    band.dragTo (to);
    Tonvia::Test::drainPostedMessages();

    EXPECT_EQ (fixture.selected(), clipsOf (scaleLane, { 0, 1 }));
}

TEST (PageLassoTest, PressesOnControlsAndClipViewsStartNoCreateBand)
{
    CreatePage fixture;
    fixture.show (4.0f, 0.0f);

    std::vector<juce::Component*> controls;
    // A std::function, because the lambda has to call itself by name. It descends into matched
    // controls as well, so a button inside a slider is collected too.
    std::function<void (juce::Component&)> collect = [&] (juce::Component& parent) {
        for (auto* child : parent.getChildren())
        {
            if (dynamic_cast<juce::Slider*> (child) != nullptr || dynamic_cast<juce::Button*> (child) != nullptr
                || dynamic_cast<juce::TextEditor*> (child) != nullptr || dynamic_cast<Components::ClipComponent*> (child) != nullptr)
                controls.push_back (child);
            collect (*child);
        }
    };
    collect (*fixture.page);
    ASSERT_FALSE (controls.empty());

    for (auto* control : controls)
    {
        // No release follows, so a band started by one control would stay active and show up as a
        // failure for the ones after it.
        fixture.page->mouseDown (mouseEventAt (*control, { 2.0f, 2.0f }));
        EXPECT_FALSE (fixture.page->getPageLasso().isActive()) << control->getName() << " " << typeid (*control).name();
    }

    // The same call on an empty spot does start a band, so the checks above cannot pass merely
    // because presses have no effect.
    fixture.page->mouseDown (mouseEventAt (*fixture.page, { 5.0f, 500.0f }));
    EXPECT_TRUE (fixture.page->getPageLasso().isActive()) << "an empty part of the page";
}
} // namespace
} // namespace Tonvia::UI::Layout
