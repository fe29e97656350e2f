/*
 * Opens the Browse page on a real processor and checks transposing, scale choice, the switch
 * between its two rows, the panel split, the scale search and unloading. One processor serves the
 * whole suite, while each test gets a new page, so Browse state and undo history carry over from
 * test to test. For that reason TearDown() resets the parameters, and tests that look at the
 * history compare it with a copy taken beforehand. Results are read from the chord-set arrangement
 * in the model as well as from the page.
 */
#include "UI/Layout/BrowseComponent.h"

#include "MusicTheory/Scale.h"
#include "MusicTheory/ScalesData.h"
#include "Plugin/PluginProcessor.h"
#include "Sequencer/Transforms/Modifiers/Semitones.h"
#include "UI/Layout/ChordSetComponent.h"
#include "UI/Layout/ChordSetList.h"
#include "UI/Layout/ScaleComponent.h"
#include "UI/Style/Colours.h"
#include "Utilities/Constants.h"

#include "Support/ComponentRender.h"
#include "Support/MouseEvents.h"
#include "Support/ProcessorFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
using Tonvia::Test::ProcessorFixture;
using Tonvia::UI::Layout::BrowseComponent;

class BrowsePageTest : public testing::Test
{
protected:
    // The processor is created once before the first test and released after the last, not per
    // test as the page is.
    static void SetUpTestSuite() { fixture = std::make_unique<ProcessorFixture>(); }
    static void TearDownTestSuite() { fixture.reset(); }

    void SetUp() override
    {
        // The page is built before the set is chosen, so it is already there to react to the
        // change and fill the chord-set row.
        SetUpPage();
        chooseSet (0);
    }

    void SetUpPage()
    {
        page = std::make_unique<BrowseComponent> (processor(), nullptr);
        page->setBounds (0, 0, 1290, 585);
        // The bounds are set before load() creates the child components, and JUCE calls resized()
        // only when the size changes. The explicit call afterwards makes sure the new children are
        // laid out.
        page->load();
        page->resized();
    }

    void TearDown() override
    {
        // The page goes first so that it cannot react to the parameters being put back, which
        // might change the shared Browse state for the next test.
        page.reset();

        for (const auto* id : { "chord_set_lock", "chord_set_semis", "key_fret_mode", "rec_mode_component", "section_A_track_type_chordset_or_analyse" })
            parameters().setValueFloat (id, 0.0f, true);
    }

    static Tonvia::Plugin::PluginAudioProcessor& processor() { return *fixture->processor; }
    static ParameterManager& parameters() { return processor().getParameterManager(); }
    static Tonvia::State::Browse& browse() { return processor().getBrowseState(); }

    /** Selects the i-th chord set of the "Genres" category in the Browse model. */
    static void chooseSet (size_t index)
    {
        // The index refers to the order of the category's entries. at() throws if there are too
        // few sets, so a missing set fails the test instead of reading past the end.
        const auto sets = processor().getTonviaData().chordSets.getEntriesForCategory ("Genres", {});
        browse().setChordSet (sets.at (index)->uuid);
    }

    /** The "semitones" of every chord clip of the chord-set row. */
    static std::vector<int> semitonesOfChordSetRow()
    {
        // Clips without a Semitones transform are skipped, and one whose property is not set
        // counts as 0. The result can therefore be shorter than the row, which is why tests check
        // its size or that it is not empty before comparing.
        const auto arrangement = processor().getChordSetArrangement();
        std::vector<int> values;

        for (const auto uid : arrangement->getMasterTrack()->getClips())
            if (const auto transform = arrangement->getClip (uid)->getNoteSequence()->getTransformOfType (
                                           typeid (Tonvia::Sequencer::Transforms::Modifiers::Semitones), false)
                                           .lock())
                values.push_back (transform->properties.getOrDefault ("semitones", 0));

        return values;
    }

    /** The sounding notes of every chord clip of the chord-set row, after its transforms. */
    static std::vector<std::vector<unsigned char>> notesOfChordSetRow()
    {
        // These are the notes after the transforms, so they show what a transposition does, where
        // semitonesOfChordSetRow() shows only the number stored for it. Clips without a chord are
        // left out.
        const auto arrangement = processor().getChordSetArrangement();
        std::vector<std::vector<unsigned char>> notes;

        for (const auto uid : arrangement->getMasterTrack()->getClips())
            if (const auto chord = arrangement->getClip (uid)->getNoteSequence()->getTransformedChord())
                notes.push_back (chord->getMidiNotes());

        return notes;
    }

