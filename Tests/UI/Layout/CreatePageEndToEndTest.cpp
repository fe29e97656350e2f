#include "Analysis/Analyse.h"
#include "Plugin/PluginEditor.h"
#include "UI/Components/CircleOfFifths.h"
#include "UI/Components/CO5Button.h"
#include "UI/Components/LeftMenuComponent.h"
#include "UI/Components/ThreeWayToggle.h"
#include "UI/Layout/CircleFifthsComponent.h"
#include "UI/Layout/ColoursComponent.h"
#include "UI/Layout/CreateComponent.h"
#include "UI/Layout/ExploreComponent.h"
#include "UI/Layout/MainEditorComponent.h"
#include "UI/Layout/MainTrackComponent.h"
#include "UI/Layout/MediantsComponent.h"
#include "UI/Layout/ModulationComponent.h"
#include "UI/Layout/NeoRiemannianComponent.h"
#include "UI/Layout/BrowseComponent.h"
#include "UI/Layout/SketchComponent.h"
#include "UI/Style/Colours.h"
#include "UI/Base/ChordComponent.h"

#include "KeyState/KeyboardStateManager.h"
#include "MusicTheory/Chord.h"
#include "MusicTheory/Scale.h"
#include "MusicTheory/ScalesData.h"
#include "Sequencer/Chord.h"
#include "State/CreateArrangementManager.h"
#include "Sequencer/Transforms/Modifiers/Octaves.h"

#include "Support/ComponentRender.h"
#include "Support/CreatePageFixture.h"
#include "Support/MouseEvents.h"
#include "Support/OpenEditor.h"
#include "Support/MenuItems.h"
#include "Support/ProcessorFixture.h"
#include "Support/WindowMouse.h"

#include <gtest/gtest.h>

#include <optional>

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

std::vector<ClipPtr> clipsOf (const std::weak_ptr<Tonvia::Sequencer::Arrangement>& row)
{
    return Tonvia::Test::masterClipsOf (row.lock());
}

std::vector<juce::String> namesOf (const std::vector<ClipPtr>& clips)
{
    std::vector<juce::String> names;
    for (const auto& clip : clips)
        names.push_back (clip->getNoteSequence()->getChordName (false));
    return names;
}

// The clip views of a row, in its clips' order.
template <typename Row>
const std::vector<std::unique_ptr<Tonvia::UI::Components::ClipComponent>>& viewsOf (Row& row)
{
    return row.getTrackComponent().getClipComponents();
}

