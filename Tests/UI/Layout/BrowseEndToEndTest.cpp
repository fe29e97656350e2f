/*
 * Drives the editor with synthetic mouse and key events and checks that the Browse model, the
 * arrangements, the undo history and the components agree afterwards. The usual path is a click in
 * the category menu, then one in the entries, which puts a chord set into the Browse state and its
 * chords into the tile row; from there tiles are played, dragged or sent on through their menu.
 * Some results arrive through timers or posted messages, so the tests pump the message loop before
 * reading them. GoogleTest builds a new fixture object for each test, so processor and editor are
 * not shared between tests.
 */
#include "MusicTheory/Scale.h"
#include "MusicTheory/ScalesData.h"
#include "Plugin/PluginEditor.h"
#include "Plugin/PopUpManager.h"
#include "Sequencer/Transforms/Modifiers/Semitones.h"
#include "State/CreateArrangementManager.h"
#include "UI/Base/ChordComponent.h"
#include "UI/Layout/ChordSetComponent.h"
#include "UI/Layout/ChordSetList.h"
#include "UI/Layout/CurrentScaleComponent.h"
#include "UI/Layout/MainEditorComponent.h"
#include "UI/Layout/MainPresetsPopUpComponent.h"
#include "UI/Layout/MainTrackComponent.h"
#include "UI/Layout/ScaleComponent.h"
#include "UI/Layout/SketchComponent.h"
#include "UI/Layout/CreateComponent.h"
#include "UI/Style/Colours.h"
#include "Utilities/Constants.h"

#include "Support/ComponentRender.h"
#include "Support/MenuItems.h"
#include "Support/OpenEditor.h"
#include "Support/PaintedText.h"
#include "Support/ProcessorFixture.h"
#include "Support/ShownAlert.h"
#include "Support/WindowMouse.h"

#include <gtest/gtest.h>

namespace
{
using Tonvia::UI::Components::ChordComponent;

// The plug-in's editor on the display, driven through its window's peer as the user's mouse
// and keys would drive it.
class BrowseEndToEndTest : public testing::Test
{
protected:
    // The window must be shown before its peer is asked for, since key presses are handed straight
    // to that peer. A fatal assertion here makes GoogleTest skip the test body, so the bodies use
    // the editor without checking it again.
    void SetUp() override
    {
        ASSERT_NE (editor.get(), nullptr);
        editor.show();
        ASSERT_NE (editor->getPeer(), nullptr);
    }

    // GoogleTest also calls this when an assertion has ended the body early. The window closes
    // while the processor member still exists.
    void TearDown() override { editor.close(); }

    // The uid of the clip the live engine reports as playing. A block is run first and the
    // engine's timer callback is then called by hand, so the answer does not depend on when the
    // timer would next fire.
    unsigned int playingClip()
    {
        fixture.runBlock();
        auto& live = processor.getLivePlaybackEngine();
        live.timerCallback();
        return live.getCurrentlyPlayingClip().clipUid;
    }

    // The tile at the given place in the row. An index past the last tile makes at() throw, which
    // fails the test. The check on the cast is not a fatal one because GoogleTest's fatal
    // assertions need a function returning void. The reference does not keep the tile alive, so
    // fetch it again once the row has been rebuilt.
    ChordComponent& tile (Tonvia::UI::Base::TrackViewComponent& row, size_t index)
    {
        auto* chord = dynamic_cast<ChordComponent*> (row.getTrackComponent().getClipComponents().at (index).get());
        EXPECT_NE (chord, nullptr);
        return *chord;
    }

    /** Replaces the text of a focused-on-click field by typing, as a user selecting all first. */
    void typeInto (juce::TextEditor& field, const juce::String& text)
    {
        // The click comes first because key presses go to the component that has the keyboard
        // focus.
        mouse.click (field, { 40.0f, 10.0f });
        // Selecting all makes the first typed character replace the old text; without it the new
        // text would be added to the previous search.
        editor->getPeer()->handleKeyPress (juce::KeyPress ('a', juce::ModifierKeys::commandModifier, 'a'));

        // A text field inserts the key press's text character, so the capital in "C major" arrives
        // as a capital with no shift modifier given.
        for (const auto key : text)
            editor->getPeer()->handleKeyPress (juce::KeyPress (static_cast<int> (key), {}, key));
    }

