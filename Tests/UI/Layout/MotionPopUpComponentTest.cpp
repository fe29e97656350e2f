/*
 * Runs MotionPopUpComponent against a real processor and project, and checks both what the pop-up
 * shows and what a choice does to transforms, clips, tracks and undo steps. A test usually puts
 * motions into the project, hands over the settings that a given caller would send, then opens the
 * pop-up, clicks a row or calls the selection methods directly. Settings decide the target of a
 * choice (the global motion, clips, a whole track or a new track), so they go in before the pop-up
 * is shown or acts. The full motion list is the common reference: its order gives the indexes used
 * for stepping, and its payloads supply paths and uuids. The last tests follow preview clips from
 * creation to release.
 */
#include "Data/ExpressionSets.h"
#include "Sequencer/Arrangement.h"
#include "Sequencer/Project.h"
#include "Sequencer/Track.h"
#include "Sequencer/Transforms/Arpeggio.h"
#include "Sequencer/Transforms/Passages.h"
#include "Sequencer/Transforms/Performances.h"
#include "Sequencer/Transforms/Strumming.h"
#include "Sequencer/Transforms/TransformFactory.h"
#include "Support/ComponentRender.h"
#include "Support/MouseEvents.h"
#include "Support/ProcessorFixture.h"
#include "UI/Components/TransformHighlightCombo.h"
#include "UI/Layout/MotionPopUpComponent.h"
#include "Utilities/Constants.h"

#include <gtest/gtest.h>

namespace Tonvia::UI::Layout
{
namespace
{
namespace Seq = Sequencer;
using Path = MotionPopUpComponent::SelectionPath;
using PreviewEntry = MotionPopUpComponent::PreviewEntry;

// Context for the edits the tests make on the project themselves. Where undo steps are counted,
// the count is taken after these edits, so that it measures the pop-up's action alone.
constexpr Seq::ActionContext edit { true, true, true, true };

class MotionPopUpTest : public testing::Test
{
protected:
    MotionPopUpTest()
    {
        popUp.setBounds (0, 0, 1292, 855);
        // Starts hidden so that a later setVisible (true) is a real change; JUCE calls
        // visibilityChanged() only when the state differs.
        popUp.setVisible (false);
    }

    Plugin::PluginAudioProcessor& processor() { return *host.processor; }
    Seq::Project& project() { return processor().getProject(); }
    Seq::Arrangement& main() { return *processor().getArrangement(); }

    // The full list's payloads, in order.
    std::vector<PreviewEntry> fullList() const
    {
        std::vector<std::pair<int, juce::String>> byIndex;
        std::vector<PreviewEntry> entries;
        auto& list = const_cast<MotionPopUpComponent&> (popUp).getPreviewList();
        // The list's own filter is put aside and restored below, followed by a second update(), so
        // a caller finds the list as it was. The payloads are copied out and don't depend on the
        // rows afterwards.
        auto saved = list.filterPredicate;
        list.filterPredicate = nullptr;
        list.update();
        for (const auto& row : list.getShownEntries())
            entries.push_back (std::any_cast<PreviewEntry> (row.payload));
        list.filterPredicate = saved;
        list.update();
        return entries;
    }

    // Takes the first match in full-list order. A menu without motions records a failure and
    // returns an empty entry, but the calling test runs on.
    PreviewEntry firstEntryIn (int baseMenu) const
    {
        for (const auto& entry : fullList())
            if (entry.path.baseMenu == baseMenu)
                return entry;
        ADD_FAILURE() << "no motion in menu " << baseMenu;
        return {};
    }

    // The returned shared pointer keeps the transform alive even if the project lets go of it, so
    // a test can compare identities to tell a change in place from a replacement.
    std::shared_ptr<Seq::Transform> globalArpeggio (int pattern)
    {
        const auto uid = project().createGlobalTransform<Seq::Arpeggio::Transform> (static_cast<Seq::Arpeggio::PatternType> (pattern), edit);
        return project().getTransform (uid).lock();
    }

    // What the Arrange sidebar hands over for one selected clip of a track.
    Components::PopupSettings sidebarSettings (unsigned int track, unsigned int clip)
    {
        Components::PopupSettings settings;
        settings.trackUid = track;
        settings.arrangementUid = main().getUid();
        settings.clipUids = { clip };
        return settings;
    }

    // What the Arrange page's add-track button hands over.
    Components::PopupSettings newTrackSettings()
    {
        Components::PopupSettings settings;
        settings.arrangementUid = main().getUid();
        settings.showChordFollowMotion = true;
        return settings;
    }

    // Opens as the keyboard panel's Main Track row does: no settings of its own.
    void openFromMainTrackRow()
    {
        popUp.setSettings ({});
        popUp.setVisible (true);
    }

