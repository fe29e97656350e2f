/*
 * Tests the Create page, which holds five sub-pages and shows the one chosen by the create_mode
 * parameter. Tests change parameters and then check what the page did in response: which sub-page
 * is visible, what is selected, where the content sits and whether the arrangements were rebuilt.
 * The page reacts between load and unload, and a later load picks up the current parameters. In
 * the order used here, modes 0 to 4 are circle of fifths, modulation, explore, colours and sketch.
 */
#include "UI/Layout/CreateComponent.h"
#include "UI/Layout/CircleFifthsComponent.h"
#include "UI/Layout/ColoursComponent.h"
#include "UI/Layout/ExploreComponent.h"
#include "UI/Layout/ModulationComponent.h"
#include "UI/Layout/SketchComponent.h"

#include "MusicTheory/Chord.h"
#include "MusicTheory/Note.h"
#include "MusicTheory/Scale.h"
#include "MusicTheory/ScalesData.h"
#include "Sequencer/Chord.h"

#include "Support/ComponentRender.h"
#include "Support/CreatePageFixture.h"

#include <thread>

namespace
{
using Tonvia::UI::Layout::CreateComponent;

class CreateComponentTest : public Tonvia::Test::CreatePageTest
{
protected:
    /** A loaded page at its size in the editor. */
    std::unique_ptr<CreateComponent> makePage()
    {
        // The page is given the address of the fixture's selection, so it must not outlive the
        // test. The tests keep it in a local variable, which is destroyed before the fixture.
        auto page = std::make_unique<CreateComponent> (processor(), &selection);
        page->setBounds (0, 0, 1290, 585);
        page->load();
        return page;
    }
};

TEST_F (CreateComponentTest, TheCircleOfFifthsModeLeavesExactlyOneMainTrackChordSelected)
{
    const auto chords = addThreeChords();
    // Starts in another mode, so that setting mode 0 later is a real change that the page has to
    // act on.
    parameters().setValueFloat ("create_mode", 4.0f, true);
    const auto page = makePage();

    for (const auto& chord : chords)
        selection.addItem (chord, true);
    parameters().setValueFloat ("create_mode", 0.0f, true);
    ASSERT_EQ (selection.getItems().size(), 1u);
    // Three chords were selected and one must remain. Which one is left open, so the check only
    // asks that it is one of the three.
    EXPECT_NE (std::find (chords.begin(), chords.end(), *selection.getItems().begin()), chords.end());

    // Leaves the mode and empties the selection, so that entering again has no chord to keep and
    // must fall back to the first.
    parameters().setValueFloat ("create_mode", 4.0f, true);
    selection.clearSelection();
    parameters().setValueFloat ("create_mode", 0.0f, true);
    ASSERT_EQ (selection.getItems().size(), 1u);
    EXPECT_EQ (*selection.getItems().begin(), chords.front()) << "the Main Track's first chord";
}

TEST_F (CreateComponentTest, TheExploreModeSelectsAnExploreChord)
{
    addThreeChords();
    const auto page = makePage();
    parameters().setValueFloat ("create_mode", 2.0f, true);

    const auto explore = manager().getExploreArrangement().lock();
    ASSERT_NE (explore, nullptr);
    ASSERT_EQ (selection.getItems().size(), 1u);
    // Compares addresses, so the selected chord must belong to the explore arrangement itself and
    // not to one with equal content.
    EXPECT_EQ (&(*selection.getItems().begin())->getArrangement(), explore.get());
}

TEST_F (CreateComponentTest, OnlyTheChosenSubPageShowsAndACollapsedPanelMovesTheContentDown)
{
    const auto page = makePage();

    for (int mode = 0; mode < 5; ++mode)
    {
        parameters().setValueFloat ("create_mode", static_cast<float> (mode), true);
        // Looks at all five sub-pages for each mode, so one that stays visible after the switch is
        // caught as well as one that fails to appear.
        for (int other = 0; other < 5; ++other)
            EXPECT_EQ (page->getSubPage (other)->isVisible(), other == mode) << "mode " << mode << ", page " << other;
        // The sub-page reaches the page's bottom right corner: 96 + 1194 = 1290 and 76 + 509 =
        // 585.
        EXPECT_EQ (page->getSubPage (mode)->getBounds(), juce::Rectangle (96, 76, 1194, 509));
    }

    auto& circle = page->getCircleFifths()->getCircle();
    auto& colourCombo = page->getColours()->getCombo (0);
    auto& progressionCircle = page->getModulation()->getProgression().getCircle();
    // Reads the positions anew at each call. The loop above ends in mode 4, so these three
    // controls sit on hidden sub-pages, which must follow the offset too.
    const auto tops = [&] { return std::vector { circle.getY(), colourCombo.getY(), progressionCircle.getY() }; };

    const auto expanded = tops();
    parameters().setValueFloat ("key_fret_mode", 0.0f, true);
    EXPECT_EQ (page->getOffset(), 52);
    EXPECT_EQ (tops(), (std::vector { expanded[0] + 52, expanded[1] + 52, expanded[2] + 52 }));
    // Returning to the exact starting positions shows that the offset is set afresh and does not
    // add up over several changes.
    parameters().setValueFloat ("key_fret_mode", 2.0f, true);
    EXPECT_EQ (tops(), expanded);
}

TEST_F (CreateComponentTest, EveryNoticeOfItsParametersRegeneratesTheCreateArrangements)
{
    const auto page = makePage();
    const auto mediant = manager().getMediantArrangement (Manager::Mediant1).lock();
    ASSERT_NE (mediant, nullptr);
    // Gives an empty string if the row has no clip, chord or internal chord, so a missing link
    // shows up as a wrong root instead of a crash.
    const auto firstRoot = [&]
    {
        const auto clips = clipsOf (mediant);
        const auto chord = clips.empty() ? nullptr : clips.front()->getNoteSequence()->getChord();
        const auto internal = chord != nullptr ? chord->getInternalChord (true) : nullptr;
        return internal != nullptr ? internal->getRoot()->getName() : juce::String();
    };

    // Each case has a root of its own, so the chords left by one case can't satisfy the next.
    const std::pair<juce::String, std::pair<const char*, float>> cases[] { { "D", { "key_fret_mode", 2.0f } },
                                                                           { "E", { "create_mode", 3.0f } },
                                                                           { "F", { "main_tabs", 1.0f } } };

    for (const auto& [root, notice] : cases)
    {
        // While the page is hidden the manager puts the rebuild off; only a notice makes it run.
        parameters().setValueFloat ("main_tabs", 0.0f, true);
        const auto scale = Tonvia::MusicTheory::ScalesData::get().getScaleFromName (root + " Major scale");
        processor().getBrowse().setSelectedScale (scale->getScaleId());
        // Confirms that the rebuild is still waiting. Otherwise the final check could pass without
        // the notice having done anything.
        ASSERT_NE (firstRoot(), root) << "put off";

        // Brings the page back without a notice (last argument false), so that the parameter under
        // test is what triggers the rebuild. For main_tabs the change is itself the notice, so it
        // is left to the call below.
        if (juce::String (notice.first) != "main_tabs")
            parameters().setValueFloat ("main_tabs", 1.0f, false);
        parameters().setValueFloat (notice.first, notice.second, true);
        EXPECT_EQ (firstRoot(), root) << notice.first;
    }
}

TEST_F (CreateComponentTest, UnloadLetsGoOfEveryViewAndIgnoresLaterNotices)
{
    const auto page = makePage();
    page->unload();
    ASSERT_EQ (page->getNumChildComponents(), 1) << "only the page lasso, which lives as long as the page";
    EXPECT_EQ (page->getChildComponent (0), &page->getPageLasso().getBand());
    EXPECT_EQ (page->getCircleFifths(), nullptr);

    // Sends the change from another thread and waits for it to finish. Draining the queue then
    // runs whatever it posted while the page has no views, which must do no harm.
    std::thread ([] { parameters().setValueFloat ("create_mode", 3.0f, true); }).join();
    Tonvia::Test::drainPostedMessages();

    // Mode 3 was set while the page was unloaded, so showing the colours sub-page proves that load
    // reads the current value and does not depend on a notice.
    page->load();
    EXPECT_TRUE (page->getColours()->isVisible());
}
} // namespace

