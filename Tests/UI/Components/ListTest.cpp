/*
 * Drives the text lists through filtering, selection, scrolling, row recycling and painting, on
 * lists of a fixed size so that pixel positions can be worked out from the row height of 44.
 * Entries pass through a filter into the rows on show, and the tests read either those entries or
 * the row components made for them. One processor serves the whole Lists suite, while each test
 * builds its own list. Hovering is faked by matching a row's text, since no real mouse is
 * involved.
 */
#include "UI/Components/TextFavoriteList.h"
#include "UI/Components/TextList.h"
#include "UI/Style/Colours.h"

#include "Support/ComponentRender.h"
#include "Support/MessagePump.h"
#include "Support/MouseEvents.h"
#include "Support/ProcessorFixture.h"

#include <gtest/gtest.h>

namespace Tonvia::UI::Components
{
namespace
{
namespace Colours = Stylesheet::Colours;
using Tonvia::Test::mouseEventAt;

// The payload is stored as a juce::String, and std::any_cast must name exactly that type to read
// it back. It is derived from the text, so a test can tell whose payload a row carries.
TextListEntry entry (const juce::String& text, bool isFinal = true, const juce::String& secondary = {})
{
    return { text, secondary, text + " payload", isFinal };
}

std::vector<TextListEntry> numbered (int count)
{
    std::vector<TextListEntry> entries;
    for (int i = 0; i < count; ++i)
        entries.push_back (entry ("Preset " + juce::String (i)));
    return entries;
}

std::vector<juce::String> texts (const std::vector<TextListEntry>& entries)
{
    std::vector<juce::String> result;
    for (const auto& e : entries)
        result.push_back (e.text);
    return result;
}

// A text list whose rows can be told they are hovered, as a mouse over them would.
class HoverList : public TextList
{
public:
    using TextList::TextList;

    struct Row : TextListRow
    {
        Row (HoverList& owner) : TextListRow (owner), list (owner) {}
        // Matches by text, so rows with equal texts would be hovered together. The initial empty
        // text hovers no row that has a name.
        bool isHovered() const override { return list.hoveredText == entry.text; }
        HoverList& list;
    };

    TextListRow* createNewListRow (const TextListEntry&) override { return new Row (*this); }

    // Returns a copy, so a later rebuild does not change what a test has already taken.
    std::vector<TextListEntry> filtered() const { return filteredEntries; }

    juce::String hoveredText;
};

class Lists : public ::testing::Test
{
protected:
    // Runs once for the suite, so the tests share the processor and whatever state it keeps. The
    // teardown resets it explicitly instead of leaving it to static destruction at exit.
    static void SetUpTestSuite() { host = std::make_unique<Tonvia::Test::ProcessorFixture>(); }
    static void TearDownTestSuite() { host.reset(); }

    static Plugin::PluginAudioProcessor& processor() { return *host->processor; }

    // A shown 300 × 440 list: ten rows of 44 in view.
    template <typename ListType>
    static void show (ListType& list, std::vector<TextListEntry> entries)
    {
        // Size and visibility come before the rebuild, so the rows are made for a list already on
        // show. Filters set earlier are applied by that rebuild.
        list.setBounds (0, 0, 300, 440);
        list.setVisible (true);
        list.rebuild (entries);
    }

    // Presses and releases a row where the list box takes it: on the row component holding it.
    template <typename ListType>
    static void click (ListType& list, int row)
    {
        Tonvia::Test::clickListRow (list.getListBox(), row);
    }