Tonvia::UI::Components::ClipComponent& viewOf (Tonvia::UI::Base::TrackViewComponent& row, const ClipPtr& clip)
{
    for (const auto& view : viewsOf (row))
        if (view->getSequencerClip() == clip)
            return *view;

    ADD_FAILURE() << "no view shows the clip";
    return *viewsOf (row).front();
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
    editor.showAtDesignSize();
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
    const auto before = Tonvia::Test::transformedNotesOf (chords[0]);
    EXPECT_EQ (processor.getKeyboardState().getKeysForState (KeyStateBitSet::EditNote, true), before);

    ASSERT_NE (circleView.getOctavesStepper(), nullptr);
    const auto steps = undo.getUndoDescriptions().size();
    ASSERT_TRUE (clickButton (circleView.getOctavesStepper()->getRightArrow()));
    auto raised = before;
    for (auto& note : raised)
        note += 12;
    EXPECT_EQ (Tonvia::Test::transformedNotesOf (chords[0]), raised);
    EXPECT_EQ (undo.getUndoDescriptions().size(), steps + 1) << "one undo step";
    EXPECT_EQ (processor.getKeyboardState().getKeysForState (KeyStateBitSet::EditNote, true), raised) << "the keyboard follows";
    undo.undo();
    EXPECT_EQ (Tonvia::Test::transformedNotesOf (chords[0]), before);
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

    // A chord search. The field reports its change on the message loop, after its listeners the
    // change callback: there the page has put the search off, whatever the clock did meanwhile.
    auto& searchField = circleView.getSearchField();
    std::optional<bool> searchPutOff;
    searchField.onTextChange = [&] { searchPutOff = circleView.isSearchPending(); };
    searchField.setText ("maj7", true);
    ASSERT_TRUE (Tonvia::Test::pumpMessagesUntil ([&] { return searchPutOff.has_value(); }));
    searchField.onTextChange = nullptr;
    ASSERT_TRUE (*searchPutOff);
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

// A musician builds a Sketch from the Browse page and walks the Modulation views, with the mouse
// through the editor window's peer: an eight-chord set lassoed and sent to the first Sketch row, a
// Main Track chord dragged in front of it and undone, an empty row filled from its suggestion
// icon, a Neo-Riemannian chain and a band over the Mediants.
TEST (CreatePageEndToEnd, ASetLassoedIntoASketchThenChainedThroughTheModulationViews)
{
    Tonvia::Test::ProcessorFixture fixture;
    auto& processor = *fixture.processor;
    auto& parameters = processor.getParameterManager();
    auto& undo = processor.getUndoManager();
    auto& manager = *processor.getCreateArrangementManager();
    const std::vector<ClipPtr> chords { fixture.addChord ({ 60, 64, 67 }, 0.0, 3840.0), fixture.addChord ({ 57, 60, 64 }, 3840.0, 3840.0),
                                        fixture.addChord ({ 53, 57, 60 }, 7680.0, 3840.0) };
    const auto sets = processor.getTonviaData().chordSets.getEntriesForCategory ("Genres", {});
    const auto eight = std::find_if (sets.begin(), sets.end(), [] (const auto& set) { return set->getChords (3).size() == 8; });
    ASSERT_NE (eight, sets.end());
    processor.getBrowseState().setChordSet ((*eight)->uuid);
    // The scale that fits the set best, as choosing the set on the open page selects it.
    Tonvia::MusicTheory::Analyse fit;
    fit.setChords ((*eight)->getChords (3));
    fit.run();
    processor.getBrowseState().setSelectedScale (fit.getResults()->front().getScale()->getScaleId());
    undo.clearUndoHistory();

    Tonvia::Test::OpenEditor editor (processor);
    ASSERT_NE (editor.get(), nullptr);
    editor.showAtDesignSize();
    Tonvia::Test::WindowMouse mouse (*editor.get());
    auto& main = editor->getMainComponent();
    auto& selection = main.getClipSelection();
    auto& mainRow = main.getMainTrack()->getView();
    const auto dragOnto = [&] (const ClipPtr& chord, juce::Component& target, juce::Point<float> at)
    {
        auto& tile = viewOf (mainRow, chord);
        const juce::Point<float> from { 20.0f, 20.0f };
        mouse.drag (tile, { from, from.translated (8.0f, 0.0f), from.translated (20.0f, 30.0f), tile.getLocalPoint (&target, at.translated (-4.0f, 0.0f)),
                            tile.getLocalPoint (&target, at) });
        ASSERT_TRUE (Tonvia::Test::pumpMessagesUntil ([&main] { return ! main.isDragAndDropActive(); }));
    };

    // Browse: a band from under the first chord of the set's row to the eighth selects the row.
    auto& browse = *main.getBrowse();
    ASSERT_TRUE (browse.isShowing());
    auto& setRow = *browse.getChordSetRow();
    const auto& tiles = viewsOf (setRow);
    ASSERT_EQ (tiles.size(), 8u);
    auto& lane = setRow.getTrackComponent();
    const auto shown = lane.getLocalArea (&setRow.getTrackViewPort(), setRow.getTrackViewPort().getLocalBounds());
    ASSERT_TRUE (shown.contains (tiles.back()->getBounds())) << "the whole set in view";
    const auto leftOfRow = juce::Point<int> (setRow.getX() - 6, setRow.getBottom() - 10).toFloat();
    ASSERT_NE (dynamic_cast<juce::ImageComponent*> (browse.getComponentAt (leftOfRow.roundToInt())), nullptr) << "the header's picture";
    mouse.drag (browse, { leftOfRow, leftOfRow.translated (60.0f, -10.0f), browse.getLocalPoint (&lane, tiles.back()->getBounds().getCentre().toFloat()) });
    std::vector<ClipPtr> setOrder;
    for (const auto& tile : tiles)
        setOrder.push_back (tile->getSequencerClip());
    EXPECT_EQ (selection.getItems(), std::set<ClipPtr> (setOrder.begin(), setOrder.end()));
    EXPECT_FALSE (browse.getPageLasso().getBand().isVisible()) << "the band ends with the release";
    Tonvia::Test::renderComponentOver (browse, Tonvia::UI::Stylesheet::Colours::EditorFill, "create journey 1 browse lassoed");

    // "Add To Sketch: Progression 1" from a tile's menu: the Sketch view, its first row the set.
    auto* tile = dynamic_cast<Tonvia::UI::Components::ChordComponent*> (tiles[3].get());
    ASSERT_NE (tile, nullptr);
    const auto items = Tonvia::Test::itemsOf (tile->buildPopUpMenu());
    const auto add = std::find_if (items.begin(), items.end(), [] (const auto& item) { return item.second == "Add To Sketch: Progression 1"; });
    ASSERT_NE (add, items.end());
    tile->handleMenu (add->first);
    Tonvia::Test::drainPostedMessages();
    auto* page = main.getCreate();
    ASSERT_NE (page, nullptr);
    auto& sketch = *page->getSketch();
    EXPECT_TRUE (sketch.isShowing());
    const auto setNames = namesOf (setOrder);
    const auto firstRow = [&] { return namesOf (clipsOf (manager.getSketchArrangement (0))); };
    ASSERT_EQ (firstRow(), setNames);

    // A Main Track chord dragged onto the first slot leads the row; the old eighth is gone.
    auto& sketchRow = *sketch.getRowView (0);
    const auto steps = undo.getUndoDescriptions().size();
    dragOnto (chords[0], sketchRow.getTrackComponent(), { 6.0f, 25.0f });
    auto pushed = setNames;
    pushed.insert (pushed.begin(), chords[0]->getNoteSequence()->getChordName (false));
    pushed.pop_back();
    EXPECT_EQ (firstRow(), pushed);
    EXPECT_EQ (undo.getUndoDescriptions().size(), steps + 1) << "the drop and its slot rules are one step";

    // Undo by key brings all eight back, redo repeats the drop.
    auto& peer = *editor->getPeer();
    EXPECT_TRUE (peer.handleKeyPress (juce::KeyPress ('z', juce::ModifierKeys::commandModifier, 0)));
    EXPECT_EQ (firstRow(), setNames);
    EXPECT_TRUE (peer.handleKeyPress (juce::KeyPress ('z', juce::ModifierKeys::commandModifier | juce::ModifierKeys::shiftModifier, 0)));
    EXPECT_EQ (firstRow(), pushed);

    // The second row's suggestion icon fills it in one step.
    auto& emptyRow = *sketch.getRowView (1);
    ASSERT_TRUE (clipsOf (manager.getSketchArrangement (1)).empty());
    const auto before = undo.getUndoDescriptions().size();
    mouse.click (emptyRow, emptyRow.getSuggestionArea().getCentre());
    const auto suggested = clipsOf (manager.getSketchArrangement (1));
    EXPECT_FALSE (suggested.empty());
    EXPECT_LE (suggested.size(), 8u);
    EXPECT_EQ (undo.getUndoDescriptions().size(), before + 1);
    EXPECT_EQ (undo.getUndoDescription(), "SketchTrackViewComponent::fillWithSuggestions");
    Tonvia::Test::renderComponent (sketch, "create journey 2 sketch");

    // Neo-Riemannian: the A minor dropped on the first row's drop zone (its first cell), then select on click chains rows 2 and 3
    // through the third cell.
    parameters.setValueFloat ("create_mod_mode", 4.0f, true);
    parameters.setValueFloat ("create_mode", 1.0f, true);
    Tonvia::Test::drainPostedMessages();
    auto& neoRiemannian = page->getModulation()->getNeoRiemannian();
    ASSERT_TRUE (neoRiemannian.isShowing());
    const auto neoRow = [&] (int row) { return clipsOf (manager.getNeoRiemannianArrangement (row)); };
    dragOnto (chords[1], neoRiemannian.getRow (0).getTrackComponent(), { 40.0f, 25.0f });
    ASSERT_EQ (neoRow (0).size(), 6u) << "the chord and its five transformations";
    EXPECT_EQ (neoRiemannian.getRelations (0),
               (juce::StringArray { "Parallel Major", "Leading Tone", "Relative Major", "Maj. Dominant", "Common Third" }));

    auto& selectToggle = neoRiemannian.getSelectToggle();
    mouse.click (selectToggle, selectToggle.getLocalBounds().getCentre().toFloat());
    EXPECT_EQ (parameters.getValue ("neo_riemannian_select_on_click"), 1.0f);
    for (const auto row : { 0, 1 })
    {
        auto& cell = *viewsOf (neoRiemannian.getRow (row)).at (2);
        mouse.click (cell, cell.getLocalBounds().getCentre().toFloat());
        const auto next = neoRow (row + 1);
        ASSERT_EQ (next.size(), 6u) << "row " << row + 2;
        EXPECT_EQ (namesOf (next).front(), namesOf (neoRow (row))[2]);
    }
    EXPECT_TRUE (neoRow (3).empty());
    Tonvia::Test::renderComponent (neoRiemannian, "create journey 3 neo riemannian");

    // Mediants: two chords of the chain chosen, then a band over every row selects only the
    // last-played chords.
    parameters.setValueFloat ("create_mod_mode", 3.0f, true);
    Tonvia::Test::drainPostedMessages();
    auto& mediants = page->getModulation()->getMediants();
    ASSERT_TRUE (mediants.isShowing());
    for (const auto& [row, cell] : { std::pair { 0, size_t { 2 } }, std::pair { 1, size_t { 1 } } })
    {
        auto& chord = *viewsOf (mediants.getMediantRow (row)).at (cell);
        mouse.click (chord, chord.getLocalBounds().getCentre().toFloat());
    }
    auto& lastPlayed = viewsOf (mediants.getLastPlayedRow());
    ASSERT_EQ (lastPlayed.size(), 2u);
    mouse.drag (mediants, { { 350.0f, 30.0f }, { 600.0f, 200.0f }, { 900.0f, 440.0f } });
    EXPECT_EQ (selection.getItems(), (std::set<ClipPtr> { lastPlayed[0]->getSequencerClip(), lastPlayed[1]->getSequencerClip() }));
    Tonvia::Test::renderComponent (mediants, "create journey 4 mediants");
    Tonvia::Test::renderComponent (*editor.get(), "create journey 5 editor");
}

// A key chosen on the Circle of Fifths, then "New Session": the circle shows no key, as its row holds no chord.
TEST (CreatePageEndToEnd, ANewSessionLeavesNoKeyOnTheCircle)
{
    Tonvia::Test::ProcessorFixture fixture;
    auto& processor = *fixture.processor;
    processor.getParameterManager().setValueFloat ("main_tabs", 1.0f, true);
    processor.getParameterManager().setValueFloat ("create_mode", 0.0f, true);
    auto& manager = *processor.getCreateArrangementManager();
    Tonvia::Test::OpenEditor editor (processor);
    ASSERT_NE (editor.get(), nullptr);
    editor.showAtDesignSize();
    Tonvia::Test::WindowMouse mouse { *editor.get() };
    const auto circle = [&editor]() -> Tonvia::UI::Components::CircleOfFifths& { return editor->getMainComponent().getCreate()->getCircleFifths()->getCircle(); };
    const auto toggledKeys = [&circle]
    {
        juce::StringArray keys;
        for (int pitchClass = 0; pitchClass < 12; ++pitchClass)
            for (auto* key : { &circle().getMajorButton (pitchClass), &circle().getMinorButton (pitchClass) })
                if (key->getToggleState())
                    keys.add (key->getButtonText());
        return keys;
    };

    ASSERT_TRUE (circle().isShowing());
    mouse.click (circle().getMinorButton (9), { 18.0f, 18.0f });
    ASSERT_EQ (toggledKeys(), juce::StringArray ("Am"));
    ASSERT_FALSE (clipsOf (manager.getCircleOfFifthsArrangement (Manager::CircleOfFifths)).empty());

    processor.resetToDefaultSettings();
    Tonvia::Test::drainPostedMessages();
    EXPECT_TRUE (clipsOf (processor.getCreateArrangementManager()->getCircleOfFifthsArrangement (Manager::CircleOfFifths)).empty());
    EXPECT_EQ (toggledKeys(), juce::StringArray()) << "no key stays lit over the empty row";
    Tonvia::Test::renderComponent (*editor->getMainComponent().getCreate(), "create after new session");
}
} // namespace
