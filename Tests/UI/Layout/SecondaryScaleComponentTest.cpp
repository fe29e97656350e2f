/*
 * Drives the secondary scale view on a live processor and checks which notices reach the create
 * state, where the child components stand and when the destination rows are rebuilt. A test builds
 * a SecondaryView, acts through a button, a setter, a clip edit or a parameter, and reads the
 * result from the recorded notices, the state getters or component bounds. Rebuilds after a clip
 * edit or a write from another thread come as posted messages, so those tests look at the notices
 * both before and after draining the queue.
 */
#include "Support/ComponentRender.h"
#include "Support/CreateNotices.h"
#include "Support/CreateRowsFixture.h"
#include "Support/MouseEvents.h"
#include "Support/ProcessorFixture.h"
#include "UI/Layout/SecondaryScaleComponent.h"

#include <gtest/gtest.h>

#include <thread>

namespace Tonvia::UI::Layout
{
namespace
{
using Manager = State::CreateArrangementManager;

// The view on a processor whose destination is G major, shown as the Modulation page shows it.
struct SecondaryView : Tonvia::Test::CreateRowsFixture
{
    explicit SecondaryView (int offset = 0)
    {
        // Chosen before the view is built, so the view already finds G major when it is
        // constructed.
        create().setSelectedCO5DestinationScale (scaleId ("G Major scale"));
        view = std::make_unique<SecondaryScaleComponent> (processor(), &selection);
        view->setSize (1194, 509);
        view->setOffset (offset);
        // Visibility matters beyond drawing: a hidden view does not rebuild the destination rows
        // after a main track edit.
        view->setVisible (true);
    }

    State::Create& create() { return processor().getCreateState(); }