    static std::unique_ptr<ProcessorFixture> fixture;
    std::unique_ptr<BrowseComponent> page;
};

// A static member that is not inline needs this one definition outside the class. It stays null
// until SetUpTestSuite() runs.
std::unique_ptr<ProcessorFixture> BrowsePageTest::fixture;

TEST_F (BrowsePageTest, TransposingTheChordSetRowIsOneUndoStep)
{
    // A row of at least three chords, all at 0, is required first. With an empty row the
    // comparisons below would hold without anything having been transposed.
    const auto before = semitonesOfChordSetRow();
    ASSERT_GE (before.size(), 3u);
    ASSERT_EQ (before, std::vector<int> (before.size(), 0));

    // The synchronous notification runs the whole transposition before the call returns, so the
    // model can be read on the next line.
    page->getHeader()->getTransposeControl().setValue (3.0, juce::sendNotificationSync);

    EXPECT_EQ (semitonesOfChordSetRow(), std::vector<int> (before.size(), 3));
    EXPECT_EQ (page->getSemitoneOffset(), 3);
    auto& undo = processor().getUndoManager();
    EXPECT_EQ (undo.getUndoDescription(), "BrowseComponent::setSemitones");
    ASSERT_TRUE (undo.undo());
    EXPECT_EQ (semitonesOfChordSetRow(), before);
}

TEST_F (BrowsePageTest, OpeningThePageOnANewSetRecordsNothingAndItsFirstTransposeUndoesToItsNotes)
{
    auto& undo = processor().getUndoManager();
    // Joins all the undo descriptions into one string, so a single comparison shows whether any
    // step was added or removed.
    const auto steps = [&undo] { return undo.getUndoDescriptions().joinIntoString ("|").toStdString(); };
    // The lock keeps the scale, so that opening the page has nothing to change.
    parameters().setValueFloat ("chord_set_lock", 1.0f, true);
    // The set is changed while no page exists, so the next page meets it for the first time when
    // it opens. The history is copied after the choice, so whatever choosing the set may record is
    // not blamed on the page.
    page.reset();
    chooseSet (2);
    const auto stepsBefore = steps();
    SetUpPage();
    EXPECT_EQ (steps(), stepsBefore);

    const auto before = notesOfChordSetRow();
    ASSERT_GE (before.size(), 3u);
    page->getHeader()->getTransposeControl().setValue (2.0, juce::sendNotificationSync);
    ASSERT_NE (notesOfChordSetRow(), before);
    ASSERT_TRUE (undo.undo());

    // Both the offset and the notes are checked: an offset of 0 alone would not prove that the
    // chords sound as they did when the page opened.
    EXPECT_EQ (semitonesOfChordSetRow(), std::vector<int> (before.size(), 0));
    EXPECT_EQ (notesOfChordSetRow(), before);
    // The history must match the copy from before the page was opened, so the transposition and
    // its undo leave no extra step behind.
    EXPECT_EQ (steps(), stepsBefore);
}

TEST_F (BrowsePageTest, TheChordSetLockKeepsTheScaleAndWithoutItTheBestScaleIsSelected)
{
    // This scale is selected by hand so that the lock has something to keep. Without the lock, the
    // second transposition replaces it with the first entry of the new analysis.
    const auto remote = Tonvia::MusicTheory::ScalesData::get().getScaleFromName ("B Locrian mode");
    browse().setSelectedScale (remote->getScaleId());

    parameters().setValueFloat ("chord_set_lock", 1.0f, true);
    page->setChordSetSemitones (5);
    EXPECT_EQ (browse().getScaleId(), remote->getScaleId());

    parameters().setValueFloat ("chord_set_lock", 0.0f, true);
    // A different offset from the 5 above is used, so that the call is a real change and the
    // analysis runs with the lock off.
    page->setChordSetSemitones (2);
    ASSERT_NE (browse().getAnalysis(), nullptr);
    EXPECT_EQ (browse().getScaleId(), browse().getAnalysis()->front().getScale()->getScaleId());
    // The list has to follow the model: the best scale is the first entry of the analysis, so row
    // 0 must be the selected one.
    EXPECT_EQ (page->getScalePanel()->getAnalysisList().getListBox().getSelectedRow(), 0);
}

