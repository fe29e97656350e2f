/*
 * Paints single parts of the application's look-and-feel into images and checks chosen pixels,
 * mostly for whether anything was painted there. Menus, combo boxes, toggles, the lasso and
 * sidebar buttons are drawn by direct calls or through a component that uses the look. Component
 * names and properties select the special drawing, so they are set before painting. The last test
 * is about lifetime: how the shared instance becomes the framework's default and stops being it.
 */
#include "UI/Style/StyleIdentifiers.h"
#include "UI/Style/Stylesheet.h"
#include "UI/Style/TonviaLnf.h"

#include "Support/ComponentRender.h"

#include <gtest/gtest.h>

namespace Tonvia::UI::Style
{
namespace
{
using Test::anyPainted;
using Test::renderComponent;
using Test::renderWith;

class TonviaLnfTest : public ::testing::Test
{
protected:
    // Draws one active item that is neither a separator nor highlighted. Passing an empty text
    // leaves the tick or the arrow as the mark to look for above the bottom line.
    juce::Image menuItem (int width, int height, bool ticked, bool subMenu, const juce::String& text = "Item")
    {
        return renderWith (width, height, [&] (juce::Graphics& g)
                           { lnf.drawPopupMenuItem (g, { width, height }, false, true, false, ticked, subMenu, text, {},
                                                    nullptr, nullptr); });
    }

