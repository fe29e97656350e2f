/*
 * Checks the Browse page's list, in which a category leads to sub-categories, a sub-category to
 * its chord sets, and a chosen set to the Browse model. A search or the Favourites category shows
 * a single result list instead, and All Scales has a column of its own. The list is built without
 * a window and its rows are pressed by calling mouseDown. The chosen category and sub-category
 * live in the state tree of a processor shared by the suite, which is how a newly built list finds
 * the earlier choice.
 */
#include "UI/Layout/ChordSetList.h"

#include "Plugin/PluginProcessor.h"
#include "UI/Style/Colours.h"
#include "Utilities/Constants.h"

#include "Support/ComponentRender.h"
#include "Support/MouseEvents.h"
#include "Support/ProcessorFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
using Tonvia::Test::ProcessorFixture;
using ChordSetList = Tonvia::UI::Layout::BrowseComponent::ChordSetList;
namespace Constants = Tonvia::Plugin::Constants;

class ChordSetListTest : public testing::Test
{
protected:
    static void SetUpTestSuite() { fixture = std::make_unique<ProcessorFixture>(); }
    static void TearDownTestSuite() { fixture.reset(); }

    // Removes the stored category and sub-category, so a list built next starts with none chosen.
    // The chord set in the Browse model is not reset and carries over from one test to the next.
    void SetUp() override
    {
        state().removeProperty (Constants::CATEGORY_ID, nullptr);
        state().removeProperty (Constants::SUB_CATEGORY_ID, nullptr);
    }

    static Tonvia::Plugin::PluginAudioProcessor& processor() { return *fixture->processor; }
    static juce::ValueTree& state() { return processor().getParameterManager().getAPVTS()->state; }
    static const Tonvia::Data::ChordSets& chordSets() { return processor().getTonviaData().chordSets; }

    /** The list where the page puts it, with the room the page gives it. */
    static std::unique_ptr<ChordSetList> makeList()
    {
        auto list = std::make_unique<ChordSetList> (processor());
        list->setBounds (0, 76, 1290, 585);
        list->availableHeight = 223;
        // setBounds has already laid the list out, but before availableHeight was set, so the
        // layout is run again by hand.
        list->resized();
        return list;
    }

    /** A press on a row of a column, as the user clicks it. */
    template <typename Column>
    static void pressRow (Column& column, int row)
    {
        // Rows are 44 pixels high: row 2 gives y = 108, inside its span of 88 to 132. The call
        // goes straight to the column, so a row scrolled out of view can be pressed as well.
        column.mouseDown (Tonvia::Test::mouseEventAt (column, { 40.0f, row * 44.0f + 20.0f }));
    }

    static void chooseCategory (ChordSetList& list, const juce::String& name)
    {
        // The menu lists its categories in the order of CATEGORY_NAMES, so the index is the row.
        // An unknown name would give -1 and a press at y = -24, above the first row.
        pressRow (list.getCategoryMenu(), Constants::CATEGORY_NAMES.indexOf (name));
    }

    /** The display name of the set the Browse model holds. */
    static juce::String currentSetName()
    {
        // The name in the form that also serves as the key of a favourite, so the two can be
        // compared directly.
        return Tonvia::Data::ChordSets::getNameFromChordSet (processor().getBrowseState().getChordSet(), Tonvia::UI::Layout::k_stringSeparator);
    }

    static inline std::unique_ptr<ProcessorFixture> fixture;
};

TEST_F (ChordSetListTest, AFirstStartShowsOnlyThePlaceholderAndTheCategories)
{
    const auto list = makeList();
    const auto image = Tonvia::Test::renderComponentOver (*list, Tonvia::UI::Stylesheet::Colours::EditorFill, "BrowseChordSetListFirstStart");

    EXPECT_TRUE (list->getPlaceholder().isVisible());
    EXPECT_EQ (list->getPlaceholder().getText(), "Select a Category");
    EXPECT_TRUE (list->getCategoryColumn().isVisible());

    for (auto* hidden : std::initializer_list<juce::Component*> { &list->getSubCategoryColumn(), &list->getEntriesColumn(),
                                                                 &list->getAllScalesColumn(), &list->getSearchField(),
                                                                 &list->getImportButton(), &list->getResultList() })
        EXPECT_FALSE (hidden->isVisible()) << hidden->getName();

    EXPECT_EQ (list->getCategoryMenu().getEntries(), Constants::CATEGORY_NAMES);
    // The rectangle is the first category row, 300 wide and 44 high. One pixel close to the colour
    // is enough, so text drawn over the row does not matter.
    EXPECT_TRUE (Tonvia::Test::anyPixelNear (image, { 0, 0, 300, 44 }, Tonvia::UI::Stylesheet::Colours::ChordSetDefaultBackground, 4));
}