    /** The row view of the named scale in the list as it is shown now; null when it is not shown. */
    static juce::Component* rowOfScale (Tonvia::UI::Layout::BrowseComponent::ScaleComponent::ScaleList& list, const juce::String& name)
    {
        // An entry's place among the filtered entries is also its row number in the list box. The
        // list box returns null for a row that is scrolled out of view too, so search for a text
        // that leaves few rows before calling this.
        const auto& shown = list.getFilteredEntries();

        for (size_t row = 0; row < shown.size(); ++row)
            if (shown[row].text == name)
                return list.getListBox().getComponentForRowNumber (static_cast<int> (row));

        return nullptr;
    }

    // One value for each master-track clip that has a Semitones transform, in the track's order.
    // Clips without the transform are skipped rather than counted as 0, so comparing with a vector
    // of one value for each chord also fails, by its size, when a chord was left out.
    std::vector<int> semitonesOf (const Tonvia::Sequencer::Arrangement& arrangement)
    {
        std::vector<int> values;

        for (const auto uid : arrangement.getMasterTrack()->getClips())
            if (const auto transform = arrangement.getClip (uid)->getNoteSequence()->getTransformOfType (
                                           typeid (Tonvia::Sequencer::Transforms::Modifiers::Semitones), false)
                                           .lock())
                values.push_back (transform->properties.getOrDefault ("semitones", 0));

        return values;
    }

    // The chord names the chord-set row shows, in time order.
    std::vector<juce::String> chordSetRowNames()
    {
        // The arrangement is fetched on each call and the names are copied, so a list taken before
        // a restore can be compared with one taken after it.
        std::vector<juce::String> names;
        const auto arrangement = processor.getChordSetArrangement();

        for (const auto uid : arrangement->getMasterTrack()->getClips())
            names.push_back (arrangement->getClip (uid)->getNoteSequence()->getChordName (false));

        return names;
    }