    std::unique_ptr<SecondaryScaleComponent> view;
    // Initialised before the constructor body runs, so it can also record notices from the setup.
    // Tests that count notices therefore reset them first.
    Tonvia::Test::CreateNotices notices { create() };
};

TEST (SecondaryScaleComponentTest, TheStepButtonsStopAtBothEndsAndSendTheEndAgain)
{
    struct Case
    {
        int start;
        bool next;
        int sent;
    };

    // The index runs from 0 to 6. At either end the button sends the same index again, and from 3
    // it moves one step to 2 or 4.
    for (const auto& [start, next, sent] : { Case { 0, false, 0 }, Case { 6, true, 6 }, Case { 3, false, 2 }, Case { 3, true, 4 } })
    {
        SecondaryView fixture;
        fixture.create().setSelectedSecScaleIndex (start);
        // The expectation compares the whole list, so anything recorded while the start index was
        // set must go first.
        fixture.notices.secScaleIndices.clear();

        auto& button = next ? fixture.view->getNextButton() : fixture.view->getPreviousButton();
        ASSERT_TRUE (Tonvia::Test::clickButton (button));

        // The manager refills the cells for the index it hears, also when it did not change.
        EXPECT_EQ (fixture.notices.secScaleIndices, std::vector<int> { sent }) << start << (next ? " next" : " previous");
        EXPECT_EQ (fixture.create().getSecScaleIndex(), sent);
    }
}

TEST (SecondaryScaleComponentTest, TheCellsStandAboveTheDestinationChordOfTheIndexAtEitherOffset)
{
    for (const auto offset : { 0, 52 })
    {
        SecondaryView fixture (offset);
        auto& view = *fixture.view;
        // Reads the bounds anew on each call, in a fixed order: both cells, the label, then the
        // previous and next buttons. The same positions are used as indices below.
        const auto atIndex = [&] {
            return std::vector { view.getPreDominantCell().getBounds(), view.getDominantCell().getBounds(), view.getCellLabel().getBounds(),
                                 view.getPreviousButton().getBounds(), view.getNextButton().getBounds() };
        };

        fixture.create().setSelectedSecScaleIndex (0);
        const auto first = atIndex();
        EXPECT_EQ (first[0], juce::Rectangle<int> (426, 227 + offset, 80, 52));
        EXPECT_EQ (first[1], juce::Rectangle<int> (426, 287 + offset, 80, 52));
        EXPECT_EQ (first[2], juce::Rectangle<int> (416, 200 + offset, 100, 29));
        EXPECT_EQ (first[3], juce::Rectangle<int> (382, 231 + offset, 44, 44));
        // The buttons touch the cells on both sides: 426 - 44 = 382 on the left and 426 + 80 = 506
        // on the right.
        EXPECT_EQ (first[4], juce::Rectangle<int> (506, 231 + offset, 44, 44));
        EXPECT_EQ (view.getDestinationRow().getBounds(), juce::Rectangle<int> (426, 348 + offset, 647, 60));

        fixture.create().setSelectedSecScaleIndex (3);
        const auto fourth = atIndex();
        // One index is 80 pixels wide, so index 3 moves all five children by 3 * 80 = 240 to the
        // right and leaves their height alone.
        for (size_t child = 0; child < first.size(); ++child)
            EXPECT_EQ (fourth[child], first[child].translated (240, 0)) << "child " << child << ", offset " << offset;

        // The fourth chord of the destination row lies under the cells.
        const auto& destinationLane = view.getDestinationRow().getTrackComponent();
        ASSERT_GE (destinationLane.getNumChildComponents(), 4);
        // The chord's bounds are relative to its lane and must be converted to the view's
        // coordinates before they can be compared with the cell.
        const auto fourthChord = view.getLocalArea (&destinationLane, destinationLane.getChildComponent (3)->getBounds());
        EXPECT_EQ (fourthChord.getX(), fourth[0].getX());

        Tonvia::Test::renderComponent (view, "secondary_scale_offset_" + juce::String (offset));
    }
}

TEST (SecondaryScaleComponentTest, AMainTrackGestureRebuildsTheDestinationRowsOnceAfterItAndOnlyWhileShown)
{
    SecondaryView fixture;
    auto& pager = fixture.view->getPathwayPager();
    const auto main = fixture.mainMaster();
    const auto clips = main->getClips();

    for (const auto shown : { true, false })
    {
        fixture.view->setVisible (shown);
        // Page 1 is selected so that the jump back to page 0 caused by a rebuild can be seen.
        fixture.create().setSelectedModPathwayPage (1);
        fixture.notices.destinations = 0;

        {
            // One gesture that moves every chord a bar on, as a dragged selection does.
            const Sequencer::UndoManager::ScopedTransaction gesture (fixture.undoManager(), "TrackComponent::clipDropped");
            // The last clip moves first, so each chord goes into room that the one behind it has
            // already left. The test in the loop head compares before it decrements, which lets
            // the unsigned index reach 0 and stop.
            for (auto index = clips.size(); index-- > 0;)
                main->setClipStart (clips[index], main->getClipStart (clips[index]) + fixture.bar, fixture.userEdit);
        }

        EXPECT_EQ (fixture.notices.destinations, 0) << "nothing is rebuilt inside the edit";
        Tonvia::Test::drainPostedMessages();

        EXPECT_EQ (fixture.notices.destinations, shown ? 1 : 0) << (shown ? "shown" : "hidden");
        EXPECT_EQ (fixture.create().getModPathwayPage(), shown ? 0 : 1);
        EXPECT_EQ (pager.getPage(), shown ? 1 : 2) << "the pager counts from 1";
    }
}

TEST (SecondaryScaleComponentTest, AVoicingChangeFromAnotherThreadIsAppliedByTheAsyncUpdate)
{
    SecondaryView fixture;
    const auto destinationRow = fixture.manager().getSecondaryScaleArrangement (Manager::SecondaryDestinationChords);
    // Fetches the row's clips on every call, since a rebuild may put other clips in their place.
    const auto notesOfFirstChord = [&] { return fixture.clipsOf (destinationRow).front()->getNoteSequence()->getNotes().size(); };
    ASSERT_EQ (notesOfFirstChord(), 3u);
    fixture.notices.destinations = 0;

    std::thread host ([&] { fixture.processor().getParameterManager().setValueFloat ("sec_scale_voicing", 2.0f, true); });
    host.join();
    // The thread has ended, so the value is written, yet nothing is rebuilt until this thread
    // handles its messages.
    EXPECT_EQ (fixture.notices.destinations, 0);

    Tonvia::Test::drainPostedMessages();
    EXPECT_EQ (fixture.notices.destinations, 1);
    EXPECT_EQ (notesOfFirstChord(), 5u) << "ninth chords";
}
} // namespace
} // namespace Tonvia::UI::Layout