TEST_F (BrowsePageTest, ANewChordSetBringsTheChordSetRowBackTransposedLikeThePreviousOne)
{
    ASSERT_NE (page->getAnalysedRow(), nullptr);
    // The offset of 4 is set while the chord-set row is showing. The two parameters then switch to
    // the analysed row, and the assertions confirm the switch, since otherwise the return to the
    // chord-set row would prove nothing.
    page->setChordSetSemitones (4);
    parameters().setValueFloat ("section_A_track_type_chordset_or_analyse", 1.0f, true);
    parameters().setValueFloat ("rec_mode_component", 1.0f, true);
    ASSERT_TRUE (page->getAnalysedRow()->isVisible());
    ASSERT_FALSE (page->getChordSetRow()->isVisible());

    // Only the set changes here. The page itself must show the chord-set row again, reset the
    // recording parameter to 0 and carry the offset of 4 over to the new set's clips.
    chooseSet (1);

    EXPECT_TRUE (page->getChordSetRow()->isVisible());
    EXPECT_FALSE (page->getAnalysedRow()->isVisible());
    EXPECT_EQ (parameters().getValue ("rec_mode_component"), 0.0f);
    EXPECT_EQ (page->getSemitoneOffset(), 4);
    const auto semitones = semitonesOfChordSetRow();
    ASSERT_FALSE (semitones.empty());
    EXPECT_EQ (semitones, std::vector<int> (semitones.size(), 4));
}

TEST_F (BrowsePageTest, TheKeyboardTakesRoomFromTheScalePanelAndTheGripRestoresTheSplit)
{
    auto& panel = *page->getScalePanel();
    auto& constrainer = panel.getBoundsConstrainer();
    EXPECT_EQ (constrainer.getMaximumHeight(), 617);

    parameters().setValueFloat ("key_fret_mode", 1.0f, true);
    // Showing the keyboard lowers the greatest panel height by 96, from 617 to 521. The
    // constrainer is updated in place, so the reference taken before the change sees the new
    // value.
    EXPECT_EQ (constrainer.getMaximumHeight(), 521);
    EXPECT_EQ (constrainer.getMinimumHeight(), 88);
    EXPECT_EQ (constrainer.getMaximumWidth(), 1290);
    EXPECT_EQ (panel.getY(), 294);

    // A drag of the grip moves the panel; the browser then ends where the panel begins.
    panel.setBounds (0, 200, 1290, 385);
    // The panel was moved by hand above, so this event only tells the page that the grip was
    // dragged. The page then reads the panel's new top and gives the browser 200 - 81 + 10 = 129.
    page->mouseDrag (Tonvia::Test::mouseEventAt (panel.getGrip(), { 20.0f, 5.0f }));
    EXPECT_EQ (page->getChordSetList()->availableHeight, 200 - 81 + 10);

    // The last argument makes this a double click. The panel returns to its default top of 294,
    // and the browser gets 294 - 81 + 10 = 223 without a further drag event.
    panel.mouseDoubleClick (Tonvia::Test::mouseEventAt (panel.getGrip(), { 20.0f, 5.0f }, {}, { 20.0f, 5.0f }, 2));
    EXPECT_EQ (panel.getY(), 294);
    EXPECT_EQ (page->getChordSetList()->availableHeight, 294 - 81 + 10);
}