    // The order of these members matters. Each is built from one above it: processor from fixture,
    // editor from processor, mouse from editor. They are destroyed in reverse, so mouse and editor
    // go before the processor they refer to.
    Tonvia::Test::ProcessorFixture fixture;
    Tonvia::Plugin::PluginAudioProcessor& processor = *fixture.processor;
    ParameterManager& parameters = processor.getParameterManager();
    Tonvia::Test::OpenEditor editor { processor };
    Tonvia::Test::WindowMouse mouse { *editor.get() };
};

// One long journey in which each step starts from what the step before it left: choose a set, play
// a tile, transpose, pick a scale, drag a tile to the Main Track, send another to a Sketch row,
// then undo both. Moving or removing a step changes what the later ones find.
TEST_F (BrowseEndToEndTest, AChordSetFromTheBrowserToTheMainTrackAndASketchAndBack)
{
    // The pointer offsets below are pixel positions in this layout, so a different editor size
    // ends the test here instead of letting clicks land on other controls.
    ASSERT_EQ (editor->getWidth(), 1292);
    ASSERT_EQ (editor->getHeight(), 855);
    auto& main = editor->getMainComponent();
    auto& page = *main.getBrowse();
    ASSERT_TRUE (page.isShowing());
    auto& list = *page.getChordSetList();
    auto& browse = processor.getBrowseState();
    auto& undoManager = processor.getUndoManager();

    // "Genres" and its first chord set: the row shows the set's chords.
    mouse.click (list.getCategoryMenu(), { 40.0f, 3 * 44.0f + 20.0f });
    // Rows are 44 pixels high, so y = 3 * 44 + 20 = 152 falls in the row with index 3, which spans
    // 132 to 176.
    ASSERT_EQ (list.getCurrentCategory(), "Genres");
    mouse.click (list.getEntries(), { 40.0f, 20.0f });
    const auto chosen = browse.getChordSet();
    ASSERT_NE (chosen, nullptr);
    EXPECT_EQ (chosen, list.getEntries().getEntries().front());
    EXPECT_EQ (parameters.getAPVTS()->state.getProperty (Tonvia::Plugin::Constants::CATEGORY_ID).toString(), "Genres");
    auto& row = *page.getChordSetRow();
    // One tile for each voicing. The check is fatal because tiles 0 and 1 are fetched by index
    // further down.
    ASSERT_EQ (row.getTrackComponent().getClipComponents().size(), chosen->voicings.size());
    EXPECT_EQ (page.getHeader()->getSelector().getText(), chosen->name);

    // A press on a tile plays it live until the release.
    auto& first = tile (row, 0);
    // The path has a single point, so this is a press without movement. The last argument leaves
    // the button down, and the clip is read before the separate release.
    mouse.drag (first, { { 30.0f, 25.0f } }, juce::ModifierKeys::leftButtonModifier, false);
    EXPECT_EQ (playingClip(), first.getClipUid());
    mouse.release (first, { 30.0f, 25.0f });
    // Runs what the release posted before the next step changes the chords.
    Tonvia::Test::drainPostedMessages();

    // Two semitones up in the header: every chord follows, and the best scale is selected.
    page.getHeader()->getTransposeControl().setValue (2.0, juce::sendNotificationSync);
    // With sendNotificationSync the control's callbacks run inside setValue, so the arrangement
    // can be read at once without pumping messages.
    const auto semitones = semitonesOf (*processor.getChordSetArrangement());
    // A set with four voicings must give { 2, 2, 2, 2 }.
    EXPECT_EQ (semitones, std::vector<int> (chosen->voicings.size(), 2));
    ASSERT_NE (browse.getAnalysis(), nullptr);
    // The first entry of the analysis counts as the best match, and the selected scale must be
    // that one.
    EXPECT_EQ (browse.getScaleId(), browse.getAnalysis()->front().getScale()->getScaleId());

    // "All Scales" and "dor" typed into its search: after the pause only "dor" names remain.
    mouse.click (list.getCategoryMenu(), { 40.0f, 20.0f });
    auto& panel = *page.getScalePanel();
    auto& allScales = panel.getAllScalesList();
    ASSERT_TRUE (allScales.isShowing());
    // The entries can arrive after the list is already showing, so the search waits until there is
    // something to filter.
    ASSERT_TRUE (Tonvia::Test::pumpMessagesUntil ([&allScales] { return ! allScales.getEntries().empty(); }));
    auto& search = list.getAllScalesComponent().getSearchEditor();
    mouse.click (search, { 40.0f, 10.0f });

    for (const auto key : { 'd', 'o', 'r' })
        editor->getPeer()->handleKeyPress (juce::KeyPress (key, {}, key));

    // Both conditions are needed: the typed text has reached the list, and the timer that delays
    // the filtering has stopped. Before that the filtered entries may still belong to the earlier
    // text.
    ASSERT_TRUE (Tonvia::Test::pumpMessagesUntil ([&allScales] { return allScales.filterText == "dor" && ! allScales.isTimerRunning(); }));
    ASSERT_FALSE (allScales.getFilteredEntries().empty());

    for (const auto& entry : allScales.getFilteredEntries())
        EXPECT_TRUE (entry.text.containsIgnoreCase ("dor")) << entry.text;

    // A click on a row selects its scale: the header names it, the scale-chord row holds its chords.
    auto* scaleRow = allScales.getListBox().getComponentForRowNumber (1);
    ASSERT_NE (scaleRow, nullptr);
    mouse.click (*scaleRow, { 300.0f, 22.0f });
    // List box rows and filtered entries share their numbering, so the click on row 1 is compared
    // with entry 1.
    const auto picked = allScales.getFilteredEntries()[1].scale;
    ASSERT_NE (browse.getScale(), nullptr);
    EXPECT_EQ (browse.getScale()->getName(), picked->getName());
    // The model holds the new scale as soon as the click returns, but the header's text may follow
    // later, so only the header is waited for.
    ASSERT_TRUE (Tonvia::Test::pumpMessagesUntil ([&panel, &picked] { return panel.getHeader().getSelector().getText() == picked->getName(); }));
    const auto scaleChords = processor.getScaleChordSetArrangement()->getMasterTrack();
    // One chord is built on each note, so a scale of seven notes gives seven clips.
    EXPECT_EQ (scaleChords->getNumClips(), picked->getNotes().size());

    // A tile dragged onto the Main Track strip: one more chord there, in one step.
    auto& mainMaster = *processor.getArrangement()->getMasterTrack();
    // Counting from what the track already holds keeps the check independent of its starting
    // content.
    const auto mainBefore = mainMaster.getNumClips();
    auto& strip = *main.getMainTrack();
    // The drop point, in the strip view's coordinates: half way down and 120 pixels from the left
    // edge. withX replaces only the x of the centre.
    const auto into = strip.getView().getLocalBounds().getCentre().toFloat().withX (120.0f);
    auto& dragged = tile (row, 0);
    // The path is given in the dragged tile's coordinates, so the target in the strip is converted
    // into them. The first points lead away from the tile to start the drag; the last but one lies
    // four pixels left of the target, so the pointer is already over the strip before the release.
    mouse.drag (dragged, { { 30.0f, 25.0f }, { 50.0f, 40.0f }, { 60.0f, 80.0f },
                     dragged.getLocalPoint (&strip.getView(), into.translated (-4.0f, 0.0f)), dragged.getLocalPoint (&strip.getView(), into) });
    ASSERT_TRUE (Tonvia::Test::pumpMessagesUntil ([&main] { return ! main.isDragAndDropActive(); }));
    EXPECT_EQ (mainMaster.getNumClips(), mainBefore + 1);
    // The description tells which step is on top of the undo history; the same text is looked for
    // again after the first undo.
    EXPECT_EQ (undoManager.getUndoDescription(), "TrackComponent::clipDropped");

    // The second tile to the first Sketch row through its menu.
    auto& second = tile (row, 1);
    mouse.click (second, { 30.0f, 25.0f });
    // The menu is built and its item handled directly, without being opened on screen. The item's
    // id is found by its text, so the test does not depend on how ids are numbered.
    const auto items = Tonvia::Test::itemsOf (second.buildPopUpMenu());
    const auto sketch = std::find_if (items.begin(), items.end(), [] (const auto& item) { return item.second == "Add To Sketch: Progression 1"; });
    ASSERT_NE (sketch, items.end());
    second.handleMenu (sketch->first);
    // The menu counts Sketch rows from 1 and the manager counts from 0, so "Progression 1" is
    // arrangement 0.
    const auto sketchRow = processor.getCreateArrangementManager()->getSketchArrangement (0).lock();
    ASSERT_NE (sketchRow, nullptr);
    ASSERT_EQ (sketchRow->getMasterTrack()->getNumClips(), 1u);
    const auto copy = sketchRow->getClip (sketchRow->getMasterTrack()->getClips().front());
    EXPECT_EQ (copy->getNoteSequence()->getChordName (false), second.getSequencerClip()->getNoteSequence()->getChordName (false));
    // Adding to a Sketch also turns the editor to the Create page, which is main_tabs 1.
    EXPECT_EQ (parameters.getValue ("main_tabs"), 1.0f);
    EXPECT_EQ (parameters.getValue ("create_mode"), 4.0f);
    EXPECT_EQ (undoManager.getUndoDescription(), "ChordComponent::handleMenu");

    // Both steps undone: the tracks are as they were.
    ASSERT_TRUE (undoManager.undo());
    // Undo works from the newest step back: the Sketch row empties first, and the drop on the Main
    // Track is then on top of the history.
    EXPECT_EQ (sketchRow->getMasterTrack()->getNumClips(), 0u);
    EXPECT_EQ (undoManager.getUndoDescription(), "TrackComponent::clipDropped");
    ASSERT_TRUE (undoManager.undo());
    EXPECT_EQ (mainMaster.getNumClips(), mainBefore);

    // The editor was left on the Create page, so Browse is chosen again and the posted messages
    // are run before the page is measured and rendered.
    parameters.setValueFloat ("main_tabs", 0.0f, true);
    Tonvia::Test::drainPostedMessages();
    ASSERT_EQ (page.getWidth(), 1290);
    ASSERT_EQ (page.getHeight(), 585);
    Tonvia::Test::renderComponentOver (page, Tonvia::UI::Stylesheet::Colours::EditorFill, "BrowsePageJourney");
}
// A host setting the state, or a preset loaded, while the editor shows: the pages are rebuilt on
// the restored models and must leave them as the block has them.
TEST_F (BrowseEndToEndTest, ARestoreWithTheEditorOpenBringsBackExactlyWhatWasSaved)
{
    ASSERT_EQ (editor->getWidth(), 1292);
    ASSERT_EQ (editor->getHeight(), 855);
    auto& browse = processor.getBrowseState();
    auto& create = processor.getCreateState();
    const auto& scales = Tonvia::MusicTheory::ScalesData::get();
    // The loop advances this iterator before reading it, so its two runs use the second and third
    // factory sets, and the catalogue must hold at least three.
    auto set = processor.getTonviaData().chordSets.getCatalogue().factoryChordSetsByUuid.begin();

    // One run: the text shown with a failure, the value for chord_set_lock and the value for
    // main_tabs, where 0 is Browse and 1 is Create.
    struct Row
    {
        const char* name;
        float lock;
        float page;
    };
    // Lock and page change together, so two runs cover both values of each, though not each
    // combination.
    const Row rows[] { { "Browse page, lock off", 0.0f, 0.0f }, { "Create page, lock on", 1.0f, 1.0f } };

    for (const auto& row : rows)
    {
        // A factory set, then another scale than the one the page picked for it.
        parameters.setValueFloat ("chord_set_lock", row.lock, true);
        browse.setChordSet ((++set)->first);
        const auto picked = browse.getScale();
        // The scale has to differ from the one the page picked; otherwise a restore that picked
        // afresh would look the same as one that kept the saved scale. If the pick was "C Major
        // scale" this takes "A Minor scale", and in any other case, no pick included, "C Major
        // scale".
        const auto chosen = scales.getScaleFromName (picked != nullptr && picked->getName() == "C Major scale" ? "A Minor scale" : "C Major scale");
        browse.setSelectedScale (chosen->getScaleId());
        // The two Create scales are not read back by name below; only the comparison of the saved
        // blocks covers them.
        create.setSelectedScale (scales.getScaleFromName ("E Minor scale")->getScaleId());
        create.setSelectedDestinationScale (scales.getScaleFromName ("F Major scale")->getScaleId());
        parameters.setValueFloat ("main_tabs", row.page, true);
        // Changes still waiting in the message queue must land before the save, or they could
        // alter the state afterwards and make the two blocks differ.
        Tonvia::Test::drainPostedMessages();
        const auto saved = Tonvia::Test::ProcessorFixture::save (processor);
        const auto rowSaved = chordSetRowNames();

        Tonvia::Test::ProcessorFixture::restore (processor, saved);
        ASSERT_NE (browse.getChordSet(), nullptr) << row.name;
        EXPECT_EQ (browse.getChordSet()->uuid, set->first) << row.name;
        ASSERT_NE (browse.getScale(), nullptr) << row.name;
        EXPECT_EQ (browse.getScale()->getName(), chosen->getName()) << row.name;
        EXPECT_EQ (chordSetRowNames(), rowSaved) << row.name;
        // Saving again and comparing whole blocks also catches a change in something the checks
        // above do not name.
        EXPECT_TRUE (Tonvia::Test::ProcessorFixture::save (processor) == saved) << row.name;
    }
}

// A list box keeps its selection by row number, while filtering puts other scales at the same
// number. The searches here move the current scale out of the list and back in, to check that the
// highlight follows the scale and not the row.
TEST_F (BrowseEndToEndTest, TheAllScalesHighlightIsTheCurrentScaleAndEveryRowCanBeChosen)
{
    auto& page = *editor->getMainComponent().getBrowse();
    auto& list = *page.getChordSetList();
    auto& browse = processor.getBrowseState();
    mouse.click (list.getCategoryMenu(), { 40.0f, 20.0f });
    auto& allScales = page.getScalePanel()->getAllScalesList();
    ASSERT_TRUE (Tonvia::Test::pumpMessagesUntil ([&allScales] { return ! allScales.getEntries().empty(); }));
    auto& search = list.getAllScalesComponent().getSearchEditor();

    // Replaces the search text and waits for the filter. The result is false if the list has not
    // taken the text by the time the pumping gives up, which is why each call is asserted.
    const auto searchFor = [&] (const juce::String& text)
    {
        typeInto (search, text);
        return Tonvia::Test::pumpMessagesUntil ([&allScales, text] { return allScales.filterText == text.toStdString() && ! allScales.isTimerRunning(); });
    };
    // An empty string stands for no highlighted row.
    const auto highlighted = [&allScales]
    {
        const auto entry = allScales.getSelectedRowEntry();
        return entry ? entry->text : juce::String();
    };

    // Clicks the named row and checks model and highlight together. A fatal assertion in here ends
    // only the lambda and not the test that called it.
    const auto choose = [&] (const juce::String& name)
    {
        auto* row = rowOfScale (allScales, name);
        ASSERT_NE (row, nullptr) << name;
        mouse.click (*row, { 300.0f, 22.0f });
        ASSERT_NE (browse.getScale(), nullptr);
        EXPECT_EQ (browse.getScale()->getName(), name);
        EXPECT_EQ (highlighted(), name);
    };

    ASSERT_TRUE (searchFor ("D minor"));
    choose ("D Minor scale");

    // Another search: the row now in the clicked row's place is not the current scale.
    ASSERT_TRUE (searchFor ("C major"));
    EXPECT_EQ (highlighted(), juce::String()) << "only the current scale is highlighted";
    choose ("C Major scale");

    // Back to a search that shows the current scale: its row is highlighted again.
    ASSERT_TRUE (searchFor ("D minor"));
    EXPECT_EQ (highlighted(), juce::String());
    // "C maj" is part of "C Major scale" when case is ignored, so the current scale is listed
    // again and must be highlighted without another click.
    ASSERT_TRUE (searchFor ("C maj"));
    EXPECT_EQ (highlighted(), "C Major scale");
}
TEST_F (BrowseEndToEndTest, EveryCategoryIsWithinReachAndALoadRefillsTheColumns)
{
    using Browse = Tonvia::UI::Layout::BrowseComponent;
    // Looked up on each use, because a restore rebuilds the pages and a reference taken before it
    // could point to a deleted list.
    const auto list = [this]() -> Browse::ChordSetList& { return *editor->getMainComponent().getBrowse()->getChordSetList(); };
    constexpr auto row = Browse::ChordSetList::rowHeight;
    // True only if the whole row is inside the visible part of the column. With rows of 44 pixels,
    // row 1 spans 44 to 88, so a column scrolled to 0 must be at least 88 high to show it.
    const auto rowShows = [&list] (int index)
    {
        auto& column = list().getCategoryColumn();
        return column.getViewPositionY() <= index * row && (index + 1) * row <= column.getViewPositionY() + column.getViewHeight();
    };

    // A common progression and one of its sets, kept in a state block; then another category.
    mouse.click (list().getCategoryMenu(), { 40.0f, row + 20.0f });
    mouse.click (list().getSubCategoryMenu(), { 40.0f, row + 20.0f });
    mouse.click (list().getEntries(), { 40.0f, 20.0f });
    ASSERT_NE (processor.getBrowseState().getChordSet(), nullptr);
    const auto block = Tonvia::Test::ProcessorFixture::save (processor);
    // Plain auto makes a copy of the labels, so they can be compared after the list has been
    // rebuilt.
    const auto progressions = list().getSubCategoryMenu().getEntries();
    const auto entries = list().getEntries().getEntries().size();
    // With no entries, the comparison of sizes after the load would prove nothing.
    ASSERT_GT (entries, 0u);
    // Choosing another category first gives the restore something to change back.
    mouse.click (list().getCategoryMenu(), { 40.0f, 4 * row + 20.0f });
    ASSERT_EQ (list().getCurrentCategory(), "Artists");

    // Loaded again: the progressions and their sets show at once, and the first categories too.
    Tonvia::Test::ProcessorFixture::restore (processor, block);
    // The test pumps no messages between the restore and these checks, so the columns must be
    // filled by the time the restore returns.
    EXPECT_TRUE (list().getSubCategoryColumn().isVisible()) << "the progressions column";
    EXPECT_EQ (list().getSubCategoryMenu().getEntries(), progressions);
    // The progression clicked above was the one at y = row + 20, which is row 1.
    EXPECT_EQ (list().getSubCategoryMenu().getSelectedRow(), 1);
    EXPECT_TRUE (list().getEntriesColumn().isVisible());
    EXPECT_EQ (list().getEntries().getEntries().size(), entries);
    EXPECT_TRUE (rowShows (0)) << "All Scales";
    EXPECT_TRUE (rowShows (1)) << "the chosen category";
    Tonvia::Test::renderComponentOver (*editor->getMainComponent().getBrowse(), Tonvia::UI::Stylesheet::Colours::EditorFill, "BrowseCategoriesAfterLoad");

    // The wheel brings the last categories into view; a click chooses one.
    const auto last = list().getCategoryMenu().getEntries().size() - 1;
    // If the column were tall enough for all its categories, the wheel check below would pass
    // without any scrolling.
    ASSERT_FALSE (rowShows (last)) << "the column is shorter than its categories";
    // A negative wheel movement goes towards the later rows, a positive one back to the first.
    mouse.wheel (list().getCategoryMenu(), { 40.0f, 60.0f }, -1.0f);
    ASSERT_TRUE (rowShows (last));
    // Positions are in the menu's own coordinates, which move with the scrolling, so the last row
    // is found at last * row + 20 however far the column has scrolled.
    mouse.click (list().getCategoryMenu(), { 40.0f, static_cast<float> (last * row + 20) });
    EXPECT_EQ (list().getCurrentCategory(), "Favourites");
    mouse.wheel (list().getCategoryMenu(), { 40.0f, static_cast<float> (last * row + 20) }, 1.0f);
    EXPECT_TRUE (rowShows (0));
}

// The checks run for two openings, because the second one meets whatever focus and text the first
// one left in the field.
TEST_F (BrowseEndToEndTest, ThePresetsSearchFieldShowsItsPlaceholderEveryTimeThePopUpOpens)
{
    auto& popUps = editor->getPopUpManager();
    auto* presets = dynamic_cast<Tonvia::UI::Layout::MainPresetsPopUpComponent*> (popUps.getPopUpComponents()[Tonvia::Plugin::PopUpManager::presets]);
    ASSERT_NE (presets, nullptr);
    auto& field = presets->getSearchField();

    for (const auto opening : { 1, 2 })
    {
        popUps.openPopUp (Tonvia::Plugin::PopUpManager::presets, std::nullopt);
        Tonvia::Test::drainPostedMessages();
        ASSERT_TRUE (presets->isShowing());
        EXPECT_FALSE (field.hasKeyboardFocus (true)) << "opening " << opening << ": the field waits for a click";
        // Counts the glyphs that are painted, nine for "Search...", so a placeholder that is set
        // but not drawn fails.
        EXPECT_EQ (Tonvia::Test::paintedGlyphsOf (field).size(), juce::String ("Search...").length()) << "opening " << opening;
        mouse.click (*presets, { 20.0f, 800.0f }); // on the dimmed editor, which closes it
        ASSERT_FALSE (presets->isVisible());
    }
}
// A Sketch row filled from the Browse page, then replaced after its question: one undo brings the
// row back as it was, chords in their slots.
TEST_F (BrowseEndToEndTest, UndoingAReplacedSketchRowBringsItBack)
{
    auto& main = editor->getMainComponent();
    auto& page = *main.getBrowse();
    auto& list = *page.getChordSetList();
    auto& undoManager = processor.getUndoManager();
    mouse.click (list.getCategoryMenu(), { 40.0f, 3 * 44.0f + 20.0f });
    mouse.click (list.getEntries(), { 40.0f, 20.0f });
    auto& row = *page.getChordSetRow();
    // The second call of addToSketch takes four tiles, so a smaller set ends the test here.
    ASSERT_GE (row.getTrackComponent().getClipComponents().size(), 4u);
    // Index 2 is the row the menu calls "Progression 3".
    const auto sketchRow = processor.getCreateArrangementManager()->getSketchArrangement (2).lock();
    ASSERT_NE (sketchRow, nullptr);
    // Chord name and start of each clip, in the track's order. With the start included, a chord
    // that comes back in another slot counts as a difference.
    const auto slots = [&sketchRow]
    {
        std::vector<std::pair<juce::String, double>> held;
        for (const auto uid : sketchRow->getMasterTrack()->getClips())
            held.emplace_back (sketchRow->getClip (uid)->getNoteSequence()->getChordName (false), sketchRow->getMasterTrack()->getClipStart (uid));
        return held;
    };

    // The first chords of the set clicked (the later ones with the command key) and sent to the row.
    const auto addToSketch = [&] (size_t count)
    {
        // The menu item leaves the editor on the Create page, so each call turns back to Browse
        // before it clicks tiles.
        parameters.setValueFloat ("main_tabs", 0.0f, true);
        Tonvia::Test::drainPostedMessages();
        mouse.click (tile (row, 0), { 30.0f, 25.0f });
        // The plain click on tile 0 begins a new selection and the presses with the command key
        // add to it. A drag path of one point is a press and release in place, used here because
        // it takes modifiers.
        for (size_t index = 1; index < count; ++index)
            mouse.drag (tile (row, index), { { 30.0f, 25.0f } }, juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::commandModifier);
        ASSERT_EQ (main.getClipSelection().getItems().size(), count);
        const auto items = Tonvia::Test::itemsOf (tile (row, 0).buildPopUpMenu());
        const auto item = std::find_if (items.begin(), items.end(), [] (const auto& entry) { return entry.second == "Add To Sketch: Progression 3"; });
        ASSERT_NE (item, items.end());
        // The menu of tile 0 acts on the whole selection, so one item sends all the selected
        // chords.
        tile (row, 0).handleMenu (item->first);
    };

    addToSketch (2);
    const auto firstTwo = slots();
    ASSERT_EQ (firstTwo.size(), 2u);
    // Taken after the first two chords went in, so that step is not counted as part of the
    // replacement.
    const auto steps = undoManager.getUndoDescriptions().size();

    addToSketch (4);
    // The row already holds chords this time, so the menu item asks a question, which has to be
    // answered before the row is checked.
    ASSERT_TRUE (Tonvia::Test::answerShownAlert ("Yes")) << "Replace Chords?";
    ASSERT_EQ (slots().size(), 4u);
    EXPECT_EQ (undoManager.getUndoDescriptions().size(), steps + 1) << "the replacement is one step";
    EXPECT_EQ (undoManager.getUndoDescription(), "ChordComponent::handleMenu");

    // Sent through the peer, so the keyboard shortcut is covered as well as the undo itself; the
    // result must be true, meaning that something used the key.
    EXPECT_TRUE (editor->getPeer()->handleKeyPress (juce::KeyPress ('z', juce::ModifierKeys::commandModifier, 0)));
    Tonvia::Test::drainPostedMessages();
    EXPECT_EQ (slots(), firstTwo);
    auto& sketch = *main.getCreate()->getSketch();
    ASSERT_TRUE (sketch.isShowing());
    // The model was compared above; this checks that the row's view has gone back to two tiles
    // with it.
    EXPECT_EQ (sketch.getRowView (2)->getTrackComponent().getClipComponents().size(), 2u);
    Tonvia::Test::renderComponentOver (sketch, Tonvia::UI::Stylesheet::Colours::EditorFill, "SketchRowAfterUndoingAReplace");
}
} // namespace
