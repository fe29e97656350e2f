/*
 * Drives the side menu with direct calls to its mouse and hit-test handlers and checks the
 * selected row, the hovered row and the painted pixels. The fixture feeds entries through a
 * provider and logs reported rows in a vector, so tests can tell a silent selection from an
 * announced one. Drawing is checked over an opaque backing, where a translucent colour gives one
 * predictable blended value. The expected positions fit rows 44 pixels high, stacked from the top.
 */
#include "UI/Components/PopUpMenuComponent.h"
#include "UI/Style/Colours.h"

#include "Support/ComponentRender.h"
#include "Support/MouseEvents.h"
#include "Support/ProcessorFixture.h"

#include <gtest/gtest.h>

namespace Tonvia::UI::Components
{
namespace
{
namespace Colours = Stylesheet::Colours;
using Tonvia::Test::mouseEventAt;
using Tonvia::Test::anyPixelNear;
using Tonvia::Test::renderComponent;

// The side menu of a settings pop-up, 220 × 264, on the pop-up's fill.
class SideMenu : public ::testing::Test
{
protected:
    SideMenu()
    {
        backing.addAndMakeVisible (menu);
        backing.setSize (220, 264);
        menu.setSize (220, 264);
        menu.onRowSelected = [this] (int row) { heard.push_back (row); };
    }

    void provide (juce::StringArray texts)
    {
        // The lambda holds its own copy of the texts, so it stays valid after this call. The menu
        // takes them over in menuEntriesChanged, which therefore has to come second.
        menu.entriesProvider = [texts] { return texts; };
        menu.menuEntriesChanged();
    }

    void press (float y) { menu.mouseDown (mouseEventAt (menu, { 60.0f, y })); }

    juce::Image render (const juce::String& name = {}) { return renderComponent (backing, name); }

    struct Backing : juce::Component
    {
        void paint (juce::Graphics& g) override { g.fillAll (Colours::PopUpFill); }
    };

    // The menu is built from the processor, so the host has to be declared before it. The backing
    // also precedes the menu, which is then destroyed first, while its parent still exists.
    Tonvia::Test::ProcessorFixture host;
    Backing backing;
    PopUpMenuComponent menu { *host.processor };
    std::vector<int> heard;
};

TEST_F (SideMenu, BeforeItsEntriesOnlyTheEdgeLineIsDrawnAndClicksSelectNothing)
{
    // Rendered without the backing, whose fill would make every pixel count as painted.
    const auto image = renderComponent (menu);
    EXPECT_TRUE (Tonvia::Test::anyPainted (image, { 219, 0, 1, 264 }));
    EXPECT_FALSE (Tonvia::Test::anyPainted (image, { 0, 0, 219, 264 }));

    press (10.0f);
    EXPECT_EQ (menu.getSelectedRow(), -1);
    EXPECT_TRUE (heard.empty());
}

TEST_F (SideMenu, APressSelectsItsRowEveryTime)
{
    provide ({ "General", "Audio", "MIDI" });
    ASSERT_EQ (menu.getNumMenuEntries(), 3);

    // With rows of 44 pixels, 50 / 44 gives row 1, 131 / 44 gives row 2, and 140 lies past the end
    // of the third row at 132, so it reports nothing. The repeated 50 shows that pressing the
    // selected row reports it again.
    for (const auto y : { 50.0f, 50.0f, 131.0f, 140.0f })
        press (y);

    EXPECT_EQ (heard, (std::vector<int> { 1, 1, 2 }));
    EXPECT_EQ (menu.getSelectedRow(), 2);
}

TEST_F (SideMenu, NewEntriesDropTheSelectionAndWithoutAProviderKeepTheTexts)
{
    provide ({ "General", "Audio" });
    // False selects silently, which is why the later check on heard finds just the 7 that was set
    // with true.
    menu.setSelectedRow (1, false);
    menu.menuEntriesChanged();
    EXPECT_EQ (menu.getSelectedRow(), -1);

    menu.setSelectedRow (7, true);
    EXPECT_EQ (heard, std::vector<int> { 7 }) << "no range check";

    menu.entriesProvider = nullptr;
    menu.menuEntriesChanged();
    EXPECT_EQ (menu.getNumMenuEntries(), 2);
    EXPECT_EQ (menu.getSelectedRow(), -1);
}

TEST_F (SideMenu, HoverFollowsTheRowsAndLeavesWithTheMouse)
{
    provide ({ "General", "Audio" });
    EXPECT_TRUE (menu.hitTest (10, 50));
    EXPECT_EQ (menu.getHoveredRow(), 1);

    // Below the rows the hover stays; outside the bounds the press is not the menu's.
    EXPECT_TRUE (menu.hitTest (10, 200));
    EXPECT_EQ (menu.getHoveredRow(), 1);
    EXPECT_FALSE (menu.hitTest (230, 10));

    menu.mouseExit (mouseEventAt (menu, { 230.0f, 10.0f }));
    EXPECT_EQ (menu.getHoveredRow(), -1);
}

TEST_F (SideMenu, SelectionShowsTheArrowOnlyWithTheRightStroke)
{
    provide ({ "General", "Audio", "A page whose name is far too long for the menu column" });
    menu.setSelectedRow (0, false);
    menu.hitTest (10, 50);

    // The arrow is centred in the first row: 16 + 11 / 2 is about 22, half of 44.
    const auto arrowArea = juce::Rectangle<int> (193, 16, 6, 11);
    auto image = render ("popup_menu");
    EXPECT_TRUE (anyPixelNear (image, { 0, 2, 150, 40 }, Colours::PopUpMenuSelectedBackground));
    EXPECT_TRUE (anyPixelNear (image, arrowArea, Colours::PopUpMenuSelectedBackground.overlaidWith (Colours::LabelBlack)));
    EXPECT_TRUE (anyPixelNear (image, { 219, 100, 1, 100 }, Colours::PopUpFill.overlaidWith (Colours::PopUpMenuStroke)));

    // The long text ends with an ellipsis 38 pixels before the row's right edge.
    EXPECT_TRUE (anyPixelNear (image, { 150, 88 + 10, 32, 24 }, Colours::PopUpFill.overlaidWith (Colours::LabelActiveDimmed)));
    // The row's text area ends at 220 - 38 = 182. This strip stops at 218, which keeps the edge
    // line at 219 out of it.
    EXPECT_FALSE (anyPixelNear (image, { 182, 88 + 2, 36, 40 }, Colours::PopUpFill.overlaidWith (Colours::LabelActiveDimmed)));

    menu.setHasRightStroke (false);
    image = render();
    EXPECT_FALSE (anyPixelNear (image, arrowArea, Colours::PopUpMenuSelectedBackground.overlaidWith (Colours::LabelBlack)));
    EXPECT_EQ (image.getPixelAt (219, 200), Colours::PopUpFill);
    // Row 1 is still hovered from the hitTest above, and hiding the stroke does not clear that.
    EXPECT_TRUE (anyPixelNear (image, { 0, 46, 150, 40 }, Colours::PopUpFill.overlaidWith (Colours::PopUpMenuHoveredBackground)));
}
} // namespace
} // namespace Tonvia::UI::Components
