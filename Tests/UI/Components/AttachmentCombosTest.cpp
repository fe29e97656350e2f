/*
 * Tests two combo boxes on an attachment whose description is filled in by hand, so choices,
 * integers and 16-byte values can be tried without a processor. A menu result or an arrow press
 * writes through the attachment, which passes the new value to the combos bound to it, and their
 * texts follow. Menu ids are the choice index plus one, which leaves 0 for a dismissed menu. The
 * last test binds a plain combo to a real parameter instead.
 */
#include "UI/Components/PopUpComboBox.h"
#include "UI/Components/SidebarCombo.h"

#include "Support/ComponentRender.h"
#include "Support/DescribedAttachment.h"
#include "Support/MenuItems.h"
#include "Support/MouseEvents.h"
#include "Support/WidgetParameters.h"

#include <gtest/gtest.h>

namespace Tonvia::UI::Components
{
namespace
{
using ParamData = ParameterManager::ParamData;
using Items = std::vector<std::pair<int, juce::String>>;
using Tonvia::Test::DescribedAttachment;
using Tonvia::Test::itemsOf;

// The value is the index of the current name held as a float: 2.0f on motionPaths means
// "/Arp/Down".
std::shared_ptr<DescribedAttachment> choices (const juce::StringArray& names, float value)
{
    ParamData description;
    description.type = ParamData::Choice;
    description.choices = names;
    description.value = value;
    return std::make_shared<DescribedAttachment> (description);
}

// Keys differ in the first byte alone. The last byte is fixed and non-zero, so a value cut short
// on its way would no longer compare equal.
ParameterManager::BigValue big (uint8_t first)
{
    ParameterManager::BigValue value {};
    value[0] = first;
    value[15] = 0xA5;
    return value;
}

// Three motions keyed by 16-byte values, the second current.
std::shared_ptr<DescribedAttachment> motions()
{
    ParamData description;
    description.type = ParamData::Big;
    // The keys go in as 3, 1, 2, so table order and numeric order differ. Menu ids and arrow steps
    // are expected to follow the table.
    description.bigChoices.insert ({ big (3), "Strum Down" });
    description.bigChoices.insert ({ big (1), "Arp Up" });
    description.bigChoices.insert ({ big (2), "Pulse" });
    description.bigValue = big (1);
    return std::make_shared<DescribedAttachment> (description);
}

const juce::StringArray motionPaths { "Off", "/Arp/Up", "/Arp/Down", "/Strum/Slow" };

TEST (AttachmentCombos, FolderPathsBecomeSubMenusOnlyInTheSidebar)
{
    const auto attachment = choices (motionPaths, 2.0f);
    SidebarCombo sidebar (attachment);
    PopUpComboBox plain (attachment);
    // Both combos show just the last part of the path, although the plain one lists whole paths in
    // its menu.
    EXPECT_EQ (sidebar.getText(), "Down");
    EXPECT_EQ (plain.getText(), "Down");

    const auto menu = sidebar.getMenu();
    // Folder rows carry id 0. Entries keep the id of their place in the full list, not in the
    // folder: "Up" is first under "Arp" but has id 2.
    EXPECT_EQ (itemsOf (menu), (Items { { 1, "Off" }, { 0, "Arp" }, { 0, "Strum" } }));
    EXPECT_EQ (itemsOf (menu, "Arp"), (Items { { 2, "Up" }, { 3, "Down" } }));
    EXPECT_EQ (itemsOf (menu, "Strum"), (Items { { 4, "Slow" } }));
    // The sidebar menu ticks nothing even with a current value, whereas the plain menu ticks id 3
    // for index 2.
    EXPECT_TRUE (Tonvia::Test::tickedAndDisabledOf (menu).first.empty());

    const auto plainMenu = plain.getMenu();
    EXPECT_EQ (itemsOf (plainMenu), (Items { { 1, "Off" }, { 2, "/Arp/Up" }, { 3, "/Arp/Down" }, { 4, "/Strum/Slow" } }));
    EXPECT_EQ (Tonvia::Test::tickedAndDisabledOf (plainMenu).first, std::vector<int> { 3 });

    // Folders keep the order in which they first appear, also after top-level names.
    SidebarCombo later (choices ({ "/Strum/Slow", "Off", "/Arp/Up", "/Strum/Fast" }, 0.0f));
    const auto laterMenu = later.getMenu();
    EXPECT_EQ (itemsOf (laterMenu), (Items { { 2, "Off" }, { 0, "Strum" }, { 0, "Arp" } }));
    // "Fast" stands last in the list, after another folder, yet joins the existing "Strum" folder
    // and keeps id 4.
    EXPECT_EQ (itemsOf (laterMenu, "Strum"), (Items { { 1, "Slow" }, { 4, "Fast" } }));
    EXPECT_EQ (later.getText(), "Slow");
}

TEST (AttachmentCombos, MenuResultsSetTheValueAndTheTextFollows)
{
    const auto attachment = choices (motionPaths, 0.0f);
    PopUpComboBox plain (attachment);
    SidebarCombo sidebar (attachment);
    std::vector<int> changes;
    // onChange receives the choice index, not the menu id, so id 4 below is reported as 3.
    plain.onChange = [&changes] (int index) { changes.push_back (index); };

    plain.handleMenuResult (0, attachment->description);
    sidebar.handleMenuResult (-1, attachment->description);
    EXPECT_TRUE (attachment->written.empty()) << "a dismissed menu changes nothing";

    plain.handleMenuResult (4, attachment->description);
    EXPECT_EQ (attachment->written.back(), ParamValue (3));
    EXPECT_EQ (changes, std::vector<int> { 3 });
    // The sidebar changes too, since both combos listen to the same attachment.
    EXPECT_EQ (plain.getText(), "Slow");
    EXPECT_EQ (sidebar.getText(), "Slow");

    sidebar.handleMenuResult (2, attachment->description);
    EXPECT_EQ (attachment->written.back(), ParamValue (1));
    EXPECT_EQ (plain.getText(), "Up");

    // An index past the choices: the plain combo keeps its text, the sidebar shows none.
    attachment->setValue (9.0f, true, true);
    EXPECT_EQ (plain.getText(), "Up");
    EXPECT_EQ (sidebar.getText(), "");
}

TEST (AttachmentCombos, SixteenByteValuesByTableOrderAndUnknownOnesLeaveTheText)
{
    const auto attachment = motions();
    PopUpComboBox plain (attachment);
    SidebarCombo sidebar (attachment);
    // The predicate is given the entry's name and disables it by returning false. Setting it after
    // construction is early enough, because it takes effect in the menu built below.
    plain.isItemEnabled = [] (const std::string& name) { return name != "Pulse"; };
    EXPECT_EQ (plain.getText(), "Arp Up");

    const auto menu = plain.getMenu();
    EXPECT_EQ (itemsOf (menu), (Items { { 1, "Strum Down" }, { 2, "Arp Up" }, { 3, "Pulse" } }));
    const auto [ticked, disabled] = Tonvia::Test::tickedAndDisabledOf (menu);
    EXPECT_EQ (ticked, std::vector<int> { 2 });
    EXPECT_EQ (disabled, std::vector<int> { 3 });
    EXPECT_EQ (itemsOf (sidebar.getMenu()), itemsOf (menu));

    // Id 1 is the first table row, whose key is big (3). Id 4 further down is past the three rows
    // and must write nothing.
    sidebar.handleMenuResult (1, attachment->description);
    EXPECT_EQ (attachment->description.bigValue, big (3));
    EXPECT_EQ (plain.getText(), "Strum Down");
    sidebar.handleMenuResult (4, attachment->description);
    EXPECT_EQ (attachment->written.size(), 1u) << "past the table";

    // A key missing from the table leaves the text of both combos alone, unlike a choice index
    // past the end, which blanks the sidebar.
    attachment->setValue (big (9), true, true);
    EXPECT_EQ (plain.getText(), "Strum Down");
    EXPECT_EQ (sidebar.getText(), "Strum Down");
}

TEST (AttachmentCombos, PatternArrowsStepRoundTheWholeRange)
{
    struct Case
    {
        std::shared_ptr<DescribedAttachment> attachment;
        float from;
        int direction;
        float to;
    };

    ParamData semitones;
    semitones.type = ParamData::Int;
    // Twenty-five whole steps without names, to show that wrapping works from the range as well:
    // one down from -12 gives 12.
    semitones.range = { -12.0f, 12.0f, 1.0f };
    const auto transpose = std::make_shared<DescribedAttachment> (semitones);

    for (const auto& [attachment, from, direction, to] :
         { Case { choices (motionPaths, 0.0f), 3.0f, 1, 0.0f }, Case { choices (motionPaths, 0.0f), 0.0f, -1, 3.0f },
           Case { choices (motionPaths, 0.0f), 1.0f, 1, 2.0f }, Case { transpose, 0.0f, -1, -1.0f },
           Case { transpose, -12.0f, -1, 12.0f }, Case { transpose, 12.0f, 1, -12.0f } })
    {
        // Set straight in the description before the combo exists, so the combo starts from this
        // value and no write is recorded.
        attachment->description.value = from;
        SidebarCombo combo (attachment);
        combo.setIsPatternSelector (true);
        // The three transpose cases share one attachment, so its gesture count carries over and
        // has to be compared with the count before the click.
        const auto gestures = attachment->completeGestures;
        ASSERT_TRUE (Tonvia::Test::clickButton (direction < 0 ? *combo.getPreviousArrow() : *combo.getNextArrow()));
        EXPECT_EQ (attachment->description.value, to) << from << " " << direction;
        EXPECT_EQ (attachment->completeGestures, gestures + 1);
    }

    // 16-byte values step through the table, wrapping, as plain settings.
    const auto table = motions();
    SidebarCombo combo (table);
    // From big (1) in row 1, a step forward reaches big (2) in row 2, the next wraps to big (3) in
    // row 0, and the step back wraps to big (2) again.
    for (const auto& [direction, expected] : { std::pair { 1, big (2) }, std::pair { 1, big (3) }, std::pair { -1, big (2) } })
    {
        combo.step (direction);
        EXPECT_EQ (table->description.bigValue, expected);
    }
    EXPECT_EQ (table->completeGestures, 0);
}

TEST (AttachmentCombos, ArrowsShowWhileHoveredAndTheirPressesAreTheirOwn)
{
    const auto attachment = choices (motionPaths, 1.0f);
    SidebarCombo combo (attachment);
    combo.setSize (180, 32);
    // The arrows do not exist until the combo becomes a pattern selector, so callers must expect
    // null before that.
    EXPECT_EQ (combo.getPreviousArrow(), nullptr);
    combo.setIsPatternSelector (true);
    auto* previous = combo.getPreviousArrow();
    auto* next = combo.getNextArrow();
    // The right-hand 30 pixels are kept free: 180 - 30 - 24 = 126 for this arrow, and the previous
    // one sits 24 further left.
    EXPECT_EQ (next->getBounds(), juce::Rectangle<int> (126, 3, 24, 24));
    EXPECT_EQ (previous->getBounds(), juce::Rectangle<int> (102, 3, 24, 24));
    EXPECT_FALSE (next->isVisible());

    combo.mouseEnter (Tonvia::Test::mouseEventAt (combo, { 20, 16 }));
    EXPECT_TRUE (next->isVisible() && previous->isVisible());
    const auto hovered = Tonvia::Test::renderComponent (combo, "sidebar_combo_pattern_hovered");

    auto clicks = 0;
    combo.onClick = [&clicks] { ++clicks; };
    // The event is made on the arrow but handed to the combo, which must not count it as a click
    // of its own.
    combo.mouseDown (Tonvia::Test::mouseEventAt (*next, { 12, 12 }));
    EXPECT_EQ (clicks, 0) << "a press on an arrow is the arrow's";
    combo.mouseDown (Tonvia::Test::mouseEventAt (combo, { 20, 16 }));
    EXPECT_EQ (clicks, 1);
    ASSERT_TRUE (Tonvia::Test::clickButton (*next));
    EXPECT_EQ (attachment->description.value, 2.0f);
    EXPECT_EQ (clicks, 1);

    combo.mouseExit (Tonvia::Test::mouseEventAt (combo, { 200, 16 }));
    EXPECT_FALSE (next->isVisible());
    const auto resting = Tonvia::Test::renderComponent (combo, "sidebar_combo_pattern");
    // (138, 15) is the middle of the next arrow: 126 + 12 across and 3 + 12 down.
    EXPECT_NE (resting.getPixelAt (138, 15), hovered.getPixelAt (138, 15)) << "the next arrow's chevron";

    // Narrow combos squeeze the arrows into what is left after 30 pixels.
    combo.setSize (50, 32);
    // At width 50 just 20 pixels remain, so the arrows stand 10 apart instead of 24 and begin left
    // of the combo's edge.
    EXPECT_EQ (next->getX(), -2);
    EXPECT_EQ (previous->getX(), -12);
}

TEST (AttachmentCombos, DisagreeingValuesShowAStar)
{
    const auto attachment = choices (motionPaths, 1.0f);
    SidebarCombo combo (attachment);
    combo.setSize (120, 32);
    const auto agreeing = Tonvia::Test::renderComponent (combo, "sidebar_combo");
    // Changed in the description without telling the combo. The difference shows up in painting,
    // while getText still gives the real name.
    attachment->description.isConsistent = false;
    const auto differing = Tonvia::Test::renderComponent (combo, "sidebar_combo_inconsistent");
    EXPECT_EQ (combo.getText(), "Up");
    EXPECT_NE (agreeing.getPixelAt (55, 16), differing.getPixelAt (55, 16));
}

TEST (AttachmentCombos, APlainComboOnAParameterDrawsItsTextDimmedWhenDisabled)
{
    Tonvia::Test::WidgetParameters parameters;
    parameters.manager.setValue ("page", 2.0f, false);
    PopUpComboBox combo (parameters.manager, "page");
    combo.setSize (160, 28);
    EXPECT_EQ (combo.getText(), "Arrange");
    const auto enabled = Tonvia::Test::renderComponent (combo, "pop_up_combo_box");
    // The first 10 columns stay empty because the text is inset from the left edge.
    EXPECT_FALSE (Tonvia::Test::anyPainted (enabled, { 0, 0, 10, 28 }));

    parameters.manager.setValue ("page", 0.0f, false);
    EXPECT_EQ (combo.getText(), "Browse");

    combo.setEnabled (false);
    // Finds the highest alpha in the image. Comparing peaks shows the dimming without depending on
    // where the glyphs fall.
    auto brightest = [] (const juce::Image& image)
    {
        juce::uint8 alpha = 0;
        for (auto y = 0; y < image.getHeight(); ++y)
            for (auto x = 0; x < image.getWidth(); ++x)
                alpha = juce::jmax (alpha, image.getPixelAt (x, y).getAlpha());
        return alpha;
    };
    EXPECT_LT (brightest (Tonvia::Test::renderComponent (combo)), brightest (enabled));
}
} // namespace
} // namespace Tonvia::UI::Components