// The choices are made one after another in the same list, so each also has to hide the columns
// the one before it opened.
TEST_F (ChordSetListTest, EachCategoryShowsTheColumnsItNeeds)
{
    const auto list = makeList();

    chooseCategory (*list, "Genres");
    EXPECT_EQ (list->getSubCategoryMenu().getSelectedRow(), 0) << "the first sub-category is chosen at once";
    EXPECT_EQ (list->getCurrentSubCategory(), chordSets().getSubMenuForCategory ("Genres").front().toString());
    EXPECT_TRUE (list->getEntriesColumn().isVisible());
    // Columns are 300 wide: categories start at 0, sub-categories at 300 and entries at 600. All
    // Scales has no sub-categories, so its column takes the place at 300.
    EXPECT_EQ (list->getEntriesColumn().getX(), 600);
    EXPECT_FALSE (list->getEntries().getEntries().empty());
    EXPECT_TRUE (list->getSearchField().isVisible());
    EXPECT_FALSE (list->getPlaceholder().isVisible());

    chooseCategory (*list, "All Scales");
    EXPECT_TRUE (list->getAllScalesColumn().isVisible());
    EXPECT_EQ (list->getAllScalesColumn().getX(), 300);
    EXPECT_FALSE (list->getSearchField().isVisible());
    EXPECT_FALSE (list->getSubCategoryColumn().isVisible());
    EXPECT_FALSE (list->getEntriesColumn().isVisible());

    chooseCategory (*list, "User");
    EXPECT_TRUE (list->getImportButton().isVisible());
    EXPECT_FALSE (list->getAllScalesColumn().isVisible());
}

TEST_F (ChordSetListTest, FavouritesFollowTheStarsOfTheEntries)
{
    const auto list = makeList();
    chooseCategory (*list, "Genres");
    auto& star = list->getEntries().getFavouriteToggle (1);
    // The star's component name is the key under which the favourite is stored.
    const auto key = star.getName();
    // The click below toggles, so the set must not be a favourite beforehand or it would be taken
    // off instead.
    ASSERT_FALSE (processor().getFavoritesChordSets().isFavorite (key));
    ASSERT_TRUE (Tonvia::Test::clickButton (star));
    ASSERT_TRUE (processor().getFavoritesChordSets().isFavorite (key));

    chooseCategory (*list, "Favourites");
    auto& results = list->getResultList();
    EXPECT_TRUE (results.isVisible());
    EXPECT_EQ (results.getX(), 300);
    ASSERT_EQ (results.getNumRows(), 1);
    results.getListBox().selectRow (0);
    ASSERT_TRUE (Tonvia::Test::pumpMessagesUntil ([&key] { return currentSetName() == key; })) << "the pick applies after the click";
    // A set picked in Favourites stores the category it belongs to, not "Favourites".
    EXPECT_EQ (state().getProperty (Constants::CATEGORY_ID).toString(), "Genres");

    // The favourites belong to the shared processor, so the star is taken off again for the other
    // tests.
    processor().getFavoritesChordSets().setFavorite (key, {}, false);
}

TEST_F (ChordSetListTest, AProgressionLabelIsStoredAndRestored)
{
    juce::String chosen;
    int row = -1;
    {
        // This list is destroyed at the end of the block. The one built afterwards can know the
        // choice only from what the processor holds.
        const auto list = makeList();
        chooseCategory (*list, "Common Progressions");
        row = list->getSubCategoryMenu().getEntries().indexOf ("I-ii-iii-IV-V (Playful)");
        // indexOf gives -1 for a label that is not in the menu; the message then lists the labels
        // that are.
        ASSERT_GE (row, 0) << list->getSubCategoryMenu().getEntries().joinIntoString (", ");
        pressRow (list->getSubCategoryMenu(), row);
        pressRow (list->getEntries(), 0);
        chosen = processor().getBrowseState().getChordSet()->name;
        EXPECT_EQ (state().getProperty (Constants::SUB_CATEGORY_ID).toString(), "I-ii-iii-IV-V (Playful)");
        EXPECT_EQ (list->getEntries().getSelectedRow(), 0);
    }

    const auto reopened = makeList();
    EXPECT_TRUE (reopened->getEntriesColumn().isVisible());
    EXPECT_EQ (reopened->getEntriesColumn().getX(), 600);
    EXPECT_TRUE (reopened->getSubCategoryColumn().isVisible()) << "the progressions show again";
    EXPECT_EQ (reopened->getSubCategoryMenu().getSelectedRow(), row);
    ASSERT_EQ (reopened->getEntries().getSelectedRow(), 0);
    EXPECT_EQ (reopened->getEntries().getEntries().front()->name, chosen);

    // The next set is the second of the same progression.
    reopened->setNextEntry();
    // Reading entry 1 needs a progression with at least two sets.
    EXPECT_EQ (processor().getBrowseState().getChordSet()->name, reopened->getEntries().getEntries()[1]->name);
    EXPECT_EQ (state().getProperty (Constants::SUB_CATEGORY_ID).toString(), "I-ii-iii-IV-V (Playful)");
}

