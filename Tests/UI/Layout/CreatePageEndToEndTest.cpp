#include "Plugin/PluginEditor.h"
#include "UI/Components/LeftMenuComponent.h"
#include "UI/Components/ThreeWayToggle.h"
#include "UI/Layout/CircleFifthsComponent.h"
#include "UI/Layout/ColoursComponent.h"
#include "UI/Layout/CreateComponent.h"
#include "UI/Layout/ExploreComponent.h"
#include "UI/Layout/MainEditorComponent.h"
#include "UI/Layout/ModulationComponent.h"
#include "UI/Layout/SketchComponent.h"

#include "KeyState/KeyboardStateManager.h"
#include "MusicTheory/Chord.h"
#include "MusicTheory/Scale.h"
#include "MusicTheory/ScalesData.h"
#include "Sequencer/Chord.h"
#include "State/CreateArrangementManager.h"
#include "Sequencer/Transforms/Modifiers/Octaves.h"

#include "Support/ComponentRender.h"
#include "Support/MouseEvents.h"
#include "Support/OpenEditor.h"
#include "Support/ProcessorFixture.h"

#include <gtest/gtest.h>

namespace
{
using Tonvia::KeyStateBitSet;
using Tonvia::Test::clickButton;
using Tonvia::Test::mouseEventAt;
using Manager = Tonvia::State::CreateArrangementManager;
using ClipPtr = std::shared_ptr<Tonvia::Sequencer::Clip>;

template <typename Child>
Child* findChild (juce::Component& parent)
{
    for (auto* child : parent.getChildren())
        if (auto* found = dynamic_cast<Child*> (child))
            return found;
    return nullptr;
}

std::vector<int> notesOf (const ClipPtr& clip)
{
    auto notes = clip->getNoteSequence()->getTransformedChord()->getInternalChord (true)->getMidiNotes();
    std::sort (notes.begin(), notes.end());
    return notes;
}

std::vector<ClipPtr> clipsOf (const std::weak_ptr<Tonvia::Sequencer::Arrangement>& row)
{
    std::vector<ClipPtr> clips;
    if (const auto arrangement = row.lock())
        for (const auto uid : arrangement->getMasterTrack()->getClips())
            clips.push_back (arrangement->getClip (uid));
    return clips;
}

// A musician on the Create page in the editor on screen: each sub-page from the left menu, a Main
// Track chord edited and auditioned on the Circle of Fifths, a Colours row stepped, an Explore
// genre chosen and a modulation destination picked.
TEST (CreatePageEndToEnd, AMusicianWalksThroughTheCreatePage)
{
    Tonvia::Test::ProcessorFixture fixture;
    auto& processor = *fixture.processor;
    auto& parameters = processor.getParameterManager();
    auto& undo = processor.getUndoManager();
    const auto& scales = Tonvia::MusicTheory::ScalesData::get();
    processor.getBrowse().setSelectedScale (scales.getScaleFromName ("C Major scale")->getScaleId());
    const std::vector<ClipPtr> chords { fixture.addChord ({ 60, 64, 67 }, 0.0, 3840.0), fixture.addChord ({ 62, 65, 69 }, 3840.0, 3840.0),
                                        fixture.addChord ({ 55, 59, 62, 65 }, 7680.0, 3840.0) };
    auto& manager = *processor.getCreateArrangementManager();

    Tonvia::Test::OpenEditor editor (processor);
    ASSERT_NE (editor.get(), nullptr);
    editor->addToDesktop (0);
    editor->setVisible (true);
    EXPECT_EQ (editor->getBounds().getWidth(), 1292);
    EXPECT_EQ (editor->getBounds().getHeight(), 855);
    auto& main = editor->getMainComponent();
    auto& selection = main.getClipSelection();

    // The Create tab.
    auto* tabs = findChild<Tonvia::UI::Components::ThreeWayToggle> (main);
    ASSERT_NE (tabs, nullptr);
    const auto createTab = Tonvia::UI::Components::ThreeWayToggle::getSegmentBounds (tabs->getLocalBounds())[1].getCentre();
    tabs->mouseDown (mouseEventAt (*tabs, createTab));
    ASSERT_EQ (parameters.getValue ("main_tabs"), 1.0f);
    auto* page = main.getCreate();
    ASSERT_NE (page, nullptr);
    EXPECT_TRUE (page->isShowing());

    // Each entry of the left menu shows its sub-page alone.
    auto& menu = *page->getLeftMenu();
    const auto choose = [&] (int mode)
    {
        menu.mouseUp (mouseEventAt (menu, menu.getEntryBounds()[static_cast<size_t> (mode)].getCentre().toFloat()));
        EXPECT_EQ (parameters.getValue ("create_mode"), static_cast<float> (mode));
        for (int other = 0; other < 5; ++other)
            EXPECT_EQ (page->getSubPage (other)->isShowing(), other == mode) << "mode " << mode << ", page " << other;
    };
    EXPECT_EQ (selection.getItems(), std::set<ClipPtr> { chords[0] }) << "the page opens on the first Main Track chord";
    for (const auto mode : { 1, 2, 3, 4 })
        choose (mode);

    // The Explore page selected one of its chords; the selection emptied, the Circle of Fifths
    // takes the first Main Track chord again.
    selection.clearSelection();
    choose (0);

    // Circle of Fifths: the first Main Track chord is the edited one.
    auto& circleView = *page->getCircleFifths();
    ASSERT_EQ (selection.getItems().size(), 1u);
    ASSERT_EQ (*selection.getItems().begin(), chords[0]);
    const auto before = notesOf (chords[0]);
    EXPECT_EQ (processor.getKeyboardState().getKeysForState (KeyStateBitSet::EditNote, true), before);

    ASSERT_NE (circleView.getOctavesStepper(), nullptr);
    const auto steps = undo.getUndoDescriptions().size();
    ASSERT_TRUE (clickButton (circleView.getOctavesStepper()->getRightArrow()));
    auto raised = before;
    for (auto& note : raised)
        note += 12;
    EXPECT_EQ (notesOf (chords[0]), raised);
    EXPECT_EQ (undo.getUndoDescriptions().size(), steps + 1) << "one undo step";
    EXPECT_EQ (processor.getKeyboardState().getKeysForState (KeyStateBitSet::EditNote, true), raised) << "the keyboard follows";
    undo.undo();
    EXPECT_EQ (notesOf (chords[0]), before);
    EXPECT_EQ (circleView.getOctavesStepper()->getValue(), 0.0) << "the stepper follows the undo";

    // The inner A key: the circle scale, its row and the audition.
    auto& circle = circleView.getCircle();
    circle.mouseDown (mouseEventAt (circle.getMinorButton (9), { 18.0f, 18.0f }));
    EXPECT_EQ (processor.getCreateState().getScale()->getScaleId(), scales.getScaleFromName ("A Minor scale")->getScaleId());
    const auto circleChords = clipsOf (manager.getCircleOfFifthsArrangement (Manager::CircleOfFifths));
    ASSERT_FALSE (circleChords.empty());
    EXPECT_EQ (circleChords.front()->getNoteSequence()->getChordName (false), "A min");
    const auto preview = processor.getC05PreviewArrangement();
    ASSERT_EQ (preview->getMasterTrack()->getClips().size(), 1u) << "the audition is queued";
    circle.mouseUp (mouseEventAt (circle.getMinorButton (9), { 18.0f, 18.0f }));

    // A chord search.
    circleView.getSearchField().setText ("maj7", true);
    Tonvia::Test::drainPostedMessages();
    ASSERT_TRUE (circleView.isSearchPending());
    circleView.timerCallback();
    EXPECT_FALSE (clipsOf (manager.getCircleOfFifthsArrangement (Manager::SearchChords)).empty());

    // With sound on, a stepped chord of the circle row is heard at once; a Main Track chord is not.
    auto& live = processor.getLivePlaybackEngine();
    const auto playing = [&]
    {
        fixture.runBlock();
        live.timerCallback();
        return live.getCurrentlyPlayingClip().clipUid;
    };
    parameters.setValueFloat ("co5_sound", 1.0f, true);
    selection.clearSelection();
    selection.addItem (circleChords[1], true);
    ASSERT_NE (circleView.getOctavesStepper(), nullptr);
    EXPECT_FALSE (circleView.getOctavesStepper()->isEnabled()) << "a circle chord is not edited here";
    const auto octaves = [] (const ClipPtr& clip)
    { return clip->getNoteSequence()->getTransformOfType (typeid (Tonvia::Sequencer::Transforms::Modifiers::Octaves), false).lock(); };
    octaves (circleChords[1])->properties.set ("octave", 1, Tonvia::Test::ProcessorFixture::userEdit);
    EXPECT_EQ (playing(), circleChords[1]->getUid());
    live.stopClip (preview->getUid(), 0);
    selection.clearSelection();
    selection.addItem (chords[1], true);
    ASSERT_TRUE (clickButton (circleView.getOctavesStepper()->getRightArrow()));
    EXPECT_NE (playing(), chords[1]->getUid());
    Tonvia::Test::renderComponent (circleView, "journey_circle_of_fifths");

    // Colours: the first row's right arrow steps its colour setting and rewrites the row.
    choose (3);
    auto& coloursView = *page->getColours();
    const auto coloursRow = manager.getColorsArrangement (0);
    const auto rowBefore = clipsOf (coloursRow);
    const auto expected = processor.getCreateState().getColourSettings (0).next().getName();
    coloursView.getCombo (0).onNext();
    EXPECT_EQ (coloursView.getCombo (0).getText(), expected);
    EXPECT_NE (clipsOf (coloursRow).front(), rowBefore.front()) << "regenerated";
    Tonvia::Test::renderComponent (coloursView, "journey_colours");

    // Explore: the Genre right arrow loads the next genre and selects its first chord.
    choose (2);
    auto& exploreView = *page->getExplore();
    const auto& genres = exploreView.getGenres();
    const auto next = genres[(genres.indexOf (exploreView.getGenreCombo().getText()) + 1) % genres.size()];
    exploreView.getGenreCombo().onNext();
    EXPECT_EQ (exploreView.getGenreCombo().getText(), next);
    EXPECT_EQ (processor.getCreateState().getExploreChordSetUuid(), exploreView.getChordSetsByGenre().at (next).front().uuid);
    ASSERT_EQ (selection.getItems().size(), 1u);
    EXPECT_EQ (*selection.getItems().begin(), clipsOf (manager.getExploreArrangement()).front());
    Tonvia::Test::renderComponent (exploreView, "journey_explore");

    // Progression: the outer E key is the destination.
    choose (1);
    parameters.setValueFloat ("create_mod_mode", 0.0f, true);
    auto& progression = page->getModulation()->getProgression();
    EXPECT_TRUE (progression.isShowing());
    auto& destinationCircle = progression.getCircle();
    destinationCircle.mouseDown (mouseEventAt (destinationCircle.getMajorButton (4), { 18.0f, 18.0f }));
    destinationCircle.mouseUp (mouseEventAt (destinationCircle.getMajorButton (4), { 18.0f, 18.0f }));
    EXPECT_EQ (processor.getCreateState().getDestinationScale()->getScaleId(), scales.getScaleFromName ("E Major scale")->getScaleId());
    EXPECT_EQ (progression.getDestinationCombo().getLabel().getText(), "E Major scale");
    EXPECT_FALSE (clipsOf (manager.getProgressionArrangement (Manager::ProgressionModulationPathway)).empty());
    EXPECT_EQ (progression.getPathwayPager().getText(), "1 / " + juce::String (processor.getCreateState().getNumModPathwayPages()));
    EXPECT_GT (processor.getCreateState().getNumModPathwayPages(), 0);
    Tonvia::Test::renderComponent (*page->getModulation(), "journey_modulation");

    choose (4);
    Tonvia::Test::renderComponent (*page->getSketch(), "journey_sketch");
    Tonvia::Test::renderComponent (*editor.get(), "journey_editor");
}
} // namespace
