/*
 * Drives the explore page through its genre and mood menus, scale display, plus button and ring
 * labels. Results are read back from the processor's create state, the explore arrangement and the
 * shared selection. The fixture sets the create mode and remembers the current chord set before a
 * test, then puts that set back afterwards. Most tests build a view, pick a set through a menu
 * handler or arrow, and compare the state's set id, the combo texts or the clips.
 */
#include "UI/Layout/ExploreComponent.h"

#include "Support/CreatePageFixture.h"
#include "Support/MouseEvents.h"

namespace
{
using Tonvia::Test::mouseEventAt;
using Tonvia::UI::Layout::ExploreComponent;

class ExploreComponentTest : public Tonvia::Test::CreatePageTest
{
protected:
    void SetUp() override
    {
        CreatePageTest::SetUp();
        parameters().setValueFloat ("create_mode", 2.0f, true);
        // Saved before a test can pick another set, so that TearDown has the original to put back.
        defaultSet = create().getExploreChordSetUuid();
    }

    void TearDown() override
    {
        // Restored while the base fixture is still up, because create() goes through its
        // processor.
        create().setExploreChordSetUuid (defaultSet);
        CreatePageTest::TearDown();
    }

    static Tonvia::State::Create& create() { return processor().getCreateState(); }
    static std::shared_ptr<Tonvia::Sequencer::Arrangement> explore() { return manager().getExploreArrangement().lock(); }

    std::unique_ptr<ExploreComponent> makeView()
    {
        // The view gets the address of the fixture's own selection, so whatever the page selects
        // can be read directly in the test.
        auto view = std::make_unique<ExploreComponent> (processor(), &selection);
        view->setBounds (0, 0, 1194, 509);
        return view;
    }