TEST_F (ChordSetListTest, TheSearchFiltersTheCategoryAfterThePauseAndAnEmptyTextRestoresIt)
{
    const auto list = makeList();
    chooseCategory (*list, "Genres");
    auto& results = list->getResultList();

    // Worked out from the data rather than written as a number: the sets that belong to "Genres"
    // and have "pop" in their display name, in any case.
    int expected = 0;

    for (const auto& set : chordSets().getEntriesForCategory ("Genres", {}))
        expected += Tonvia::Data::ChordSets::getCategoryFromChordSet (set) == "Genres"
                            && Tonvia::Data::ChordSets::getNameFromChordSet (set, Tonvia::UI::Layout::k_stringSeparator).containsIgnoreCase ("pop")
                        ? 1
                        : 0;
    // A result of zero rows would otherwise pass without showing that anything was found.
    ASSERT_GT (expected, 0);

    // The second argument sends the change message, as typing would; without it the list would not
    // hear of the new text.
    list->getSearchField().setText ("pop", true);
    ASSERT_TRUE (Tonvia::Test::pumpMessagesUntil ([&results] { return results.isVisible(); }));
    // The result list opens with the whole category and narrows only when its timer ends. The
    // comparison therefore needs at least one set that does not match.
    EXPECT_GT (results.getNumRows(), expected) << "the category's sets until the pause is over";
    EXPECT_TRUE (results.isTimerRunning());
    ASSERT_TRUE (Tonvia::Test::pumpMessagesUntil ([&results] { return ! results.isTimerRunning(); }));
    EXPECT_EQ (results.getNumRows(), expected);
    EXPECT_EQ (results.getX(), 300);
    EXPECT_FALSE (list->getEntriesColumn().isVisible());

    // Clearing the text must bring back the columns that the search had hidden.
    list->getSearchField().setText ({}, true);
    ASSERT_TRUE (Tonvia::Test::pumpMessagesUntil ([&results] { return ! results.isVisible(); }));
    EXPECT_TRUE (list->getEntriesColumn().isVisible());
    EXPECT_TRUE (list->getSubCategoryColumn().isVisible());
}

TEST_F (ChordSetListTest, TheArrowsWrapWithinTheFirstAndTheLastSubCategory)
{
    const auto list = makeList();
    chooseCategory (*list, "Genres");
    // Counted on each call, because the entries change with the sub-category.
    const auto count = [&list] { return static_cast<int> (list->getEntries().getEntries().size()); };

    pressRow (list->getEntries(), 0);
    // From row 0 the previous arrow goes to the end of the same sub-category: with 12 sets, to row
    // 11.
    list->setPreviousEntry();
    EXPECT_EQ (list->getSubCategoryMenu().getSelectedRow(), 0);
    EXPECT_EQ (list->getEntries().getSelectedRow(), count() - 1);
    EXPECT_EQ (processor().getBrowseState().getChordSet()->name, list->getEntries().getEntries().back()->name);

    const auto last = list->getSubCategoryMenu().getEntries().size() - 1;
    pressRow (list->getSubCategoryMenu(), last);
    pressRow (list->getEntries(), count() - 1);
    // The other end: from the last set of the last sub-category the next arrow returns to row 0
    // and stays in that sub-category.
    list->setNextEntry();
    EXPECT_EQ (list->getSubCategoryMenu().getSelectedRow(), last);
    EXPECT_EQ (list->getEntries().getSelectedRow(), 0);
    EXPECT_EQ (processor().getBrowseState().getChordSet()->name, list->getEntries().getEntries().front()->name);

    list->setNextEntry();
    EXPECT_EQ (list->getEntries().getSelectedRow(), 1);
    // Row 1 begins at y = 44, so that is the scroll position which puts it at the top.
    EXPECT_EQ (list->getEntriesColumn().getViewPositionY(), 44) << "the selected set's row scrolls to the top";
}

