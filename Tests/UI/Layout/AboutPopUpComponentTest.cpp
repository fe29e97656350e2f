/*
 * Opens the about pop-up on a real processor, switches its pages through the menu and checks which
 * children each page shows, how tall the page becomes and what it paints. Pages are chosen by
 * mouse position, as a user would, and the visible buttons, legal text and bounds are then read
 * back from the same about component. The last two tests cover the documents behind the help
 * buttons when their files are absent.
 */
#include "TextData.h"
#include "Support/ComponentRender.h"
#include "Support/MouseEvents.h"
#include "Support/ProcessorFixture.h"
#include "Support/ShownPopUp.h"
#include "UI/Layout/AboutPopUpComponent.h"
#include "UI/Layout/CommunityPopUpComponent.h"
#include "UI/Style/Colours.h"

#include <gtest/gtest.h>

namespace Tonvia::UI::Layout
{
namespace
{
using Tonvia::Test::showPopUp;

// Clicks the middle of a 44-pixel row: row 0 at y 22, row 1 at y 66, row 2 at y 110.
void choosePage (AboutPopUpComponent& popUp, int row)
{
    auto& menu = popUp.getMenu();
    menu.mouseDown (Tonvia::Test::mouseEventAt (menu, { 100.0f, 22.0f + 44.0f * static_cast<float> (row) }));
}

TEST (AboutPopUpComponentTest, EachPageShowsItsOwnChildrenAndLegalScrollsInATallerPage)
{
    Tonvia::Test::ProcessorFixture host;
    // A small editor: the content area is shorter than the legal page.
    auto popUp = showPopUp<AboutPopUpComponent> (*host.processor, { 0, 0, 900, 420 });
    auto& about = popUp->getAboutComponent();
    EXPECT_EQ (popUp->getVersionLabel().getText(), juce::String ("Tonvia 3 v") + Config::VersionString);
    EXPECT_EQ (popUp->getMenu().getSelectedRow(), 0);

    const auto shownButtons = [&]
    {
        auto shown = 0;
        for (auto& button : about.getHelpButtons())
            shown += button->isVisible() ? 1 : 0;
        return shown;
    };
    // Kept for the end of the test, where returning from the 520-pixel legal page must bring this
    // height back.
    const auto creditsHeight = about.getHeight();
    EXPECT_LT (creditsHeight, 520);
    EXPECT_EQ (shownButtons(), 0);
    EXPECT_FALSE (about.getLegalText().isVisible());

    choosePage (*popUp, 1);
    EXPECT_EQ (shownButtons(), 2);
    // The second visible button: the first stands at y 140, and 32 pixels of height plus a gap of
    // 16 give 188.
    EXPECT_EQ (about.getHelpButtons()[2]->getBounds(), juce::Rectangle<int> (156, 188, 200, 32));

    choosePage (*popUp, 2);
    EXPECT_EQ (shownButtons(), 0);
    EXPECT_TRUE (about.getLegalText().isVisible());
    EXPECT_EQ (about.getHeight(), 520);
    EXPECT_EQ (about.getLegalText().getText(), juce::String::fromUTF8 (Assets::Text::about_box_legal_txt, Assets::Text::about_box_legal_txtSize));

    choosePage (*popUp, 0);
    EXPECT_EQ (about.getHeight(), creditsHeight);
}

TEST (AboutPopUpComponentTest, PagesRenderAtEditorSize)
{
    Tonvia::Test::ProcessorFixture host;
    auto popUp = showPopUp<AboutPopUpComponent> (*host.processor);
    // The credits' names are near white, the help buttons teal pills.
    for (const auto& [row, name, colour] : { std::tuple { 0, "about_popup_credits", juce::Colours::white },
                                             { 1, "about_popup_help", Stylesheet::Colours::SecHighlight },
                                             { 2, "about_popup_legal", juce::Colour() } })
    {
        choosePage (*popUp, row);
        const auto image = Tonvia::Test::renderComponent (*popUp, name);
        auto& about = popUp->getAboutComponent();
        // The image covers the whole pop-up, so the page's area is converted to the pop-up's
        // coordinates before pixels are searched.
        const auto page = popUp->getLocalArea (&about, about.getLocalBounds());
        // The legal entry carries a transparent colour, which means it is rendered without a
        // colour check.
        if (! colour.isTransparent())
        {
            EXPECT_TRUE (Tonvia::Test::anyPixelNear (image, page.withHeight (400), colour, 60)) << name;
        }
    }
    Tonvia::Test::renderComponent (*showPopUp<CommunityPopUpComponent> (*host.processor), "community_popup");
}

TEST (AboutPopUpComponentTest, HelpShowsOnlyTheProjectsOwnDocumentsStackedFromTheTop)
{
    Tonvia::Test::ProcessorFixture host;
    auto popUp = showPopUp<AboutPopUpComponent> (*host.processor);
    choosePage (*popUp, 1);
    auto& buttons = popUp->getAboutComponent().getHelpButtons();

    // The README and the guide installed with the plug-in; no page on the web to point at.
    for (const auto& [index, shown, y] : { std::tuple { 0, true, 140 }, { 1, false, 0 }, { 2, true, 188 }, { 3, false, 0 }, { 4, false, 0 } })
    {
        EXPECT_EQ (buttons[static_cast<size_t> (index)]->isVisible(), shown) << index;
        // Hidden buttons have no position to check; their y of 0 in the table is a filler.
        if (shown)
        {
            EXPECT_EQ (buttons[static_cast<size_t> (index)]->getY(), y) << index;
        }
    }

    EXPECT_EQ (AboutComponent::getReadmeFile().getFileName(), "README.md");
    // A precondition: with the file present, openReadme() would not take the failure path tested
    // here.
    ASSERT_FALSE (AboutComponent::getReadmeFile().exists());
    EXPECT_FALSE (popUp->getAboutComponent().openReadme());
    EXPECT_TRUE (Tonvia::Test::clickButton (*buttons[0]));
}

TEST (AboutPopUpComponentTest, OpenManualWithoutTheGuideDoesNothing)
{
    Tonvia::Test::ProcessorFixture host;
    auto popUp = showPopUp<AboutPopUpComponent> (*host.processor);
    ASSERT_FALSE (AboutComponent::getManualFile().exists());
    EXPECT_FALSE (popUp->getAboutComponent().openManual());
    // The click must go through even though there is no file to open, just as the direct call
    // returns false.
    EXPECT_TRUE (Tonvia::Test::clickButton (*popUp->getAboutComponent().getHelpButtons()[2]));
}
} // namespace
} // namespace Tonvia::UI::Layout