    TonviaLnf lnf;
};

TEST_F (TonviaLnfTest, MenuTickAndArrowSitWhereTheItemHeightPutsThem)
{
    struct Case
    {
        int height, tickTop, arrowTop;
    };

    for (const auto& [height, tickTop, arrowTop] : { Case { 44, 18, 16 }, Case { 12, 5, 3 } })
    {
        const auto width = 254;
        const auto tick = menuItem (width, height, true, false, {});
        const auto arrow = menuItem (width, height, false, true, {});
        // Both boxes are placed from the right edge: at width 254 the tick starts at x 229 and the
        // arrow at 231. The tops come from the table, as they depend on the item height.
        const juce::Rectangle<int> tickBox { width - 25, tickTop, 10, 7 }, arrowBox { width - 23, arrowTop, 6, 11 };
        // Anti-aliasing may touch one row or column beyond a box.
        const auto above = [] (juce::Rectangle<int> box) { return box.withY (0).withBottom (box.getY() - 1); };
        // The last row is left out because the item's line is drawn there and would count as
        // paint.
        const auto below = [height] (juce::Rectangle<int> box) { return box.withY (box.getBottom() + 1).withBottom (height - 1); };

        EXPECT_TRUE (anyPainted (tick, tickBox)) << height;
        EXPECT_FALSE (anyPainted (tick, above (tickBox))) << height;
        EXPECT_FALSE (anyPainted (tick, below (tickBox))) << height;
        EXPECT_FALSE (anyPainted (tick, { width - 60, 0, 30, height - 1 })) << height;
        // At height 12 the arrow box would reach from 3 to 14, past the item, so it is cut off at
        // 11, above the line.
        EXPECT_TRUE (anyPainted (arrow, arrowBox.withBottom (height - 1))) << height;
        EXPECT_FALSE (anyPainted (arrow, above (arrowBox))) << height;
        EXPECT_FALSE (anyPainted (arrow, { width - 60, 0, 30, height - 1 })) << height;
    }
}

TEST_F (TonviaLnfTest, MenuItemsShowTextFrom58PixelsAndAlwaysTheirLine)
{
    const auto narrow = menuItem (57, 44, false, false, "Wide enough");
    const auto wide = menuItem (200, 44, false, false, "Wide enough");

    // The area is given by width and height from the origin and stops at row 42, so that the line
    // in row 43 is not taken for text.
    EXPECT_FALSE (anyPainted (narrow, { 57, 43 }));
    EXPECT_TRUE (anyPainted (wide, { 200, 43 }));
    EXPECT_EQ (narrow.getPixelAt (28, 43), Stylesheet::Colours::DropdownMenuLine);
    // The line is inset, so the first three pixels of its row stay empty.
    EXPECT_FALSE (anyPainted (narrow, { 0, 43, 3, 1 }));
}

TEST_F (TonviaLnfTest, MenuBackgroundIsATransparentCorneredPanel)
{
    const auto menu = renderWith (254, 100, [&] (juce::Graphics& g) { lnf.drawPopupMenuBackground (g, 254, 100); });

    EXPECT_EQ (menu.getPixelAt (0, 0).getAlpha(), 0);
    EXPECT_EQ (menu.getPixelAt (127, 50), Stylesheet::Colours::DropdownMenuBackground);
    // Zero asks for no extra window features, which means that the drop shadow JUCE's own look
    // would request is left out.
    EXPECT_EQ (lnf.getMenuWindowFlags(), 0);
}

TEST_F (TonviaLnfTest, SettingsComboBoxIsOnlyAPill)
{
    juce::ComboBox box;
    // This property tells the look to draw the box as a pill. The plain box further down does not
    // have it and gets the framework's drawing.
    box.getProperties().set (settingsComboBox, true);
    box.setSize (120, 24);
    const auto pill = renderWith (120, 24, [&] (juce::Graphics& g) { lnf.drawComboBox (g, 120, 24, false, 96, 0, 24, 24, box); });

    // The inside is empty, the top edge is painted at mid-width, and the 2 by 2 corner stays clear
    // because the ends are round.
    EXPECT_FALSE (anyPainted (pill, juce::Rectangle<int> (13, 2, 94, 20)));
    EXPECT_TRUE (anyPainted (pill, { 60, 0, 1, 1 }));
    EXPECT_FALSE (anyPainted (pill, { 0, 0, 2, 2 }));

    juce::Label label;
    lnf.positionComboBoxText (box, label);
    // The label is inset by 2 pixels on every side: 120 - 4 = 116 and 24 - 4 = 20.
    EXPECT_EQ (label.getBounds(), juce::Rectangle<int> (2, 2, 116, 20));
    EXPECT_FLOAT_EQ (label.getFont().getHeight(), 12.0f);

    juce::ComboBox plain;
    plain.setSize (120, 24);
    const auto framework = renderWith (120, 24, [&] (juce::Graphics& g) { lnf.drawComboBox (g, 120, 24, false, 96, 0, 24, 24, plain); });
    // This point lies inside the area that was empty in the pill, so paint here shows that the
    // framework's version was used.
    EXPECT_TRUE (anyPainted (framework, { 30, 12, 1, 1 }));
}

TEST_F (TonviaLnfTest, RadioToggleLightsTheLeftOptionWhileOff)
{
    juce::ToggleButton toggle ("Notes/Velocity");
    toggle.getProperties().set (radioToggle, true);
    toggle.setLookAndFeel (&lnf);
    toggle.setSize (200, 24);
    const auto font = Stylesheet::getInterMedium().withHeight (12.0f);
    // Follows the layout from left to right: a mark 24 wide, a gap of 4, the left text, a gap of
    // 8, then half of the second mark. The text is measured in the same font and size as the
    // drawing, or the point would miss the dot.
    const auto rightMarkCentre = 24 + 4 + font.getStringWidth ("Notes") + 8 + 12;

    // The lit mark has a dot at its centre.
    const auto off = renderComponent (toggle, "radio_toggle_off");
    EXPECT_TRUE (anyPainted (off, { 11, 11, 2, 2 }));
    EXPECT_FALSE (anyPainted (off, { rightMarkCentre - 1, 11, 2, 2 }));

    // No notification is needed, as the drawing depends on the toggle state alone.
    toggle.setToggleState (true, juce::dontSendNotification);
    const auto on = renderComponent (toggle, "radio_toggle_on");
    EXPECT_FALSE (anyPainted (on, { 11, 11, 2, 2 }));
    EXPECT_TRUE (anyPainted (on, { rightMarkCentre - 1, 11, 2, 2 }));

    // Without "/" a single mark follows the toggle.
    toggle.setButtonText ("Live");
    // Here on means lit, whereas with two options the left mark is lit while the toggle is off.
    EXPECT_TRUE (anyPainted (renderComponent (toggle), { 11, 11, 2, 2 }));
    toggle.setToggleState (false, juce::dontSendNotification);
    EXPECT_FALSE (anyPainted (renderComponent (toggle), { 11, 11, 2, 2 }));
    toggle.setLookAndFeel (nullptr);
}

TEST_F (TonviaLnfTest, LassoIsADashedUnfilledOutline)
{
    juce::Component lasso;
    lasso.setSize (40, 30);
    // The colour is set on the component itself, since drawLasso() is given no colour and has to
    // look it up there.
    lasso.setColour (juce::LassoComponent<int>::lassoOutlineColourId, juce::Colours::red);
    const auto image = renderWith (40, 30, [&] (juce::Graphics& g) { lnf.drawLasso (g, lasso); });

    EXPECT_FALSE (anyPainted (image, { 3, 3, 34, 24 }));
    EXPECT_EQ (image.getPixelAt (1, 0).getRed(), 255);
    // Of two neighbouring pixels on the top edge at least one has to be empty, which a solid line
    // would fail. The red pixel at x 1 shows that the edge is drawn at all.
    EXPECT_FALSE (anyPainted (image, { 3, 0, 1, 1 }) && anyPainted (image, { 4, 0, 1, 1 }));
}

TEST_F (TonviaLnfTest, SidebarButtonHasNoFrameworkBackgroundAndAPillWhilePressed)
{
    juce::TextButton button ("Strum");
    // The name makes the look treat this as a sidebar button, so it has to be set before drawing.
    button.setName (sidebarTextButton);
    button.setLookAndFeel (&lnf);
    button.setSize (120, 24);
    const auto draw = [&] (bool highlighted, bool down)
    {
        return renderWith (120, 24, [&] (juce::Graphics& g)
                           {
                               // Red stands for the framework's background colour. If that
                               // background were painted, the check for a red value of 255 near
                               // the top edge would catch it.
                               lnf.drawButtonBackground (g, button, juce::Colours::red, highlighted, down);
                               lnf.drawButtonText (g, button, highlighted, down);
                           });
    };
    const auto normal = draw (false, false);
    const auto hovered = draw (true, false);
    const auto pressed = draw (false, true);

    // Row 2 is close to the top edge, away from the centred text, so the comparison is about the
    // background. Hovering leaves it alone and pressing changes it.
    EXPECT_EQ (normal.getPixelAt (60, 2), hovered.getPixelAt (60, 2));
    EXPECT_NE (normal.getPixelAt (60, 2), pressed.getPixelAt (60, 2));
    EXPECT_NE (normal.getPixelAt (60, 2).getRed(), 255);
    button.setLookAndFeel (nullptr);
}

TEST (TonviaLnfShared, EditorsShareOneDefaultUntilTheLastGoes)
{
    {
        // The shared object is counted by its users. The inner scope adds a second user and drops
        // it again, which must not disturb the default look that the first still needs.
        juce::SharedResourcePointer<TonviaLnf::Shared> first;
        {
            juce::SharedResourcePointer<TonviaLnf::Shared> second;
            EXPECT_EQ (&first.get(), &second.get());
        }
        EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), &first.get());
        // Asking the default look for a plain font gives the embedded face, so components that set
        // no font of their own get it too.
        EXPECT_EQ (juce::LookAndFeel::getDefaultLookAndFeel().getTypefaceForFont (juce::Font (12.0f))->getName(), "Inter");
    }
    // After the last user has gone, the default must be another look-and-feel. Leaving the deleted
    // object in place would make later components draw through a dangling pointer.
    EXPECT_EQ (dynamic_cast<TonviaLnf*> (&juce::LookAndFeel::getDefaultLookAndFeel()), nullptr);
}
} // namespace
} // namespace Tonvia::UI::Style