TEST_F (BrowsePageTest, AllScalesSwapsTheListsAndItsSearchAppliesOnceAfterThePause)
{
    auto& list = *page->getChordSetList();
    auto& panel = *page->getScalePanel();
    // The menu is clicked by position: y 20 falls in its first entry, which is "All Scales".
    list.getCategoryMenu().mouseDown (Tonvia::Test::mouseEventAt (list.getCategoryMenu(), { 40.0f, 20.0f }));
    ASSERT_EQ (list.getCurrentCategory(), "All Scales");
    EXPECT_TRUE (panel.getAllScalesList().isVisible());
    EXPECT_FALSE (panel.getAnalysisList().isVisible());

    auto& allScales = panel.getAllScalesList();
    // The manager's refill for the set's analysis is due now that the list shows; later ones
    // come only with new filters or analyses.
    ASSERT_TRUE (Tonvia::Test::pumpMessagesUntil ([&allScales] { return ! allScales.getEntries().empty(); }));
    // Runs any refill that is still waiting before the counter is installed, so the updates
    // counted below come from the search alone.
    panel.getAllScalesManager().timerCallback();
    auto updates = 0;
    juce::StringArray filtersAtUpdate;
    const auto layOut = allScales.onListUpdated;
    // Wraps the existing callback instead of replacing it: the update is counted and its filter
    // text noted, then the original still runs and lays out the list.
    allScales.onListUpdated = [&updates, &filtersAtUpdate, &allScales, layOut]
    {
        ++updates;
        filtersAtUpdate.add (allScales.filterText);
        layOut();
    };

    auto& search = list.getAllScalesComponent().getSearchEditor();

    // The three texts are set without running the message loop between them, as in fast typing.
    // Each one has to restart the pause, so that only the last leads to an update.
    for (const auto* text : { "d", "do", "dor" })
        search.setText (text, true);

    ASSERT_TRUE (Tonvia::Test::pumpMessagesUntil ([&updates] { return updates > 0; }));
    EXPECT_EQ (updates, 1);
    // Only the last key's text is ever applied, however slow the machine.
    EXPECT_EQ (filtersAtUpdate, juce::StringArray { "dor" });
    // With the timer stopped no further update is pending, so the count of one is final and not
    // just what had arrived so far.
    EXPECT_FALSE (allScales.isTimerRunning());

    for (const auto& entry : allScales.getFilteredEntries())
        EXPECT_TRUE (entry.text.containsIgnoreCase ("dor")) << entry.text;

    // The entries are 44 high, so 3 * 44 + 20 = 152 falls in the fourth one. Leaving "All Scales"
    // brings the analysis list back.
    list.getCategoryMenu().mouseDown (Tonvia::Test::mouseEventAt (list.getCategoryMenu(), { 40.0f, 3 * 44.0f + 20.0f }));
    EXPECT_TRUE (panel.getAnalysisList().isVisible());
    EXPECT_FALSE (allScales.isVisible());
}

TEST_F (BrowsePageTest, UnloadLeavesOnlyThePageAndLoadBuildsItAgain)
{
    page->unload();
    // The count is asserted before child 0 is fetched, so the band of the lasso is shown to be the
    // only child left.
    ASSERT_EQ (page->getNumChildComponents(), 1) << "only the page lasso, which lives as long as the page";
    EXPECT_EQ (page->getChildComponent (0), &page->getPageLasso().getBand());
    EXPECT_EQ (page->getScalePanel(), nullptr);

    page->load();
    page->resized();
    EXPECT_NE (page->getChordSetList(), nullptr);
    EXPECT_EQ (page->getScalePanel()->getY(), 294);
    // Being visible again is not enough: the new header's control must also be connected to the
    // page, so it is moved once and the page's offset is read.
    page->getHeader()->getTransposeControl().setValue (1.0, juce::sendNotificationSync);
    EXPECT_EQ (page->getSemitoneOffset(), 1);
}

TEST_F (BrowsePageTest, RendersAtDesignSize)
{
    auto& list = *page->getChordSetList();
    list.getCategoryMenu().mouseDown (Tonvia::Test::mouseEventAt (list.getCategoryMenu(), { 40.0f, 3 * 44.0f + 20.0f }));
    // Clicks the first entry of the chosen category. The messages are drained afterwards, so that
    // posted updates are in place before the picture is taken.
    list.getEntries().mouseDown (Tonvia::Test::mouseEventAt (list.getEntries(), { 40.0f, 20.0f }));
    Tonvia::Test::drainPostedMessages();
    const auto image = Tonvia::Test::renderComponentOver (*page, Tonvia::UI::Stylesheet::Colours::EditorFill, "BrowsePage");
    namespace Colours = Tonvia::UI::Stylesheet::Colours;
    // Either colour will do, because the chords may lie inside or outside the selected scale. Only
    // the area of the chord-set row is searched.
    EXPECT_TRUE (Tonvia::Test::anyPixelNear (image, { 442, 8, 647, 60 }, Colours::ChordSetInScale)
                 || Tonvia::Test::anyPixelNear (image, { 442, 8, 647, 60 }, Colours::ChordSetOutScale))
        << "the chord-set row shows the set's chords";
}
} // namespace