namespace
{
TEST_F (CreateComponentTest, RendersEachSubPageAtItsDesignSize)
{
    const auto chords = addThreeChords();
    const auto& scales = Tonvia::MusicTheory::ScalesData::get();
    // Scales are chosen before the page is built, so its rows and circles are drawn from known
    // keys.
    processor().getBrowse().setSelectedScale (scales.getScaleFromName ("C Major scale")->getScaleId());
    auto& create = processor().getCreateState();
    create.setSelectedScale (scales.getScaleFromName ("G Major scale")->getScaleId());
    create.setSelectedDestinationScale (scales.getScaleFromName ("E Major scale")->getScaleId());
    create.setSelectedCO5DestinationScale (scales.getScaleFromName ("E Major scale")->getScaleId());
    const auto page = makePage();
    page->getCircleFifths()->getSearchField().setText ("maj7", true);
    Tonvia::Test::drainPostedMessages();
    // Runs the pending search at once, so the search row has its results when the sub-page is
    // rendered.
    page->getCircleFifths()->timerCallback();

    const char* names[] { "create_circle_of_fifths", "create_modulation", "create_explore", "create_colours", "create_sketch" };

    for (int mode = 0; mode < 5; ++mode)
    {
        parameters().setValueFloat ("create_mode", static_cast<float> (mode), true);
        // Entering this mode leaves a selection of the page's own choosing, so it is replaced by a
        // fixed chord to give the same picture each time.
        if (mode == 0)
        {
            selection.clearSelection();
            selection.addItem (chords[2], true);
        }
        auto* view = page->getSubPage (mode);
        ASSERT_EQ (view->getBounds(), juce::Rectangle (96, 76, 1194, 509));
        const auto image = Tonvia::Test::renderComponent (*view, names[mode]);
        // The sketch sub-page is rendered like the others, but it is not required to have painted
        // anything.
        if (view != page->getSketch())
        {
            EXPECT_TRUE (Tonvia::Test::anyPainted (image, image.getBounds())) << names[mode];
        }
    }

    // The loop ends in mode 4, so the picture of the whole page shows the sketch sub-page.
    Tonvia::Test::renderComponent (*page, "create_page");
}
} // namespace