    juce::Uuid defaultSet;
};

TEST_F (ExploreComponentTest, TheGenreArrowWrapsToTheFirstGenreAndLoadsItsBrightSet)
{
    const auto view = makeView();
    const auto& genres = view->getGenres();
    ASSERT_EQ (genres.size(), 17);
    for (const auto& genre : genres)
        EXPECT_EQ (view->getChordSetsByGenre().at (genre).size(), 3u) << genre;

    // From the last of 17 genres, index 16, a step forward would give 17, so the arrow has to wrap
    // to index 0.
    view->getGenreCombo().setText (genres[genres.size() - 1]);
    view->getGenreCombo().onNext();

    const auto& first = view->getChordSetsByGenre().at (genres[0]).front();
    EXPECT_EQ (view->getGenreCombo().getText(), genres[0]);
    EXPECT_EQ (first.mood, 0);
    EXPECT_EQ (create().getExploreChordSetUuid(), first.uuid);
    EXPECT_EQ (view->getMoodCombo().getText(), "Bright");
    ASSERT_EQ (selection.getItems().size(), 1u);
    EXPECT_EQ (*selection.getItems().begin(), clipsOf (explore()).front()) << "the new set's first chord";
}

TEST_F (ExploreComponentTest, TheMoodMenuPicksTheSetOfThatMoodOnlyOnceAGenreIsKnown)
{
    const auto view = makeView();
    // Menu results count from 1: result 4 is genres[3], and mood result 2 further down is mood 1.
    view->handleGenreMenuResult (4);
    const auto& sets = view->getChordSetsByGenre().at (view->getGenres()[3]);

    view->handleMoodMenuResult (2);
    const auto dark = std::find_if (sets.begin(), sets.end(), [] (const auto& set) { return set.mood == 1; });
    ASSERT_NE (dark, sets.end());
    EXPECT_EQ (create().getExploreChordSetUuid(), dark->uuid);
    EXPECT_EQ (view->getMoodCombo().getText(), "Dark");

    // A set the library does not know leaves the page without a genre.
    const juce::Uuid unknown;
    // A default-constructed juce::Uuid is random rather than null, so it matches no set in the
    // library.
    create().setExploreChordSetUuid (unknown);
    // A second view is built after the id has changed, so that it starts out from the unknown set.
    const auto lost = makeView();
    ASSERT_TRUE (lost->getCurrentChordSet().genre.isEmpty());
    // With no genre there is no list of sets to pick a mood from, so neither the menu nor the
    // arrow may touch the id.
    lost->handleMoodMenuResult (2);
    lost->getMoodCombo().onNext();
    EXPECT_EQ (create().getExploreChordSetUuid(), unknown);
}

TEST_F (ExploreComponentTest, AMoodTextOfNoSetIdlesBothArrows)
{
    const auto view = makeView();
    view->handleGenreMenuResult (1);
    const auto chosen = create().getExploreChordSetUuid();

    // Shows first that the arrow does step, so that an unchanged id later on means it idled.
    view->getMoodCombo().onNext();
    EXPECT_NE (create().getExploreChordSetUuid(), chosen) << "a known mood steps";

    const auto stepped = create().getExploreChordSetUuid();
    // No set has this mood, so there is no position to step from in either direction.
    view->getMoodCombo().setText ("Gloomy");
    view->getMoodCombo().onNext();
    view->getMoodCombo().onPrevious();
    EXPECT_EQ (create().getExploreChordSetUuid(), stepped);
}

TEST_F (ExploreComponentTest, ChoosingTheCurrentSetAgainReloadsItAndSelectsItsFirstChord)
{
    const auto view = makeView();
    view->handleGenreMenuResult (2);
    const auto before = clipsOf (explore());
    ASSERT_FALSE (before.empty());
    // Emptied so that the one item found at the end can only come from the second choice.
    selection.clearSelection();

    view->handleGenreMenuResult (2);
    const auto after = clipsOf (explore());
    EXPECT_NE (after.front(), before.front()) << "reloaded";
    ASSERT_EQ (selection.getItems().size(), 1u);
    EXPECT_EQ (*selection.getItems().begin(), after.front());
}

TEST_F (ExploreComponentTest, ASelectedChordIsAnalysedOnceAPlayedOneEveryTime)
{
    const auto view = makeView();
    view->handleGenreMenuResult (1);
    // Choosing the genre has already selected the first chord, so the second one is used to make
    // the selection really change.
    const auto clip = clipsOf (explore())[1];
    auto& display = view->getScaleDisplay();

    selection.addItem (clip, true);
    const auto detected = display.getText();
    ASSERT_TRUE (detected.isNotEmpty());

    // The marker is a probe: it stays if the chord is not analysed again and is overwritten if it
    // is.
    display.setText ("marked");
    selection.removeItem (clip, true);
    selection.addItem (clip, true);
    EXPECT_EQ (display.getText(), "marked") << "the same chord selected again";

    for (int play = 0; play < 2; ++play)
    {
        display.setText ("marked");
        // A playback report has to replace the marker each time, even though the chord is the one
        // analysed last.
        view->playbackStarted (explore()->getUid(), explore()->getMasterTrack()->getUid(), clip->getUid(), Tonvia::Playback::Source::None);
        EXPECT_EQ (display.getText(), detected) << "play " << play;
    }
}

TEST_F (ExploreComponentTest, PlusReleasesTheScaleLockBeforeItTransposes)
{
    const auto view = makeView();
    view->handleGenreMenuResult (1);
    // Looks the first chord up again on each call, so no clip is held across a press that may
    // replace it.
    const auto lowest = [] { return clipsOf (explore()).front()->getNoteSequence()->getModelNotes().front()->noteKey; };
    const auto catalogue = lowest();

    parameters().setValueFloat ("explore_scale_lock", 1.0f, true);
    // The first press only clears the lock and the second one moves the chord: a catalogue key of
    // 60 would read 60, then 61.
    ASSERT_TRUE (Tonvia::Test::clickButton (view->getPlusButton()));
    EXPECT_EQ (parameters().getValue ("explore_scale_lock"), 0.0f);
    EXPECT_EQ (lowest(), catalogue) << "back in its catalogue key";

    ASSERT_TRUE (Tonvia::Test::clickButton (view->getPlusButton()));
    EXPECT_EQ (lowest(), catalogue + 1);
}

TEST_F (ExploreComponentTest, TheSideLabelsShowOnlyOverTheRingsOwnArea)
{
    const auto view = makeView();
    auto* rings = view->getTrackView();
    ASSERT_NE (rings, nullptr);
    const auto shown = [&] { return view->getDarkSideLabel().isVisible() && view->getLightSideLabel().isVisible(); };

    // The handler is called on the view for all of these; the component named in the event decides
    // whether the labels react.
    view->mouseEnter (mouseEventAt (rings->getTrackComponent(), { 5.0f, 5.0f }));
    view->mouseEnter (mouseEventAt (*view, { 5.0f, 5.0f }));
    EXPECT_FALSE (shown()) << "the lane and the page itself";
    view->mouseEnter (mouseEventAt (*rings, { 5.0f, 5.0f }));
    EXPECT_TRUE (shown());
    view->mouseExit (mouseEventAt (rings->getTrackComponent(), { 5.0f, 5.0f }));
    EXPECT_TRUE (shown());
    view->mouseExit (mouseEventAt (*rings, { 5.0f, 5.0f }));
    // Spelled out with "or" because shown() is already false when just one label is hidden, and
    // here both have to be.
    EXPECT_FALSE (view->getDarkSideLabel().isVisible() || view->getLightSideLabel().isVisible());
}

TEST_F (ExploreComponentTest, OpeningThePageKeepsTheEditorsSelection)
{
    const auto chords = addThreeChords();
    // Selected before the view exists: building the page must not put the explore set's first
    // chord in its place, as choosing a set does.
    selection.addItem (chords[1], true);
    const auto view = makeView();
    ASSERT_EQ (selection.getItems().size(), 1u);
    EXPECT_EQ (*selection.getItems().begin(), chords[1]);
}
} // namespace
