/*
 * Drives a scale filter panel with made-up mouse presses, hit tests and text edits, then reads the
 * outcome back from the filters object it shares with the panel. A press goes from the panel to
 * the filters and on to a parameter, while hover stays inside the panel and is read through its
 * getters. Row 0 of the lists is a header, so a list index is one less than the row it comes from.
 * The search text takes a separate path, out through a callback.
 */
#include "UI/Components/AllScalesComponent.h"

#include "MusicTheory/ScalesData.h"
#include "UI/Components/TitleCase.h"

#include "Support/ComponentRender.h"
#include "Support/MessagePump.h"
#include "Support/MouseEvents.h"
#include "Support/RegisteredParameters.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Tonvia::UI::Components
{
namespace
{
using Filters = State::AllScalesFilters;
using Tonvia::Test::mouseEventAt;

class AllScalesComponentTest : public ::testing::Test
{
protected:
    AllScalesComponentTest()
    {
        filters.attachListeners();
        // The height follows the row count, so a row is 48 pixels and y = 48 * n + 20 falls in row
        // n. The click positions below depend on this.
        panel.setBounds (0, 0, 969, 48 * panel.getNumRows());
    }

    void click (float x, float y) { panel.mouseDown (mouseEventAt (panel, { x, y })); }
    float value (Filters::ParameterType type, int index) const { return filters.getParameterValue (type, index); }

    // Order matters: filters is built from parameters.manager and panel from filters, and
    // destruction runs the other way round.
    Tonvia::Test::RegisteredParameters parameters;
    Filters filters { parameters.manager };
    AllScalesComponent panel { filters };
};

TEST_F (AllScalesComponentTest, TheColumnsHoldTheCatalogueFamiliesAndStyleWords)
{
    const auto& catalogue = MusicTheory::ScalesData::get();
    ASSERT_EQ (catalogue.parentScaleNames.size(), 15u);
    ASSERT_EQ (catalogue.styleWords.size(), 57u);

    EXPECT_EQ (panel.getNumRows(), 30) << "16 MODE rows, 29 MOOD rows of two plus the header";
    EXPECT_EQ (panel.getParentScaleNames().size(), 15u);
    EXPECT_NE (std::find (panel.getParentScaleNames().begin(), panel.getParentScaleNames().end(), "Harmonic Minor"),
               panel.getParentScaleNames().end());
    EXPECT_TRUE (std::is_sorted (panel.getStyleNames().begin(), panel.getStyleNames().end()));
}

TEST_F (AllScalesComponentTest, TitleCaseRaisesTheFirstLetterOfEachWordOnly)
{
    // A letter is raised at the start or after a blank. A hyphen starts no new word, "#2" passes
    // unchanged, repeated blanks are kept and an empty text stays empty.
    for (const auto& [text, expected] : { std::pair { "double harmonic major", "Double Harmonic Major" }, std::pair { "lydian #2", "Lydian #2" },
                                          std::pair { " two  blanks", " Two  Blanks" }, std::pair { "bebop-dominant", "Bebop-dominant" },
                                          std::pair { "", "" } })
        EXPECT_EQ (toTitleCase (text), juce::String (expected));
}

TEST_F (AllScalesComponentTest, ClicksToggleKeysModesAndMoods)
{
    constexpr int cSharp = 1;
    click (40.0f, 60.0f);
    EXPECT_EQ (value (Filters::IsKeySelected, cSharp), 1.0f) << "the black key lies over the edge of C";
    EXPECT_EQ (value (Filters::IsKeySelected, 0), 0.0f);
    EXPECT_EQ (juce::roundToInt (filters.getParameterValue (Filters::RootKey)), cSharp);
    click (40.0f, 60.0f);
    EXPECT_EQ (value (Filters::IsKeySelected, cSharp), 0.0f) << "a second press clears it";

    click (20.0f, 150.0f);
    EXPECT_EQ (value (Filters::IsKeySelected, 0), 1.0f) << "below the black keys C is C";

    // y = 116 lies in row 2, which is MODE index 1 below the header.
    click (400.0f, 48.0f * 2 + 20.0f);
    EXPECT_EQ (value (Filters::IsParentScaleSelected, 1), 1.0f);
    click (900.0f, 48.0f + 20.0f);
    EXPECT_EQ (value (Filters::IsScaleStyleSelected, 1), 1.0f) << "right cell of the first MOOD row";

    // 57 words: the right cell of the last row has none.
    click (900.0f, 48.0f * 29 + 20.0f);
    // The cell just pressed would be index 28 * 2 + 1 = 57, one past the last word, so style 1
    // from the earlier press must still be the sole one set.
    for (int style = 0; style < 57; ++style)
        EXPECT_EQ (value (Filters::IsScaleStyleSelected, style), style == 1 ? 1.0f : 0.0f) << style;

    click (320.0f, 300.0f);
    click (646.0f - 2.0f, 10.0f);
    EXPECT_EQ (filters.getSelectedKeys(), (std::set<int> { 0 })) << "presses outside every key and cell do nothing";
}

TEST_F (AllScalesComponentTest, HoverFollowsHitTestsAndLeavingClearsIt)
{
    // hitTest also records what lies under the point, so no mouse move is needed here. A getter
    // returns -1 when nothing of its kind is hovered.
    EXPECT_TRUE (panel.hitTest (40, 60));
    EXPECT_EQ (panel.getHoveredKey(), 1);
    EXPECT_TRUE (panel.hitTest (400, 48 * 3 + 10));
    EXPECT_EQ (panel.getHoveredKey(), -1);
    EXPECT_EQ (panel.getHoveredParent(), 2);
    EXPECT_TRUE (panel.hitTest (700, 48 + 10));
    EXPECT_EQ (panel.getHoveredStyle(), 0);
    EXPECT_EQ (panel.getHoveredParent(), -1);

    panel.hitTest (100, 100);
    panel.mouseExit (mouseEventAt (panel, { -1.0f, 100.0f }));
    EXPECT_EQ (panel.getHoveredKey(), -1);
    EXPECT_EQ (panel.getHoveredStyle(), -1);
    EXPECT_FALSE (panel.hitTest (2000, 10));
}

TEST_F (AllScalesComponentTest, TheSearchTextArrivesTrimmed)
{
    juce::StringArray received;
    // No callback is set yet, so the direct call on the next line must cope with an empty
    // onSearchTextChanged.
    panel.getSearchEditor().setText ("ignored", false);
    panel.textEditorTextChanged (panel.getSearchEditor());

    panel.onSearchTextChanged = [&received] (const juce::String& text) { received.add (text); };
    panel.getSearchEditor().setText ("  dorian ", true);
    // The edit is reported through the message queue. Return then sends the same text again, which
    // gives the second "dorian".
    ASSERT_TRUE (Tonvia::Test::pumpMessagesUntil ([&received] { return ! received.isEmpty(); }));
    panel.textEditorReturnKeyPressed (panel.getSearchEditor());
    EXPECT_EQ (received, (juce::StringArray { "dorian", "dorian" }));
}

TEST_F (AllScalesComponentTest, ClearResetsEveryFilter)
{
    click (20.0f, 150.0f);
    click (120.0f, 150.0f);
    click (400.0f, 48.0f + 20.0f);
    click (700.0f, 48.0f + 20.0f);
    panel.hitTest (200, 150);
    Tonvia::Test::renderComponent (panel, "AllScales_C_E_filters");

    ASSERT_TRUE (Tonvia::Test::clickButton (panel.getClearButton()));
    EXPECT_TRUE (filters.getSelectedKeys().empty());
    EXPECT_FALSE (filters.hasAtLeastOneFilterSelected (Filters::IsParentScaleSelected));
    EXPECT_FALSE (filters.hasAtLeastOneFilterSelected (Filters::IsScaleStyleSelected));
}
} // namespace
} // namespace Tonvia::UI::Components