    // A clip on a new track of the main arrangement carrying a transform of type T.
    template <typename T, typename Arg>
    std::pair<unsigned int, unsigned int> clipWithMotion (Arg arg)
    {
        // Works in order of dependence: track, clip, placement of the clip from 0 to 3840, then
        // the transform made from arg and attached to the clip's note sequence. Returns the track
        // uid first and the clip uid second.
        const auto track = main().createTrackAtEnd ({ false, "Other", {}, false }, edit);
        const auto clip = main().createNoteSequenceClip ("clip", false, edit);
        main().getTrack (track)->attachClip (clip, 0.0, 3840.0, edit);
        const auto transform = project().createTransform<T> (true, edit, arg);
        main().getClip (clip)->getNoteSequence()->attachTransform (transform, edit);
        return { track, clip };
    }

    // How many motions the clip's note sequence carries.
    int motionsOf (unsigned int clip)
    {
        int count = 0;
        // Note sequences can hold other transforms too, so the cast counts just those derived from
        // MotionTransform.
        for (const auto& transform : main().getClip (clip)->getNoteSequence()->getTransformsWithOwnership())
            if (dynamic_cast<Seq::MotionTransform*> (transform.get()) != nullptr)
                ++count;
        return count;
    }

    // Compares the whole text, case included, among the rows now shown. The result can go straight
    // to clickListRow; -1 means no such row.
    static int rowWithText (Components::TextList& list, const juce::String& text)
    {
        const auto& rows = list.getShownEntries();
        for (size_t row = 0; row < rows.size(); ++row)
            if (rows[row].text == text)
                return static_cast<int> (row);
        return -1;
    }