    static inline std::unique_ptr<Tonvia::Test::ProcessorFixture> host;
};

TEST_F (Lists, FilterByTextIgnoringCaseAndByPredicate)
{
    HoverList list (processor());
    const std::vector<TextListEntry> all { entry ("Cmaj7"), entry ("Dm7"), entry ("MAJOR", false), entry ("Bbmaj9"), entry ("minor") };

    struct Case
    {
        std::string text;
        bool finalOnly;
        std::vector<juce::String> passing;
    };

    // Text and predicate must both pass, and the order of the entries is kept. "MAJ" matches
    // Cmaj7, MAJOR and Bbmaj9 whatever their case, but MAJOR is not final, so with finalOnly two
    // remain. An empty text lets every entry through.
    for (const auto& [text, finalOnly, passing] : { Case { "", false, { "Cmaj7", "Dm7", "MAJOR", "Bbmaj9", "minor" } },
                                                    Case { "maj", false, { "Cmaj7", "MAJOR", "Bbmaj9" } },
                                                    Case { "MAJ", true, { "Cmaj7", "Bbmaj9" } }, Case { "", true, { "Cmaj7", "Dm7", "Bbmaj9", "minor" } },
                                                    Case { "sus", false, {} } })
    {
        list.filterText = text;
        list.filterPredicate = finalOnly ? std::function<bool (const TextListEntry&)> ([] (const TextListEntry& e) { return e.isFinal; }) : nullptr;
        show (list, all);

        EXPECT_EQ (texts (list.filtered()), passing) << text;
        EXPECT_EQ (list.getNumRows(), static_cast<int> (passing.size())) << text;
    }
}

TEST_F (Lists, TheTimerFiltersOnceAfterAPause)
{
    HoverList list (processor());
    show (list, { entry ("Cmaj7"), entry ("Dm7"), entry ("MAJOR") });

    int refreshes = 0;
    list.onVisibleAreaChanged = [&] (int, int) { ++refreshes; };
    // Setting the text filters nothing by itself. Each keystroke restarts the 100 ms wait, and no
    // messages are pumped in the loop, so the callback cannot run before the count is checked.
    for (const auto* typed : { "m", "ma", "maj" })
    {
        list.filterText = typed;
        list.stopTimer();
        list.startTimer (100);
    }
    EXPECT_EQ (list.getNumRows(), 3) << "nothing filters while typing";

    // The timer has to stop itself in its callback; otherwise it would go on filtering and this
    // wait would fail. By then the last text, "maj", has removed Dm7.
    ASSERT_TRUE (Tonvia::Test::pumpMessagesUntil ([&] { return ! list.isTimerRunning(); }));
    EXPECT_EQ (texts (list.filtered()), (std::vector<juce::String> { "Cmaj7", "MAJOR" }));
    EXPECT_GT (refreshes, 0);
}

TEST_F (Lists, ASecondClickOnTheSelectedRowIsTheSelectedRowClick)
{
    TextList list (processor());
    show (list, numbered (6));

    std::vector<juce::String> calls;
    // The row callbacks read the entry unchecked and so count on a click that hits a row. The
    // selection callback can also be told that nothing is selected.
    list.onRowClicked = [&] (std::optional<TextListEntry> e) { calls.push_back ("row " + e->text); };
    list.onSelectedRowClicked = [&] (std::optional<TextListEntry> e) { calls.push_back ("selected " + e->text); };
    list.onSelectionChanged = [&] (std::optional<TextListEntry> e) { calls.push_back ("selection " + (e ? e->text : "none")); };

    click (list, 3);
    click (list, 3);
    click (list, 1);

    // Each click ends with the row callback. What comes before it depends on the selection: a
    // changed one is announced first, an unchanged one gives the selected-row call instead.
    EXPECT_EQ (calls, (std::vector<juce::String> { "selection Preset 3", "row Preset 3", "selected Preset 3", "row Preset 3",
                                                   "selection Preset 1", "row Preset 1" }));
    EXPECT_EQ (std::any_cast<juce::String> (list.getSelectedRowEntry()->data), "Preset 1 payload");
}

TEST_F (Lists, SelectingQuietlyOrLoudly)
{
    TextList list (processor());
    show (list, numbered (6));
    int heard = 0;
    list.onSelectionChanged = [&] (std::optional<TextListEntry>) { ++heard; };

    list.setSelectedRow (2, false);
    EXPECT_EQ (heard, 0);
    EXPECT_EQ (list.getSelectedRowEntry()->text, "Preset 2");

    list.setSelectedRow (4, true);
    list.setSelectedRow (4, true);
    EXPECT_EQ (heard, 1) << "selecting the only selected row again changes nothing";

    // Filtering the selected row away leaves no selected entry.
    list.filterText = "Preset 1";
    list.update();
    EXPECT_FALSE (list.getSelectedRowEntry().has_value());

    list.filterText.clear();
    list.rebuild (numbered (6));
    list.setSelectedRow (3, false);
    // The steps above may have been heard too, so the count starts afresh and the one call can
    // only come from clear().
    heard = 0;
    list.clear();
    EXPECT_EQ (heard, 1) << "clearing deselects";
}

TEST_F (Lists, SelectingScrollsTheRowIntoView)
{
    TextList list (processor());
    show (list, numbered (30));

    struct Case
    {
        int viewTop, row, expectedTop;
    };

    // The view shows 440 pixels and moves no further than it must. Row 9 spans 396 to 440 and just
    // fits; row 20 ends at 924, so the top becomes 924 - 440 = 484. From 400, row 2 is above the
    // view and its top, 88, becomes the view's. Row 12, at 528 to 572, is already inside. The -1
    // case goes back to the top and must stay last, because the check after the loop reads its
    // result.
    for (const auto& [viewTop, row, expectedTop] : { Case { 0, 0, 0 }, Case { 0, 8, 0 }, Case { 0, 9, 0 }, Case { 0, 20, 484 },
                                                     Case { 400, 2, 88 }, Case { 400, 12, 400 }, Case { 400, -1, 0 } })
    {
        list.setViewPosition (0, viewTop);
        list.setSelectedRow (row, false);
        EXPECT_EQ (list.getViewPositionY(), expectedTop) << "row " << row << " from " << viewTop;
    }
    EXPECT_EQ (list.getListBox().getNumSelectedRows(), 0) << "row -1 deselects";
}

TEST_F (Lists, ARefreshKeepsTheScrollPositionWhileTheContentAllows)
{
    TextList list (processor());
    show (list, numbered (30));
    list.setViewPosition (0, 300);

    list.update();
    EXPECT_EQ (list.getViewPositionY(), 300);

    list.filterText = "Preset 1";
    list.update();
    // "Preset 1" matches itself and Preset 10 to 19, eleven rows or 484 pixels. With 440 in view
    // the furthest scroll is 44, so the old position of 300 is cut to that.
    EXPECT_EQ (list.getNumRows(), 11);
    EXPECT_EQ (list.getViewPositionY(), 11 * 44 - 440);
}

TEST_F (Lists, StarsExistOnlyForFinalRowsInView)
{
    TextFavoriteList list (processor(), processor().getFavoritesPresets());
    auto entries = numbered (40);
    entries[1].isFinal = false;
    show (list, entries);

    // Dereferences the row's component, so the list box must hold one for each row asked about, in
    // view or not. Only the star inside it comes and goes.
    const auto star = [&] (int row) { return dynamic_cast<TextFavoriteListRow&> (*list.getListBox().getComponentForRowNumber (row)).getFavouriteToggle(); };
    ASSERT_NE (star (0), nullptr);
    EXPECT_EQ (star (0)->getName(), "Preset 0");
    // The star is a square of the row's height from 252 to 296, which leaves 4 pixels at the right
    // edge.
    EXPECT_EQ (star (0)->getBounds(), juce::Rectangle<int> (300 - 48, 0, 44, 44));
    EXPECT_EQ (star (1), nullptr) << "a folder has no star";
    EXPECT_NE (star (9), nullptr);
    EXPECT_EQ (star (10), nullptr) << "out of view";

    // Scrolls to 880, where rows 20 to 29 are in view: row 0 loses its star and row 25 gains one.
    list.setViewPosition (0, 44 * 20);
    EXPECT_EQ (star (0), nullptr);
    ASSERT_NE (star (25), nullptr);
    EXPECT_EQ (star (25)->getName(), "Preset 25");

    list.setViewPosition (0, 0);
    ASSERT_NE (star (0), nullptr) << "back in view, a new star";

    // Hiding the list counts as leaving the view, so the loop finds no star on any of the 40 rows.
    list.setVisible (false);
    for (int row = 0; row < 40; ++row)
        EXPECT_EQ (star (row), nullptr) << row;
}

TEST_F (Lists, ARecycledRowTakesTheWholeNewEntry)
{
    TextFavoriteList list (processor(), processor().getFavoritesPresets());
    show (list, { entry ("Warm Pad", true, "Pad 1"), entry ("Strings") });
    auto& row = dynamic_cast<TextFavoriteListRow&> (*list.getListBox().getComponentForRowNumber (0));
    auto* firstStar = row.getFavouriteToggle();
    ASSERT_NE (firstStar, nullptr);

    struct Case
    {
        TextListEntry next;
        bool keepsStar, hasStar;
    };

    // The cases run in order on the same row, each starting from what the last one left. The same
    // text on a final row keeps the star; a folder drops it; the next final entry has to make a
    // new one; and a new name must show on the star.
    for (const auto& [next, keepsStar, hasStar] : { Case { entry ("Warm Pad", true, "Pad 2"), true, true },
                                                    Case { entry ("Warm Pad", false, "Pad folder"), false, false },
                                                    Case { entry ("Warm Pad", true, "Pad 3"), false, true },
                                                    Case { entry ("Cold Pad", true, "Pad 4"), false, true } })
    {
        auto* before = row.getFavouriteToggle();
        row.setEntry (next);

        EXPECT_EQ (row.getEntry().secondaryText, next.secondaryText);
        EXPECT_EQ (row.getEntry().isFinal, next.isFinal);
        EXPECT_EQ (std::any_cast<juce::String> (row.getEntry().data), std::any_cast<juce::String> (next.data));
        EXPECT_EQ (row.getFavouriteToggle() != nullptr, hasStar) << next.secondaryText;
        // Only a kept star is compared by address. A replaced one is not, since a new object may
        // be given the address of the old.
        if (keepsStar)
        {
            EXPECT_EQ (row.getFavouriteToggle(), before) << next.secondaryText;
        }
        if (hasStar)
        {
            EXPECT_EQ (row.getFavouriteToggle()->getName(), next.text);
        }
    }
}

TEST_F (Lists, RowsDrawSelectionHoverArrowsAndTheDisabledLook)
{
    struct Panel : juce::Component
    {
        // Gives the list an opaque ground, so the expected row colours can be computed by laying
        // the translucent ones over it.
        void paint (juce::Graphics& g) override { g.fillAll (Colours::PopUpContentFill); }
    } panel;
    HoverList list (processor());
    panel.setSize (300, 440);
    panel.addAndMakeVisible (list);
    show (list, { entry ("Factory"), entry ("User", false), entry ("Cmaj7 Pad"), entry ("A preset whose name is much too long for the row it sits in") });
    list.setSelectedRow (0, false);
    list.hoveredText = "User";

    // Compares brightness alone, with a little room for rounding in the blend.
    const auto near = [] (juce::Colour a, juce::Colour b) { return std::abs (a.getBrightness() - b.getBrightness()) < 0.03f; };
    // Looks in a box 6 wide and 11 high near the right edge, halfway down the row: for row 1 that
    // is y from 61 to 72.
    const auto arrowInk = [] (const juce::Image& image, int row)
    { return Tonvia::Test::anyPixelNear (image, { 273, row * 44 + 17, 6, 11 }, Colours::LabelBlack.withAlpha (1.0f), 90); };

    auto image = Tonvia::Test::renderComponent (panel, "text_list");
    // The probes at y = 22, 66 and 110 are the middles of rows 0, 1 and 2, which are selected,
    // hovered and plain. At x = 10 they stay near the left edge.
    EXPECT_TRUE (near (image.getPixelAt (10, 22), Colours::PopUpContentFill.overlaidWith (Colours::PopUpMenuSelectedBackground)));
    EXPECT_TRUE (near (image.getPixelAt (10, 66), Colours::PopUpContentFill.overlaidWith (Colours::PopUpMenuHoveredBackground)));
    EXPECT_TRUE (near (image.getPixelAt (10, 110), Colours::PopUpContentFill));
    EXPECT_FALSE (arrowInk (image, 0)) << "a final row has no arrow";
    EXPECT_TRUE (arrowInk (image, 1)) << "a hovered folder shows its arrow";

    list.disabled = true;
    // The hovered text is still "User" here, so the missing background and arrow come from the
    // disabled state alone.
    list.getListBox().setEnabled (false);
    image = Tonvia::Test::renderComponent (panel, "text_list_disabled");
    EXPECT_TRUE (near (image.getPixelAt (10, 66), Colours::PopUpContentFill)) << "no hover while disabled";
    EXPECT_FALSE (arrowInk (image, 1));
}

// A list reads its row colours while it is built and as each is set: one not set yet is
// transparent, not the framework's black for an unknown colour.
TEST (ListRowColours, UnsetColoursAreTransparentAndSetOnesAreRead)
{
    juce::Component list;
    for (const auto colour : readRowColours (list))
        EXPECT_EQ (colour, juce::Colour());

    list.setColour (rowTextColourId, juce::Colours::red);
    // The colours are read again after the change, as the values returned by readRowColours are a
    // snapshot.
    const auto colours = readRowColours (list);
    EXPECT_EQ (rowColour (colours, rowTextColourId), juce::Colours::red);
    EXPECT_EQ (rowColour (colours, rowBackgroundColourId), juce::Colour());
}
} // namespace
} // namespace Tonvia::UI::Components
