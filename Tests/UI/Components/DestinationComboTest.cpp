/*
 * Checks the combo that picks a destination scale from those on the current root. Its createMenu
 * returns a popup menu together with the candidate scales behind the item ids, and
 * handleMenuResult takes that same pair back with the chosen id. The choice goes into the Create
 * state, and the labels are expected to follow from there, so the tests set and read the model,
 * not the combo.
 */
#include "UI/Components/DestinationCombo.h"

#include "MusicTheory/Note.h"
#include "MusicTheory/Scale.h"
#include "MusicTheory/ScaleType.h"
#include "MusicTheory/ScalesData.h"
#include "State/Create.h"

#include "Support/ComponentRender.h"
#include "Support/ProcessorFixture.h"

#include <gtest/gtest.h>

namespace Tonvia::UI::Components
{
namespace
{
// A submenu entry flattened out of the menu, with the text of its parent item as the family.
struct Item
{
    juce::String family, text;
    int id;
    bool ticked;
};

// Reads the two menu levels, families and their scales, in menu order. Top-level items without a
// submenu are left out.
std::vector<Item> itemsOf (const juce::PopupMenu& menu)
{
    std::vector<Item> items;
    for (juce::PopupMenu::MenuItemIterator families (menu); families.next();)
    {
        const auto& family = families.getItem();
        if (family.subMenu == nullptr)
            continue;
        for (juce::PopupMenu::MenuItemIterator entries (*family.subMenu); entries.next();)
            items.push_back ({ family.text, entries.getItem().text, entries.getItem().itemID, entries.getItem().isTicked });
    }
    return items;
}

class DestinationComboTest : public ::testing::Test
{
protected:
    DestinationComboTest() { combo.setBounds (0, 0, 194, 31); }

    // Changes the model and not the combo, so the combo has to notice by itself.
    void chooseDestination (const juce::String& name)
    {
        create().setSelectedDestinationScale (MusicTheory::ScalesData::get().getScaleFromName (name)->getScaleId());
    }

    State::Create& create() { return fixture.processor->getCreateState(); }

    Tonvia::Test::ProcessorFixture fixture;
    DestinationCombo combo { *fixture.processor };
};

TEST_F (DestinationComboTest, TheMenuOffersEverySevenNoteScaleOnTheRootByFamily)
{
    chooseDestination ("D Major scale");
    const auto shown = combo.createMenu();
    const auto items = itemsOf (shown.menu);

    // The expected names come straight from the scale data: root pitch 2, which is D, and seven
    // notes. Sets leave order and repeats out of the comparison.
    std::set<juce::String> expected;
    for (const auto& scale : MusicTheory::ScalesData::get().getScales())
        if (scale->getNote()->getPitch() == 2 && scale->getNotes().size() == 7)
            expected.insert (scale->getName());

    std::set<juce::String> offered;
    for (const auto& item : items)
    {
        offered.insert (item.text);
        // Ids start at 1 because a popup menu returns 0 when dismissed, so id 1 belongs to
        // candidates[0].
        const auto& candidate = shown.candidates[static_cast<size_t> (item.id - 1)];
        EXPECT_EQ (candidate->getName(), item.text) << "ids point at their candidates";
        EXPECT_EQ (item.ticked, item.text == "D Major scale") << item.text;
        // Case is ignored here because the menu shows the family with a capital first letter,
        // which the next check demands.
        EXPECT_TRUE (item.family.equalsIgnoreCase (candidate->getType()->getParentScaleName())) << item.family;
        EXPECT_EQ (item.family[0], juce::CharacterFunctions::toUpperCase (item.family[0]));
    }
    EXPECT_EQ (offered, expected);
    // The check in the loop would also pass if D Major were missing; this one needs it there,
    // once.
    EXPECT_EQ (std::count_if (items.begin(), items.end(), [] (const Item& item) { return item.ticked; }), 1);
}

TEST_F (DestinationComboTest, AChoiceReachesTheLabelThroughTheModelAndADismissalChangesNothing)
{
    chooseDestination ("D Major scale");
    // No messages are pumped, so the label must be current by the time the setter returns.
    EXPECT_EQ (combo.getLabel().getText(), "D Major scale");
    DestinationCombo other { *fixture.processor };

    const auto shown = combo.createMenu();
    // Neither 0, a dismissal, nor -1 is a valid id; used as an index less one, they would reach
    // before the first candidate.
    combo.handleMenuResult (shown, 0);
    combo.handleMenuResult (shown, -1);
    EXPECT_EQ (create().getDestinationScale()->getName(), "D Major scale");

    // Looks the entry up by its text, since its id depends on its place in the menu.
    const auto items = itemsOf (shown.menu);
    const auto dorian = std::find_if (items.begin(), items.end(), [] (const Item& item) { return item.text == "D Dorian mode"; });
    ASSERT_NE (dorian, items.end());
    combo.handleMenuResult (shown, dorian->id);
    EXPECT_EQ (create().getDestinationScale()->getName(), "D Dorian mode");
    EXPECT_EQ (combo.getLabel().getText(), "D Dorian mode");
    EXPECT_EQ (other.getLabel().getText(), "D Dorian mode") << "every combo follows the model";

    Tonvia::Test::renderComponent (combo, "DestinationCombo_D_Dorian");
}

TEST_F (DestinationComboTest, WithoutADestinationItSaysNoneAndOffersNothing)
{
    // The checks below hold only without a destination: there is then no root to build a menu on.
    if (create().getDestinationScale() != nullptr)
        GTEST_SKIP() << "the model starts with a destination";

    EXPECT_EQ (combo.getLabel().getText(), "None");
    EXPECT_EQ (combo.createMenu().menu.getNumItems(), 0);
}
} // namespace
} // namespace Tonvia::UI::Components