    // Must stay above popUp: members are built in declaration order and destroyed in reverse, so
    // the processor is there when the pop-up is constructed and outlives it.
    Tonvia::Test::ProcessorFixture host;
    MotionPopUpComponent popUp { processor() };
};

TEST_F (MotionPopUpTest, TheFullListJoinsPathsWithTheSeparatorInArticulationThenLibraryOrder)
{
    const auto entries = fullList();
    const auto& patterns = Seq::Arpeggio::getPatternToDescription();
    const auto& passages = processor().getExpressionSets().getPassageSets();
    const auto sep = Plugin::Constants::MOTIONS_STRING_SEPARATOR;
    ASSERT_EQ (sep, juce::String (juce::CharPointer_UTF8 (" \xc2\xb7 ")));
    // Guards the indexes used below. The six strumming motions follow patterns and passages, and
    // at least one library entry must come after them for the loop to check anything.
    ASSERT_GT (entries.size(), static_cast<size_t> (patterns.size()) + passages.size() + 6);

    EXPECT_EQ (entries.front().name, "Articulations" + sep + "Arpeggio" + sep + patterns[0]);
    // A path starts with the base menu and level one and ends with the motion's index in its
    // group; -1 marks levels that articulations don't use. Here that is menu 2, group 0
    // (Arpeggio), pattern 0.
    EXPECT_EQ (entries.front().path, (Path { 2, 0, -1, -1, 0 }));
    // With 10 patterns and 20 passage sets, for example, strumming would take entries 30 to 35 and
    // the library would begin at 36.
    const auto strumStart = static_cast<size_t> (patterns.size()) + passages.size();
    EXPECT_EQ (entries[static_cast<size_t> (patterns.size())].name, "Articulations" + sep + "Passages" + sep + passages.front()->name);
    EXPECT_EQ (entries[strumStart].name, "Articulations" + sep + "Strumming" + sep + "Slower");
    EXPECT_EQ (entries[strumStart + 5].path, (Path { 2, 2, -1, -1, 5 }));

    // The library follows: Expressions, then Moods, then Genres, each path under its prefix.
    int lastMenu = 2;
    for (size_t i = strumStart + 6; i < entries.size(); ++i)
    {
        const auto& entry = entries[i];
        EXPECT_GE (entry.path.baseMenu, lastMenu);
        lastMenu = entry.path.baseMenu;
        // An entry's value is its position in the full list, which also decides where its preview
        // clip is placed.
        EXPECT_EQ (entry.value, static_cast<int> (i));
        EXPECT_FALSE (entry.uuid.isNull());
        // Three blank strings fill places 0 to 2, so that base menus 3, 4 and 5 can index the
        // array directly.
        const auto prefix = juce::StringArray { "", "", "", "Expressions", "Moods", "Genres" }[entry.path.baseMenu];
        EXPECT_TRUE (entry.name.startsWith (prefix + sep)) << entry.name;
        // Two separators in a row would mean that an empty level had been joined into the path.
        EXPECT_FALSE (entry.name.contains (sep + sep)) << entry.name;
    }
    EXPECT_EQ (lastMenu, 5);

    // Later duplicates win the name map.
    for (size_t i = 0; i < entries.size(); ++i)
        EXPECT_GE (popUp.getEntryIndexByName().at (entries[i].name), static_cast<int> (i));
}

TEST_F (MotionPopUpTest, TheMainTrackRowMarksTheGlobalArpeggioPattern)
{
    // The indexes are read before the pop-up has been opened, so they must come from the project's
    // global motion and not from a row selection. Pattern 3 ends up as the last of the five.
    globalArpeggio (3);
    const std::vector<int> expected { 2, 0, -1, -1, 3 };
    for (int menu = 0; menu < 5; ++menu)
        EXPECT_EQ (popUp.getMenuIndex (true, static_cast<MotionPopUpComponent::SelectionMenu> (menu)), expected[static_cast<size_t> (menu)]);

    openFromMainTrackRow();
    EXPECT_EQ (popUp.getBaseMenuList().getSelectedRowEntry()->text, "Articulations");
    EXPECT_EQ (popUp.getLevelOneList().getSelectedRowEntry()->text, "Arpeggio");
    EXPECT_EQ (popUp.getCurrentPreviewEntry()->path, (Path { 2, 0, -1, -1, 3 }));
    // Mode 2 goes with the open motion list and its short names; a search inside a menu reports
    // mode 1 instead.
    EXPECT_EQ (popUp.getListMode(), 2);
    EXPECT_FALSE (popUp.getPreviewList().showFullPath) << "the motion list shows short names";
    EXPECT_TRUE (popUp.getSearchField().isVisible());
    Tonvia::Test::renderComponent (popUp, "motion_popup_main_track_arpeggio");
}

TEST_F (MotionPopUpTest, AnExpressionMotionIsFoundByItsStoredPath)
{
    for (const auto menu : { 3, 4, 5 })
    {
        const auto entry = firstEntryIn (menu);
        SCOPED_TRACE (entry.name.toStdString());
        const auto uid = project().createGlobalTransform<Seq::Expression::Performances::Transform> (entry.uuid, edit);
        // The transform is created from the uuid alone, so the entry's full name has to be stored
        // as its selection path as well, before preselectEntry() looks for it.
        project().getTransform (uid).lock()->properties.set ("expressionSelectionPath", entry.name.toStdString(), edit);

        popUp.preselectEntry (true, false);
        const auto& path = popUp.getSelectionPath();
        // The four column levels are compared one by one and the motion itself by uuid; the path's
        // last index is left out of the comparison.
        EXPECT_EQ (path.baseMenu, entry.path.baseMenu);
        EXPECT_EQ (path.levelOne, entry.path.levelOne);
        EXPECT_EQ (path.levelTwo, entry.path.levelTwo);
        EXPECT_EQ (path.levelThree, entry.path.levelThree);
        ASSERT_TRUE (popUp.getCurrentPreviewEntry().has_value());
        EXPECT_EQ (popUp.getCurrentPreviewEntry()->uuid, entry.uuid);
    }
}

TEST_F (MotionPopUpTest, TheAddTrackButtonOffersChordFollowAndSelectsNothing)
{
    host.addChord ({ 60, 64, 67 }, 0.0, 3840.0);
    popUp.setSettings (newTrackSettings());
    popUp.setShowChordFollowMotion (true);
    popUp.setVisible (true);
    // These settings name neither a track nor a clip, so there is no existing motion to mark.
    EXPECT_FALSE (popUp.getBaseMenuList().getSelectedRowEntry().has_value());
    EXPECT_FALSE (popUp.getCurrentPreviewEntry().has_value());

    // Row 2 of the first column is Articulations, the same number that stands first in the
    // articulation paths.
    ASSERT_TRUE (Tonvia::Test::clickListRow (popUp.getBaseMenuList().getListBox(), 2));
    EXPECT_NE (rowWithText (popUp.getLevelOneList(), "Chord Follow"), -1);
    const auto user = rowWithText (popUp.getLevelOneList(), "User");
    ASSERT_NE (user, -1);
    Tonvia::Test::renderComponent (popUp, "motion_popup_add_track_articulations");

    const auto tracksBefore = main().getTracks().size();
    // "User" has no motions to choose from, so the click on the second column already adds the
    // track and closes the pop-up.
    ASSERT_TRUE (Tonvia::Test::clickListRow (popUp.getLevelOneList().getListBox(), user));
    EXPECT_FALSE (popUp.isVisible()) << "User acts at once";
    ASSERT_EQ (main().getTracks().size(), tracksBefore + 1);
    EXPECT_EQ (main().getTracks().back()->properties.getOrDefault ("name", std::string()), "User");
}

TEST_F (MotionPopUpTest, ASidebarOnAnotherTracksClipsHidesSearchAndLocksTheFirstColumns)
{
    // Pattern 2 on the clip must come back as the last index of the marked path, while the first
    // two columns are locked and can't lead to another kind of motion.
    const auto [track, clip] = clipWithMotion<Seq::Arpeggio::Transform> (Seq::Arpeggio::PatternType (2));
    popUp.setSettings (sidebarSettings (track, clip));
    popUp.setVisible (true);

    EXPECT_FALSE (popUp.getSearchField().isVisible());
    EXPECT_FALSE (popUp.getBaseMenuList().getListBox().isEnabled());
    EXPECT_FALSE (popUp.getLevelOneList().getListBox().isEnabled());
    EXPECT_TRUE (popUp.getBaseMenuList().disabled);
    EXPECT_EQ (popUp.getCurrentPreviewEntry()->path, (Path { 2, 0, -1, -1, 2 })) << "the clip's own motion is marked";
    Tonvia::Test::renderComponent (popUp, "motion_popup_sidebar_other_track");
}

TEST_F (MotionPopUpTest, SearchFiltersAllAndReturnsFromAMenuWhenCleared)
{
    openFromMainTrackRow();
    auto& field = popUp.getSearchField();
    auto& list = popUp.getPreviewList();

    popUp.selectBaseMenu (MotionPopUpComponent::all);
    // The false argument sets the text without notifying listeners, so the test calls
    // textEditorTextChanged() itself, and then update() to apply the filter before reading the
    // rows.
    field.setText ("up", false);
    popUp.textEditorTextChanged (field);
    list.update();
    ASSERT_FALSE (list.getShownEntries().empty());
    for (const auto& row : list.getShownEntries())
        EXPECT_TRUE (row.text.containsIgnoreCase ("up")) << row.text;

    // With a menu chosen first, the search stays inside it: each row found must carry the
    // Expressions menu in its path.
    popUp.selectBaseMenu (MotionPopUpComponent::expressions);
    field.setText ("a", false);
    popUp.textEditorTextChanged (field);
    list.update();
    EXPECT_EQ (popUp.getListMode(), 1);
    EXPECT_EQ (popUp.getSelectionPath().baseMenu, MotionPopUpComponent::expressions);
    for (const auto& row : list.getShownEntries())
        EXPECT_EQ (std::any_cast<PreviewEntry> (row.payload).path.baseMenu, MotionPopUpComponent::expressions) << row.text;

    // Emptying the field ends the search. The result list goes away and the columns return, since
    // Expressions is still the chosen menu.
    field.setText ({}, false);
    popUp.textEditorTextChanged (field);
    EXPECT_FALSE (list.isVisible());
    EXPECT_TRUE (popUp.getLevelOneList().isVisible()) << "back to the Expressions columns";
}

TEST_F (MotionPopUpTest, StepsStopAtTheEndsAndClipStepsStayInTheirKind)
{
    const auto& patterns = Seq::Arpeggio::getPatternToDescription();
    const auto last = patterns.size() - 1;

    // The global motion crosses from the last pattern into the passage sets.
    globalArpeggio (last);
    // The first flag steps the project's global motion; the clip steps further down pass false
    // there and set the third flag instead.
    popUp.selectNext (true, false, false);
    // The step goes from index patterns.size() - 1 to patterns.size() in the full list, the first
    // passage set. That is another transform type, so the arpeggio is replaced and not edited.
    EXPECT_EQ (project().getGlobalTransformWithType<Seq::Arpeggio::Transform>().lock(), nullptr);
    EXPECT_NE (project().getGlobalTransformWithType<Seq::Passages::Transform>().lock(), nullptr);

    // Previous on the first motion of the list does nothing.
    const auto first = globalArpeggio (0);
    popUp.selectPrevious (true, false, false);
    EXPECT_EQ (first->properties.getOrDefault ("pattern", -1), 0);
    // The same pointer as before shows that the motion was neither changed nor created afresh.
    EXPECT_EQ (project().getGlobalTransformWithType<Seq::Arpeggio::Transform>().lock(), first);

    // Next on the last motion of the list does nothing.
    const auto entries = fullList();
    const auto uid = project().createGlobalTransform<Seq::Expression::Performances::Transform> (entries.back().uuid, edit);
    const auto lastMotion = project().getTransform (uid).lock();
    lastMotion->properties.set ("expressionSelectionPath", entries.back().name.toStdString(), edit);
    // Brings the pop-up's current entry in line with the motion just created, so that the step
    // starts at the end of the list.
    popUp.preselectEntry (true, false);
    ASSERT_TRUE (popUp.getCurrentPreviewEntry().has_value());
    // Names can occur more than once and the later index wins in the map, so the last entry's name
    // is sure to give the last index, size - 1.
    ASSERT_EQ (popUp.getEntryIndexByName().at (popUp.getCurrentPreviewEntry()->name), static_cast<int> (entries.size()) - 1);
    popUp.selectNext (true, false, false);
    EXPECT_EQ (project().getTransform (uid).lock(), lastMotion);
    // Performance transforms keep a uuid under "pattern", where arpeggios keep an integer.
    EXPECT_EQ (lastMotion->properties.getOrDefault ("pattern", juce::Uuid()), entries.back().uuid);

    // Clip steps stop at the last pattern.
    const auto [track, clip] = clipWithMotion<Seq::Arpeggio::Transform> (static_cast<Seq::Arpeggio::PatternType> (last));
    // The clip lies on a new track while the settings name the master track; the step has to reach
    // it through its clip uid.
    popUp.setSettings (sidebarSettings (main().getMasterTrack()->getUid(), clip));
    const auto clipMotion = main().getClip (clip)->getNoteSequence()->getTransformOfType (typeid (Seq::Arpeggio::Transform), true).lock();
    // At the same pattern the global step moved on to the passages, but a clip step keeps to its
    // kind of motion and stays put. Going back then gives last - 1, as usual.
    popUp.selectNext (false, false, true);
    EXPECT_EQ (clipMotion->properties.getOrDefault ("pattern", -1), last);
    popUp.selectPrevious (false, false, true);
    EXPECT_EQ (clipMotion->properties.getOrDefault ("pattern", -1), last - 1);
    juce::ignoreUnused (track);
}

TEST_F (MotionPopUpTest, ClickingTheSelectedMotionRowAppliesNothing)
{
    const auto arpeggio = globalArpeggio (3);
    openFromMainTrackRow();
    // Counted once the arpeggio exists and the pop-up is open, so that any further step must come
    // from the click.
    const auto steps = processor().getUndoManager().getUndoDescriptions().size();

    // Rows follow the pattern order, so row 3 is the pattern already set: no undo step, and the
    // pop-up stays open. Row 4 below is a real choice, which applies and closes.
    ASSERT_TRUE (Tonvia::Test::clickListRow (popUp.getPreviewList().getListBox(), 3));
    EXPECT_TRUE (popUp.isVisible());
    EXPECT_EQ (processor().getUndoManager().getUndoDescriptions().size(), steps);

    ASSERT_TRUE (Tonvia::Test::clickListRow (popUp.getPreviewList().getListBox(), 4));
    EXPECT_FALSE (popUp.isVisible());
    EXPECT_EQ (arpeggio->properties.getOrDefault ("pattern", -1), 4);
}

TEST_F (MotionPopUpTest, AGlobalStepRunsNoStoredCallback)
{
    globalArpeggio (1);
    auto calls = 0;
    Components::PopupSettings settings;
    settings.arrangementUid = main().getUid();
    settings.trackUid = main().getMasterTrack()->getUid();
    settings.onSelectionApplied = [&calls] { ++calls; };
    popUp.setSettings (settings);

    popUp.selectNext (true, false, false);
    EXPECT_EQ (project().getGlobalTransformWithType<Seq::Arpeggio::Transform>().lock()->properties.getOrDefault ("pattern", -1), 2);
    // The pattern went from 1 to 2, so the step did take effect; the stored callback is still left
    // for choices made in the pop-up itself.
    EXPECT_EQ (calls, 0);
}

//==============================================================================
TEST_F (MotionPopUpTest, AGlobalChoiceChangesTheArpeggioOrReplacesAStrum)
{
    const auto arpeggio = globalArpeggio (0);
    arpeggio->properties.set ("bypass", true, edit);
    // The global motion is already an arpeggio, so only its pattern changes. Identity and bypass
    // are checked because creating a new transform would lose both.
    popUp.performSelectionAction (false, false, { 2, 0, -1, -1, 2 }, std::nullopt);
    EXPECT_EQ (project().getGlobalTransformWithType<Seq::Arpeggio::Transform>().lock(), arpeggio);
    EXPECT_EQ (arpeggio->properties.getOrDefault ("pattern", -1), 2);
    EXPECT_TRUE (arpeggio->properties.getOrDefault ("bypass", false)) << "bypass is left alone";

    for (const auto power : { 0.0f, 1.0f })
    {
        processor().getParameterManager().setValueFloat ("global_motion_power", power, false);
        // Made anew in each pass, since the pass before ended with an arpeggio. Choosing an
        // arpeggio over a strum needs another transform type, which forces a replacement.
        project().createGlobalTransform<Seq::Strumming::Transform> (Seq::Strumming::ProfileType::Fast, edit);
        popUp.performSelectionAction (false, false, { 2, 0, -1, -1, 2 }, std::nullopt);
        const auto created = project().getGlobalTransformWithType<Seq::Arpeggio::Transform>().lock();
        ASSERT_NE (created, nullptr);
        EXPECT_EQ (project().getGlobalTransformWithType<Seq::Strumming::Transform>().lock(), nullptr);
        // A newly created motion takes its bypass from the power parameter: power 0 gives a
        // bypassed arpeggio, power 1 an active one.
        EXPECT_EQ (created->properties.getOrDefault ("bypass", false), power == 0.0f);
    }
}

TEST_F (MotionPopUpTest, AddTrackMakesANamedTrackWithOneClipToTheEndOfTheMaster)
{
    // Hands over fresh settings for each call and passes true as the first argument to ask for a
    // new track. New tracks go to the end, so back() is the one just made.
    const auto addTrack = [this] (const Path& path, std::optional<PreviewEntry> entry = std::nullopt)
    {
        popUp.setSettings (newTrackSettings());
        popUp.performSelectionAction (true, false, path, entry);
        return main().getTracks().back();
    };

    // An empty master track: a track without clip.
    const auto bare = addTrack ({ 2, 0, -1, -1, 1 });
    EXPECT_EQ (bare->properties.getOrDefault ("name", std::string()), "Arpeggio");
    EXPECT_EQ (bare->getNumClips(), 0u);

    // The chords cover 0 to 1920 and 1920 to 2880, so the new track's single clip must start at 0
    // and be 1920 + 960 = 2880 long.
    host.addChord ({ 60, 64, 67 }, 0.0, 1920.0);
    host.addChord ({ 62, 65, 69 }, 1920.0, 960.0);
    const auto arpeggio = addTrack ({ 2, 0, -1, -1, 1 });
    ASSERT_EQ (arpeggio->getClips().size(), 1u);
    const auto clip = arpeggio->getClips().front();
    EXPECT_EQ (arpeggio->getClipStart (clip), 0.0);
    EXPECT_EQ (arpeggio->getClipLength (clip), 2880.0);
    const auto motion = main().getClip (clip)->getNoteSequence()->getTransformOfType (typeid (Seq::Arpeggio::Transform), true).lock();
    ASSERT_NE (motion, nullptr);
    EXPECT_EQ (motion->properties.getOrDefault ("pattern", -1), 1);

    struct Case
    {
        // The level-one index within Articulations, which goes second in the path.
        int kind;
        const char* name;
        bool detached;
    };
    for (const auto& c : { Case { 4, "User", true }, Case { 3, "Chord Follow", false } })
    {
        const auto track = addTrack ({ 2, c.kind, -1, -1, -1 });
        EXPECT_EQ (track->properties.getOrDefault ("name", std::string()), c.name);
        // The fallback is the opposite of the expected value, so a track on which the property was
        // never set fails the check instead of passing by default.
        EXPECT_EQ (track->properties.getOrDefault ("detached", ! c.detached), c.detached) << c.name;
        ASSERT_EQ (track->getClips().size(), 1u);
        EXPECT_EQ (motionsOf (track->getClips().front()), 0) << "no motion of its own";
    }

    // Library motions name the track after their folder: Moods and Genres the second level.
    const auto& library = processor().getExpressionSets();
    for (const auto menu : { 3, 4, 5 })
    {
        const auto entry = firstEntryIn (menu);
        // levelOne and levelTwo are indexes into the folders of one menu's tree, so the tree has
        // to belong to the same menu as the entry.
        const auto tree = popUp.getTreeForBaseSelection (static_cast<MotionPopUpComponent::BaseMenu> (menu));
        const auto expected = menu == 3 ? Data::ExpressionSets::getFolderNames (tree)[entry.path.levelOne]
                                        : Data::ExpressionSets::getSubFoldersNames (tree, entry.path.levelOne)[entry.path.levelTwo];
        const auto track = addTrack (entry.path, entry);
        EXPECT_EQ (juce::String (track->properties.getOrDefault ("name", std::string())), expected) << entry.name;
        juce::ignoreUnused (library);
    }
}

TEST_F (MotionPopUpTest, ASketchRowReplacesEveryMotionOfItsTrackInOneUndoStep)
{
    auto& arrangement = main();
    const auto master = arrangement.getMasterTrack();
    std::vector<unsigned int> clips;
    for (int i = 0; i < 3; ++i)
        clips.push_back (host.addChord ({ 60, 64, 67 }, i * 1920.0, 1920.0)->getUid());
    const auto old = project().createTransform<Seq::Strumming::Transform> (true, edit, Seq::Strumming::ProfileType::Slow);
    // Only the first clip gets a strum. The choice must therefore replace a motion on one clip and
    // still reach the two others.
    arrangement.getClip (clips[0])->getNoteSequence()->attachTransform (old, edit);

    Components::TransformHighlightCombo combo (processor(), processor().getArrangement());
    Components::PopupSettings settings;
    settings.trackUid = master->getUid();
    settings.arrangementUid = arrangement.getUid();
    // The settings hold a plain pointer, so the combo must exist for as long as a choice can be
    // applied with them.
    settings.transformCombo = &combo;
    // No clip uids are given: coming from a track's combo, the choice applies to the clips of the
    // whole track.
    settings.fromTransformCombo = true;
    popUp.setSettings (settings);

    std::vector<int> before;
    // The counts are recorded rather than assumed, so that undo is compared with what the clips
    // really carried.
    for (const auto clip : clips)
        before.push_back (motionsOf (clip));
    const auto steps = processor().getUndoManager().getUndoDescriptions().size();
    popUp.performSelectionAction (false, false, { 2, 0, -1, -1, 5 }, std::nullopt);

    for (const auto clip : clips)
    {
        // Exactly one motion on each clip: on the first, the arpeggio took the strum's place and
        // was not added beside it.
        EXPECT_EQ (motionsOf (clip), 1);
        const auto arpeggio = arrangement.getClip (clip)->getNoteSequence()->getTransformOfType (typeid (Seq::Arpeggio::Transform), true).lock();
        ASSERT_NE (arpeggio, nullptr);
        EXPECT_EQ (arpeggio->properties.getOrDefault ("pattern", -1), 5);
    }
    EXPECT_EQ (combo.getText(), Seq::Arpeggio::getPatternToDescription()[5]);

    auto& undo = processor().getUndoManager();
    // Three clips changed, yet a single undo has to bring them back together.
    ASSERT_EQ (undo.getUndoDescriptions().size(), steps + 1);
    EXPECT_EQ (undo.getUndoDescription(), "Track::Add Motion Track");
    undo.undo();
    for (size_t i = 0; i < clips.size(); ++i)
        EXPECT_EQ (motionsOf (clips[i]), before[i]) << "the earlier motions are back";
    EXPECT_FALSE (arrangement.getClip (clips[0])->getNoteSequence()->getTransformOfType (typeid (Seq::Strumming::Transform), true).expired());
    ASSERT_NE (master->getDefaultTransformFactory(), nullptr) << "undo keeps the factory";
    // The track's default factory lies outside the undo step: the clips have their old motions
    // again, but the factory's prototype is still the arpeggio just chosen.
    EXPECT_NE (dynamic_cast<Seq::Arpeggio::Transform*> (master->getDefaultTransformFactory()->getPrototype().get()), nullptr);
}

TEST_F (MotionPopUpTest, StrumClipsIgnoreAnArpeggioAndThePopUpStillCloses)
{
    const auto [track, clip] = clipWithMotion<Seq::Strumming::Transform> (Seq::Strumming::ProfileType::Fast);
    popUp.setSettings (sidebarSettings (track, clip));
    popUp.setVisible (true);

    // The clip carries a strum and the path names an arpeggio pattern. The mismatch leaves the
    // clip as it was, but the choice still counts as made and closes the pop-up.
    popUp.performSelectionAction (false, true, { 2, 0, -1, -1, 3 }, std::nullopt);
    const auto& sequence = *main().getClip (clip)->getNoteSequence();
    // An expired pointer here means that the sequence holds no transform of that type.
    EXPECT_TRUE (sequence.getTransformOfType (typeid (Seq::Arpeggio::Transform), true).expired());
    EXPECT_FALSE (sequence.getTransformOfType (typeid (Seq::Strumming::Transform), true).expired());
    EXPECT_FALSE (popUp.isVisible());
}

//==============================================================================
TEST_F (MotionPopUpTest, PreviewClipsSitOneChordPerValueAndBassPlaysAnOctaveLower)
{
    processor().getParameterManager().setValueFloat ("globalPlayback_chordDuration", 0.0f, false);
    const auto preview = processor().getPreviewArrangement();
    ASSERT_NE (preview, nullptr);

    // Wraps an entry the way the list does, with the entry itself as payload, so
    // createPreviewClip() can be called without a visible row.
    const auto rowOf = [] (const PreviewEntry& entry) { return Components::MotionPopUpMenu::PreviewListEntry { entry.name, {}, entry }; };
    const auto arpeggio = rowOf ({ 3, { 2, 0, -1, -1, 3 }, "Articulations", {} });
    const auto uid = popUp.createPreviewClip (arpeggio);
    ASSERT_NE (uid, 0u);
    // The entry's value picks the slot: value 3 with slots of 480 starts at 3 * 480 = 1440.
    // Different values therefore never overlap on the preview track.
    EXPECT_EQ (preview->getMasterTrack()->getClipStart (uid), 1440.0);
    EXPECT_EQ (preview->getMasterTrack()->getClipLength (uid), 480.0);

    const auto lowestKey = [&preview] (unsigned int clip)
    {
        // Starts at 127, the highest MIDI key, so the first note can only lower it or leave it
        // equal.
        int lowest = 127;
        for (const auto& note : preview->getClip (clip)->getNoteSequence()->getModelNotes())
            lowest = std::min (lowest, static_cast<int> (note->noteKey));
        return lowest;
    };

    const auto folders = Data::ExpressionSets::getFolderNames (processor().getExpressionSets().getMainTree());
    std::optional<PreviewEntry> bass, other;
    for (const auto& entry : fullList())
        if (entry.path.baseMenu == 3)
            (folders[entry.path.levelOne] == "Bass" ? bass : other) = entry;
    ASSERT_TRUE (bass && other);
    const auto bassClip = popUp.createPreviewClip (rowOf (*bass));
    const auto otherClip = popUp.createPreviewClip (rowOf (*other));
    ASSERT_NE (bassClip, 0u);
    ASSERT_NE (otherClip, 0u);
    // Both clips are compared by their lowest note, and 12 semitones make one octave. The
    // arpeggio's lowest key must equal the non-bass one, so only bass is shifted.
    EXPECT_EQ (lowestKey (otherClip) - lowestKey (bassClip), 12);
    EXPECT_EQ (lowestKey (uid), lowestKey (otherClip));

    for (const auto clip : { uid, bassClip, otherClip })
        EXPECT_TRUE (popUp.deletePreviewClip (clip));
    EXPECT_EQ (preview->getMasterTrack()->getNumClips(), 0u);
}

TEST_F (MotionPopUpTest, ScrollingTheWholeListLeavesNoTransformBehind)
{
    // Records the transform every preview clip was given.
    auto& list = popUp.getPreviewList();
    std::vector<unsigned int> transforms;
    // The original function is copied into create before the assignment takes place, so the
    // wrapper calls that one and not itself.
    list.createClip = [this, &transforms, create = list.createClip] (const Components::MotionPopUpMenu::PreviewListEntry& row)
    {
        const auto clip = create (row);
        // A uid of 0 stands for a row that got no clip, which leaves nothing to record.
        if (clip != 0)
            for (const auto uid : processor().getPreviewArrangement()->getClip (clip)->getNoteSequence()->getTransforms())
                transforms.push_back (uid);
        return clip;
    };

    popUp.selectBaseMenu (MotionPopUpComponent::all);
    ASSERT_TRUE (list.isVisible());
    Tonvia::Test::renderComponent (popUp, "motion_popup_all");
    // Rows are 44 pixels high. With 300 rows the total is 13200, and steps of 300 give 44
    // positions, each moving on by fewer than seven rows.
    const auto total = static_cast<int> (list.getShownEntries().size()) * 44;
    for (int y = 0; y < total; y += 300)
        list.setViewPosition (0, y);
    // The pop-up began hidden, so it is shown first to make the hiding that follows a real change
    // of visibility.
    popUp.setVisible (true);
    popUp.setVisible (false);
    list.setVisible (false);

    // Makes sure that scrolling really created previews; with an empty record the loop below would
    // pass without testing anything.
    EXPECT_GT (transforms.size(), 100u);
    for (const auto uid : transforms)
        EXPECT_TRUE (project().getTransform (uid).expired()) << uid;
    EXPECT_EQ (processor().getPreviewArrangement()->getMasterTrack()->getNumClips(), 0u);
}

TEST_F (MotionPopUpTest, ClosingTheEditorWithPreviewsShownReleasesThemWhileTheBrowserIsWhole)
{
    // A second browser with its previews on screen, destroyed as the editor closes. Its rows'
    // release function is wrapped: the wrapper's end is noted, and so is every call made after it.
    struct Calls
    {
        bool wrapperGone = false;
        int whileWhole = 0, afterwards = 0;
    };
    // Marks the moment when the wrapped function is destroyed. Because a copy constructor is
    // declared, there is no implicit move and moving copies instead, so calls is never null when a
    // destructor runs.
    struct EndNotice
    {
        std::shared_ptr<Calls> calls;
        EndNotice (std::shared_ptr<Calls> c) : calls (std::move (c)) {}
        EndNotice (const EndNotice&) = default;
        ~EndNotice() { calls->wrapperGone = true; }
    };

    auto browser = std::make_unique<MotionPopUpComponent> (processor());
    browser->setBounds (0, 0, 1292, 855);
    auto& list = browser->getPreviewList();
    // Shared between the test and the wrapper, so the counts can still be read after the browser
    // has been destroyed.
    const auto calls = std::make_shared<Calls>();
    list.releaseClip = [notice = EndNotice (calls), release = list.releaseClip] (unsigned int clip)
    {
        // The condition selects which of the two counters is incremented, before the call is
        // passed on to the original release function.
        ++(notice.calls->wrapperGone ? notice.calls->afterwards : notice.calls->whileWhole);
        return release (clip);
    };
    // Storing the lambda in the list destroys temporary copies of it, and the end of each one sets
    // the flag. It has to be cleared here, before the first real release.
    calls->wrapperGone = false;
    browser->selectBaseMenu (MotionPopUpComponent::all);
    ASSERT_TRUE (list.isVisible());
    const auto preview = processor().getPreviewArrangement();
    // The rows on screen hold one preview clip each, so this is the number of releases to expect
    // on closing.
    const auto shown = static_cast<int> (preview->getMasterTrack()->getNumClips());
    ASSERT_GT (shown, 0) << "the rows on screen show their motions";

    // Destroys the browser while its rows still hold clips. They must be released while the
    // wrapper, and with it the browser's list, is still intact.
    browser.reset();
    EXPECT_EQ (calls->whileWhole, shown) << "every row let go of its clip";
    EXPECT_EQ (calls->afterwards, 0) << "no row reached the browser after its parts were gone";
    EXPECT_EQ (preview->getMasterTrack()->getNumClips(), 0u);
}
} // namespace
} // namespace Tonvia::UI::Layout