// Goes through three imports in turn: a broken file, no file and a good one. The failure count and
// the number of files in the import directory are checked after each kind of outcome, so their
// order matters.
TEST_F (ChordSetListTest, AnImportedSetIsListedOnceUserIsChosenAgainAndARefusedOneIsShown)
{
    const auto list = makeList();
    juce::StringArray failures;
    // Collects the messages in place of showing them, so the test can count and compare them.
    list->showImportFailure = [&failures] (const juce::String& message) { failures.add (message); };
    const auto imported = Tonvia::Plugin::PluginAudioProcessor::getImportedUserChordSetsDirectory();
    const auto countImported = [&imported] { return imported.getNumberOfChildFiles (juce::File::findFiles, "*.xml"); };
    // The directory may already hold imported sets, so later counts are compared with this one.
    const auto before = countImported();

    const auto folder = juce::File::createTempFile ("import");
    // createTempFile only chooses an unused name; the folder itself is made here.
    ASSERT_TRUE (folder.createDirectory().wasOk());
    const auto bad = folder.getChildFile ("Broken.xml");
    // The element is never closed, so the text is not valid XML.
    ASSERT_TRUE (bad.replaceWithText ("<CHORDSET"));
    list->importFile (bad);
    ASSERT_EQ (failures.size(), 1);
    EXPECT_EQ (failures[0], Tonvia::Data::ChordSets::checkChordSetXMLV2 (bad).getErrorMessage());
    EXPECT_EQ (countImported(), before);

    list->importFile ({});
    EXPECT_EQ (failures.size(), 1) << "a cancelled chooser is no failure";

    const auto good = folder.getChildFile ("Borrowed Set.xml");
    // A set from the data, written out with the program's own writer, gives a file the import
    // should accept.
    const auto source = chordSets().getEntriesForCategory ("Genres", {}).front();
    ASSERT_TRUE (Tonvia::Data::ChordSets::createXMLFromChordSet (source)->writeTo (good));
    chooseCategory (*list, "User");
    // A copy, to show further down that the import alone leaves the sub-category menu as it was.
    const auto userFolders = list->getSubCategoryMenu().getEntries();
    list->importFile (good);
    EXPECT_EQ (failures.size(), 1);
    EXPECT_EQ (countImported(), before + 1);
    EXPECT_EQ (list->getSubCategoryMenu().getEntries(), userFolders) << "the columns stay until the category is chosen again";

    chooseCategory (*list, "User");
    juce::String folderOfImport;

    // Finds the sub-category that holds the import by its file name, instead of assuming one. If
    // several held it, the last would be used, as the loops do not stop at the first match.
    for (const auto& name : chordSets().getSubMenuForCategory ("User"))
        for (const auto& set : chordSets().getEntriesForCategory ("User", name))
            if (set->fileName == good.getFileName())
                folderOfImport = name.toString();

    ASSERT_TRUE (folderOfImport.isNotEmpty());
    const auto row = list->getSubCategoryMenu().getEntries().indexOf (folderOfImport);
    ASSERT_GE (row, 0);
    pressRow (list->getSubCategoryMenu(), row);
    bool listed = false;

    for (const auto& set : list->getEntries().getEntries())
        listed = listed || set->fileName == good.getFileName();

    EXPECT_TRUE (listed);
    // The imported copy lies outside the temporary folder, under the same file name, so it is
    // deleted separately. Left there, it would still be listed under "User" in a later run.
    folder.deleteRecursively();
    imported.getChildFile (good.getFileName()).deleteFile();
}

// A set is pressed before rendering, so the image holds selected rows; the check looks for the
// selected background in one row-sized rectangle.
TEST_F (ChordSetListTest, RendersAtDesignSize)
{
    const auto list = makeList();
    chooseCategory (*list, "Genres");
    pressRow (list->getEntries(), 1);
    const auto image = Tonvia::Test::renderComponentOver (*list, Tonvia::UI::Stylesheet::Colours::EditorFill, "BrowseChordSetList");
    EXPECT_TRUE (Tonvia::Test::anyPixelNear (image, { 300, 44, 300, 44 }, Tonvia::UI::Stylesheet::Colours::ChordSetSelectedBackground, 4));
}
} // namespace
